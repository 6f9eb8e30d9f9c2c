#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

// Replaces a file with new contents so that a crash, a kill or a full disk
// never leaves it shortened, emptied or half-written: the bytes go to a
// temporary file beside the target, every write is checked, the data is
// flushed to the disk and only then renamed over the target. Until commit()
// succeeds the target is untouched; a writer that is dropped uncommitted
// removes its temporary file.
//
// A target that is a symbolic link is written through: the file the link
// names is replaced and the link stays. A target that exists and is not a
// regular file (a folder, a device, a pipe, or a link to one) is refused.
// The new file keeps the old one's permission bits.
class AtomicFile
{
public:
    explicit AtomicFile(const QString &target);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Creates the temporary file. False (see error()) when the target is
    // not a regular file or the folder cannot take a new file.
    bool open();
    // Writes all of `size` bytes, unbuffered. False from the first failure
    // on; later writes do nothing.
    bool write(const char *bytes, qsizetype size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes, closes and renames over the target, then flushes the folder.
    // False when any of it failed: the target is then as it was.
    bool commit();
    // Drops the temporary file; the target stays as it was.
    void cancel();

    // The system error number of the first failure (0 while all is well).
    int error() const { return error_; }
    // The temporary file's descriptor while open, else -1.
    int handle() const { return fd_; }

    // Temporary files are named "<target name>.saving-XXXXXX". Removes those
    // in `folder` that a killed save left behind. Call only while no other
    // save to that folder can run (the program's instance lock).
    static int removeStaleTemporaries(const QString &folder);
    // The same for the temporary files of one target alone, where they are
    // written: beside the file its links name, which may be in a folder of
    // its own, outside the program's. Nothing else there is touched. Call
    // only while no other save of that target can run.
    static int removeStaleTemporariesOf(const QString &target);

    // For tests: a hook asked before each step that touches the disk; a
    // non-zero answer is taken as that step's error number.
    enum class Step { Open, Write, Sync, Rename };
    using FailureHook = std::function<int(Step step, const QString &target, qint64 written)>;
    static void setFailureHook(FailureHook hook);

private:
    bool fail(int number);
    int injected(Step step) const;

    QString target_;
    // The file commit() replaces: the target with links resolved.
    QString final_;
    QString temporary_;
    int fd_ = -1;
    int error_ = 0;
    qint64 written_ = 0;
    bool committed_ = false;
};

} // namespace platform

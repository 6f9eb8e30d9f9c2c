#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include "Hang.h"
#include "RequiredCases.h"

// A small file system of its own (tmpfs) for tests of a full disk or a
// read-only folder, mounted on a temporary folder (or on a folder given) and
// unmounted when it goes. Mounting needs the right to mount: root has it,
// and a normal user has it inside a user and mount namespace of its own
// (QUORLEN_MOUNT_HERE_OR_IN_A_CHILD below), where the kernel allows them.
class SmallDisk
{
public:
    // Whether this process may mount a small file system.
    static bool canMount()
    {
        static const bool can = SmallDisk(64).mounted();
        return can;
    }
    // The `unshare` options of a namespace in which this user may mount.
    static QStringList namespaceOptions()
    {
        return {QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                QStringLiteral("--mount")};
    }

    explicit SmallDisk(int kilobytes, const QString &at = {}) : path_(at)
    {
        if (path_.isEmpty()) {
            if (!dir_.isValid())
                return;
            path_ = dir_.path();
        }
        mounted_ =
            quietly(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), path_});
    }
    ~SmallDisk()
    {
        if (mounted_)
            quietly(QStringLiteral("umount"), {QStringLiteral("-l"), path_});
    }

    // Remounts the file system read-only, as a disk that fails over to
    // read-only does: from now on every write, rename or removal below is
    // refused, even to root; file systems mounted further down keep their
    // own state. The mount, not the file system, is made read-only: inside a
    // user namespace the file system's own options cannot be given again.
    bool makeReadOnly() const
    {
        return mounted_ &&
               quietly(QStringLiteral("mount"),
                       {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), path_});
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return path_; }
    QString file(const QString &relative) const { return path_ + QLatin1Char('/') + relative; }

    // Takes every free block, so that the next write that needs one fails.
    void fill() const
    {
        QFile filler(file(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        // The last partial block, byte by byte.
        while (filler.write("x", 1) == 1) {
        }
    }

private:
    static bool quietly(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        const bool ended = test_support::waitForEnd(process);
        EXPECT_TRUE(ended) << "hung: " << program.toStdString() << " never ended";
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QTemporaryDir dir_;
    QString path_;
    bool mounted_ = false;
};

// At the start of a test that mounts: the test goes on here when this
// process may mount; else it runs again in a child inside a user and mount
// namespace of its own, whose verdict becomes its own; else (no namespace
// can be made) it skips, or fails when every case is required.
#define QUORLEN_MOUNT_HERE_OR_IN_A_CHILD()                                                         \
    do {                                                                                           \
        if (!SmallDisk::canMount()) {                                                              \
            if (test_namespace::inside()) {                                                        \
                FAIL() << "cannot mount a small file system, even in a namespace of its own";      \
            } else if (test_namespace::available(SmallDisk::namespaceOptions())) {                 \
                test_namespace::runInChild(SmallDisk::namespaceOptions());                         \
                return;                                                                            \
            } else {                                                                               \
                QUORLEN_SKIP_UNLESS_REQUIRED("cannot mount a small file system here, nor in a "    \
                                             "user namespace of its own");                         \
            }                                                                                      \
        }                                                                                          \
    } while (false)

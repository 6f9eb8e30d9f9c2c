#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A small file system of its own (tmpfs) for tests of a full disk or a
// read-only folder, mounted on a temporary folder (or on a folder given) and
// unmounted when it goes. Mounting needs the right to mount (root in CI);
// without it `mounted()` is false and the test skips.
class SmallDisk
{
public:
    explicit SmallDisk(int kilobytes, const QString &at = {}) : path_(at)
    {
        if (path_.isEmpty()) {
            if (!dir_.isValid())
                return;
            path_ = dir_.path();
        }
        mounted_ =
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"),
                               path_}) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), path_});
    }

    // Remounts the file system read-only, as a disk that fails over to
    // read-only does: from now on every write, rename or removal below is
    // refused, even to root; file systems mounted further down keep their
    // own state.
    bool makeReadOnly() const
    {
        return mounted_ &&
               QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-o"), QStringLiteral("remount,ro"), path_}) == 0;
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
    QTemporaryDir dir_;
    QString path_;
    bool mounted_ = false;
};

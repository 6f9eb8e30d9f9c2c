#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString canonical(const QString &path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(QDir(path).absolutePath()) : resolved;
}

// The program folder: the path itself when it names a folder, else the
// folder that holds the program file.
QString programFolderOf(const QString &programPath)
{
    const QString path = canonical(programPath);
    return QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath();
}

QString dataFolderOf(const QString &programPath)
{
    return programFolderOf(programPath) + QStringLiteral("/Data");
}

QString runtimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace

SingleInstance::SingleInstance(const QString &programPath) : programPath_(programPath) {}

SingleInstance::~SingleInstance()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void SingleInstance::holdUntilExit()
{
    // Left open on purpose: the kernel closes it, and lets the lock go, as
    // the process ends.
    fd_ = -1;
}

bool SingleInstance::anotherInstanceRuns()
{
    if (fd_ >= 0)
        return false;
    // Every save writes into Data/, which the program makes again when it is
    // missing; made here, the lock is where the saves are from the start.
    const QByteArray data = QFile::encodeName(dataFolderOf(programPath_));
    ::mkdir(data.constData(), 0777);
    switch (claim(lockPathFor(programPath_))) {
    case Claim::Held:
        return false;
    case Claim::HeldByAnother:
        return true;
    case Claim::Impossible:
        break;
    }
    // Nothing can be written in Data/ (read-only, another user's, or not a
    // folder), so no catalogue can be saved: another runtime folder's copy
    // cannot erase this one's films.
    return claim(fallbackLockPathFor(programPath_)) == Claim::HeldByAnother;
}

SingleInstance::Claim SingleInstance::claim(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Never handed to the programs this one starts: the updater, started
    // from the main window, starts the program again once this one has
    // ended, and a copy of the descriptor would still hold the lock.
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | kFlags, 0666);
    // A lock file this user may not write (another user's, on a read-only
    // folder) is still locked through a descriptor that only reads.
    if (fd < 0 && errno != ENOENT)
        fd = ::open(name.constData(), O_RDONLY | kFlags);
    if (fd < 0)
        return Claim::Impossible;
    // The file stays when this instance ends, and nothing is written into
    // it: whatever it holds (an older lock's text, garbage) is left alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return Claim::Held;
    }
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? Claim::HeldByAnother : Claim::Impossible;
}

QString SingleInstance::lockPathFor(const QString &programPath)
{
    return dataFolderOf(programPath) + QStringLiteral("/.Quorlen.lock");
}

QString SingleInstance::fallbackLockPathFor(const QString &programPath)
{
    const QByteArray hash =
        QCryptographicHash::hash(canonical(programPath).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return runtimeFolder() + QStringLiteral("/quorlen-") + QString::fromLatin1(hash) +
           QStringLiteral(".lock");
}

} // namespace platform

#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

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

QString runtimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

std::unique_ptr<QLockFile> makeLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // A running instance never lets its lock go stale; only a dead one's
    // lock (its process gone) is taken over, which QLockFile checks itself.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

SingleInstance::SingleInstance(const QString &programPath)
    : programPath_(programPath), lock_(makeLock(lockPathFor(programPath)))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::anotherInstanceRuns()
{
    if (lock_->isLocked() || lock_->tryLock(0))
        return false;
    if (lock_->error() == QLockFile::LockFailedError)
        return true;
    // The program folder cannot take the lock (read-only): the user's
    // runtime folder holds it instead.
    lock_ = makeLock(fallbackLockPathFor(programPath_));
    if (lock_->tryLock(0))
        return false;
    return lock_->error() == QLockFile::LockFailedError;
}

QString SingleInstance::lockPathFor(const QString &programPath)
{
    return programFolderOf(programPath) + QStringLiteral("/.Quorlen.lock");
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

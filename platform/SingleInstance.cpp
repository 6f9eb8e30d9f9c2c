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

QString lockFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace

SingleInstance::SingleInstance(const QString &programPath)
    : lock_(std::make_unique<QLockFile>(lockPathFor(programPath)))
{
    // A running instance never lets its lock go stale; only a dead one's
    // lock (its process gone) is taken over, which QLockFile checks itself.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::anotherInstanceRuns()
{
    if (lock_->isLocked())
        return false;
    if (lock_->tryLock(0))
        return false;
    return lock_->error() == QLockFile::LockFailedError;
}

QString SingleInstance::lockPathFor(const QString &programPath)
{
    const QByteArray hash =
        QCryptographicHash::hash(canonical(programPath).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return lockFolder() + QStringLiteral("/quorlen-") + QString::fromLatin1(hash) +
           QStringLiteral(".lock");
}

} // namespace platform

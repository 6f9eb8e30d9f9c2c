#include "platform/System/SingleInstance.h"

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

// A folder in which this user can make and remove files.
bool writableFolder(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat info = {};
    return ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(name.constData(), W_OK | X_OK) == 0;
}

// Whether `name` itself (never a link's target) still names the file open
// as `fd` (no one removed or replaced it since it was opened).
bool namesOpenFile(const QByteArray &name, int fd)
{
    struct stat open = {};
    struct stat named = {};
    return ::fstat(fd, &open) == 0 && ::lstat(name.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The system's error for a lock that is no regular file of its own folder.
// A link would lock whatever it names: /dev/null or another folder's lock
// is shared by every folder linked to it, so a start in one would end the
// start in the other without a word. A folder, a pipe or a device is no
// file to lock either.
int notARegularFile(mode_t mode)
{
    if (S_ISLNK(mode))
        return ELOOP;
    if (S_ISDIR(mode))
        return EISDIR;
    return ENXIO; // what opening a socket says
}

// The system's reason, and for a link the place it names: a link left to
// a place that is gone reads as a missing file, which the path alone would
// not explain.
QString describeFailure(const QString &path, int error)
{
    QString reason = qt_error_string(error);
    const QFileInfo info(path);
    if (info.isSymLink())
        reason += QStringLiteral(" (") + path + QStringLiteral(" -> ") + info.symLinkTarget() +
                  QLatin1Char(')');
    return reason;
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

SingleInstance::Start SingleInstance::claimProgram()
{
    if (fd_ >= 0)
        return Start::Alone;
    // Every save writes into Data/, which the program makes again when it is
    // missing; made here, the lock is where the saves are from the start.
    const QString data = dataFolderOf(programPath_);
    madeData_ = ::mkdir(QFile::encodeName(data).constData(), 0777) == 0;
    const QString path = lockPathFor(programPath_);
    switch (claim(path)) {
    case Claim::Held:
        return Start::Alone;
    case Claim::HeldByAnother:
        return Start::AnotherRuns;
    case Claim::Failed:
        break;
    }
    // Where a catalogue can be saved, only the lock beside it keeps a copy
    // in another session (whose runtime folder differs) from saving over
    // this one's films: without it the start ends.
    if (writableFolder(data)) {
        refusal_ = {path, describeFailure(path, error_)};
        return Start::LockRefused;
    }
    // Nothing can be written in Data/ (read-only, another user's, or not a
    // folder), so no catalogue can be saved: another runtime folder's copy
    // cannot erase this one's films, and a copy that cannot lock even there
    // runs rather than refuse to start.
    return claim(fallbackLockPathFor(programPath_)) == Claim::HeldByAnother ? Start::AnotherRuns
                                                                            : Start::Alone;
}

SingleInstance::Claim SingleInstance::claim(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Never handed to the programs this one starts: the updater, started
    // from the main window, starts the program again once this one has
    // ended, and a copy of the descriptor would still hold the lock.
    // Links are never followed (see notARegularFile).
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    // A holder that ends a cancelled first run removes the file it made; a
    // start that opened it just before then holds a file no longer there
    // and tries again. Each try follows a removal, so a few always do.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Looked at before it is opened: opening a device may act on it.
        struct stat standing = {};
        if (::lstat(name.constData(), &standing) == 0 && !S_ISREG(standing.st_mode)) {
            error_ = notARegularFile(standing.st_mode);
            return Claim::Failed;
        }
        bool made = true;
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
        if (fd < 0 && errno == EEXIST) {
            made = false;
            fd = ::open(name.constData(), O_RDWR | O_CREAT | kFlags, 0666);
        }
        // A holder that ends a cancelled first run takes away the folder it
        // made as well (when empty): made again, the next try finds it.
        if (fd < 0 && errno == ENOENT &&
            ::mkdir(QFile::encodeName(QFileInfo(path).path()).constData(), 0777) == 0)
            continue;
        // A lock file this user may not write (another user's, on a
        // read-only folder) is still locked through a descriptor that only
        // reads.
        if (fd < 0 && errno != ENOENT)
            fd = ::open(name.constData(), O_RDONLY | kFlags);
        if (fd < 0) {
            error_ = errno;
            return Claim::Failed;
        }
        // Whatever took the file's place since it was looked at.
        struct stat opened = {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            error_ = notARegularFile(opened.st_mode);
            ::close(fd);
            return Claim::Failed;
        }
        // The file stays when this instance ends, and nothing is written
        // into it: whatever it holds (an older lock's text, garbage) is left
        // alone.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error_ = errno;
            ::close(fd);
            return error_ == EWOULDBLOCK ? Claim::HeldByAnother : Claim::Failed;
        }
        if (namesOpenFile(name, fd)) {
            fd_ = fd;
            made_ = made;
            heldPath_ = path;
            return Claim::Held;
        }
        ::close(fd);
    }
    error_ = EAGAIN;
    return Claim::Failed;
}

void SingleInstance::releaseLeavingNothing()
{
    if (fd_ < 0)
        return;
    const QByteArray name = QFile::encodeName(heldPath_);
    // Removed while still held, and only when the path still names the file
    // this instance locked.
    if (made_ && namesOpenFile(name, fd_))
        ::unlink(name.constData());
    // The Data folder this start made goes too, when nothing else is in it.
    if (madeData_)
        ::rmdir(QFile::encodeName(dataFolderOf(programPath_)).constData());
    ::close(fd_);
    fd_ = -1;
    made_ = false;
    madeData_ = false;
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

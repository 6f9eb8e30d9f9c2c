#include "Actualizador/dl/WorkFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Actualizador {

namespace {

constexpr std::size_t bufferSize = 256 * 1024;
constexpr std::size_t kReadPieceBytes = 256 * 1024;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Makes a finished rename survive a crash of the machine.
void syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString writeFailureText(int errorNumber)
{
    return QStringLiteral("Cannot write file to disk.\r\rError %1: %2")
        .arg(errorNumber)
        .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
}

WorkFile::~WorkFile()
{
    discard();
}

bool WorkFile::fail(QString *error)
{
    lastError_ = errno;
    if (error)
        *error = writeFailureText(lastError_);
    return false;
}

QString WorkFile::workFilePrefix(const QString &programName)
{
    return QLatin1Char('.') + programName + QLatin1String(".update-");
}

void WorkFile::removeLeftovers(const QString &folder, const QString &programName)
{
    const QDir dir(folder);
    const QString prefix = workFilePrefix(programName);
    const auto names = dir.entryList({prefix + QLatin1String("??????")},
                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        removeIfAbandoned(encoded(dir.filePath(name)));
}

void WorkFile::removeIfAbandoned(const QByteArray &path)
{
    // A running download holds a lock on its work file for as long as the
    // file exists; the kernel drops it when that process ends, however it
    // ends. A file nobody holds is left over from a run that is gone.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened = {};
    struct stat named = {};
    // Still the same file under that name once the lock is ours: it may have
    // been renamed into place or replaced meanwhile.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        ::unlink(path.constData());
    ::close(fd);
}

bool WorkFile::create(const QString &destination, QString *error)
{
    destination_ = destination;
    const QFileInfo target(destination);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (::mkdir(encoded(folder).constData(), 0755) != 0)
            return fail(error);
        createdFolder_ = folder;
    }
    const QByteArray pattern = encoded(folder + QLatin1Char('/') +
                                       workFilePrefix(target.fileName()) + QLatin1String("XXXXXX"));
    // The lock tells other runs that this file is in use. Another run that
    // cleans up between the file's making and its locking removes it: then
    // the name is gone (no links) and a new one is made.
    for (int attempt = 0; attempt < 3 && fd_ < 0; ++attempt) {
        QByteArray name = pattern;
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return fail(error);
        struct stat info = {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0) {
            fd_ = fd;
            path_ = QFile::decodeName(name);
        } else {
            ::close(fd);
        }
    }
    if (fd_ < 0) {
        errno = EAGAIN;
        return fail(error);
    }
    buffer_.reserve(bufferSize);
    return true;
}

bool WorkFile::append(const char *data, qint64 size, QString *error)
{
    if (fd_ < 0) {
        errno = EBADF;
        return fail(error);
    }
    if (buffer_.size() + std::size_t(size) > bufferSize && !flushBuffer(error))
        return false;
    buffer_.insert(buffer_.end(), data, data + size);
    return true;
}

bool WorkFile::flushBuffer(QString *error)
{
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return fail(error);
        done += std::size_t(written);
    }
    // Start writing this block out now, while the rest still arrives, so the
    // final fsync before the rename has little left to wait for.
    ::sync_file_range(fd_, written_, off_t(done), SYNC_FILE_RANGE_WRITE);
    written_ += off_t(done);
    buffer_.clear();
    return true;
}

bool WorkFile::finish(QString *error)
{
    if (fd_ < 0) {
        errno = EBADF;
        return fail(error);
    }
    if (!flushBuffer(error))
        return false;
    if (::fsync(fd_) != 0)
        return fail(error);
    return true;
}

bool WorkFile::readBack(const Piece &piece, qint64 *size)
{
    *size = 0;
    if (fd_ < 0) {
        lastError_ = EBADF;
        return false;
    }
    std::vector<uchar> buffer(kReadPieceBytes);
    for (;;) {
        const ssize_t got = ::pread(fd_, buffer.data(), buffer.size(), off_t(*size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            lastError_ = errno;
            return false;
        }
        if (got == 0)
            return true;
        piece(buffer.data(), qint64(got));
        *size += got;
    }
}

bool WorkFile::replace(QString *error)
{
    mode_t mode = 0755;
    struct stat old = {};
    if (::stat(encoded(destination_).constData(), &old) == 0)
        mode = old.st_mode & 0777;
    mode |= (mode & 0444) >> 2;
    if (::fchmod(fd_, mode) != 0)
        return fail(error);
    // Renamed while still open and locked, so no cleanup by another run can
    // take it away in between; closed right after, before it is started (a
    // program file open for writing cannot be run).
    if (::rename(encoded(path_).constData(), encoded(destination_).constData()) != 0)
        return fail(error);
    replaced_ = true;
    ::close(std::exchange(fd_, -1)); // written and synced already
    syncFolder(QFileInfo(destination_).absolutePath());
    return true;
}

void WorkFile::discard()
{
    // Unlinked before its lock goes with the close.
    if (!replaced_ && !path_.isEmpty())
        ::unlink(encoded(path_).constData());
    path_.clear();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    if (!replaced_ && !createdFolder_.isEmpty())
        ::rmdir(encoded(createdFolder_).constData());
    createdFolder_.clear();
}

} // namespace Actualizador

#include "platform/System/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kTemporaryMark[] = ".saving-";
// The characters mkostemp puts after the mark.
constexpr qsizetype kTemporaryTail = 6;

AtomicFile::FailureHook &failureHook()
{
    static AtomicFile::FailureHook hook;
    return hook;
}

// The file a chain of links ends at; the path itself when it is no link.
// A chain that loops or runs too long gives an empty path.
QString resolveLinks(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40; ++depth) {
        if (!info.isSymLink())
            return info.absoluteFilePath();
        info.setFile(info.symLinkTarget());
    }
    return {};
}

// Removes the temporary files in `folder` of the target named `name`, or of
// any target when `name` is empty. A name is matched as it is, never as a
// pattern.
int removeTemporaries(const QString &folder, const QString &name)
{
    const QString prefix = name + QLatin1String(kTemporaryMark);
    const QString pattern =
        QStringLiteral("*") + QLatin1String(kTemporaryMark) + QString(kTemporaryTail, u'?');
    int removed = 0;
    const auto stale =
        QDir(folder).entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : stale) {
        const QString found = file.fileName();
        if (!name.isEmpty() &&
            (found.size() != prefix.size() + kTemporaryTail || !found.startsWith(prefix)))
            continue;
        if (!file.isSymLink() && QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

AtomicFile::AtomicFile(const QString &target) : target_(target) {}

AtomicFile::~AtomicFile()
{
    if (!committed_)
        cancel();
}

void AtomicFile::setFailureHook(FailureHook hook)
{
    failureHook() = std::move(hook);
}

int AtomicFile::injected(Step step) const
{
    return failureHook() ? failureHook()(step, target_, written_) : 0;
}

bool AtomicFile::fail(int number)
{
    if (error_ == 0)
        error_ = number != 0 ? number : EIO;
    return false;
}

bool AtomicFile::open()
{
    if (fd_ >= 0 || error_ != 0)
        return error_ == 0;
    final_ = resolveLinks(target_);
    if (final_.isEmpty())
        return fail(ELOOP);
    const QByteArray finalName = QFile::encodeName(final_);
    struct stat old = {};
    mode_t mode = 0666;
    if (::stat(finalName.constData(), &old) == 0) {
        if (!S_ISREG(old.st_mode))
            return fail(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        return fail(errno);
    }
    if (const int e = injected(Step::Open))
        return fail(e);

    QByteArray pattern = finalName + kTemporaryMark + "XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        return fail(errno);
    temporary_ = QFile::decodeName(pattern);
    // A new file gets the usual permissions less the user's mask; a
    // replaced one keeps its own.
    if (old.st_mode == 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd_, mode);
    return true;
}

bool AtomicFile::write(const char *bytes, qsizetype size)
{
    if (fd_ < 0)
        return fail(EBADF);
    if (error_ != 0)
        return false;
    while (size > 0) {
        if (const int e = injected(Step::Write))
            return fail(e);
        const ssize_t done = ::write(fd_, bytes, std::size_t(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (done == 0)
            return fail(ENOSPC);
        bytes += done;
        size -= done;
        written_ += done;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (fd_ < 0 || error_ != 0) {
        cancel();
        return fail(EBADF);
    }
    // A full disk may show only when the data is flushed, or at close.
    int e = injected(Step::Sync);
    if (e == 0 && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        e = errno;
    if (::close(fd_) != 0 && e == 0 && errno != EINTR)
        e = errno;
    fd_ = -1;
    if (e == 0)
        e = injected(Step::Rename);
    if (e == 0 && ::rename(QFile::encodeName(temporary_).constData(),
                           QFile::encodeName(final_).constData()) != 0)
        e = errno;
    if (e != 0) {
        cancel();
        return fail(e);
    }
    committed_ = true;
    temporary_.clear();
    syncFolder(QFileInfo(final_).absolutePath());
    return true;
}

void AtomicFile::cancel()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(QFile::encodeName(temporary_).constData());
        temporary_.clear();
    }
}

int AtomicFile::removeStaleTemporaries(const QString &folder)
{
    return removeTemporaries(folder, QString());
}

int AtomicFile::removeStaleTemporariesOf(const QString &target)
{
    const QString final = resolveLinks(target);
    if (final.isEmpty())
        return 0;
    const QFileInfo file(final);
    return removeTemporaries(file.absolutePath(), file.fileName());
}

} // namespace platform

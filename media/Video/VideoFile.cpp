#include "media/Video/VideoFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace video {

namespace {

FileCheck unreadable(int error)
{
    return {FileCheck::Problem::Unreadable, QString::fromLocal8Bit(std::strerror(error))};
}

} // namespace

FileCheck checkFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0) {
        // A folder on the way that is gone or is a file: the film's file is
        // not there. Anything else (no right to look, a loop of links, a
        // name too long) is the system's reason, told as it is.
        if (errno == ENOENT || errno == ENOTDIR)
            return {FileCheck::Problem::Missing, {}};
        return unreadable(errno);
    }
    if (!S_ISREG(info.st_mode))
        return {FileCheck::Problem::NotAFile, {}};
    // Opened as the player will open it; never blocks, should a pipe have
    // taken the file's place meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return unreadable(errno);
    ::close(fd);
    return {};
}

} // namespace video

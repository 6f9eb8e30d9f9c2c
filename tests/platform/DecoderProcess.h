#pragma once

// One picture decoder process on a socket pair, as the program runs them,
// spoken to over the decoder's own protocol: for the tests that feed the
// decoder program (in the sanitizer build, its copy built with the
// sanitizers) pictures directly.
#include "platform/Pictures/PictureDecoder/Protocol.h"
#include "platform/Pictures/PictureDecoders.h"

#include <QByteArray>
#include <QFile>
#include <QSize>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>

extern char **environ;

namespace decoder_process {

namespace wire = platform::pictures::wire;

// Processor time of a running process, in ms (its utime and stime).
inline qint64 processorMs(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which may hold blanks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / ::sysconf(_SC_CLK_TCK);
}

inline qint64 msOf(const timeval &time)
{
    return qint64(time.tv_sec) * 1000 + time.tv_usec / 1000;
}

// One decoder process on a socket pair, as the program runs them.
class Decoder
{
public:
    explicit Decoder(const char *path)
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        char *const arguments[] = {const_cast<char *>(path), nullptr};
        if (::posix_spawn(&pid_, path, &actions, nullptr, arguments, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        socket_ = ends[0];
    }
    ~Decoder()
    {
        ::close(socket_);
        if (pid_ > 0)
            end();
    }
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    bool started() const { return pid_ > 0; }

    // Sends the picture and reads the whole answer; nothing when the
    // decoder ended instead. With a `file` (not -1) the picture is the open
    // file, passed over with the request, of at most `maxFileBytes`. The
    // decode's time bounds are the program's unless `roomy`: far above any
    // machine's need, for real pictures.
    std::optional<wire::Answer> ask(const QByteArray &bytes, QSize size,
                                    QByteArray *pixelsTo = nullptr, int file = -1,
                                    std::uint64_t maxFileBytes = 0, bool roomy = false)
    {
        wire::Request request;
        request.width = size.width();
        request.height = size.height();
        const platform::pictures::Limits limits;
        request.maxPixels = limits.maxPixels;
        request.maxDecodedBytes = qint64(limits.maxDecodedMegabytes) * 1024 * 1024;
        const platform::pictures::decoders::TimeBounds usual;
        request.cpuSeconds = roomy ? 3600 : usual.cpuSeconds;
        request.wallSeconds = roomy ? 7200 : std::int32_t(usual.wallMs / 1000);
        request.byteCount = file >= 0 ? maxFileBytes : std::uint64_t(bytes.size());
        request.fromFile = file >= 0 ? 1 : 0;
        wire::Answer answer;
        if (file >= 0) {
            if (!sendWithFile(&request, sizeof request, file) || !receive(&answer, sizeof answer))
                return std::nullopt;
        } else if (!send(&request, sizeof request) ||
                   !send(bytes.constData(), std::size_t(bytes.size())) ||
                   !receive(&answer, sizeof answer))
            return std::nullopt;
        QByteArray pixels(qsizetype(answer.byteCount), Qt::Uninitialized);
        if (answer.byteCount > (1u << 30) || !receive(pixels.data(), std::size_t(pixels.size())))
            return std::nullopt;
        if (pixelsTo)
            *pixelsTo = pixels;
        return answer;
    }

    // Waits for the decoder's end (its input closed first); its status, and
    // the processor time it used in all.
    int end(qint64 *usedMs = nullptr)
    {
        ::shutdown(socket_, SHUT_RDWR);
        int status = 0;
        rusage used = {};
        while (::wait4(pid_, &status, 0, &used) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        if (usedMs)
            *usedMs = msOf(used.ru_utime) + msOf(used.ru_stime);
        return status;
    }

    pid_t pid() const { return pid_; }

private:
    // Sends it all, `fd` attached to the first byte.
    bool sendWithFile(const void *from, std::size_t size, int fd)
    {
        const ssize_t put = platform::pictures::wire::sendWithFile(
            socket_, static_cast<const char *>(from), size, fd);
        return put > 0 && send(static_cast<const char *>(from) + put, size - std::size_t(put));
    }

    bool send(const void *from, std::size_t size)
    {
        return platform::pictures::wire::sendAll(socket_, from, size);
    }
    bool receive(void *to, std::size_t size)
    {
        return platform::pictures::wire::receiveAll(socket_, to, size);
    }

    pid_t pid_ = -1;
    int socket_ = -1;
};

inline const char *statusName(wire::Status status)
{
    switch (status) {
    case wire::Status::Picture:
        return "picture";
    case wire::Status::TooLarge:
        return "too large";
    case wire::Status::Damaged:
        return "damaged";
    case wire::Status::TooMuchMemory:
        return "too much memory";
    case wire::Status::FileTooLarge:
        return "file too large";
    case wire::Status::NotRead:
        return "not read";
    case wire::Status::NotAPicture:
        break;
    }
    return "not a picture";
}

} // namespace decoder_process

#pragma once

#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

// What the program and its picture decoder processes say to each other over
// the decoder's standard input and output (one socket): one request (a
// header, then the encoded bytes, or a header that carries an open file),
// one answer (a header, then the pixels), and again. Both ends are built
// from the same tree, so the layout is the machine's own.
namespace platform::pictures::wire {

inline constexpr std::uint32_t kRequestMagic = 0x51504431; // "QPD1"
inline constexpr std::uint32_t kAnswerMagic = 0x51504432;  // "QPD2"

// Largest encoded picture a request carries: the program reads no more of
// any picture file or download (Limits::maxBytes is below it).
inline constexpr std::uint64_t kMaxRequestBytes = 64ull * 1024 * 1024;

struct Request
{
    std::uint32_t magic = kRequestMagic;
    // The size to stretch to; 0 x 0 for the picture as it is.
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The bounds on the picture (Limits).
    std::int64_t maxPixels = 0;
    std::int64_t maxDecodedBytes = 0;
    // Processor time the decode may use, in whole seconds.
    std::int32_t cpuSeconds = 0;
    std::int32_t wallSeconds = 0; // and time on the clock
    // The encoded bytes that follow; for a file, the most it may hold.
    std::uint64_t byteCount = 0;
    // Nonzero: no bytes follow; the header carries an open file (a
    // descriptor passed over the socket) that the decoder reads itself,
    // so that a large cover file never passes through the program.
    std::int32_t fromFile = 0;
    std::int32_t unused = 0;
};

// What became of a request: the picture, or why there is none.
enum class Status : std::int32_t {
    Picture = 0,       // pixels follow
    NotAPicture = 1,   // of no kind a decoder reads (a drawing among them)
    TooLarge = 2,      // more pixels than the bound
    Damaged = 3,       // of a kind that is read, but its data cannot be decoded
    TooMuchMemory = 4, // above the bound on the decoded size, or no room for it
    FileTooLarge = 5,  // a file passed over holds more bytes than the bound
    NotRead = 6,       // a file passed over cannot be read
};
inline constexpr std::int32_t kLastStatus = std::int32_t(Status::NotRead);

struct Answer
{
    std::uint32_t magic = kAnswerMagic;
    Status status = Status::NotAPicture;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // QImage::Format: Format_RGB32 or Format_ARGB32_Premultiplied, the
    // formats the window draws fastest.
    std::int32_t format = 0;
    std::int32_t bytesPerLine = 0;
    std::uint64_t byteCount = 0; // pixel bytes that follow
};

// Sends what of `size` bytes the socket takes at once, with a copy of the
// open file `fd` attached to the first byte (how a cover file is handed
// over); as sendmsg, the count sent or -1.
inline ssize_t sendWithFile(int socket, const char *from, std::size_t size, int fd)
{
    iovec piece{const_cast<char *>(from), size};
    alignas(cmsghdr) char room[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &piece;
    message.msg_iovlen = 1;
    message.msg_control = room;
    message.msg_controllen = sizeof room;
    cmsghdr *attached = CMSG_FIRSTHDR(&message);
    attached->cmsg_level = SOL_SOCKET;
    attached->cmsg_type = SCM_RIGHTS;
    attached->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(attached), &fd, sizeof fd);
    return ::sendmsg(socket, &message, MSG_NOSIGNAL);
}

// Sends all `size` bytes over `socket`; false once it is closed or fails.
// A closed peer is a false, never a SIGPIPE.
inline bool sendAll(int socket, const void *from, std::size_t size)
{
    const auto *at = static_cast<const char *>(from);
    while (size > 0) {
        const ssize_t put = ::send(socket, at, size, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        at += put;
        size -= std::size_t(put);
    }
    return true;
}

// Receives exactly `size` bytes from `socket`; false at its end or a failure.
inline bool receiveAll(int socket, void *to, std::size_t size)
{
    auto *at = static_cast<char *>(to);
    while (size > 0) {
        const ssize_t got = ::recv(socket, at, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        size -= std::size_t(got);
    }
    return true;
}

} // namespace platform::pictures::wire

// The decoder program itself, fed the hostile table row by row over its own
// protocol. In the sanitizer build the program fed is a copy of the decoder
// built with AddressSanitizer and without its address-space bound (which
// the sanitizer's shadow memory cannot live under), so that a write past a
// buffer in any decode ends that decoder with a report instead of passing.
#include "platform/Pictures/PictureDecoder/Protocol.h"
#include "platform/Pictures/PictureDecoders.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/LargePictures.h"
#include "tests/support/SanitizerHeap.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

extern char **environ;

namespace {

namespace wire = platform::pictures::wire;

// Processor time of a running process, in ms (its utime and stime).
qint64 processorMs(pid_t pid)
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

qint64 msOf(const timeval &time)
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
        const auto *at = static_cast<const char *>(from);
        while (size > 0) {
            const ssize_t put = ::send(socket_, at, size, MSG_NOSIGNAL);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            at += put;
            size -= std::size_t(put);
        }
        return true;
    }
    bool receive(void *to, std::size_t size)
    {
        auto *at = static_cast<char *>(to);
        while (size > 0) {
            const ssize_t got = ::recv(socket_, at, size, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            at += got;
            size -= std::size_t(got);
        }
        return true;
    }

    pid_t pid_ = -1;
    int socket_ = -1;
};

const char *statusName(wire::Status status)
{
    switch (status) {
    case wire::Status::Picture:
        return "picture";
    case wire::Status::TooLarge:
        return "too large";
    case wire::Status::NotAPicture:
        break;
    }
    return "not a picture";
}

// Every hostile picture ends its decode well: with an answer, or with the
// decoder ended by its own time bounds. Any other end (a sanitizer's
// report, a crash) fails. QUORLEN_SHOW_HOSTILE=1 prints each row's
// processor time, the margin to the bound.
TEST(PictureDecoder, EveryHostilePictureEndsItsDecodeWell)
{
    const QList<test_support::HostilePicture> &table = test_support::hostilePictures();
    const bool show = qEnvironmentVariableIsSet("QUORLEN_SHOW_HOSTILE");
    std::optional<Decoder> decoder;
    for (const test_support::HostilePicture &row : table) {
        SCOPED_TRACE(row.name);
        if (!decoder) {
            decoder.emplace(QUORLEN_FED_DECODER);
            ASSERT_TRUE(decoder->started()) << QUORLEN_FED_DECODER;
            // Its start's own work is not counted in the first row's.
            QImage pixel(1, 1, QImage::Format_RGB32);
            pixel.fill(Qt::red);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            pixel.save(&buffer, "PNG");
            ASSERT_TRUE(decoder->ask(png, {1, 1}));
        }
        const qint64 before = processorMs(decoder->pid());
        const std::optional<wire::Answer> answer = decoder->ask(row.bytes, {90, 130});
        std::string outcome;
        qint64 usedMs = 0;
        if (answer) {
            usedMs = processorMs(decoder->pid()) - before;
            EXPECT_EQ(answer->magic, wire::kAnswerMagic);
            outcome = statusName(answer->status);
        } else {
            const int status = decoder->end(&usedMs);
            usedMs -= before;
            decoder.reset();
            // Its processor-time bound, or the alarm it sets as a backstop
            // on the clock (a machine too busy to give it the time).
            EXPECT_TRUE(WIFSIGNALED(status) &&
                        (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGALRM))
                << "ended with status " << status;
            outcome = WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                          : "exited " + std::to_string(WEXITSTATUS(status));
        }
        if (show)
            std::printf("%-58s %6lld ms  %s\n", row.name, usedMs, outcome.c_str());
    }
    // A decoder that leaks or writes where it should not at its end is
    // seen too: it ends with its input, status 0.
    if (decoder) {
        const int status = decoder->end();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

// Pictures of 16-bit channels are read by the decoder's own row-by-row
// readers: a camera's 40 megapixels show, shrunk or whole, within the
// bounds on memory (they were refused); cut, interlaced, past the pixel
// bound or in a strip too large to hold, each gets its true answer. Real
// pictures, decoded with time bounds far above any machine's need. Fed to
// the sanitizers' decoder too. QUORLEN_SHOW_HOSTILE=1 prints each row's
// processor time.
TEST(PictureDecoder, SixteenBitPicturesAreReadRowByRow)
{
    const QRgba64 red = QRgba64::fromRgba64(0xFFFF, 0, 0, 0xFFFF);
    const QRgba64 clear = QRgba64::fromRgba64(0, 0, 0xFFFF, 0x8000);
    const QSize camera(6000, 6600);
    const QByteArray png = test_support::twoColourPng16(camera, red, clear);
    const QByteArray tiff = test_support::twoColourTiff16(camera, red, clear);
    const QByteArray smallPng = test_support::twoColourPng16({300, 200}, red, clear);
    const QByteArray smallTiff = test_support::twoColourTiff16({300, 200}, red, clear);
    const QByteArray interlaced = test_support::zeroPng({1000, 800}, 16, true);
    const QByteArray interlacedCamera = test_support::zeroPng(camera, 16, true);
    const struct Case
    {
        const char *name;
        QByteArray bytes;
        QSize shown;
        wire::Status status;
        QSize size;            // of the answer
        QByteArray plain = {}; // the bytes again when they are not two colours
    } cases[] = {
        {"PNG 6000 x 6600 shown", png, {90, 130}, wire::Status::Picture, {90, 130}},
        {"PNG 6000 x 6600 whole", png, {0, 0}, wire::Status::Picture, camera},
        {"TIFF 6000 x 6600 shown", tiff, {90, 130}, wire::Status::Picture, {90, 130}},
        {"TIFF 6000 x 6600 whole", tiff, {0, 0}, wire::Status::Picture, camera},
        {"PNG 300 x 200 stretched larger", smallPng, {600, 500}, wire::Status::Picture, {600, 500}},
        {"TIFF 300 x 200 stretched larger",
         smallTiff,
         {600, 500},
         wire::Status::Picture,
         {600, 500}},
        {"interlaced 16-bit PNG",
         interlaced,
         {90, 130},
         wire::Status::Picture,
         {90, 130},
         interlaced},
        // Held whole before its passes were put together: refused whole,
        // and past the processor-time bound shown as a cover.
        {"interlaced 16-bit PNG 6000 x 6600 shown",
         interlacedCamera,
         {90, 130},
         wire::Status::Picture,
         {90, 130},
         interlacedCamera},
        {"interlaced 16-bit PNG 6000 x 6600 whole",
         interlacedCamera,
         {0, 0},
         wire::Status::Picture,
         camera,
         interlacedCamera},
        {"TIFF 300 x 200 turned a quarter",
         test_support::twoColourTiff16({300, 200}, red, clear, 6),
         {0, 0},
         wire::Status::Picture,
         {200, 300}},
        {"PNG cut in half", png.left(png.size() / 2), {90, 130}, wire::Status::NotAPicture, {0, 0}},
        {"TIFF cut in half",
         tiff.left(tiff.size() / 2),
         {90, 130},
         wire::Status::NotAPicture,
         {0, 0}},
        {"PNG 6400 x 6400",
         test_support::twoColourPng16({6400, 6400}, red, clear),
         {90, 130},
         wire::Status::TooLarge,
         {0, 0}},
        {"TIFF 6400 x 6400",
         test_support::twoColourTiff16({6400, 6400}, red, clear),
         {90, 130},
         wire::Status::TooLarge,
         {0, 0}},
    };
    const bool show = qEnvironmentVariableIsSet("QUORLEN_SHOW_HOSTILE");
    std::optional<Decoder> fed;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!fed) {
            fed.emplace(QUORLEN_FED_DECODER);
            ASSERT_TRUE(fed->started()) << QUORLEN_FED_DECODER;
        }
        Decoder &decoder = *fed;
        const qint64 before = processorMs(decoder.pid());
        QByteArray pixels;
        const std::optional<wire::Answer> answer =
            decoder.ask(c.bytes, c.shown, &pixels, -1, 0, true);
        ASSERT_TRUE(answer) << "the decoder ended with status " << decoder.end();
        EXPECT_EQ(statusName(answer->status), std::string(statusName(c.status)));
        EXPECT_EQ(QSize(answer->width, answer->height), c.size);
        if (answer->status == wire::Status::Picture && c.bytes != c.plain) {
            // Red on the left, blue at half alpha on the right, premultiplied.
            const auto *at = reinterpret_cast<const QRgb *>(pixels.constData());
            const QRgb last = at[answer->width * answer->height - 1];
            EXPECT_EQ(answer->format, int(QImage::Format_ARGB32_Premultiplied));
            EXPECT_EQ(at[0], qRgba(255, 0, 0, 255)) << std::hex << at[0];
            EXPECT_TRUE(qAbs(qBlue(last) - 128) <= 1 && qAbs(qAlpha(last) - 128) <= 1 &&
                        qRed(last) == 0 && qGreen(last) == 0)
                << std::hex << last;
        }
        if (show)
            std::printf("%-45s %6lld ms\n", c.name, processorMs(decoder.pid()) - before);
    }
}

// A file passed over open is trusted no more than a picture's bytes: the
// decoder checks what it is and how large, and reads no more than its
// bound. A FIFO or a device is answered at once, refused, whatever the
// program checked before (it might have been swapped in between).
TEST(PictureDecoder, FilesPassedOverAreCheckedAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("cover.png"));
    {
        QImage cover(40, 30, QImage::Format_RGB32);
        cover.fill(Qt::blue);
        ASSERT_TRUE(cover.save(picture, "PNG"));
    }
    const QByteArray fifo = QFile::encodeName(folder.filePath(QStringLiteral("fifo")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const qint64 size = QFileInfo(picture).size();
    const struct Case
    {
        const char *name;
        QByteArray path;
        std::uint64_t maxBytes;
        wire::Status status;
    } cases[] = {
        {"regular file", QFile::encodeName(picture), 1 << 20, wire::Status::Picture},
        {"regular file of exactly the bound", QFile::encodeName(picture), std::uint64_t(size),
         wire::Status::Picture},
        {"regular file over the bound", QFile::encodeName(picture), std::uint64_t(size - 1),
         wire::Status::TooLarge},
        {"FIFO with no writer", fifo, 1 << 20, wire::Status::NotAPicture},
        {"endless device", "/dev/zero", 1 << 20, wire::Status::NotAPicture},
        {"folder", QFile::encodeName(folder.path()), 1 << 20, wire::Status::NotAPicture},
    };
    Decoder decoder(QUORLEN_FED_DECODER);
    ASSERT_TRUE(decoder.started()) << QUORLEN_FED_DECODER;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = ::open(c.path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0) << c.path.constData();
        const std::optional<wire::Answer> answer =
            decoder.ask({}, {20, 15}, nullptr, fd, c.maxBytes);
        ::close(fd);
        ASSERT_TRUE(answer) << "the decoder ended with status " << decoder.end();
        EXPECT_EQ(statusName(answer->status), std::string(statusName(c.status)));
    }
    // Still serving pictures sent as bytes.
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<wire::Answer> answer = decoder.ask(file.readAll(), {20, 15});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, wire::Status::Picture);
}

} // namespace

// quorlen-picture-decoder: decodes the pictures the program reads from
// outside (covers, dropped files, the club's pictures) in a process of its
// own, so that no decoder's work or fault reaches the program. A picture
// costs what its decoder makes of it, and that has no bound that can be read
// before decoding: a PNG of one pixel unpacks every text chunk while its
// header is read (a few hundred kilobytes become gigabytes), a JPEG may
// repeat its last scan thousands of times (a minute of work). Here the
// address space and the processor time are limited by the system, and the
// program ends this process when a picture takes longer than it allows.
//
// It reads requests on its standard input (Protocol.h): the encoded bytes,
// already read and bounded by the program, or a cover file the program has
// opened and passed over, which it reads itself within the same bounds; the
// size wanted and the bounds; it answers each on its standard output with
// the shrunk pixels. It opens no file of its own and ends when its input
// closes (the program has gone).
#include "platform/Pictures/PictureDecoder/ProcessorTime.h"
#include "platform/Pictures/PictureDecoder/Protocol.h"
#include "platform/Pictures/PictureDecoder/UnusedParts.h"
#include "platform/Pictures/PictureDecoder/WidePictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QThreadPool>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace wire = platform::pictures::wire;

namespace {

// Answers up to this size (a tile's) are written in one piece.
constexpr std::uint64_t kOneWrite = 128 * 1024;

// Closes a descriptor when it goes.
class OwnedDescriptor
{
public:
    OwnedDescriptor() = default;
    ~OwnedDescriptor() { reset(); }
    OwnedDescriptor(const OwnedDescriptor &) = delete;
    OwnedDescriptor &operator=(const OwnedDescriptor &) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// Reads the request's header, and the descriptors that came with it: a
// file passed over is kept in `file`, any other descriptor closed.
bool readRequest(wire::Request &request, OwnedDescriptor &file)
{
    auto *at = reinterpret_cast<char *>(&request);
    std::size_t size = sizeof request;
    while (size > 0) {
        iovec piece{at, size};
        alignas(cmsghdr) char room[CMSG_SPACE(4 * sizeof(int))];
        msghdr message{};
        message.msg_iov = &piece;
        message.msg_iovlen = 1;
        message.msg_control = room;
        message.msg_controllen = sizeof room;
        const ssize_t got = ::recvmsg(STDIN_FILENO, &message, MSG_CMSG_CLOEXEC);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        for (cmsghdr *part = CMSG_FIRSTHDR(&message); part; part = CMSG_NXTHDR(&message, part)) {
            if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS)
                continue;
            const std::size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (std::size_t i = 0; i < count; ++i) {
                int fd = -1;
                std::memcpy(&fd, CMSG_DATA(part) + i * sizeof(int), sizeof fd);
                if (file.get() < 0)
                    file.reset(fd);
                else
                    ::close(fd);
            }
        }
        at += got;
        size -= std::size_t(got);
    }
    return true;
}

// What reading a file passed over gave.
enum class FileRead { Read, TooLarge, NotRead };

// Reads the file at `fd` into `bytes`: a regular file of at most
// `maxBytes`, checked here again (the program checked it, but what it
// passed is trusted no more than any picture). A file that grows past the
// bound while it is read is refused; one that shrinks is read as it is
// (a cut picture). The read is bounded in time by the alarm set before.
FileRead readFile(int fd, std::uint64_t maxBytes, QByteArray &bytes)
{
    struct stat info = {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return FileRead::NotRead;
    if (info.st_size < 0 || std::uint64_t(info.st_size) > maxBytes)
        return FileRead::TooLarge;
    // One byte more than the file's size shows whether it grew.
    bytes = QByteArray(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    std::uint64_t done = 0;
    for (;;) {
        if (done == std::uint64_t(bytes.size())) {
            if (done > maxBytes)
                return FileRead::TooLarge;
            bytes.resize(qsizetype(std::min<std::uint64_t>(done + (1 << 20), maxBytes + 1)));
        }
        const ssize_t got =
            ::pread(fd, bytes.data() + done, std::size_t(bytes.size()) - done, off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return FileRead::NotRead;
        if (got == 0)
            break;
        done += std::uint64_t(got);
    }
    if (done > maxBytes)
        return FileRead::TooLarge;
    bytes.resize(qsizetype(done));
    return FileRead::Read;
}

// Loads the usual decoders (JPEG is a plugin with a library of its own),
// so that what they map counts in the baseline and the first picture does
// not pay for it.
void loadUsualDecoders()
{
    for (const char *format : {"JPG", "PNG"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(Qt::black);
        pixel.save(&buffer, format);
        (void)QImage::fromData(bytes, format);
    }
}

#ifndef QUORLEN_DECODER_WITHOUT_ADDRESS_BOUND
// Address space this process may add to what it has mapped once its
// decoders are loaded (75 MB measured on Debian 12 with Qt 6.4, of which
// 18 MB resident; so about 590 MB in all): a picture of the
// largest decoded size (256 MB) with the decoder's own buffers and a shrunk
// copy fits; an unpacked text chunk or a frame bomb past it fails to
// allocate, and the decode fails or this process ends.
constexpr rlim_t kAddressSpaceAllowance = 512ull * 1024 * 1024;

// The address space mapped now, in bytes.
rlim_t mappedBytes()
{
    unsigned long pages = 0;
    if (std::FILE *statm = std::fopen("/proc/self/statm", "re")) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE));
}

void limitAddressSpace()
{
    const rlim_t limit = mappedBytes() + kAddressSpaceAllowance;
    const struct rlimit bound = {limit, limit};
    ::setrlimit(RLIMIT_AS, &bound);
}
#endif

qint64 pixelsOf(QSize size)
{
    return qint64(size.width()) * size.height();
}

// Whether a picture of `size` keeps to the bounds on pixels and on its
// decoded size at 4 bytes a pixel; a picture of no pixels is a damaged one.
wire::Status sizeVerdict(QSize size, const wire::Request &limits)
{
    const qint64 pixels = pixelsOf(size);
    if (size.isEmpty())
        return wire::Status::Damaged;
    if (pixels > limits.maxPixels)
        return wire::Status::TooLarge;
    if (pixels * 4 > limits.maxDecodedBytes)
        return wire::Status::TooMuchMemory;
    return wire::Status::Picture;
}

// Why Qt's reader gave no picture: its bound on memory, a kind no reader
// takes, or data that the reader of its `kind` (as told before the read:
// a failed read forgets it) cannot decode.
wire::Status failureOf(const QImageReader &reader, const QByteArray &kind)
{
    if (reader.error() == QImageReader::InvalidDataError &&
        reader.errorString().contains(QLatin1String("limit")))
        return wire::Status::TooMuchMemory;
    if (reader.error() == QImageReader::UnsupportedFormatError || kind.isEmpty())
        return wire::Status::NotAPicture;
    return wire::Status::Damaged;
}

// Bytes a pixel of `format` takes; 4 for a format the reader cannot tell
// before reading.
qint64 bytesPerPixel(QImage::Format format)
{
    return format == QImage::Format_Invalid
               ? 4
               : std::max(1, QImage::toPixelFormat(format).bitsPerPixel() / 8);
}

// Qt's bound on one decoded picture for `bytes`, in whole megabytes.
int megabytesFor(qint64 bytes)
{
    return int(std::max<qint64>(1, (bytes + (1 << 20) - 1) >> 20));
}

// Drawings (SVG, plain or in gzip) are not read as pictures: what a drawing
// costs to draw does not follow from its size or its bytes, its links are
// read from any path, and a few megabytes of gzip unpack to gigabytes. No
// raster format starts as gzip does.
bool isDrawing(const QByteArray &bytes, QImageReader &reader)
{
    if (bytes.startsWith("\x1F\x8B"))
        return true;
    const QByteArray format = reader.format();
    return format == "svg" || format == "svgz";
}

// The size a JPEG decoder gives when asked for `wanted`: it decodes at 1/2,
// 1/4 or 1/8 (any N/8 in libjpeg-turbo), the smallest of these that is at
// least the size wanted, so a large photo costs the pixels it decodes, not
// the ones it stores. The figure is the larger of what the usual libjpeg
// scales give.
QSize decodedShrunk(QSize stored, QSize wanted)
{
    const int scale = std::clamp(
        std::min(stored.width() / wanted.width(), stored.height() / wanted.height()), 1, 8);
    const int eighths = (8 + scale - 1) / scale;
    return QSize(int((qint64(stored.width()) * eighths + 7) / 8),
                 int((qint64(stored.height()) * eighths + 7) / 8));
}

bool shrinksWhileDecoding(const QByteArray &format)
{
    return format == "jpeg" || format == "jpg";
}

// Makes `image` the picture the reader is to read into, its pixels cleared;
// false when there is no room for it. Qt's readers read into a picture of
// their own size and format when they are handed one, and otherwise leave
// what a file lacks (the rows of a BMP cut short) as they find it in
// memory, which held the picture read before. Cleared, what is lacking
// shows black (or transparent), as in a decoder that has read nothing
// before. A reader that cannot tell the size and format before reading
// makes its own picture (none of those leaves pixels unwritten).
bool clearPicture(QImageReader &reader, QSize stored, QImage &image)
{
    const QImage::Format format = reader.imageFormat();
    if (!stored.isValid() || stored.isEmpty() || format == QImage::Format_Invalid)
        return true;
    image = QImage(stored, format);
    if (image.isNull())
        return false;
    image.fill(0);
    return true;
}

struct Decoded
{
    QImage image;
    wire::Status status = wire::Status::NotAPicture;
};

// Reads the picture in `bytes` within the limits, shrunk to `shown` (as
// stored, before its rotation flag turns it) where its decoder can do so
// while it decodes. The picture's size is read from its header first, and a
// picture above the bounds is refused there. What a picture gives, like
// what any picture gives whose header said less than its data, is held to
// the same bounds afterwards; the work in between is bounded by the
// process's limits alone.
Decoded readBounded(const QByteArray &bytes, QSize shown, const wire::Request &limits)
{
    if (bytes.isEmpty())
        return {QImage(), wire::Status::NotAPicture};
    namespace decoder = platform::pictures::decoder;
    if (const std::optional<decoder::RowRead> rows =
            decoder::readByRows(bytes, shown, {limits.maxPixels, limits.maxDecodedBytes})) {
        switch (rows->result) {
        case decoder::RowRead::Result::Picture:
            return {rows->image, wire::Status::Picture};
        case decoder::RowRead::Result::TooLarge:
            return {QImage(), wire::Status::TooLarge};
        case decoder::RowRead::Result::TooMuchMemory:
            return {QImage(), wire::Status::TooMuchMemory};
        case decoder::RowRead::Result::Damaged:
            break;
        }
        return {QImage(), wire::Status::Damaged};
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (isDrawing(bytes, reader))
        return {QImage(), wire::Status::NotAPicture};
    const QByteArray kind = reader.format();
    const QSize stored = reader.size();
    const bool sizeKnown = stored.isValid();
    // The decoder works on the picture as stored: a quarter turn swaps the
    // sides of the size it is asked for.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize wanted = turned ? shown.transposed() : shown;
    // Only a decoder that shrinks while it decodes is asked to: the others
    // would read the whole picture and stretch it in the format they read it
    // in before it is seen here (a 1-bit picture stretched as 1 bit is
    // dithered black and white, whatever its two colours), and a header that
    // said less than the data would go unnoticed.
    const bool shrink = shown.isValid() && sizeKnown && shrinksWhileDecoding(reader.format()) &&
                        reader.supportsOption(QImageIOHandler::ScaledSize) &&
                        stored.width() >= wanted.width() && stored.height() >= wanted.height();
    const QSize decodedSize = shrink ? decodedShrunk(stored, wanted) : stored;
    if (const wire::Status verdict = sizeVerdict(decodedSize, limits);
        sizeKnown && verdict != wire::Status::Picture)
        return {QImage(), verdict};
    // The decoders give 16-bit channels as they are (8 bytes a pixel): a
    // picture whose pixels fit the bound at 4 bytes may take twice that
    // while it is read, and is made 8-bit (or shrunk) straight after; the
    // address-space bound has room for both copies. Wider pixels are
    // refused for their size here, before Qt's own bound refuses them with
    // no reason given.
    const qint64 storedBytes = pixelsOf(decodedSize) * bytesPerPixel(reader.imageFormat());
    const qint64 allowedBytes =
        std::max(qint64(limits.maxDecodedBytes), std::min(storedBytes, pixelsOf(decodedSize) * 8));
    if (sizeKnown && storedBytes > allowedBytes)
        return {QImage(), wire::Status::TooMuchMemory};
    QImageReader::setAllocationLimit(megabytesFor(allowedBytes));
    if (shrink)
        reader.setScaledSize(wanted);
    QImage image;
    if (!shrink && !clearPicture(reader, stored, image))
        return {QImage(), wire::Status::TooMuchMemory};
    if (!reader.read(&image) || image.isNull())
        return {QImage(), failureOf(reader, kind)};
    if (const wire::Status verdict = sizeVerdict(image.size(), limits);
        verdict != wire::Status::Picture)
        return {QImage(), verdict};
    if (image.sizeInBytes() > allowedBytes)
        return {QImage(), wire::Status::TooMuchMemory};
    return {image, wire::Status::Picture};
}

Decoded answer(const wire::Request &request, const QByteArray &bytes)
{
    // 0 x 0 asks for the picture as it is.
    const QSize shown =
        request.width > 0 && request.height > 0 ? QSize(request.width, request.height) : QSize();
    Decoded decoded = readBounded(bytes, shown, request);
    if (decoded.image.isNull())
        return decoded;
    QImage &image = decoded.image;
    const QImage::Format drawn =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    // Made the format the window draws before it is stretched, in place
    // where Qt can (16-bit channels to 8-bit among them), so that a large
    // picture is not held twice. Qt stretches only such pictures smoothly
    // at any shape: a picture of a colour table (1-bit ones above all) came
    // out dithered, transparent pixels lent their colour, and shrinking
    // wide channels as they are took longer than the reading.
    image.convertTo(drawn);
    if (shown.isValid() && image.size() != shown)
        image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.isNull())
        decoded.status = wire::Status::TooMuchMemory;
    return decoded;
}

bool serve(const wire::Request &request, OwnedDescriptor &file)
{
    if (request.magic != wire::kRequestMagic || request.byteCount > wire::kMaxRequestBytes ||
        request.width < 0 || request.height < 0 || request.cpuSeconds <= 0 ||
        request.wallSeconds <= 0 || (request.fromFile != 0) != (file.get() >= 0))
        return false;
    // The program ends this process at its deadline; the alarm is a
    // backstop should the program be held (in a debugger, say).
    ::alarm(unsigned(request.wallSeconds) + 1);
    platform::pictures::decoder::limitProcessorTime(rlim_t(request.cpuSeconds));
    QByteArray bytes;
    FileRead read = FileRead::Read;
    if (request.fromFile) {
        read = readFile(file.get(), request.byteCount, bytes);
        file.reset();
    } else {
        bytes = QByteArray(qsizetype(request.byteCount), Qt::Uninitialized);
        if (!wire::receiveAll(STDIN_FILENO, bytes.data(), std::size_t(bytes.size())))
            return false;
    }
    const bool large = bytes.size() > qsizetype(kOneWrite);
    // Text, comments and colour profiles are never shown: their unpacking
    // alone took a PNG of one pixel seconds.
    qint64 heldPixels = 0;
    bytes = platform::pictures::decoder::withoutUnusedParts(bytes, &heldPixels);
    // Qt's own bound on one decoded picture, which also holds pictures that
    // decoders read inside pictures (an icon's entries) with readers of their
    // own.
    QImageReader::setAllocationLimit(megabytesFor(request.maxDecodedBytes));
    Decoded decoded = read == FileRead::TooLarge  ? Decoded{QImage(), wire::Status::FileTooLarge}
                      : read == FileRead::NotRead ? Decoded{QImage(), wire::Status::NotRead}
                      : heldPixels > request.maxPixels ? Decoded{QImage(), wire::Status::TooLarge}
                                                       : answer(request, bytes);
    bytes = QByteArray();
    wire::Answer head;
    head.status = decoded.image.isNull() && decoded.status == wire::Status::Picture
                      ? wire::Status::Damaged
                      : decoded.status;
    if (head.status == wire::Status::Picture) {
        head.width = decoded.image.width();
        head.height = decoded.image.height();
        head.format = int(decoded.image.format());
        head.bytesPerLine = int(decoded.image.bytesPerLine());
        head.byteCount = std::uint64_t(decoded.image.sizeInBytes());
    }
    // A tile's answer goes in one write, so that the program wakes once
    // for it, not once for the header and again for the pixels.
    const auto *pixels = reinterpret_cast<const char *>(decoded.image.constBits());
    bool sent = false;
    if (head.byteCount <= kOneWrite) {
        QByteArray whole(reinterpret_cast<const char *>(&head), sizeof head);
        whole.append(pixels, qsizetype(head.byteCount));
        sent = wire::sendAll(STDOUT_FILENO, whole.constData(), std::size_t(whole.size()));
    } else {
        sent = wire::sendAll(STDOUT_FILENO, &head, sizeof head) &&
               wire::sendAll(STDOUT_FILENO, pixels, std::size_t(head.byteCount));
    }
    ::alarm(0);
    if (large || head.byteCount > kOneWrite) {
        // Given back at once, so that a decoder waiting for its next
        // picture holds what it held before this one.
        decoded = Decoded{};
        ::malloc_trim(0);
    }
    return sent;
}

// Serves requests until the input closes; the exit status.
int serveRequests()
{
    wire::Request request;
    OwnedDescriptor file;
    while (readRequest(request, file)) {
        if (!serve(request, file))
            return 1;
        file.reset();
    }
    return 0;
}

// Qt's image code (format conversions, smooth scaling) splits a large
// picture over the global pool's threads, starting them as it needs them.
// Under the address-space bound a thread may fail to start, and the split
// then waits for it for ever: a 100-megapixel JPEG held a decoder until the
// program's deadline in one run out of eight. Qt does all the work on the
// calling thread when that thread is one of the pool's own; so requests are
// served on the pool's one thread, made before the bound is set.
int serveOnPoolThread()
{
    QThreadPool &pool = *QThreadPool::globalInstance();
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(-1);
    int status = 1;
    pool.start([&status] {
#ifndef QUORLEN_DECODER_WITHOUT_ADDRESS_BOUND
        limitAddressSpace();
#endif
        status = serveRequests();
    });
    pool.waitForDone();
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    // A program that went away leaves a closed pipe: writing to it ends the
    // write with an error, and this process with it.
    std::signal(SIGPIPE, SIG_IGN);
    // Blocks of 8 MB and more (a large picture's bytes, its pixels) are
    // mapped on their own and given back when freed; by default the
    // allocator keeps blocks up to the largest size freed (32 MB). Smaller
    // ones are reused while a picture is read (a TIFF's strips: each one
    // mapped anew took more time than its decoding) and trimmed after it.
    // The heap is not shrunk at each free either (a strip freed and taken
    // again faulted its pages in anew), only trimmed after a picture.
    ::mallopt(M_MMAP_THRESHOLD, 8 * 1024 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    QCoreApplication application(argc, argv);
    loadUsualDecoders();
    return serveOnPoolThread();
}

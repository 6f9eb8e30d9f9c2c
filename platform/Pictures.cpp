#include "platform/Pictures.h"

#include "platform/Http.h"
#include "platform/WorkerThreads.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace platform::pictures {

namespace {

// Closes the descriptor when the read ends, however it ends.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

Stamp stampFrom(const struct stat &info)
{
    return Stamp{static_cast<qint64>(info.st_size),
                 static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

QString localPath(const QString &source)
{
    return source.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
               ? QUrl(source).toLocalFile()
               : source;
}

// Reads a regular file of at most maxBytes. The file is opened without
// blocking (a FIFO would otherwise wait for a writer) and checked to be a
// regular file on the open descriptor, so a swapped path cannot slip through.
// The stamp is taken on that descriptor too: it belongs to the bytes read.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes,
                                          Stamp *stamp = nullptr)
{
    if (path.isEmpty())
        return std::nullopt;
    const FileDescriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return std::nullopt;
    struct stat info
    {
    };
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    if (stamp)
        *stamp = stampFrom(info);
    if (info.st_size > maxBytes)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(info.st_size));
    char block[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), block, sizeof block);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        if (bytes.size() + got > maxBytes)
            return std::nullopt;
        bytes.append(block, got);
    }
    return bytes;
}

std::optional<QByteArray> download(const QUrl &url, const Limits &limits)
{
    // On the window's thread the program's one request path serves, with its
    // shared connection manager: a manager of its own per picture could hold
    // the window for seconds when it is dropped after a hostile server.
    if (QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread() && !Http::busy()) {
        const HttpResponse answer = Http::get(url, limits.timeoutMs, limits.maxBytes);
        if (!answer.completed() || answer.status < 200 || answer.status >= 300)
            return std::nullopt;
        return answer.body;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(limits.timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // The network thread reads no further ahead than this: an endless body
    // stops at the bound instead of piling up in the reply.
    reply->setReadBufferSize(64 * 1024);

    QByteArray bytes;
    bool failed = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        failed = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        bytes.append(reply->read(limits.maxBytes + 1 - bytes.size()));
        if (bytes.size() > limits.maxBytes) {
            failed = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        if (!prepareBody(bytes, *reply, limits.maxBytes)) {
            failed = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(limits.timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!failed)
        bytes.append(reply->read(limits.maxBytes + 1 - bytes.size()));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (failed || reply->error() != QNetworkReply::NoError ||
        (status != 0 && (status < 200 || status >= 300)) || bytes.size() > limits.maxBytes)
        return std::nullopt;
    bytes.squeeze();
    return bytes;
}

// Reads the source's bytes: a download for a web address, a bounded read of
// a regular file otherwise.
std::optional<QByteArray> readSource(const QString &source, const Limits &limits, Stamp *stamp)
{
    if (isWebAddress(source)) {
        const QUrl url(source);
        return url.isValid() ? download(url, limits) : std::nullopt;
    }
    return readRegularFile(localPath(source), limits.maxBytes, stamp);
}

// Some decoders decode pictures inside pictures (an icon's entries, say)
// with readers of their own, past the header read here: Qt's bound on the
// memory of one decoded picture, shared by every reader of the program,
// holds those to the pixel bound. Set once, as it is the program's, not the
// reader's.
void boundEveryDecoder()
{
    static const bool bounded = [] {
        constexpr qint64 kMiB = 1024 * 1024;
        const Limits usual;
        QImageReader::setAllocationLimit(int(
            std::min<qint64>(usual.maxDecodedMegabytes, (usual.maxPixels * 4 + kMiB - 1) / kMiB)));
        return true;
    }();
    (void)bounded;
}

qint64 pixelsOf(QSize size)
{
    return qint64(size.width()) * size.height();
}

// Whether a picture of this size, decoded as 32-bit pixels, is within the
// limits.
bool withinLimits(QSize size, const Limits &limits)
{
    const qint64 pixels = pixelsOf(size);
    return !size.isEmpty() && pixels <= limits.maxPixels &&
           pixels * 4 <= qint64(limits.maxDecodedMegabytes) * 1024 * 1024;
}

// Drawings (SVG, plain or in gzip) are not read as pictures: what a drawing
// costs to draw does not follow from its size or its bytes (one stroked path
// of 16 KB takes seconds at a tile's size), its links are read from any
// path, where a FIFO waits for ever, and a few megabytes of gzip unpack to
// gigabytes before anything is drawn. No raster format starts as gzip does.
bool isDrawing(const QByteArray &bytes, QImageReader &reader)
{
    if (bytes.startsWith("\x1F\x8B"))
        return true;
    const QByteArray format = reader.format();
    return format == "svg" || format == "svgz";
}

// Reads the picture in `bytes` within the limits, shrunk to `shown` (as
// stored, before its rotation flag turns it) where its decoder can do so
// while it decodes. The picture's size is read from its header before any
// pixel is, and a picture above the bounds is refused there: decoding time
// grows with the pixels, whatever size they are shown at. A format whose
// header tells no size (an Apple icon, an MNG animation) decodes under the
// decoders' common bound; what it gives, like what any picture gives whose
// header said less than its data, is held to the same bounds afterwards.
QImage readBounded(const QByteArray &bytes, QSize shown, const Limits &limits)
{
    if (bytes.isEmpty())
        return {};
    boundEveryDecoder();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (isDrawing(bytes, reader))
        return {};
    const QSize stored = reader.size();
    const bool sizeKnown = stored.isValid();
    if (sizeKnown && !withinLimits(stored, limits))
        return {};
    // Only a decoder that shrinks while it decodes is asked to: for the
    // others the reader would shrink the whole picture before it is seen
    // here, and a header that said less than the data would go unnoticed.
    if (shown.isValid() && sizeKnown && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        // The decoder works on the picture as stored: a quarter turn swaps
        // the sides of the size it is asked for.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize wanted = turned ? shown.transposed() : shown;
        if (stored.width() >= wanted.width() && stored.height() >= wanted.height())
            reader.setScaledSize(wanted);
    }
    const QImage image = reader.read();
    if (image.isNull() || !withinLimits(image.size(), limits) ||
        image.sizeInBytes() > qint64(limits.maxDecodedMegabytes) * 1024 * 1024)
        return {};
    return image;
}

} // namespace

Stamp stampOf(const QString &source)
{
    if (source.isEmpty() || isWebAddress(source))
        return {};
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(localPath(source)).constData(), &info) != 0 ||
        !S_ISREG(info.st_mode))
        return {};
    return stampFrom(info);
}

bool isWebAddress(const QString &source)
{
    return source.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           source.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QImage decode(const QByteArray &bytes, const Limits &limits)
{
    return readBounded(bytes, QSize(), limits);
}

QImage load(const QString &source, const Limits &limits)
{
    const std::optional<QByteArray> bytes = readSource(source, limits, nullptr);
    return bytes ? decode(*bytes, limits) : QImage();
}

QImage loadStretched(const QString &source, QSize size, const Limits &limits, Stamp *stamp)
{
    if (stamp)
        *stamp = {};
    if (size.isEmpty())
        return {};
    const std::optional<QByteArray> bytes = readSource(source, limits, stamp);
    if (!bytes || bytes->isEmpty())
        return {};
    return decodeStretched(*bytes, size, limits);
}

QImage decodeStretched(const QByteArray &bytes, QSize size, const Limits &limits)
{
    if (size.isEmpty())
        return {};
    QImage image = readBounded(bytes, size, limits);
    if (image.isNull())
        return {};
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

WorkerThreads::Job<void> prepareDecoders()
{
    // Covers are JPEG pictures as a rule, and JPEG is a plugin with a
    // library of its own (PNG, the other usual one, is built into Qt's own
    // library). A picture of one pixel written and read again loads what
    // both directions need. The decoders' bound is set first, here, before
    // any reader runs on another thread.
    boundEveryDecoder();
    const auto prepare = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(Qt::black);
        pixel.save(&buffer, "JPG");
        QImage::fromData(bytes, "JPG");
    };
    // Nobody waits for it: without a thread to be had, the first cover
    // loads them.
    return WorkerThreads::shared().run(prepare, WorkerThreads::Priority::Background,
                                       "cover-decoders");
}

} // namespace platform::pictures

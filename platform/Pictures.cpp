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

#include <optional>
#include <system_error>

namespace platform::Pictures {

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
        bytes.append(reply->readAll());
        if (bytes.size() > limits.maxBytes) {
            failed = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.maxBytes) {
            failed = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(limits.timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!failed)
        bytes.append(reply->readAll());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (failed || reply->error() != QNetworkReply::NoError ||
        (status != 0 && (status < 200 || status >= 300)) || bytes.size() > limits.maxBytes)
        return std::nullopt;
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
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(limits.maxDecodedMegabytes);
    reader.setAutoTransform(true);
    return reader.read();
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
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(limits.maxDecodedMegabytes);
    reader.setAutoTransform(true);
    // The decoder works on the picture as stored: a quarter turn swaps the
    // sides of the size it is asked for.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize stored = turned ? size.transposed() : size;
    const QSize full = reader.size();
    if (full.isValid() && full.width() >= stored.width() && full.height() >= stored.height())
        reader.setScaledSize(stored);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

std::future<void> prepareDecoders()
{
    // Covers are JPEG pictures as a rule, and JPEG is a plugin with a
    // library of its own (PNG, the other usual one, is built into Qt's own
    // library). A picture of one pixel written and read again loads what
    // both directions need.
    const auto prepare = [] {
        WorkerThreads::nameThisThread("cover-decoders");
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(Qt::black);
        pixel.save(&buffer, "JPG");
        QImage::fromData(bytes, "JPG");
    };
    try {
        return std::async(std::launch::async, prepare);
    } catch (const std::system_error &) {
        return {}; // no thread to be had: the first cover loads them
    }
}

} // namespace platform::Pictures

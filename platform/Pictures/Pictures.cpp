#include "platform/Pictures/Pictures.h"

#include "platform/Net/Http.h"
#include "platform/Pictures/PictureDecoders.h"
#include "platform/System/WorkerThreads.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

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
    FileDescriptor(FileDescriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor &operator=(FileDescriptor &&) = delete;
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

// A regular file opened for reading, or why it is not.
struct OpenedFile
{
    explicit OpenedFile(FileDescriptor opened) : fd(std::move(opened)) {}
    explicit OpenedFile(Refusal why, QString words = {})
        : fd(-1), refusal(why), reason(std::move(words))
    {
    }
    FileDescriptor fd;
    Refusal refusal = Refusal::None;
    QString reason; // the system's words, for NotRead
};

// Opens a regular file of at most maxBytes for reading. The file is opened
// without blocking (a FIFO would otherwise wait for a writer) and checked to
// be a regular file on the open descriptor, so a swapped path cannot slip
// through. The stamp is taken on that descriptor too: it belongs to the
// bytes read from it. Why it cannot be opened is told as it is: a file that
// is not there is not one that may not be read.
OpenedFile openRegularFile(const QString &path, qint64 maxBytes, Stamp *stamp = nullptr)
{
    if (path.isEmpty())
        return OpenedFile(Refusal::Missing);
    const QByteArray name = QFile::encodeName(path);
    FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info
    {
    };
    if (fd.get() < 0) {
        const int error = errno;
        // A folder on the way that is gone or is a file: not there.
        if (error == ENOENT || error == ENOTDIR)
            return OpenedFile(Refusal::Missing);
        // What is no file may refuse to be opened at all (a socket).
        if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode))
            return OpenedFile(Refusal::NotAFile);
        return OpenedFile(Refusal::NotRead, qt_error_string(error));
    }
    if (::fstat(fd.get(), &info) != 0)
        return OpenedFile(Refusal::NotRead, qt_error_string(errno));
    if (!S_ISREG(info.st_mode))
        return OpenedFile(Refusal::NotAFile);
    if (stamp)
        *stamp = stampFrom(info);
    if (info.st_size > maxBytes)
        return OpenedFile(Refusal::FileTooLarge);
    return OpenedFile(std::move(fd));
}

// The bytes of a complete answer of status 2xx; otherwise nothing, and in
// `failed` why, in the network's or the server's words.
std::optional<QByteArray> answerBytes(const HttpResponse &answer, Decoded *failed = nullptr)
{
    if (answer.completed() && answer.status >= 200 && answer.status < 300)
        return answer.body;
    if (failed)
        *failed = {QImage(), Refusal::NotRead,
                   !answer.error.isEmpty() ? answer.error
                                           : QStringLiteral("HTTP %1").arg(answer.status)};
    return std::nullopt;
}

// The picture at `source` decoded to `size` (as it is when empty): a local
// file is opened and checked here and passed to the decoder, which reads
// it, so that its bytes never pass through the program (a cover file of
// 32 MB cost the program 32 MB it kept). A web address is not read here:
// its asker downloads it without waiting (deliverStretched, the tiles'
// cache) and has the bytes decoded.
Decoded decodeSource(const QString &source, QSize size, const Limits &limits, Stamp *stamp)
{
    if (isWebAddress(source))
        return {QImage(), Refusal::NotRead,
                QStringLiteral("a web address is downloaded, not read")};
    Stamp stamped;
    const OpenedFile opened = openRegularFile(localPath(source), limits.maxBytes, &stamped);
    if (stamp)
        *stamp = stamped;
    if (opened.refusal != Refusal::None)
        return {QImage(), opened.refusal, opened.reason};
    // An empty file holds no picture of any kind.
    if (stamped.size == 0)
        return {QImage(), Refusal::NotAPicture};
    return decoders::decodeFile(opened.fd.get(), size, limits);
}

// The answers of the decodes asked for from the window thread: each job's
// handle is kept here until its answer has been handed over. Lives on the
// window thread, a child of the application; at the application's end the
// decoders are ended first, so that dropping the handles waits for no
// decode.
class Deliveries : public QObject
{
public:
    static Deliveries &instance()
    {
        static QPointer<Deliveries> deliveries;
        if (!deliveries) {
            deliveries = new Deliveries(QCoreApplication::instance());
            if (QCoreApplication::instance())
                QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                 deliveries.data(), [] {
                                     decoders::endAll(true);
                                     if (deliveries) {
                                         deliveries->downloads_.clear();
                                         deliveries->jobs_.clear();
                                         deliveries->waiting_.clear();
                                     }
                                 });
        }
        return *deliveries;
    }

    // Downloads the picture at `url` without waiting for it, then decodes
    // it as run() does; a newer request of the receiver cancels the
    // download.
    void fetch(const QUrl &url, QSize size, QObject *receiver, Delivery done, const Limits &limits)
    {
        // Whatever the receiver asked for before is not handed over now.
        latestOf(receiver)->store(++lastId_);
        QPointer<QObject> to(receiver);
        downloads_.insert_or_assign(
            receiver, Http::start(
                          url,
                          [this, to, receiver, size, limits, done](const HttpResponse &answer) {
                              // Still the receiver's latest: the handle was dropped
                              // otherwise, and this never ran.
                              downloads_.erase(receiver);
                              if (!to)
                                  return;
                              Decoded failed;
                              const std::optional<QByteArray> bytes = answerBytes(answer, &failed);
                              run(
                                  [bytes, failed, size, limits] {
                                      return size.isEmpty() ? Decoded{}
                                             : bytes ? decodePictureStretched(*bytes, size, limits)
                                                     : failed;
                                  },
                                  receiver, done);
                          },
                          limits.timeoutMs, limits.maxBytes));
    }

    void run(std::function<Decoded()> work, QObject *receiver, Delivery done)
    {
        // A download still on its way for the receiver is not wanted now.
        downloads_.erase(receiver);
        const quint64 id = ++lastId_;
        QPointer<Deliveries> self(this);
        QPointer<QObject> to(receiver);
        // Only the receiver's latest request is decoded and handed over: an
        // earlier one (the selection moved on) is dropped, before its decode
        // when it has not started.
        const std::shared_ptr<std::atomic<quint64>> latest = latestOf(receiver);
        latest->store(id);
        auto job = [self, id, to, latest, work = std::move(work), done = std::move(done)] {
            const Decoded decoded = latest->load() == id ? work() : Decoded{};
            if (!self)
                return;
            // Queued to the deliveries, which outlive every job they hold;
            // the receiver may have gone in between.
            QMetaObject::invokeMethod(
                self.data(),
                [self, id, to, latest, done, decoded] {
                    if (self)
                        self->handedOver(id);
                    if (to && done && latest->load() == id)
                        done(decoded);
                },
                Qt::QueuedConnection);
        };
        jobs_.emplace(id, WorkerThreads::shared().run(
                              std::move(job), WorkerThreads::Priority::Waited, "picture-decode"));
        waiting_.insert(id);
    }

    int pending() const { return int(waiting_.size() + downloads_.size()); }

private:
    using QObject::QObject;

    // The number of the receiver's latest request, shared with its jobs.
    std::shared_ptr<std::atomic<quint64>> latestOf(QObject *receiver)
    {
        auto &latest = latest_[receiver];
        if (!latest) {
            latest = std::make_shared<std::atomic<quint64>>(0);
            if (receiver)
                QObject::connect(receiver, &QObject::destroyed, this, [this, receiver] {
                    latest_.remove(receiver);
                    downloads_.erase(receiver);
                });
        }
        return latest;
    }

    // The answer is in: its job is dropped once it has ended. A job may
    // still be returning from its last line, and waiting for it here would
    // hold the window as long as the system keeps its thread waiting.
    void handedOver(quint64 id)
    {
        waiting_.erase(id);
        std::erase_if(jobs_, [this](const auto &job) {
            return !waiting_.count(job.first) && job.second.ready();
        });
    }

    quint64 lastId_ = 0;
    QHash<QObject *, std::shared_ptr<std::atomic<quint64>>> latest_;
    std::set<quint64> waiting_; // jobs whose answer is not handed over yet
    std::map<quint64, WorkerThreads::Job<void>> jobs_;
    // The download of each receiver still on its way (at most one each).
    std::unordered_map<QObject *, HttpRequest> downloads_;
};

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

Decoded decodePictureStretched(const QByteArray &bytes, QSize size, const Limits &limits)
{
    if (bytes.isEmpty())
        return {QImage(), Refusal::NotAPicture};
    return decoders::decode(bytes, size, limits);
}

Decoded loadPictureStretched(const QString &source, QSize size, const Limits &limits, Stamp *stamp)
{
    if (stamp)
        *stamp = {};
    if (size.isEmpty())
        return {};
    return decodeSource(source, size, limits, stamp);
}

QImage decode(const QByteArray &bytes, const Limits &limits)
{
    return decodePictureStretched(bytes, QSize(), limits).image;
}

QImage load(const QString &source, const Limits &limits)
{
    return decodeSource(source, QSize(), limits, nullptr).image;
}

QImage loadStretched(const QString &source, QSize size, const Limits &limits, Stamp *stamp)
{
    return loadPictureStretched(source, size, limits, stamp).image;
}

QImage decodeStretched(const QByteArray &bytes, QSize size, const Limits &limits)
{
    if (size.isEmpty())
        return {};
    return decodePictureStretched(bytes, size, limits).image;
}

void deliverDecodedStretched(const QByteArray &bytes, QSize size, QObject *receiver, Delivery done,
                             const Limits &limits)
{
    Deliveries::instance().run(
        [bytes, size, limits] {
            return size.isEmpty() ? Decoded{} : decodePictureStretched(bytes, size, limits);
        },
        receiver, std::move(done));
}

void deliverStretched(const QString &source, QSize size, QObject *receiver, Delivery done,
                      const Limits &limits)
{
    if (isWebAddress(source)) {
        // Downloaded without waiting: the window goes on meanwhile, and
        // the receiver keeps what it shows until the picture is in.
        const QUrl url(source);
        if (url.isValid()) {
            Deliveries::instance().fetch(url, size, receiver, std::move(done), limits);
            return;
        }
        deliverDecodedStretched({}, size, receiver, std::move(done), limits);
        return;
    }
    Deliveries::instance().run(
        [source, size, limits] { return loadPictureStretched(source, size, limits); }, receiver,
        std::move(done));
}

int deliveriesPending()
{
    return Deliveries::instance().pending();
}

WorkerThreads::Job<void> prepareDecoders()
{
    // Made here, on the window thread, so that the decoders are ended when
    // the application is about to end.
    if (QCoreApplication::instance())
        (void)Deliveries::instance();
    // Nobody waits for it: without a thread to be had, the first cover
    // starts a decoder.
    return WorkerThreads::shared().run([] { decoders::prepare(); },
                                       WorkerThreads::Priority::Background, "cover-decoders");
}

} // namespace platform::pictures

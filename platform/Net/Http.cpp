#include "platform/Net/Http.h"

#include "platform/System/ProgramClock.h"
#include "platform/Text/TextEncoding.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// The network thread reads at most this much ahead of us.
constexpr qint64 kReadBufferBytes = 64 * 1024;
constexpr int kMaxRedirects = 5;

// Requests under way, on every thread.
std::atomic<int> requestsRunning{0};

// A manager lets go of its network thread only after that thread has
// ended, waiting up to five seconds for it; a thread fed endless headers
// does not end soon. A manager whose request was cut off is therefore
// handed to a thread of its own to be deleted there, while ours goes on:
// not the program's worker threads, as a manager is deleted by the event
// loop of the thread it lives in, and for up to five seconds each.
// The retirement ends with the application, and a manager its thread had
// not come to by then is deleted at that point: none outlives the program.
class Retirement : public QObject
{
public:
    explicit Retirement(QObject *application) : QObject(application)
    {
        thread_.setObjectName(QStringLiteral("http-retirement")); // the name profilers show
        thread_.start();
    }
    ~Retirement() override
    {
        thread_.quit();
        thread_.wait();
        std::vector<QNetworkAccessManager *> left;
        {
            const std::lock_guard lock(mutex_);
            left.swap(retired_);
        }
        for (QNetworkAccessManager *manager : left)
            delete manager;
    }
    void retire(QNetworkAccessManager *manager)
    {
        manager->setParent(nullptr);
        {
            const std::lock_guard lock(mutex_);
            retired_.push_back(manager);
        }
        // Direct: it runs in whichever thread deletes the manager.
        QObject::connect(manager, &QObject::destroyed, [this, manager] { forget(manager); });
        manager->moveToThread(&thread_);
        manager->deleteLater();
    }

private:
    void forget(QNetworkAccessManager *manager)
    {
        const std::lock_guard lock(mutex_);
        std::erase(retired_, manager);
    }

    QThread thread_;
    std::mutex mutex_;
    std::vector<QNetworkAccessManager *> retired_;
};

std::mutex retirementMutex;
Retirement *retirement = nullptr;

// The retirement, made by whichever thread first needs it and then kept by
// the application (deleted with it, on its thread).
Retirement &theRetirement()
{
    const std::lock_guard lock(retirementMutex);
    if (!retirement) {
        QCoreApplication *application = QCoreApplication::instance();
        retirement = new Retirement(nullptr);
        QObject::connect(retirement, &QObject::destroyed, [] {
            const std::lock_guard lock(retirementMutex);
            retirement = nullptr;
        });
        if (application) {
            if (QThread::currentThread() == application->thread()) {
                retirement->setParent(application);
            } else {
                Retirement *made = retirement;
                made->moveToThread(application->thread());
                QMetaObject::invokeMethod(
                    application, [made, application] { made->setParent(application); },
                    Qt::QueuedConnection);
            }
        }
    }
    return *retirement;
}

bool onApplicationThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Managers of the application's thread whose last request ended normally,
// ready for the next: a manager per request would wait for its thread at
// every request's end. Each running request has a manager of its own, as
// one whose answer is cut off is retired (below) with every reply it holds.
constexpr std::size_t kIdleManagers = 4;
std::vector<QPointer<QNetworkAccessManager>> idleManagers;

QNetworkAccessManager *takeManager()
{
    if (onApplicationThread()) {
        while (!idleManagers.empty()) {
            QPointer<QNetworkAccessManager> manager = idleManagers.back();
            idleManagers.pop_back();
            if (manager)
                return manager.data();
        }
        return new QNetworkAccessManager(QCoreApplication::instance());
    }
    return new QNetworkAccessManager;
}

// A manager whose thread may still be busy with an answer cut off is
// retired, so that no request queues behind it and nobody waits for it.
// Off the application's thread every manager goes the same way, as that
// thread may end before the manager's own does.
void giveBackManager(QNetworkAccessManager *manager, bool cutOff)
{
    if (!manager)
        return;
    if (!cutOff && onApplicationThread() && idleManagers.size() < kIdleManagers) {
        idleManagers.emplace_back(manager);
        return;
    }
    theRetirement().retire(manager);
}

// Followed as browsers do by default: never from a secure address to a
// plain one, and only to web addresses.
bool mayFollow(const QUrl &from, const QUrl &to)
{
    const bool web = to.scheme() == QLatin1String("http") || to.scheme() == QLatin1String("https");
    return web &&
           !(from.scheme() == QLatin1String("https") && to.scheme() == QLatin1String("http"));
}

bool isWebUrl(const QUrl &url)
{
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

HttpResponse failure(const QString &reason, bool timedOut = false)
{
    HttpResponse response;
    response.readyState = 1;
    response.timedOut = timedOut;
    response.error = reason;
    return response;
}

} // namespace

bool prepareBody(QByteArray &body, const QNetworkReply &reply, qint64 maxBytes)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400)
        return true;
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    const qint64 announced = length.isValid() ? length.toLongLong() : -1;
    if (announced > maxBytes)
        return false;
    body.reserve(std::max<qint64>(body.capacity(), announced >= 0 ? announced : maxBytes + 1));
    return true;
}

QString HttpResponse::text() const
{
    return text_encoding::decode(body);
}

bool Http::busy()
{
    return requestsRunning.load() > 0;
}

QUrl redirectTarget(const QNetworkReply &reply)
{
    switch (reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()) {
    case 301:
    case 302:
    case 303:
    case 307:
    case 308:
        break;
    default:
        return {};
    }
    const QByteArray location = reply.rawHeader("Location").trimmed();
    if (location.isEmpty())
        return {};
    return reply.url().resolved(QUrl::fromEncoded(location));
}

// One request and the redirects it follows, on the thread that started it.
// It never waits: each step runs from a signal of the reply or of its clock.
class HttpTransfer : public QObject
{
public:
    HttpTransfer(const QUrl &url, int timeoutMs, qint64 maxBytes, Http::Done done)
        : at_(url),
          // The clock starts before anything else: every redirect,
          // connecting, headers and body all come out of the same time-out.
          deadline_(std::max(0, timeoutMs)), maxBytes_(maxBytes), done_(std::move(done))
    {
        ++requestsRunning;
        QObject::connect(&clock_, &ClockTimer::timeout, this, [this] { checkClock(); });
        if (!isWebUrl(url)) {
            // Told from the event loop, as every other end.
            fail(QStringLiteral("not an HTTP address"));
            return;
        }
        startHop();
    }

    ~HttpTransfer() override
    {
        cancel();
        // A reply that ended normally is still ours; never deleted while it
        // signals, as we are deleted by the event loop or after the wait.
        delete reply_;
        giveBackManager(manager_, false);
    }

    HttpTransfer(const HttpTransfer &) = delete;
    HttpTransfer &operator=(const HttpTransfer &) = delete;

    bool running() const { return !ended_ || telling_; }
    // True while its function runs: whoever drops the request from there
    // must leave its deletion to the event loop.
    bool answering() const { return answering_; }

    // Nothing is told; the connection is dropped now.
    void cancel()
    {
        done_ = nullptr;
        telling_ = false;
        if (ended_)
            return;
        end();
        cutOff(false);
    }

private:
    void startHop()
    {
        QNetworkRequest request(at_);
        // Redirects are followed here, each with a request of its own: the
        // read-ahead bound below holds only for the reply it is set on, and
        // a reply that followed a redirect itself was measured reading 50 MB
        // ahead of an endless body.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        // A manager serves many requests; nothing one server sets is kept
        // for the next, as when each request had a manager of its own.
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        // The raw bytes, so that the length the answer announces is the
        // length of the body that arrives (checked at the end).
        request.setRawHeader("Accept-Encoding", "identity");
        manager_ = takeManager();
        reply_ = manager_->get(request);
        // The network thread reads ahead no further than this; the rest
        // waits in the socket until we have taken what came.
        reply_->setReadBufferSize(kReadBufferBytes);
        body_.clear();
        QObject::connect(reply_, &QNetworkReply::readyRead, this, [this] { takeArrived(); });
        QObject::connect(reply_, &QNetworkReply::metaDataChanged, this, [this] { checkHeaders(); });
        QObject::connect(reply_, &QNetworkReply::downloadProgress, this, [this] { checkClock(); });
        QObject::connect(reply_, &QNetworkReply::finished, this, [this] { onFinished(); });
        clock_.start(deadline_.remainingMs());
    }

    void checkClock()
    {
        if (ended_)
            return;
        if (!deadline_.hasExpired()) {
            // A timer may fire a little early; the deadline decides.
            if (!clock_.isActive())
                clock_.start(deadline_.remainingMs());
            return;
        }
        fail(QStringLiteral("timed out"), true);
    }

    // A redirect's page is not read. An answer that announces more than the
    // bound is cut off before a byte of its body is read.
    void checkHeaders()
    {
        if (ended_ || followedRedirect())
            return;
        if (!prepareBody(body_, *reply_, maxBytes_)) {
            fail(QStringLiteral("answer too large"));
            return;
        }
        checkClock();
    }

    // Counts the bytes as they arrive, whatever the answer announced or left
    // out, so a chunked or endless body stops at the bound. False when the
    // request ended here.
    bool takeArrived()
    {
        if (ended_)
            return false;
        while (reply_->bytesAvailable() > 0) {
            const qint64 room = maxBytes_ + 1 - body_.size();
            body_ += reply_->read(std::min(reply_->bytesAvailable(), room));
            if (body_.size() > maxBytes_) {
                fail(QStringLiteral("answer too large"));
                return false;
            }
        }
        checkClock();
        return !ended_;
    }

    void onFinished()
    {
        // A redirect may come with the whole answer at once (no header
        // signal was needed to see it).
        if (ended_ || followedRedirect())
            return;
        if (!takeArrived())
            return;
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply_->error();
        // An HTTP error status (404, 500 ...) still is a complete answer; a
        // transport failure, even after the headers came, is not.
        const bool httpStatusError = (error >= QNetworkReply::ContentAccessDenied &&
                                      error <= QNetworkReply::UnknownContentError) ||
                                     (error >= QNetworkReply::InternalServerError &&
                                      error <= QNetworkReply::UnknownServerError);
        // A body of another length than announced is not the answer: Qt was
        // seen joining the pieces of an answer cut short to those of the
        // request it sent again, under the sanitizers.
        const QVariant announced = reply_->header(QNetworkRequest::ContentLengthHeader);
        const bool wholeBody = !announced.isValid() || announced.toLongLong() == body_.size();
        if (!status.isValid() || !(error == QNetworkReply::NoError || httpStatusError) ||
            !wholeBody) {
            fail(error == QNetworkReply::NoError && !wholeBody ? QStringLiteral("answer cut short")
                                                               : reply_->errorString());
            return;
        }
        HttpResponse response;
        response.readyState = 4;
        response.status = status.toInt();
        response.body = std::move(body_);
        response.body.squeeze();
        body_ = QByteArray();
        end();
        tell(response);
    }

    // True when the reply is a redirect, which is then followed (or refused).
    bool followedRedirect()
    {
        const QUrl next = redirectTarget(*reply_);
        if (!next.isValid())
            return false;
        follow(next);
        return true;
    }

    void follow(const QUrl &next)
    {
        cutOff();
        if (redirects_ == kMaxRedirects) {
            fail(QStringLiteral("too many redirects"));
            return;
        }
        if (!mayFollow(at_, next)) {
            fail(QStringLiteral("redirect to a less safe address refused"));
            return;
        }
        ++redirects_;
        at_ = next;
        startHop();
    }

    void fail(const QString &reason, bool timedOut = false)
    {
        end();
        cutOff();
        tell(failure(reason, timedOut));
    }

    // The request is over: counted out, its clock stopped, its body freed.
    void end()
    {
        if (ended_)
            return;
        ended_ = true;
        --requestsRunning;
        clock_.stop();
        body_ = QByteArray();
    }

    // The reply is dropped before its end: its manager's thread may go on
    // with it for a while, so the manager is retired with it. From within a
    // signal of the reply (a redirect seen in its headers, a body past the
    // bound) the retirement waits for the event loop: the retiring thread
    // deletes the manager with its replies, the one still signalling too.
    // It is posted before the answer is told, so it runs first.
    void cutOff(bool fromReply = true)
    {
        QNetworkReply *reply = std::exchange(reply_, nullptr);
        if (reply) {
            reply->disconnect(this);
            if (!reply->isFinished())
                reply->abort();
            reply->deleteLater();
        }
        QNetworkAccessManager *manager = std::exchange(manager_, nullptr);
        if (!manager)
            return;
        if (!fromReply) {
            giveBackManager(manager, true);
            return;
        }
        QMetaObject::invokeMethod(
            manager, [manager] { giveBackManager(manager, true); }, Qt::QueuedConnection);
    }

    // Told from the event loop, never from within a signal of the reply: the
    // caller may open a window, start a request or drop the handle (and with
    // it us, later, from the event loop).
    void tell(const HttpResponse &response)
    {
        if (!done_)
            return;
        telling_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, response] {
                telling_ = false;
                const Http::Done done = std::exchange(done_, nullptr);
                if (!done)
                    return;
                answering_ = true;
                done(response);
                answering_ = false;
            },
            Qt::QueuedConnection);
    }

    QUrl at_;
    const Deadline deadline_;
    const qint64 maxBytes_;
    Http::Done done_;
    int redirects_ = 0;
    bool ended_ = false;
    bool telling_ = false; // ended, its function not called yet
    bool answering_ = false;
    QNetworkAccessManager *manager_ = nullptr;
    QNetworkReply *reply_ = nullptr;
    QByteArray body_;
    ClockTimer clock_;
};

HttpRequest::HttpRequest(HttpRequest &&other) noexcept
    : transfer_(std::exchange(other.transfer_, nullptr))
{
}

HttpRequest &HttpRequest::operator=(HttpRequest &&other) noexcept
{
    if (this != &other) {
        cancel();
        transfer_ = std::exchange(other.transfer_, nullptr);
    }
    return *this;
}

HttpRequest::~HttpRequest()
{
    cancel();
}

bool HttpRequest::running() const
{
    return transfer_ && transfer_->running();
}

void HttpRequest::cancel()
{
    HttpTransfer *transfer = std::exchange(transfer_, nullptr);
    if (!transfer)
        return;
    transfer->cancel();
    // Deleted now wherever possible: a deletion left to the event loop is
    // lost when the handle is dropped as the program ends (by a window the
    // last pass of that loop deletes), and the transfer with its buffer with
    // it. From within its own answer's function it waits until that has
    // returned.
    if (transfer->answering())
        transfer->deleteLater();
    else
        delete transfer;
}

HttpRequest Http::start(const QUrl &url, Done done, int timeoutMs, qint64 maxBytes)
{
    return HttpRequest(new HttpTransfer(url, timeoutMs, maxBytes, std::move(done)));
}

HttpResponse Http::get(const QUrl &url, int timeoutMs, qint64 maxBytes)
{
    if (onApplicationThread())
        return failure(QStringLiteral("a request may not wait on the window's thread"));
    HttpResponse answer;
    QEventLoop loop;
    bool ended = false;
    {
        HttpTransfer transfer(url, timeoutMs, maxBytes, [&](const HttpResponse &response) {
            answer = response;
            ended = true;
            loop.quit();
        });
        if (!ended)
            loop.exec();
    }
    return answer;
}

} // namespace platform

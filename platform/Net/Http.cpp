#include "platform/Net/Http.h"

#include "platform/Text/TextEncoding.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// The network thread reads at most this much ahead of us.
constexpr qint64 kReadBufferBytes = 64 * 1024;
constexpr int kMaxRedirects = 5;

bool requestRunning = false;

struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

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

QPointer<QNetworkAccessManager> sharedManager;
QPointer<Retirement> retirement;

// One manager for the requests that end normally: a manager per request
// would wait for its thread at every request's end.
QNetworkAccessManager &manager()
{
    if (!sharedManager)
        sharedManager = new QNetworkAccessManager(QCoreApplication::instance());
    return *sharedManager;
}

// Its thread may still be busy with the answer cut off: the next request
// gets a new manager instead of queueing behind it.
void retireManager()
{
    if (!retirement)
        retirement = new Retirement(QCoreApplication::instance());
    if (sharedManager)
        retirement->retire(sharedManager.data());
    sharedManager.clear();
}

class RunningFlag
{
public:
    RunningFlag() { requestRunning = true; }
    ~RunningFlag() { requestRunning = false; }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;
};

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
    return requestRunning;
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

namespace {

// One request of a get(): its answer, or where a redirect answer sends
// (`redirectTo`, the answer then empty and not read).
HttpResponse getOnce(const QUrl &url, const QDeadlineTimer &deadline, qint64 maxBytes,
                     QUrl &redirectTo)
{
    HttpResponse response;
    QNetworkRequest request(url);
    // Redirects are followed by get(), each with a request of its own: the
    // read-ahead bound below holds only for the reply it is set on, and a
    // reply that followed a redirect itself was measured reading 50 MB ahead
    // of an endless body.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // The manager outlives the request; nothing one server sets is kept for
    // the next, as when each request had a manager of its own.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The raw bytes, so that the length the answer announces is the length
    // of the body that arrives (checked below).
    request.setRawHeader("Accept-Encoding", "identity");
    std::unique_ptr<QNetworkReply, DeleteLater> reply(manager().get(request));
    // The network thread reads ahead no further than this; the rest waits in
    // the socket until we have taken what came.
    reply->setReadBufferSize(kReadBufferBytes);
    response.readyState = 1;

    QEventLoop loop;
    bool tooLarge = false;
    bool redirected = false;
    const auto stop = [&](bool &why) {
        if (reply->isFinished())
            return;
        why = true;
        reply->abort();
    };
    const auto checkClock = [&] {
        if (deadline.hasExpired())
            stop(response.timedOut);
    };
    // A redirect's page is not read. An answer that announces more than the
    // bound is cut off before a byte of its body is read.
    const auto checkHeaders = [&] {
        redirectTo = redirectTarget(*reply);
        if (redirectTo.isValid())
            stop(redirected);
        else if (!prepareBody(response.body, *reply, maxBytes))
            stop(tooLarge);
        checkClock();
    };
    // Counts the bytes as they arrive, whatever the answer announced or left
    // out, so a chunked or endless body stops at the bound.
    const auto takeArrived = [&] {
        while (!tooLarge && !redirected && reply->bytesAvailable() > 0) {
            const qint64 room = maxBytes + 1 - response.body.size();
            response.body += reply->read(std::min(reply->bytesAvailable(), room));
            if (response.body.size() > maxBytes)
                stop(tooLarge);
        }
        checkClock();
    };
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, checkClock);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, takeArrived);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, checkHeaders);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, checkClock);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        timer.start(std::max<qint64>(0, deadline.remainingTime()));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    timer.stop();
    // A redirect that came with the whole answer at once (no header signal
    // was needed to see it).
    if (!redirected && !response.timedOut && !tooLarge) {
        redirectTo = redirectTarget(*reply);
        redirected = redirectTo.isValid();
    }
    if (!response.timedOut && !tooLarge && !redirected)
        takeArrived();
    const bool cutOff = response.timedOut || tooLarge || redirected;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // An HTTP error status (404, 500 ...) still is a complete answer; a
    // transport failure, even after the headers came, is not.
    const bool httpStatusError =
        (error >= QNetworkReply::ContentAccessDenied &&
         error <= QNetworkReply::UnknownContentError) ||
        (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    // A body of another length than announced is not the answer: Qt was seen
    // joining the pieces of an answer cut short to those of the request it
    // sent again, under the sanitizers.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool wholeBody = !announced.isValid() || announced.toLongLong() == response.body.size();
    const bool complete =
        status.isValid() && (error == QNetworkReply::NoError || httpStatusError) && wholeBody;
    if (redirected) {
        response = HttpResponse{};
        response.readyState = 1;
    } else if (response.timedOut || tooLarge || !complete) {
        redirectTo.clear();
        const QString reason = response.timedOut ? QStringLiteral("timed out")
                               : tooLarge        ? QStringLiteral("answer too large")
                               : error == QNetworkReply::NoError && !wholeBody
                                   ? QStringLiteral("answer cut short")
                                   : reply->errorString();
        const bool timedOut = response.timedOut;
        response = HttpResponse{};
        response.readyState = 1;
        response.timedOut = timedOut;
        response.error = reason;
    } else {
        response.readyState = 4;
        response.status = status.toInt();
        response.body.squeeze();
    }
    if (cutOff) {
        reply.reset();
        retireManager();
    }
    return response;
}

// Followed as browsers do by default: never from a secure address to a
// plain one, and only to web addresses.
bool mayFollow(const QUrl &from, const QUrl &to)
{
    const bool web = to.scheme() == QLatin1String("http") || to.scheme() == QLatin1String("https");
    return web &&
           !(from.scheme() == QLatin1String("https") && to.scheme() == QLatin1String("http"));
}

} // namespace

HttpResponse Http::get(const QUrl &url, int timeoutMs, qint64 maxBytes)
{
    HttpResponse response;
    if (requestRunning) {
        response.error = QStringLiteral("another request is running");
        return response;
    }
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        response.error = QStringLiteral("not an HTTP address");
        return response;
    }
    const RunningFlag running;
    // The clock starts before anything else: every redirect, connecting,
    // headers and body all come out of the same time-out.
    const QDeadlineTimer deadline(std::max(0, timeoutMs), Qt::PreciseTimer);
    QUrl at = url;
    for (int redirects = 0;; ++redirects) {
        QUrl next;
        response = getOnce(at, deadline, maxBytes, next);
        if (!next.isValid())
            return response;
        if (redirects == kMaxRedirects) {
            response.error = QStringLiteral("too many redirects");
            return response;
        }
        if (!mayFollow(at, next)) {
            response.error = QStringLiteral("redirect to a less safe address refused");
            return response;
        }
        at = next;
    }
}

} // namespace platform

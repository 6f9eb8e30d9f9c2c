/*
 * Fetches one http or https address with a blocking GET: it runs a local event loop that ignores
 * user input until the reply finishes, a timer fires or the bytes received pass the bound. A
 * file-wide flag, held for the length of each call by a scoped guard, makes a second call made
 * during that loop fail at once and lets busy() report it.
 */
#include "platform/Http.h"

#include "platform/TextEncoding.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace platform {

namespace {

bool requestRunning = false;

// Sets the flag for its own lifetime, so every return after it is built clears the flag again.
class RunningFlag
{
public:
    RunningFlag() { requestRunning = true; }
    ~RunningFlag() { requestRunning = false; }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;
};

} // namespace

QString HttpResponse::text() const
{
    return TextEncoding::decode(body);
}

bool Http::busy()
{
    return requestRunning;
}

HttpResponse Http::get(const QUrl &url, int timeoutMs, qint64 maxBytes)
{
    HttpResponse response;
    // A call from within the running loop, for example from a timer handler, lands here instead of
    // nesting a second request.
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

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    // The request counts as sent from here on. Every failure path leaves readyState at 1, and only
    // a complete answer raises it to 4.
    response.readyState = 1;

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool tooLarge = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        response.timedOut = true;
        reply->abort();
    });
    // Aborts as soon as the running count passes the bound, without waiting for the announced
    // total; the flag keeps the abort to a single call.
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > maxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // The finished signal is connected only just above, so a reply that has already finished would
    // leave the loop waiting until the time-out.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // An HTTP error status (404, 500 ...) still is a complete answer; a
    // transport failure, even after the headers came, is not.
    const bool httpStatusError =
        (error >= QNetworkReply::ContentAccessDenied &&
         error <= QNetworkReply::UnknownContentError) ||
        (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    // A status must have arrived: an error with no status line is never treated as an answer.
    const bool complete = status.isValid() && (error == QNetworkReply::NoError || httpStatusError);
    if (response.timedOut) {
        response.error = QStringLiteral("timed out");
    } else if (tooLarge) {
        response.error = QStringLiteral("answer too large");
    } else if (!complete) {
        response.error = reply->errorString();
    } else {
        response.readyState = 4;
        response.status = status.toInt();
        response.body = reply->readAll();
        // The last bytes may come in without a progress report past the bound, so the full body is
        // checked again; a body that is too large is thrown away and the response reset to
        // readyState 1.
        if (response.body.size() > maxBytes) {
            response = HttpResponse{};
            response.readyState = 1;
            response.error = QStringLiteral("answer too large");
        }
    }
    reply->deleteLater();
    return response;
}

} // namespace platform

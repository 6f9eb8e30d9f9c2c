#include "platform/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

namespace platform {

namespace {

bool requestRunning = false;

// The code points of bytes 0x80..0x9F in Windows-1252; the five undefined
// bytes map to the C1 control of the same value, as Windows does.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

class RunningFlag
{
public:
    RunningFlag() { requestRunning = true; }
    ~RunningFlag() { requestRunning = false; }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;
};

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(windows1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

} // namespace

QString HttpResponse::text() const
{
    return decodeText(body);
}

bool Http::busy()
{
    return requestRunning;
}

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

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    response.readyState = 1;

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool tooLarge = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        response.timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > maxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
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

#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QNetworkReply;

namespace platform {

// The answer of one blocking GET, in the terms the callers test: a complete
// answer has readyState 4 and the server's status; a request that never got
// an answer (refused, dropped, timed out, too large) has readyState 0 or 1
// and status 0.
struct HttpResponse
{
    int status = 0;
    int readyState = 0;
    QByteArray body;
    bool timedOut = false;
    // Set when no complete answer arrived; a human-readable reason.
    QString error;

    bool completed() const { return readyState == 4; }
    bool ok() const { return completed() && status == 200; }
    // The body as text: UTF-8, or Windows-1252 where the bytes are not valid
    // UTF-8.
    QString text() const;
};

// A plain GET without body that returns only when the answer is complete,
// the way a synchronous request object behaves. The window keeps painting
// meanwhile (a nested event loop), but user input waits until the request
// has ended, so no click can start work in the middle of it. Only the
// program's main thread calls it.
//
// Whatever the server sends, the answer costs at most its bound in memory
// (the bytes are counted as they arrive, chunked, endless or announced; an
// answer, or the answer a redirect leads to, that announces more than the
// bound is not read at all) and returns by its time-out, which counts from
// the call on: connecting, headers and body together.
class Http
{
public:
    static constexpr int DefaultTimeoutMs = 15000;
    // Answers larger than this are cut off and reported as failed.
    static constexpr qint64 DefaultMaxBytes = 8 * 1024 * 1024;

    // A second call while one runs (reachable only through timers or other
    // non-input events) returns at once with an error instead of nesting.
    static HttpResponse get(const QUrl &url, int timeoutMs = DefaultTimeoutMs,
                            qint64 maxBytes = DefaultMaxBytes);

    // True while a get() waits for its answer.
    static bool busy();
};

// The address a redirect answer (301, 302, 303, 307, 308 with a Location)
// sends to, resolved against the reply's own; empty for any other answer.
QUrl redirectTarget(const QNetworkReply &reply);

// Readies `body` for the answer whose headers `reply` has just received:
// false when they announce more than `maxBytes`, and the answer is then not
// to be read at all. Otherwise the body's buffer is taken at once, as large
// as the answer announces or else as the bound (and the one byte that tells
// a body over it): its pages are used only as the body fills them, and it
// never moves, where a buffer that grows is copied each time it doubles. A
// redirect's own headers do not count: its answer comes next.
bool prepareBody(QByteArray &body, const QNetworkReply &reply, qint64 maxBytes);

} // namespace platform

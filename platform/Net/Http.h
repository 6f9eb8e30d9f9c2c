#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkReply;

namespace platform {

// The answer of one GET, in the terms the callers test: a complete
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

class HttpTransfer;

// A request under way, as Http::start() hands it out. It reports its end
// once, through the function given to start(), on the thread that started
// it and from that thread's event loop, never from within start() itself.
// Dropping the handle, or putting another request in its place, cancels
// the request: its function is then never called, and its connection is
// dropped at once. A newer choice of the user (another film, another page)
// so ends what the older one asked for.
class HttpRequest
{
public:
    HttpRequest() = default;
    HttpRequest(HttpRequest &&other) noexcept;
    HttpRequest &operator=(HttpRequest &&other) noexcept;
    ~HttpRequest();
    HttpRequest(const HttpRequest &) = delete;
    HttpRequest &operator=(const HttpRequest &) = delete;

    // True from the start until its function has been called or the
    // request has been cancelled.
    bool running() const;
    void cancel();

private:
    friend class Http;
    explicit HttpRequest(HttpTransfer *transfer) : transfer_(transfer) {}
    HttpTransfer *transfer_ = nullptr; // owned; deleted by its own thread's event loop
};

// The program's one way to ask a server: a plain GET without body.
//
// Whatever the server sends, the answer costs at most its bound in memory
// (the bytes are counted as they arrive, chunked, endless or announced; an
// answer, or the answer a redirect leads to, that announces more than the
// bound is not read at all) and ends by its time-out, which counts from
// the start on: connecting, every redirect, headers and body together.
// Redirects are followed one at a time, each with a request of its own
// under the same bounds, a few at most, never from a secure address to a
// plain one and only to web addresses.
class Http
{
public:
    static constexpr int DefaultTimeoutMs = 15000;
    // Answers larger than this are cut off and reported as failed.
    static constexpr qint64 DefaultMaxBytes = 8 * 1024 * 1024;

    using Done = std::function<void(const HttpResponse &answer)>;

    // Starts a request and returns at once; `done` gets its answer later
    // (see HttpRequest). The window's requests are all made this way: no
    // request of the window thread waits on the network.
    [[nodiscard]] static HttpRequest start(const QUrl &url, Done done,
                                           int timeoutMs = DefaultTimeoutMs,
                                           qint64 maxBytes = DefaultMaxBytes);

    // The same request, waited for: for worker threads only. On the
    // application's own thread (the window's) it waits for nothing and
    // answers at once with an error, as a wait there would hold the window.
    static HttpResponse get(const QUrl &url, int timeoutMs = DefaultTimeoutMs,
                            qint64 maxBytes = DefaultMaxBytes);

    // True while any request, on any thread, is under way.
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

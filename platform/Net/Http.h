#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace platform::http_engine {
struct Exchange;
}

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

// The status line and headers of an answer, as the server sent them.
struct HttpHead
{
    int status = 0;
    QByteArray version; // "HTTP/1.1", "HTTP/2"
    QByteArray reason;
    QList<QPair<QByteArray, QByteArray>> headers; // names as sent, values trimmed

    // The value of the named header (any letter case); several are joined
    // by ", ".
    QByteArray header(const QByteArray &name) const;
    // The announced length of the body; -1 when none (or not a number).
    qint64 contentLength() const;
};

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

    // True while any request, on any thread, is under way.
    static bool busy();
};

// One GET and its answer as it arrives, for a caller that streams the body
// (the updater writes a program file as it comes): no redirect is
// followed, and a redirect's page is never read (the exchange ends as
// Redirected). The answer is told through the signals, on the thread
// that owns the exchange, from its event loop; the body waits in the
// network thread only up to a bound, past which the server is not read
// until the caller takes some. Cancelling, or deleting the exchange,
// closes its connection at once. It has no time-out of its own: the
// caller keeps the time (a ClockTimer of the program clock).
class HttpExchange : public QObject
{
    Q_OBJECT
public:
    enum class Ending {
        Running,
        Completed,    // the whole answer arrived
        Unreachable,  // no connection could be made (refused, no such host)
        Broken,       // the connection broke: reset, closed, the body cut short
        Insecure,     // the https connection could not be made
        HeadTooLarge, // the status line and headers passed their bound
        BodyTooLarge, // the body passed its bound, or announced more
        Redirected,   // a redirect's head arrived; see redirectTarget()
        Failed,       // anything else (the program ending, ...)
    };

    explicit HttpExchange(QObject *parent = nullptr);
    ~HttpExchange() override;

    // Bounds of the answer's body (-1: none); headers are bounded alike.
    void setMaxBodyBytes(qint64 bytes) { maxBodyBytes_ = bytes; }
    // Request headers besides the usual ones, "Name: value" each.
    void setRequestHeaders(QList<QByteArray> headers) { requestHeaders_ = std::move(headers); }

    // Starts the request (an http or https address; anything else fails
    // from the event loop).
    void start(const QUrl &url);
    void cancel();
    bool running() const { return started_ && ending_ == Ending::Running; }
    QUrl url() const { return url_; }

    // What arrived, once headReceived has been told (or the exchange ended).
    const HttpHead &head() const { return head_; }
    // Where a redirect sends, resolved against this exchange's address.
    QUrl redirectTarget() const;

    // The body that arrived and was not taken yet, taken now.
    QByteArray takeBody();
    // Bytes of the body that have arrived so far, taken or not.
    qint64 received() const;

    Ending ending() const { return ending_; }
    // The network's own words for an ending other than Completed.
    QString errorString() const { return error_; }

Q_SIGNALS:
    void headReceived();
    void bodyArrived();
    void finished();

private:
    void told(int what);

    QUrl url_;
    qint64 maxBodyBytes_ = -1;
    QList<QByteArray> requestHeaders_;
    std::shared_ptr<http_engine::Exchange> exchange_;
    HttpHead head_;
    bool started_ = false;
    Ending ending_ = Ending::Running;
    QString error_;
};

} // namespace platform

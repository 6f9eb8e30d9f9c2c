#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 and a free port, run in the test's own
// thread: a client that waits in a nested event loop keeps serving it. Each
// answer comes from a handler, or else from a table of paths, so a test can
// act out every kind of server fault: besides plain answers it plays the
// hostile server a client must survive (see HostileAnswers.h), endless bodies
// and headers, bodies that trickle in or stall, and ranged answers.
//
// An answer may be held: the server takes the request and sends nothing
// until the test releases it. What the client does meanwhile (serve a
// click, give up at its time-out, cancel for a newer choice) is then seen
// in order, never raced against a delay on the wall clock.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    enum class Stream {
        None,              // the body as one answer with its Content-Length
        EndlessChunked,    // "Transfer-Encoding: chunked", chunks without end
        EndlessBody,       // no length at all, bytes until the client gives up
        EndlessHeaders,    // a status line, then header lines without end
        EndlessHeaderLine, // a status line, then one header line without end
        Trickle,           // the body with its length, a piece every trickleMs
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        // Left out when empty (or when `headers` carry their own).
        QByteArray contentType = "text/xml; charset=utf-8";
        int delayMs = 0;      // answer only after this long
        bool drop = false;    // close the connection without an answer
        bool cutBody = false; // announce the whole body, send a third, close
        Stream stream = Stream::None;
        int trickleMs = 0;    // Trickle: pause between pieces
        int trickleBytes = 1; // Trickle: size of a piece
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers; // sent as given
        // Content-Length: the body's size unless overridden; -1 leaves the
        // header out.
        qint64 contentLength = -2;
        // When the request asks for "Range: bytes=0-", answer 206 with
        // Content-Range.
        bool honourRange = false;
        // Bytes of body to send before stopping for good, the connection
        // left open; -1 sends everything.
        qint64 stallAfter = -1;
        // Take the request and never answer, the connection left open.
        bool silent = false;
        // Nothing is sent until release(); then the answer goes as above.
        bool held = false;
        // A whole answer without "Connection: close": the connection stays
        // open for the client's next request.
        bool keepAlive = false;
    };
    // Gets the request target as sent (path and query, still encoded).
    using Handler = std::function<Reply(const QByteArray &target)>;

    // Endless answers stop by themselves after this much per connection.
    static constexpr qint64 kEndlessLimit = 1024LL * 1024 * 1024;

    // Without a handler the server answers from its table of paths
    // (setAnswer), and 404 with a small page for any other path.
    explicit TestHttpServer(Handler handler = {}, quint16 port = 0, QObject *parent = nullptr);
    ~TestHttpServer() override;

    bool listening() const { return server_.isListening(); }
    QString root() const;
    QString url(const QString &path) const { return root() + path; }
    quint16 port() const { return server_.serverPort(); }
    // The answer to a request target (path and query as sent), when there is
    // no handler.
    void setAnswer(const QString &target, const Reply &reply);
    // A reply with this status and reason phrase, the rest as by default.
    static Reply status(int code, const QByteArray &reason);
    // Every request target in arrival order.
    const QList<QByteArray> &requests() const { return requests_; }
    // Every request head (request line and header lines) in arrival order.
    const QList<QByteArray> &requestHeads() const { return heads_; }
    void clearRequests()
    {
        requests_.clear();
        heads_.clear();
    }
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Bytes written by endless and trickled answers so far.
    qint64 streamedBytes() const { return streamed_; }
    // Connections from clients that are open now (the server has not seen
    // them closed).
    int openConnections() const { return open_; }
    // Connections accepted since the server began: a request that reuses a
    // kept connection adds none.
    int acceptedConnections() const { return accepted_; }

    // Answers held now (Reply::held) whose client is still connected.
    int held() const;
    // Sends every answer held now, in the order the requests came; answers
    // held later wait for the next release.
    void release();

private:
    void onConnection();
    Reply answerFor(const QByteArray &target) const;

    QTcpServer server_;
    Handler handler_;
    QHash<QString, Reply> answers_;
    QList<QByteArray> requests_;
    QList<QByteArray> heads_;
    qint64 streamed_ = 0;
    int open_ = 0;
    int accepted_ = 0;
    struct Held
    {
        QPointer<QTcpSocket> socket;
        std::function<void()> answer;
    };
    QList<Held> held_;
};

// A port on 127.0.0.1 that refuses connections for as long as this object
// lives: the port is bound and never listened on, so no other program can
// take it meanwhile (a port merely closed again may be reused at once by a
// test running in parallel).
class RefusingPort
{
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort &) = delete;
    RefusingPort &operator=(const RefusingPort &) = delete;
    quint16 port() const { return port_; }

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

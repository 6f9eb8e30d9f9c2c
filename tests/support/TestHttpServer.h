#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 and a free port, run in the test's own
// thread: the blocking GET waits in a nested event loop, which keeps serving
// it. Each answer closes its connection. Besides plain answers it plays the
// hostile server a client must survive (see HostileAnswers.h): endless
// bodies and headers, and bodies that trickle in.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    enum class Stream {
        None,           // the body as one answer with its Content-Length
        EndlessChunked, // "Transfer-Encoding: chunked", chunks without end
        EndlessBody,    // no length at all, bytes until the client gives up
        EndlessHeaders, // a status line, then header lines without end
        Trickle,        // the body with its length, a piece every trickleMs
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/xml; charset=utf-8";
        int delayMs = 0;      // answer only after this long
        bool drop = false;    // close the connection without an answer
        bool cutBody = false; // announce the whole body, send half, close
        Stream stream = Stream::None;
        int trickleMs = 0;    // Trickle: pause between pieces
        int trickleBytes = 1; // Trickle: size of a piece
    };
    // Gets the request target as sent (path and query, still encoded).
    using Handler = std::function<Reply(const QByteArray &target)>;

    // Endless answers stop by themselves after this much per connection.
    static constexpr qint64 kEndlessLimit = 1024LL * 1024 * 1024;

    explicit TestHttpServer(Handler handler, quint16 port = 0, QObject *parent = nullptr);

    bool listening() const { return server_.isListening(); }
    QString root() const;
    quint16 port() const { return server_.serverPort(); }
    // Every request target in arrival order.
    const QList<QByteArray> &requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Bytes written by endless and trickled answers so far.
    qint64 streamedBytes() const { return streamed_; }

private:
    void onConnection();

    QTcpServer server_;
    Handler handler_;
    QList<QByteArray> requests_;
    qint64 streamed_ = 0;
};

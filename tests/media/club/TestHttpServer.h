#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 and a free port, run in the test's own
// thread: the blocking GET waits in a nested event loop, which keeps serving
// it. Each answer closes its connection.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/xml; charset=utf-8";
        int delayMs = 0;      // answer only after this long
        bool drop = false;    // close the connection without an answer
        bool cutBody = false; // announce the whole body, send half, close
    };
    // Gets the request target as sent (path and query, still encoded).
    using Handler = std::function<Reply(const QByteArray &target)>;

    explicit TestHttpServer(Handler handler, quint16 port = 0, QObject *parent = nullptr);

    bool listening() const { return server_.isListening(); }
    QString root() const;
    quint16 port() const { return server_.serverPort(); }
    // Every request target in arrival order.
    const QList<QByteArray> &requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    void setHandler(Handler handler) { handler_ = std::move(handler); }

private:
    void onConnection();

    QTcpServer server_;
    Handler handler_;
    QList<QByteArray> requests_;
};

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the updater's tests. It lives on
// the test's own thread: the download control turns the event loop while it
// waits, and that loop serves the requests too. Each path has a scripted
// answer, so a test can act out every kind of server fault.
class LocalHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Content-Length: the body's size unless overridden; -1 leaves the
        // header out (the connection then closes after the body).
        qint64 contentLength = -2;
        // When the request has a Range header, answer 206 with Content-Range.
        bool honourRange = false;
        // Bytes of body to send before stopping for good (the connection stays
        // open); -1 sends everything.
        qint64 stallAfter = -1;
        // Send the body in pieces of this size, one piece per event-loop turn
        // after `pieceDelayMs`; 0 sends it at once.
        int pieceBytes = 0;
        int pieceDelayMs = 0;
        // Close the connection right after what was sent (a short body).
        bool closeAfterBody = false;
    };

    explicit LocalHttpServer(QObject *parent = nullptr);

    quint16 port() const { return server_.serverPort(); }
    QString url(const QString &path) const;
    void setAnswer(const QString &path, const Answer &answer);
    // The heads of the requests received so far, in order.
    const QList<QByteArray> &requests() const { return requests_; }

private:
    void serve(QTcpSocket *socket);
    void sendBody(QTcpSocket *socket, QByteArray body, const Answer &answer);

    QTcpServer server_;
    QHash<QString, Answer> answers_;
    QList<QByteArray> requests_;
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

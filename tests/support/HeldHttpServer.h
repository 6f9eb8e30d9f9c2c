#pragma once

// A web server on 127.0.0.1 that takes every request and holds its answer
// until the test releases it: what the program does meanwhile happens while
// the answer is certainly still out, whatever the machine's speed, so a test
// proves "never waits" by order rather than by time.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <utility>
#include <vector>

namespace test_support {

class HeldHttpServer
{
public:
    // The body of the answer to a request target (path and query as sent);
    // every answer is "200 OK" with that body.
    using Body = std::function<QByteArray(const QByteArray &target)>;

    explicit HeldHttpServer(Body body) : body_(std::move(body))
    {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
        server_.listen(QHostAddress::LocalHost);
    }
    HeldHttpServer(const HeldHttpServer &) = delete;
    HeldHttpServer &operator=(const HeldHttpServer &) = delete;
    // Whatever is still held is answered: a client that waits for it ends.
    ~HeldHttpServer() { release(); }

    bool listening() const { return server_.isListening(); }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    // Every request target that arrived, in order.
    const QList<QByteArray> &requests() const { return requests_; }
    // The requests held now whose client still waits for the answer.
    int held() const
    {
        int waiting = 0;
        for (const Held &h : held_)
            waiting += h.socket && h.socket->state() == QAbstractSocket::ConnectedState;
        return waiting;
    }
    // Answers every held request, and from now on each one as it comes.
    void release()
    {
        released_ = true;
        std::vector<Held> held;
        held.swap(held_);
        for (const Held &h : held)
            answer(h.socket, h.target);
    }

private:
    struct Held
    {
        QPointer<QTcpSocket> socket;
        QByteArray target;
    };

    void accept()
    {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                heads_.remove(socket);
                socket->deleteLater();
            });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                QByteArray &head = heads_[socket];
                head += socket->readAll();
                if (!head.contains("\r\n\r\n"))
                    return;
                const QByteArray target = head.left(head.indexOf("\r\n")).split(' ').value(1);
                heads_.remove(socket);
                requests_ << target;
                if (released_)
                    answer(socket, target);
                else
                    held_.push_back({socket, target});
            });
        }
    }

    void answer(QTcpSocket *socket, const QByteArray &target) const
    {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        const QByteArray body = body_(target);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                      "Content-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->flush();
        socket->disconnectFromHost();
    }

    Body body_;
    QHash<QTcpSocket *, QByteArray> heads_;
    QList<QByteArray> requests_;
    std::vector<Held> held_;
    bool released_ = false;
    // Last: it goes first, with its connections, whose signals reach the
    // members above.
    QTcpServer server_;
};

} // namespace test_support

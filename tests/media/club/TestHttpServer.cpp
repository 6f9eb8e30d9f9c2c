/*
 * Answers HTTP requests on the loopback address from a handler that tests can swap. Each new
 * connection gets its own buffer. The buffer collects bytes until the blank line that ends the
 * request head. The request line's target is then logged in requests_ and passed to handler_. The
 * returned Reply picks the answer: a normal response followed by a close, a dropped connection, or
 * a body cut short. Any of these can also come after a delay. Request bodies are never read.
 */
#include "TestHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

TestHttpServer::TestHttpServer(Handler handler, quint16 port, QObject *parent)
    : QObject(parent), handler_(std::move(handler))
{
    connect(&server_, &QTcpServer::newConnection, this, &TestHttpServer::onConnection);
    // Port 0 lets the system pick a free port; a failure to bind shows only through listening().
    server_.listen(QHostAddress::LocalHost, port);
}

QString TestHttpServer::root() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void TestHttpServer::onConnection()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Shared so that the readyRead lambda owns one buffer per socket, kept for as long as that
        // connection.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // The target is the second word of the request line: "GET /a?b HTTP/1.1" gives "/a?b".
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            const QByteArray target = requestLine.size() > 1 ? requestLine[1] : QByteArray("/");
            // Cleared once a head is complete, so any later request on the socket starts from
            // empty.
            buffer->clear();
            requests_.append(target);
            // Without a handler every request is answered 404.
            const Reply reply = handler_ ? handler_(target) : Reply{404, "not found"};
            // A delayed answer may run after the peer left and deleteLater freed the socket; the
            // guard turns that into a no-op.
            const QPointer<QTcpSocket> guarded(socket);
            auto answer = [guarded, reply] {
                if (!guarded)
                    return;
                if (reply.drop) {
                    guarded->abort();
                    return;
                }
                QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
                head += "Content-Type: " + reply.contentType + "\r\n";
                head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
                head += "Connection: close\r\n\r\n";
                guarded->write(head);
                // With cutBody, Content-Length still announces the whole body but only half is
                // sent, then the socket is aborted: a 10-byte body sends 5.
                guarded->write(reply.cutBody ? reply.body.left(reply.body.size() / 2) : reply.body);
                guarded->flush();
                if (reply.cutBody)
                    guarded->abort();
                else
                    guarded->disconnectFromHost();
            };
            if (reply.delayMs > 0)
                QTimer::singleShot(reply.delayMs, socket, answer);
            else
                answer();
        });
    }
}

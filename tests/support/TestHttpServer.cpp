#include "TestHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

constexpr qint64 kBlock = 64 * 1024;
// The server writes ahead of the client by this much at most: what a slow
// reader leaves unread waits in the kernel, not in our memory.
constexpr qint64 kWriteAhead = 256 * 1024;

QByteArray head(const TestHttpServer::Reply &reply)
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
    text += "Content-Type: " + reply.contentType + "\r\n";
    switch (reply.stream) {
    case TestHttpServer::Stream::EndlessChunked:
        text += "Transfer-Encoding: chunked\r\n";
        break;
    case TestHttpServer::Stream::EndlessBody:
        break;
    case TestHttpServer::Stream::EndlessHeaders:
        return text;
    default:
        text += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    }
    return text + "Connection: close\r\n\r\n";
}

// The next block of an endless answer.
QByteArray endlessBlock(TestHttpServer::Stream stream, qint64 index)
{
    if (stream == TestHttpServer::Stream::EndlessHeaders) {
        QByteArray lines;
        while (lines.size() < kBlock)
            lines +=
                "X-Filler-" + QByteArray::number(index++) + ": " + QByteArray(40, 'h') + "\r\n";
        return lines;
    }
    const QByteArray data(kBlock, 'x');
    if (stream == TestHttpServer::Stream::EndlessChunked)
        return QByteArray::number(kBlock, 16) + "\r\n" + data + "\r\n";
    return data;
}

// Feeds one connection an endless or trickled answer, then closes it.
void stream(QTcpSocket *socket, const TestHttpServer::Reply &reply, qint64 &counter)
{
    socket->write(head(reply));
    auto sent = std::make_shared<qint64>(0);
    auto *timer = new QTimer(socket);
    const QPointer<QTcpSocket> guarded(socket);
    const auto pump = [guarded, reply, sent, timer, &counter] {
        if (!guarded || guarded->state() != QAbstractSocket::ConnectedState)
            return;
        if (reply.stream == TestHttpServer::Stream::Trickle) {
            const QByteArray piece = reply.body.mid(*sent, reply.trickleBytes);
            *sent += piece.size();
            counter += piece.size();
            guarded->write(piece);
            if (*sent >= reply.body.size()) {
                timer->stop();
                guarded->disconnectFromHost();
            }
            return;
        }
        while (guarded->bytesToWrite() < kWriteAhead && *sent < TestHttpServer::kEndlessLimit) {
            const QByteArray block = endlessBlock(reply.stream, *sent);
            *sent += block.size();
            counter += block.size();
            guarded->write(block);
        }
        if (*sent >= TestHttpServer::kEndlessLimit)
            guarded->disconnectFromHost();
    };
    if (reply.stream == TestHttpServer::Stream::Trickle) {
        QObject::connect(timer, &QTimer::timeout, socket, pump);
        timer->start(reply.trickleMs);
        return;
    }
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    // The kernel may take everything at once; the timer keeps the stream
    // going when no bytesWritten comes.
    QObject::connect(timer, &QTimer::timeout, socket, pump);
    timer->start(5);
    pump();
}

} // namespace

TestHttpServer::TestHttpServer(Handler handler, quint16 port, QObject *parent)
    : QObject(parent), handler_(std::move(handler))
{
    connect(&server_, &QTcpServer::newConnection, this, &TestHttpServer::onConnection);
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
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            const QByteArray target = requestLine.size() > 1 ? requestLine[1] : QByteArray("/");
            buffer->clear();
            requests_.append(target);
            const Reply reply = handler_ ? handler_(target) : Reply{404, "not found"};
            const QPointer<QTcpSocket> guarded(socket);
            auto answer = [this, guarded, reply] {
                if (!guarded)
                    return;
                if (reply.drop) {
                    guarded->abort();
                    return;
                }
                if (reply.stream != Stream::None) {
                    stream(guarded, reply, streamed_);
                    return;
                }
                guarded->write(head(reply));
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

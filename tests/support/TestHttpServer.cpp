/*
 * Serves HTTP/1.1 on the loopback address from the test's own thread. onConnection gathers each
 * request head, records its target and head, asks answerFor for a Reply, and then sends it at
 * once, sends it after its delay, or parks it in held_ until release. The Reply then yields
 * nothing, an abort, a stream fed by timers and bytesWritten, or a whole answer from answerAtOnce;
 * head builds the status and header lines for both. open_, accepted_ and streamed_ count
 * connections and streamed bytes as they happen.
 */
#include "TestHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Endless answers go out in blocks of 64 KiB, so a chunk announces its size as 10000 in hex.
constexpr qint64 kBlock = 64 * 1024;
// The server writes ahead of the client by this much at most: what a slow
// reader leaves unread waits in the kernel, not in our memory.
constexpr qint64 kWriteAhead = 256 * 1024;

bool hasHeader(const TestHttpServer::Reply &reply, const QByteArray &name)
{
    for (const auto &header : reply.headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The two endless header kinds return before the blank line, so what stream() sends next is still
// header text.
QByteArray head(const TestHttpServer::Reply &reply, bool ranged = false)
{
    QByteArray text = "HTTP/1.1 " +
                      (ranged ? QByteArray("206 Partial Content")
                              : QByteArray::number(reply.status) + ' ' + reply.reason) +
                      "\r\n";
    if (!reply.contentType.isEmpty() && !hasHeader(reply, "Content-Type"))
        text += "Content-Type: " + reply.contentType + "\r\n";
    switch (reply.stream) {
    case TestHttpServer::Stream::EndlessChunked:
        text += "Transfer-Encoding: chunked\r\n";
        break;
    case TestHttpServer::Stream::EndlessBody:
        break;
    case TestHttpServer::Stream::EndlessHeaders:
        // Only the status line is sent here; endlessBlock supplies the header lines from then on,
        // and none of them is blank.
        return text;
    case TestHttpServer::Stream::EndlessHeaderLine:
        // The blocks of 'h' sent after this continue the value of this open line.
        return text + "X-Filler: ";
    default:
        // With the default -2, a 3-byte body gets Content-Length: 3; -1 or any other negative
        // value leaves the header out.
        if (const qint64 length =
                reply.contentLength == -2 ? reply.body.size() : reply.contentLength;
            length >= 0)
            text += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    if (ranged)
        text += "Content-Range: bytes 0-" + QByteArray::number(reply.body.size() - 1) + '/' +
                QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        text += name + ": " + value + "\r\n";
    return text + (reply.keepAlive ? "\r\n" : "Connection: close\r\n\r\n");
}

// Writes a whole (or cut, or stalled) answer. A stalled one keeps its
// connection open without another byte, as a kept-alive one does for the
// next request; the others close it.
void answerAtOnce(QTcpSocket *socket, const TestHttpServer::Reply &reply, bool ranged)
{
    socket->write(head(reply, ranged));
    // With stallAfter 10, a 30-byte body sends 10 bytes, and the connection stays open because the
    // close below needs stallAfter below zero.
    QByteArray body = reply.stallAfter >= 0 ? reply.body.left(reply.stallAfter) : reply.body;
    if (reply.status == 204 && !ranged)
        body.clear();
    // The cut keeps a third of the full body, for example 100 of 300 bytes, after a head that
    // announced all 300.
    if (reply.cutBody)
        body.truncate(reply.body.size() / 3);
    socket->write(body);
    socket->flush();
    if (reply.cutBody)
        socket->abort();
    else if (reply.stallAfter < 0 && !reply.keepAlive)
        socket->disconnectFromHost();
}

// The next block of an endless answer.
QByteArray endlessBlock(TestHttpServer::Stream stream, qint64 index)
{
    // Header numbers start at the bytes sent so far, which grow faster than the count of lines, so
    // names never repeat; a block may run one line past 64 KiB.
    if (stream == TestHttpServer::Stream::EndlessHeaders) {
        QByteArray lines;
        while (lines.size() < kBlock)
            lines +=
                "X-Filler-" + QByteArray::number(index++) + ": " + QByteArray(40, 'h') + "\r\n";
        return lines;
    }
    const QByteArray data(kBlock, stream == TestHttpServer::Stream::EndlessHeaderLine ? 'h' : 'x');
    // Each chunk is its size in hex, CRLF, the data, then CRLF; no closing zero-size chunk is ever
    // sent.
    if (stream == TestHttpServer::Stream::EndlessChunked)
        return QByteArray::number(kBlock, 16) + "\r\n" + data + "\r\n";
    return data;
}

// Feeds one connection an endless or trickled answer, then closes it.
void stream(QTcpSocket *socket, const TestHttpServer::Reply &reply, qint64 &counter)
{
    socket->write(head(reply));
    // pump is copied into every connection, so the count sent is shared through a pointer for all
    // copies to see.
    auto sent = std::make_shared<qint64>(0);
    auto *timer = new QTimer(socket);
    const QPointer<QTcpSocket> guarded(socket);
    const auto pump = [guarded, reply, sent, timer, &counter] {
        if (!guarded || guarded->state() != QAbstractSocket::ConnectedState)
            return;
        if (reply.stream == TestHttpServer::Stream::Trickle) {
            // A 10-byte body with trickleBytes 4 goes out as 4, 4 and 2 bytes, one piece per tick,
            // and then the connection closes.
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
        // Keeps the socket's unwritten bytes topped up to kWriteAhead, so at most about 256 KiB
        // plus one block waits in memory.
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

// Port 0 lets the system pick a free port; a failed listen shows only through listening().
TestHttpServer::TestHttpServer(Handler handler, quint16 port, QObject *parent)
    : QObject(parent), handler_(std::move(handler))
{
    connect(&server_, &QTcpServer::newConnection, this, &TestHttpServer::onConnection);
    server_.listen(QHostAddress::LocalHost, port);
}

TestHttpServer::~TestHttpServer()
{
    // The sockets go with the server below: nothing of ours is told. (A
    // disconnect with no sender is refused, so each socket is let go.)
    for (QTcpSocket *socket : server_.findChildren<QTcpSocket *>())
        socket->disconnect(this);
}

QString TestHttpServer::root() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void TestHttpServer::setAnswer(const QString &target, const Reply &reply)
{
    answers_.insert(target, reply);
}

TestHttpServer::Reply TestHttpServer::status(int code, const QByteArray &reason)
{
    Reply reply;
    reply.status = code;
    reply.reason = reason;
    return reply;
}

// A set handler answers every target and the table is not read; the table matches the target
// exactly as sent, still encoded.
TestHttpServer::Reply TestHttpServer::answerFor(const QByteArray &target) const
{
    if (handler_)
        return handler_(target);
    const auto found = answers_.constFind(QString::fromLatin1(target));
    if (found != answers_.constEnd())
        return *found;
    Reply missing = status(404, "Not Found");
    missing.body = "<html><body>Not found</body></html>";
    missing.contentType.clear();
    return missing;
}

// Entries leave held_ only in release(), so a client that has gone is merely left out of the
// count.
int TestHttpServer::held() const
{
    return int(std::count_if(held_.begin(), held_.end(), [](const Held &h) {
        return h.socket && h.socket->state() == QAbstractSocket::ConnectedState;
    }));
}

void TestHttpServer::release()
{
    // An answer may hold again what a request after it asks: only those
    // held now go.
    const QList<Held> now = std::exchange(held_, {});
    for (const Held &h : now)
        h.answer();
}

void TestHttpServer::onConnection()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        ++open_;
        ++accepted_;
        // open_ falls only when the socket object is destroyed, which follows its disconnect
        // through deleteLater.
        connect(socket, &QObject::destroyed, this, [this] { --open_; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray requestHead = buffer->left(end);
            const QList<QByteArray> requestLine =
                requestHead.left(requestHead.indexOf("\r\n")).split(' ');
            // A line such as GET /a?b=1 HTTP/1.1 splits on spaces, and its second part is the
            // target; a line without a space gets /.
            const QByteArray target = requestLine.size() > 1 ? requestLine[1] : QByteArray("/");
            buffer->clear();
            requests_.append(target);
            heads_.append(requestHead);
            // The reply is fixed when the request arrives, not on release, so a handler set in
            // between does not change a held answer.
            const Reply reply = answerFor(target);
            // The CRLF before it keeps the match to a header line, and lowering the head lets the
            // header name come in any case.
            const bool ranged =
                reply.honourRange && requestHead.toLower().contains("\r\nrange: bytes=0-");
            const QPointer<QTcpSocket> guarded(socket);
            auto answer = [this, guarded, reply, ranged] {
                if (!guarded || reply.silent)
                    return;
                if (reply.drop) {
                    guarded->abort();
                    return;
                }
                if (reply.stream != Stream::None) {
                    stream(guarded, reply, streamed_);
                    return;
                }
                answerAtOnce(guarded, reply, ranged);
            };
            // For a held answer the delay counts from release; the single shot has the socket as
            // its context, so it is dropped if the socket goes first.
            const auto go = [guarded, reply, answer] {
                if (!guarded)
                    return;
                if (reply.delayMs > 0)
                    QTimer::singleShot(reply.delayMs, guarded.data(), answer);
                else
                    answer();
            };
            if (reply.held)
                held_.append({guarded, go});
            else
                go();
        });
    }
}

// Binding to port 0 lets the kernel choose the port, which getsockname reads back; if a step
// fails, port_ stays 0.
RefusingPort::RefusingPort()
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr *>(&address), size) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort()
{
    if (fd_ >= 0)
        ::close(fd_);
}

/*
 * Serves scripted HTTP answers on the loopback interface. Each accepted socket is owned by the
 * server, and its readyRead calls serve(), which gathers the request head, records it, picks the
 * answer for the request path and writes the status line and headers. sendBody() then writes the
 * body, either whole or in timed pieces. RefusingPort holds a bound socket that never listens, for
 * as long as it lives.
 */
#include "LocalHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

LocalHttpServer::LocalHttpServer(QObject *parent) : QObject(parent)
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LocalHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void LocalHttpServer::setAnswer(const QString &path, const Answer &answer)
{
    answers_.insert(path, answer);
}

void LocalHttpServer::serve(QTcpSocket *socket)
{
    // A head can arrive over several reads, so the part received so far waits in a socket property
    // until the blank line ends it.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("head", head);
        return;
    }
    socket->setProperty("head", QByteArray());
    head.truncate(end);
    requests_.append(head);
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    // The path is the request line's second word, e.g. "GET /file HTTP/1.1" gives "/file", and it
    // is matched whole, query included.
    const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();

    Answer answer;
    if (answers_.contains(path)) {
        answer = answers_.value(path);
    } else {
        answer.status = 404;
        answer.reason = "Not Found";
        answer.body = "<html><body>Not found</body></html>";
    }
    // Only a range starting at byte 0 is recognised, in any letter case. The reply still covers
    // the whole body, e.g. a 10-byte body gives "Content-Range: bytes 0-9/10".
    const bool ranged = answer.honourRange && head.toLower().contains("\r\nrange: bytes=0-");
    // -2 takes the body's own size; -1 stays negative and leaves Content-Length out.
    const qint64 length = answer.contentLength == -2 ? answer.body.size() : answer.contentLength;
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(ranged ? 206 : answer.status) + ' ' +
                       (ranged ? QByteArray("Partial Content") : answer.reason) + "\r\n";
    if (length >= 0)
        reply += "Content-Length: " + QByteArray::number(length) + "\r\n";
    if (ranged)
        reply += "Content-Range: bytes 0-" + QByteArray::number(answer.body.size() - 1) + '/' +
                 QByteArray::number(answer.body.size()) + "\r\n";
    for (const auto &[name, value] : answer.headers)
        reply += name + ": " + value + "\r\n";
    if (length < 0 || answer.closeAfterBody)
        reply += "Connection: close\r\n";
    socket->write(reply + "\r\n");
    // The headers still announce the full length, so a stalled body leaves the client waiting on
    // an open connection.
    QByteArray body = answer.stallAfter >= 0 ? answer.body.left(answer.stallAfter) : answer.body;
    if (answer.status == 204)
        body.clear();
    // Without a length the client can only find the body's end by the close, so the close is
    // forced here.
    if (length < 0)
        answer.closeAfterBody = true;
    sendBody(socket, body, answer);
}

void LocalHttpServer::sendBody(QTcpSocket *socket, QByteArray body, const Answer &answer)
{
    if (answer.pieceBytes <= 0 || body.size() <= answer.pieceBytes) {
        socket->write(body);
        if (answer.closeAfterBody)
            socket->disconnectFromHost();
        return;
    }
    socket->write(body.left(answer.pieceBytes));
    body.remove(0, answer.pieceBytes);
    // The socket may be deleted after disconnecting, before the timer fires; QPointer turns that
    // case into a skipped step.
    QPointer<QTcpSocket> guarded(socket);
    QTimer::singleShot(answer.pieceDelayMs, this, [this, guarded, body, answer] {
        if (guarded)
            sendBody(guarded, body, answer);
    });
}

RefusingPort::RefusingPort()
{
    // The socket is bound to a system-chosen loopback port but never listened on, so connections
    // to it are refused. port_ stays 0 if any step fails.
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

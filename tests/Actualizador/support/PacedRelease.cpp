/*
 * Listens on a system-chosen loopback port, collects each request head and answers by its target.
 * Targets ending in ".sig" get the whole statement at once. Any other target starts the file
 * transfer, whose bytes then leave only as sendPiece() is called.
 */
#include "PacedRelease.h"

#include <algorithm>
#include <memory>

PacedRelease::PacedRelease(QByteArray file, QByteArray statement)
    : file_(std::move(file)), statement_(std::move(statement))
{
    connect(&server_, &QTcpServer::newConnection, this, &PacedRelease::onConnection);
    server_.listen(QHostAddress::LocalHost, 0);
}

QString PacedRelease::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

void PacedRelease::onConnection()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
            *request += socket->readAll();
            const qsizetype end = request->indexOf("\r\n\r\n");
            if (end < 0 || request->isEmpty())
                return;
            // The target is the second space-separated word of the request line.
            const QByteArray target = request->split(' ').value(1);
            request->clear();
            answer(socket, target);
        });
    }
}

void PacedRelease::answer(QTcpSocket *socket, const QByteArray &target)
{
    // Any query string is cut off before the ".sig" test.
    const bool statement = target.split('?').value(0).endsWith(".sig");
    const QByteArray &body = statement ? statement_ : file_;
    socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                  "\r\nConnection: close\r\n\r\n");
    if (statement) {
        socket->write(body);
        socket->disconnectFromHost();
        return;
    }
    // Only the latest file request is paced, and its count restarts at zero.
    fileSocket_ = socket;
    sent_ = 0;
    sendPiece();
}

void PacedRelease::sendPiece(qint64 bytes)
{
    if (!fileSocket_ || sent_ >= file_.size())
        return;
    // E.g. a 2500-byte file in 1024-byte pieces goes out as 1024, 1024, then 452, after which the
    // connection closes.
    const qint64 piece = std::min(bytes, file_.size() - sent_);
    fileSocket_->write(file_.mid(sent_, piece));
    sent_ += piece;
    if (sent_ >= file_.size())
        fileSocket_->disconnectFromHost();
}

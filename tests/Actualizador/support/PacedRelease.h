#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A release server on 127.0.0.1 whose program file comes a piece at a time,
// each piece only when the test sends it, while its statement (any address
// ending in ".sig") comes at once. The file's first piece goes with its head;
// a test that sends the next one as the download takes each, moving the
// program clock as it does, gives the download a pace on that clock that no
// machine's speed changes: the server is never more than a piece ahead.
class PacedRelease : public QObject
{
public:
    PacedRelease(QByteArray file, QByteArray statement);

    QString url(const QString &path = QStringLiteral("/release/Quorlen")) const;
    // The next `bytes` of the file (the rest, at the end, after which the
    // connection closes); nothing before the file was asked for.
    void sendPiece(qint64 bytes = 1024);
    qint64 sent() const { return sent_; }

private:
    void onConnection();
    void answer(QTcpSocket *socket, const QByteArray &target);

    QTcpServer server_;
    QByteArray file_;
    QByteArray statement_;
    QPointer<QTcpSocket> fileSocket_;
    qint64 sent_ = 0;
};

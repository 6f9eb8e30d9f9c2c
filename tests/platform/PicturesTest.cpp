#include "platform/Pictures.h"
#include "tests/support/TempProgramFolder.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <list>

using platform::Pictures::Limits;
using platform::Pictures::load;

namespace {

QByteArray pngBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A one-page web server on 127.0.0.1: answers every request with `response`
// (an empty response: accepts and never answers, as a stuck server does).
class OnePageServer
{
public:
    explicit OnePageServer(QByteArray response) : response_(std::move(response))
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (!response_.isEmpty())
                        socket->write(response_);
                });
            }
        });
    }
    QString url(const QString &path = "/cover.png") const
    {
        return QString("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }

private:
    QByteArray response_;
    QTcpServer server_;
};

QByteArray httpResponse(const QByteArray &status, const QByteArray &body)
{
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

TEST(Pictures, LoadsFilesAndRefusesWhatIsNoPictureFile)
{
    TempProgramFolder folder(false);
    folder.write("Data/cover.png", pngBytes(4, 3));
    folder.write("Data/not-a-picture.png", "hello");
    const QString fifo = folder.file("Data/fifo.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const QImage image = load(folder.file("Data/cover.png"));
    EXPECT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(load(QUrl::fromLocalFile(folder.file("Data/cover.png")).toString()).size(),
              QSize(4, 3));

    QElapsedTimer timer;
    timer.start();
    for (const QString &source :
         {folder.file("Data/missing.png"), folder.file("Data/not-a-picture.png"), fifo,
          QString("/dev/zero"), folder.file("Data"), QString(""), QString("ftp://127.0.0.1/x")})
        EXPECT_TRUE(load(source).isNull()) << source.toStdString();
    // A FIFO without a writer or an endless device must not hold the window.
    EXPECT_LT(timer.elapsed(), 20000);
}

TEST(Pictures, BoundsTheFileAndThePixels)
{
    TempProgramFolder folder(false);
    folder.write("Data/cover.png", pngBytes(2000, 2000));
    Limits small;
    small.maxBytes = 100;
    EXPECT_TRUE(load(folder.file("Data/cover.png"), small).isNull());
    Limits fewPixels;
    fewPixels.maxDecodedMegabytes = 1; // 2000 x 2000 x 4 bytes is about 15 MB
    EXPECT_TRUE(load(folder.file("Data/cover.png"), fewPixels).isNull());
    EXPECT_FALSE(load(folder.file("Data/cover.png")).isNull());
}

TEST(Pictures, LoadsFromAWebAddress)
{
    const QByteArray png = pngBytes(5, 6);
    OnePageServer ok(httpResponse("200 OK", png));
    EXPECT_EQ(load(ok.url()).size(), QSize(5, 6));

    OnePageServer missing(httpResponse("404 Not Found", png));
    EXPECT_TRUE(load(missing.url()).isNull());

    Limits small;
    small.maxBytes = png.size() - 1;
    EXPECT_TRUE(load(ok.url(), small).isNull());
}

TEST(Pictures, GivesUpOnAServerThatNeverAnswers)
{
    OnePageServer silent{QByteArray()};
    Limits quick;
    quick.timeoutMs = 500;
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(load(silent.url(), quick).isNull());
    EXPECT_LT(timer.elapsed(), 15000);

    // A server that sends without end is cut off by the size bound.
    OnePageServer endless("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n\r\n" +
                          QByteArray(256 * 1024, 'x'));
    Limits small;
    small.maxBytes = 64 * 1024;
    EXPECT_TRUE(load(endless.url(), small).isNull());
}

} // namespace

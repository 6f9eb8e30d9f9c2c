#include "platform/Pictures.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/TurnedJpeg.h"

#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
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

// Covers are drawn stretched over their box, turned as their rotation flag
// asks, whether the picture is smaller than the box or large enough to be
// shrunk while it is decoded; the bounds hold as for load().
TEST(Pictures, StretchesTurnedPicturesToTheBox)
{
    using test_support::NearColour;
    TempProgramFolder folder(false);
    struct Case
    {
        const char *name;
        QSize stored;
        QSize box;
    };
    for (const Case &c :
         {Case{"small.jpg", {40, 20}, {90, 130}}, Case{"large.jpg", {1600, 800}, {90, 130}},
          Case{"wide-box.jpg", {1600, 800}, {300, 50}}}) {
        folder.write(QString("Data/") + c.name, test_support::TurnedJpeg(c.stored));
        const QImage image =
            platform::Pictures::loadStretched(folder.file(QString("Data/") + c.name), c.box);
        ASSERT_EQ(image.size(), c.box) << c.name;
        const int w = c.box.width(), h = c.box.height();
        EXPECT_TRUE(NearColour(image.pixel(w * 3 / 4, h / 5), Qt::red)) << c.name;
        EXPECT_TRUE(NearColour(image.pixel(w / 4, h * 4 / 5), Qt::blue)) << c.name;
    }
    // The panel's and the tiles' loader reads the same way as load().
    EXPECT_EQ(load(folder.file("Data/small.jpg")).size(), QSize(20, 40));
    Limits small;
    small.maxBytes = 100;
    EXPECT_TRUE(platform::Pictures::loadStretched(folder.file("Data/large.jpg"), {90, 130}, small)
                    .isNull());
    EXPECT_TRUE(
        platform::Pictures::loadStretched(folder.file("Data/none.jpg"), {90, 130}).isNull());
}

// A file's stamp tells one picture from the next written under its path,
// and is the one of the bytes that were read.
TEST(Pictures, StampsTellRewrittenFilesApart)
{
    using platform::Pictures::Stamp;
    using platform::Pictures::stampOf;
    TempProgramFolder folder(false);
    const QString path = folder.file("Data/cover.png");
    EXPECT_EQ(stampOf(path), Stamp{});
    folder.write("Data/cover.png", pngBytes(4, 3));
    const Stamp first = stampOf(path);
    EXPECT_EQ(first.size, QFileInfo(path).size());
    Stamp read;
    EXPECT_FALSE(platform::Pictures::loadStretched(path, {8, 8}, {}, &read).isNull());
    EXPECT_EQ(read, first);
    EXPECT_EQ(stampOf(QUrl::fromLocalFile(path).toString()), first);

    // The same size written again later is another picture.
    folder.write("Data/cover.png", pngBytes(4, 3));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                 QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(stampOf(path).size, first.size);
    EXPECT_NE(stampOf(path), first);
    EXPECT_EQ(stampOf("http://127.0.0.1:1/cover.png"), Stamp{});
}

TEST(Pictures, LoadsFromAWebAddress)
{
    const QByteArray png = pngBytes(5, 6);
    OnePageServer ok(httpResponse("200 OK", png));
    EXPECT_EQ(load(ok.url()).size(), QSize(5, 6));

    // A body many times the reader's buffer arrives whole.
    QImage noise(600, 600, QImage::Format_RGB32);
    QRandomGenerator random(16);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000u);
    QByteArray big;
    QBuffer bigBuffer(&big);
    bigBuffer.open(QIODevice::WriteOnly);
    noise.save(&bigBuffer, "PNG");
    ASSERT_GT(big.size(), 512 * 1024);
    OnePageServer large(httpResponse("200 OK", big));
    EXPECT_EQ(load(large.url()), noise.convertToFormat(load(large.url()).format()));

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

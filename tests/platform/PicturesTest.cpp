#include "platform/Pictures/Pictures.h"
#include "platform/Pictures/PictureDecoders.h"
#include "platform/System/ProgramClock.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/Hang.h"
#include "tests/support/HostileAnswers.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/LargePictures.h"
#include "tests/support/QtValuePrinters.h"
#include "tests/support/StuckDecoder.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/TurnedJpeg.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <list>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using platform::pictures::Limits;
using platform::pictures::load;

namespace {

using test_support::written;

QImage mono(QSize size)
{
    QImage image(size, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(1);
    return image;
}

QImage grey(QSize size)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(128);
    return image;
}

QImage colour(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

void appendLittle16(QByteArray &bytes, int value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

// A GIF of one frame as large as its screen, its data a single clear code.
QByteArray gif(QSize size)
{
    QByteArray bytes("GIF89a");
    appendLittle16(bytes, size.width());
    appendLittle16(bytes, size.height());
    bytes += QByteArray("\x80\x00\x00"
                        "\x00\x00\x00"
                        "\xFF\xFF\xFF",
                        9); // two colours
    bytes += ',';
    appendLittle16(bytes, 0);
    appendLittle16(bytes, 0);
    appendLittle16(bytes, size.width());
    appendLittle16(bytes, size.height());
    bytes += QByteArray("\x00\x02\x02\x44\x01\x00;", 7);
    return bytes;
}

// A JPEG of 64 x 48 whose frame header claims `size`.
QByteArray jpegClaiming(QSize size)
{
    QByteArray bytes = written(colour({64, 48}), "JPG");
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    bytes[frame + 5] = char(size.height() >> 8);
    bytes[frame + 6] = char(size.height() & 0xFF);
    bytes[frame + 7] = char(size.width() >> 8);
    bytes[frame + 8] = char(size.width() & 0xFF);
    return bytes;
}

QByteArray xpmClaiming(QSize size)
{
    return QByteArray("/* XPM */\nstatic char *p[] = {\n\"") + QByteArray::number(size.width()) +
           ' ' + QByteArray::number(size.height()) + " 1 1\",\n\"  c #FF0000\",\n\"  \",\n};\n";
}

QByteArray xbmClaiming(QSize size)
{
    return "#define p_width " + QByteArray::number(size.width()) + "\n#define p_height " +
           QByteArray::number(size.height()) + "\nstatic char p_bits[] = {\n0x00, 0x00 };\n";
}

QByteArray bmpClaiming(QSize size)
{
    QByteArray bytes = written(colour({64, 48}), "BMP");
    for (int i = 0; i < 4; ++i) {
        bytes[18 + i] = char((size.width() >> (8 * i)) & 0xFF);
        bytes[22 + i] = char((size.height() >> (8 * i)) & 0xFF);
    }
    return bytes;
}

QByteArray svg(const QByteArray &size)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' " + size +
           "><rect x='1' y='1' width='8' height='8' fill='red'/></svg>";
}

// One path that zigzags across itself with a thick stroke: a few thousand
// segments take seconds to draw.
QByteArray svgOfOnePath(int bytes)
{
    QByteArray path = "M0,0";
    for (int i = 0; path.size() < bytes; ++i)
        path += " L" + QByteArray::number(i * 37 % 97) + ',' + QByteArray::number(i * 31 % 89);
    return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><path stroke='black' "
           "stroke-width='3' fill='red' fill-rule='evenodd' d='" +
           path + " Z'/></svg>";
}

QByteArray svgLinking(const QString &path)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
           "width='100' height='100'><image width='50' height='50' xlink:href='" +
           path.toUtf8() + "'/></svg>";
}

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
                    ++requests_;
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

    // Requests whose first bytes came in.
    int requests() const { return requests_; }

private:
    QByteArray response_;
    QTcpServer server_;
    int requests_ = 0;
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

    // A FIFO without a writer or an endless device must not hold the
    // thread that reads them: a read that waited on either would wait for
    // ever.
    const QStringList sources = {folder.file("Data/missing.png"),
                                 folder.file("Data/not-a-picture.png"),
                                 fifo,
                                 QString("/dev/zero"),
                                 folder.file("Data"),
                                 QString(""),
                                 QString("ftp://127.0.0.1/x")};
    const auto refused = std::make_shared<std::atomic<int>>(0);
    const auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread reader([sources, refused, done] {
        for (const QString &source : sources)
            *refused += load(source).isNull() ? 1 : 0;
        *done = true;
    });
    if (!test_support::waitUntil([&] { return done->load(); })) {
        // Left to wait for ever: it holds what it uses.
        reader.detach();
        FAIL() << "hung: reading what is no picture file";
    }
    reader.join();
    EXPECT_EQ(*refused, sources.size());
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
            platform::pictures::loadStretched(folder.file(QString("Data/") + c.name), c.box);
        ASSERT_EQ(image.size(), c.box) << c.name;
        const int w = c.box.width(), h = c.box.height();
        EXPECT_TRUE(NearColour(image.pixel(w * 3 / 4, h / 5), Qt::red)) << c.name;
        EXPECT_TRUE(NearColour(image.pixel(w / 4, h * 4 / 5), Qt::blue)) << c.name;
    }
    // The panel's and the tiles' loader reads the same way as load().
    EXPECT_EQ(load(folder.file("Data/small.jpg")).size(), QSize(20, 40));
    Limits small;
    small.maxBytes = 100;
    EXPECT_TRUE(platform::pictures::loadStretched(folder.file("Data/large.jpg"), {90, 130}, small)
                    .isNull());
    EXPECT_TRUE(
        platform::pictures::loadStretched(folder.file("Data/none.jpg"), {90, 130}).isNull());
}

// A file's stamp tells one picture from the next written under its path,
// and is the one of the bytes that were read.
TEST(Pictures, StampsTellRewrittenFilesApart)
{
    using platform::pictures::Stamp;
    using platform::pictures::stampOf;
    TempProgramFolder folder(false);
    const QString path = folder.file("Data/cover.png");
    EXPECT_EQ(stampOf(path), Stamp{});
    folder.write("Data/cover.png", pngBytes(4, 3));
    const Stamp first = stampOf(path);
    EXPECT_EQ(first.size, QFileInfo(path).size());
    Stamp read;
    EXPECT_FALSE(platform::pictures::loadStretched(path, {8, 8}, {}, &read).isNull());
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

// Pictures as a hostile or careless source may give them, in every format
// the program can read: above the pixel bound (whatever the file's size),
// headers that claim what the data is not, zero sizes, drawings, and for
// contrast pictures within the bounds. A refused picture costs neither its
// decoding nor its memory.
TEST(Pictures, RefusesPicturesAboveTheBoundsInEveryFormat)
{
    using test_support::flatPng;
    TempProgramFolder folder(false);
    const QString fifo = folder.file("Data/fifo.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    folder.write("Data/small.png", pngBytes(4, 3));
    const QSize box(90, 130);
    const QSize refused(0, 0); // a null image's size
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QSize whole;    // what load() gives
        bool stretched; // whether loadStretched() gives the box
    };
    const QList<Case> cases = {
        // Above the bound, in files of a few megabytes or less.
        {"PNG 7000 x 7000", flatPng({7000, 7000}), refused, false},
        {"PNG 30000 x 30000", flatPng({30000, 30000}), refused, false},
        // A JPEG is decoded already shrunk: bound by the size decoded, it
        // shows in a box, though not whole.
        {"JPEG 7000 x 6000", written(grey({7000, 6000}), "JPG"), refused, true},
        {"BMP 7000 x 7000", written(mono({7000, 7000}), "BMP"), refused, false},
        {"TIFF 7000 x 7000", written(mono({7000, 7000}), "TIFF"), refused, false},
        {"PBM 7000 x 7000", written(mono({7000, 7000}), "PBM"), refused, false},
        {"WBMP 7000 x 7000", written(mono({7000, 7000}), "WBMP"), refused, false},
        {"ICO whose 256 x 256 entry is a 7000 x 7000 PNG",
         test_support::icoHolding(flatPng({7000, 7000})), refused, false},
        // Headers that claim more than the bound, with little or no data.
        {"JPEG claiming 65535 x 65535", jpegClaiming({65535, 65535}), refused, false},
        {"GIF claiming 65535 x 65535", gif({65535, 65535}), refused, false},
        {"WebP claiming 16384 x 16384", test_support::webpClaiming({16384, 16384}), refused, false},
        {"XPM claiming 100000 x 100000", xpmClaiming({100000, 100000}), refused, false},
        {"XBM claiming 100000 x 100000", xbmClaiming({100000, 100000}), refused, false},
        {"PPM claiming 65535 x 65535", "P6\n65535 65535\n255\n" + QByteArray(300, 'x'), refused,
         false},
        {"TGA claiming 65535 x 65535", test_support::tgaClaiming({65535, 65535}), refused, false},
        // Nothing to show.
        {"PNG 0 x 0", flatPng({0, 0}), refused, false},
        {"PPM 0 x 0", "P6\n0 0\n255\n", refused, false},
        {"BMP 0 x 48", bmpClaiming({0, 48}), refused, false},
        // Drawings: what they cost to draw cannot be known before.
        {"SVG 120 x 80", svg("width='120' height='80'"), refused, false},
        {"SVG of one stroked path of 16 KB", svgOfOnePath(16 * 1024), refused, false},
        {"SVG linking a FIFO", svgLinking(fifo), refused, false},
        {"SVGZ holding a gigabyte",
         test_support::gzipWithFiller("<svg xmlns='http://www.w3.org/2000/svg' width='10' "
                                      "height='10'><rect width='5' height='5'/>",
                                      1LL << 30, "</svg>"),
         refused, false},
        // Within the bounds.
        {"PNG 4000 x 3000", flatPng({4000, 3000}, Qt::red), {4000, 3000}, true},
        {"GIF 30 x 20", gif({30, 20}), {30, 20}, true},
        {"ICO 64 x 48", written(colour({64, 48}), "ICO"), {64, 48}, true},
        {"ICNS 64 x 64", written(colour({64, 64}), "ICNS"), {64, 64}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("Data/picture", c.bytes);
        const QString path = folder.file("Data/picture");
        const hostile::PeakMemory memory;
        const QImage whole = load(path);
        const QImage stretched = platform::pictures::loadStretched(path, box);
        EXPECT_EQ(whole.size(), c.whole);
        EXPECT_EQ(stretched.size(), c.stretched ? box : refused);
        if (c.whole == refused && !c.stretched) {
            EXPECT_LT(memory.growthMiB(), 96.0);
        }
        // The same bytes from memory follow the same rule.
        EXPECT_EQ(platform::pictures::decode(c.bytes).size(), c.whole);
    }
}

// Pictures whose decoding costs minutes or gigabytes, in every format the
// installed plug-ins read: each ends (a bomb by the decode's processor-time
// bound), the program's memory does not grow with it (the decoder
// processes bear it, under their own limit), and the result is a picture
// or no cover.
TEST(Pictures, HostilePicturesEndInEveryFormat)
{
    using test_support::HostilePicture;
    const QList<HostilePicture> &table = test_support::hostilePictures();
    const QSize box(90, 130);
    // Four at once, as the covers of a page are decoded.
    const hostile::PeakMemory memory;
    std::vector<platform::pictures::Decoded> ends(std::size_t(table.size()));
    std::atomic<qsizetype> next{0};
    std::atomic<int> running{4};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (qsizetype i = next++; i < table.size(); i = next++)
                ends[std::size_t(i)] =
                    platform::pictures::decodePictureStretched(table[i].bytes, box);
            --running;
        });
    // Each ends by its answer or by one of the decode's bounds.
    const bool ended = test_support::waitUntil([&] { return running == 0; });
    if (!ended)
        platform::pictures::decoders::endAll(false);
    for (std::thread &thread : threads)
        thread.join();
    ASSERT_TRUE(ended) << "hung: a hostile picture's decode did not end";
    QSet<QByteArray> covered;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const HostilePicture &c = table[i];
        SCOPED_TRACE(c.name);
        for (const QByteArray &format : c.formats)
            covered.insert(format);
        const platform::pictures::Decoded &shown = ends[std::size_t(i)];
        const QImage &image = shown.image;
        EXPECT_TRUE(image.isNull() || image.size() == box);
        EXPECT_EQ(image.isNull(), shown.refusal != platform::pictures::Refusal::None);
        if (c.outcome == HostilePicture::Outcome::Picture) {
            EXPECT_EQ(image.size(), box);
        }
        if (c.outcome == HostilePicture::Outcome::NoCover) {
            EXPECT_TRUE(image.isNull());
        }
        if (qEnvironmentVariableIsSet("QUORLEN_SHOW_HOSTILE"))
            std::printf("%-60s refusal %d\n", c.name, int(shown.refusal));
    }
    // The program's memory does not grow with the decodes: the decoder
    // processes bear it, each under its own limit.
    EXPECT_LT(memory.growthMiB(), 64.0);
    // A format the plug-ins read and the table forgets is a hole in it.
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        EXPECT_TRUE(covered.contains(format)) << format.constData();
}

// The processes this one started that have ended and not been reaped
// (zombies), and those still running, by the threads that started them.
struct Children
{
    QList<int> zombies;
    QList<int> running;
};

Children children()
{
    Children found;
    for (const test_support::ChildProcess &child : test_support::childProcesses())
        (child.state == 'Z' ? found.zombies : found.running) << child.pid;
    return found;
}

// Decoders that end while they wait for a picture (killed, crashed, or a
// decoder program that ends at its start) are reaped when they end, not
// left as zombies until a picture is wanted; and the next picture is not
// handed to one of them.
TEST(Pictures, DecodersThatEndWhileWaitingAreReaped)
{
    namespace decoders = platform::pictures::decoders;
    const QString program = decoders::program();
    const struct Case
    {
        const char *name;
        QString program;
        bool killed; // the waiting decoders are killed from outside
    } cases[] = {
        {"decoders killed while they wait", program, true},
        {"a decoder program that ends at its start", QStringLiteral("/bin/true"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        decoders::endAll(false);
        ASSERT_TRUE(children().zombies.isEmpty());
        decoders::setProgram(c.program);
        decoders::prepare();
        if (c.killed) {
            const QList<int> running = children().running;
            ASSERT_FALSE(running.isEmpty());
            for (const int pid : running)
                ::kill(pid, SIGKILL);
        }
        // Every one ends and is reaped: a zombie left waits for ever.
        EXPECT_TRUE(test_support::waitUntil([] {
            const Children now = children();
            return now.zombies.isEmpty() && now.running.isEmpty();
        })) << "hung: "
            << children().zombies.size() << " zombies";
        decoders::setProgram(program);
        EXPECT_EQ(platform::pictures::decodePictureStretched(pngBytes(4, 4), {4, 4}).image.size(),
                  QSize(4, 4));
    }
}

// A decode on a thread of its own, as the worker threads ask.
struct DecodeAway
{
    std::atomic<bool> done{false};
    platform::pictures::Decoded decoded;
    std::thread thread;

    DecodeAway()
        : thread([this] {
              decoded = platform::pictures::decodePictureStretched(pngBytes(4, 4), {4, 4});
              done = true;
          })
    {
    }
    ~DecodeAway()
    {
        if (thread.joinable())
            thread.join();
    }
    // What the decode gave, once it has ended.
    platform::pictures::Decoded result()
    {
        if (thread.joinable())
            thread.join();
        return decoded;
    }
};

// Once another decoder program is set, no picture goes to a decoder of the
// one before: neither to one waiting between pictures, nor to one at work,
// whose decode is refused at once (the test's decoders take a picture and
// never answer).
TEST(Pictures, NoPictureGoesToADecoderOfTheProgramReplaced)
{
    namespace decoders = platform::pictures::decoders;
    const QString program = decoders::program();
    for (const bool atWork : {false, true}) {
        SCOPED_TRACE(atWork ? "a decoder at work" : "decoders waiting");
        const test_support::StuckDecoder stuck;
        decoders::setProgram(stuck.program());
        std::optional<DecodeAway> before;
        if (atWork) {
            before.emplace();
            EXPECT_TRUE(test_support::waitUntil([&] { return stuck.takers().size() == 1; }))
                << "hung: the picture never reached a decoder";
        } else {
            decoders::prepare();
        }
        decoders::setProgram(program);
        if (before) {
            EXPECT_TRUE(test_support::waitUntil([&] { return before->done.load(); }))
                << "hung: the decode of the program replaced went on";
        }
        const qsizetype taken = stuck.takers().size();
        std::optional<DecodeAway> after(std::in_place);
        EXPECT_TRUE(test_support::waitUntil([&] {
            return after->done || stuck.takers().size() > taken;
        })) << "hung: the next picture was never decoded";
        EXPECT_EQ(stuck.takers().size(), taken) << "a decoder of the program replaced took it";
        // Whatever was handed to a decoder of the test's is let go.
        decoders::endAll(false);
        EXPECT_EQ(after->result().image.size(), QSize(4, 4));
        if (before) {
            EXPECT_TRUE(before->result().image.isNull());
        }
    }
}

// A picture damaged anywhere (bytes changed, cut short) in any format gives
// what can be read of it or nothing, within the bounds, and never a crash.
TEST(Pictures, DamagedPicturesGiveWhatCanBeReadOrNothing)
{
    QList<QPair<QByteArray, QByteArray>> pictures = {
        {"GIF", gif({30, 20})}, {"PNG of one colour", test_support::flatPng({40, 30}, Qt::blue)}};
    for (const char *format : {"BMP", "CUR", "ICNS", "ICO", "JPG", "PBM", "PGM", "PPM", "PNG",
                               "TIFF", "WBMP", "WEBP", "XBM", "XPM"})
        pictures.append({format, written(colour({40, 30}), format)});
    QRandomGenerator random(23);
    const QSize box(90, 130);
    for (const auto &[format, bytes] : pictures) {
        SCOPED_TRACE(format.constData());
        ASSERT_FALSE(platform::pictures::decode(bytes).isNull());
        for (int round = 0; round < 60; ++round) {
            QByteArray damaged = bytes;
            if (round % 3 == 0) {
                damaged.truncate(random.bounded(damaged.size()));
            } else {
                for (int n = random.bounded(1, 9); n > 0; --n)
                    damaged[random.bounded(damaged.size())] = char(random.bounded(256));
            }
            const QImage whole = platform::pictures::decode(damaged);
            EXPECT_LE(qint64(whole.width()) * whole.height(), Limits{}.maxPixels);
            const QImage shown = platform::pictures::decodeStretched(damaged, box);
            EXPECT_TRUE(shown.isNull() || shown.size() == box);
        }
    }
}

// load() of a web address as the worker threads call it, while this thread
// serves the test's server.
QImage loadAway(const QString &url, const Limits &limits = {})
{
    const auto image = std::make_shared<QImage>();
    std::unique_ptr<QThread> worker(
        QThread::create([image, url, limits] { *image = load(url, limits); }));
    worker->start();
    if (!test_support::waitUntil([&] { return worker->isFinished(); })) {
        (void)worker.release(); // left to wait: it holds what it uses
        ADD_FAILURE() << "hung: the download never ended";
        return {};
    }
    worker->wait();
    return *image;
}

TEST(Pictures, LoadsFromAWebAddress)
{
    // The download's time-out stands still: a local answer comes before it
    // however starved the machine.
    const platform::ManualClock clock;
    const QByteArray png = pngBytes(5, 6);
    OnePageServer ok(httpResponse("200 OK", png));
    EXPECT_EQ(loadAway(ok.url()).size(), QSize(5, 6));
    // The window's thread never waits for a server: it gets nothing at once.
    EXPECT_TRUE(load(ok.url()).isNull());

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
    EXPECT_EQ(loadAway(large.url()), noise.convertToFormat(loadAway(large.url()).format()));

    OnePageServer missing(httpResponse("404 Not Found", png));
    EXPECT_TRUE(loadAway(missing.url()).isNull());

    Limits small;
    small.maxBytes = png.size() - 1;
    EXPECT_TRUE(loadAway(ok.url(), small).isNull());
}

// A server that never answers is given up at the download's time-out, on
// the program clock, which the test holds and moves past it (a time-out far
// beyond the hang bound: nothing else can end the download).
TEST(Pictures, GivesUpOnAServerThatNeverAnswers)
{
    OnePageServer silent{QByteArray()};
    Limits limits;
    limits.timeoutMs = 3600 * 1000;
    {
        platform::ManualClock clock;
        struct Load
        {
            QImage image{1, 1, QImage::Format_RGB32};
            std::atomic<bool> done{false};
        };
        const auto away = std::make_shared<Load>();
        std::unique_ptr<QThread> worker(QThread::create([away, url = silent.url(), limits] {
            away->image = load(url, limits);
            away->done = true;
        }));
        worker->start();
        // Asked, and waiting for the time-out: the server holds the answer.
        const bool asked = test_support::waitUntil(
            [&] { return silent.requests() > 0 && clock.timersWaiting() > 0; });
        EXPECT_TRUE(asked) << "hung: the download never started";
        EXPECT_FALSE(away->done);
        clock.advance(limits.timeoutMs);
        if (!asked || !test_support::waitUntil([&] { return away->done.load(); })) {
            // Left to wait: it holds what it uses.
            (void)worker.release();
            FAIL() << "hung: the download was not given up at its time-out";
        }
        worker->wait();
        EXPECT_TRUE(away->image.isNull());
    }

    // A server that sends without end is cut off by the size bound.
    OnePageServer endless("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n\r\n" +
                          QByteArray(256 * 1024, 'x'));
    Limits small;
    small.maxBytes = 64 * 1024;
    EXPECT_TRUE(loadAway(endless.url(), small).isNull());
}

} // namespace

#include "platform/Pictures/Pictures.h"
#include "platform/Pictures/PictureDecoders.h"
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
#include <QTest>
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
    // Each for its own reason.
    using platform::pictures::Refusal;
    const struct
    {
        QString source;
        Refusal why;
    } reasons[] = {
        {folder.file("Data/missing.png"), Refusal::Missing},
        {folder.file("Data/not-a-picture.png"), Refusal::NotAPicture},
        {fifo, Refusal::NotAFile},
        {QString("/dev/zero"), Refusal::NotAFile},
        {folder.file("Data"), Refusal::NotAFile},
        {QString(""), Refusal::Missing},
    };
    for (const auto &r : reasons)
        EXPECT_EQ(platform::pictures::loadPictureStretched(r.source, {8, 8}).refusal, r.why)
            << r.source.toStdString();
}

TEST(Pictures, BoundsTheFileAndThePixels)
{
    TempProgramFolder folder(false);
    folder.write("Data/cover.png", pngBytes(2000, 2000));
    using platform::pictures::Refusal;
    const QString cover = folder.file("Data/cover.png");
    Limits small;
    small.maxBytes = 100;
    EXPECT_TRUE(load(cover, small).isNull());
    EXPECT_EQ(platform::pictures::loadPictureStretched(cover, {8, 8}, small).refusal,
              Refusal::FileTooLarge);
    Limits fewBytes;
    fewBytes.maxDecodedMegabytes = 1; // 2000 x 2000 x 4 bytes is about 15 MB
    EXPECT_TRUE(load(cover, fewBytes).isNull());
    EXPECT_EQ(
        platform::pictures::decodePictureStretched(pngBytes(2000, 2000), {}, fewBytes).refusal,
        Refusal::TooMuchMemory);
    Limits fewPixels;
    fewPixels.maxPixels = 2000 * 2000 - 1;
    EXPECT_EQ(platform::pictures::loadPictureStretched(cover, {8, 8}, fewPixels).refusal,
              Refusal::TooLarge);
    EXPECT_FALSE(load(cover).isNull());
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

void appendLittle32(QByteArray &bytes, int value)
{
    appendLittle16(bytes, value & 0xFFFF);
    appendLittle16(bytes, (value >> 16) & 0xFFFF);
}

// A BMP of `size` compressed by runs (RLE8, or RLE4 with `rle4`): each row
// one run after another, of colours that change from row to row.
QByteArray runLengthBmp(QSize size, bool rle4)
{
    QByteArray data;
    for (int y = 0; y < size.height(); ++y) {
        for (int left = size.width(); left > 0; left -= 254) {
            data += char(std::min(left, 254));
            data += char(rle4 ? 0x12 + y % 7 : 1 + y % 13);
        }
        data += QByteArray("\0\0", 2); // the row's end
    }
    data += QByteArray("\0\1", 2); // the picture's end
    const int colours = rle4 ? 16 : 256;
    const int dataAt = 14 + 40 + colours * 4;
    QByteArray bytes("BM");
    appendLittle32(bytes, dataAt + int(data.size()));
    appendLittle32(bytes, 0);
    appendLittle32(bytes, dataAt);
    appendLittle32(bytes, 40);
    appendLittle32(bytes, size.width());
    appendLittle32(bytes, size.height());
    appendLittle16(bytes, 1);
    appendLittle16(bytes, rle4 ? 4 : 8);
    appendLittle32(bytes, rle4 ? 2 : 1);
    appendLittle32(bytes, int(data.size()));
    appendLittle32(bytes, 2835);
    appendLittle32(bytes, 2835);
    appendLittle32(bytes, colours);
    appendLittle32(bytes, 0);
    for (int i = 0; i < colours; ++i) {
        const char entry[4] = {char(i * 3), char(200), char(i * 5), 0};
        bytes += QByteArray(entry, 4);
    }
    return bytes + data;
}

// The first `part` of `bytes`.
QByteArray cut(const QByteArray &bytes, double part)
{
    return bytes.left(qsizetype(double(bytes.size()) * part));
}

// A picture of any format Qt's readers read, cut short, is shown as it
// shows in a decoder that has read nothing before (what the file lacks is
// left black, or transparent), or refused: never with the pixels of the
// picture the same decoder read before it. Each is read through the
// program's own picture call whole and stretched, after a magenta picture
// of its size in its own format and as a BMP, the one decoder process
// serving them all. (A BMP cut short showed magenta stripes where its rows
// were missing: Qt's reader leaves them as it finds them.)
TEST(Pictures, CutPicturesNeverShowThePictureReadBefore)
{
    namespace decoders = platform::pictures::decoders;
    using test_support::flatPng;
    const QSize size(200, 150);
    QImage gradient(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            gradient.setPixel(x, y, qRgb(x, 60 + y, 40));
    QImage withAlpha = gradient.convertToFormat(QImage::Format_ARGB32);
    withAlpha.setPixel(0, 0, qRgba(10, 20, 30, 100));
    QImage magenta(size, QImage::Format_RGB32);
    magenta.fill(Qt::magenta);
    const QImage mono = gradient.convertToFormat(QImage::Format_Mono);
    const QByteArray png16 = test_support::twoColourPng16(
        size, QRgba64::fromRgba64(0, 0xFFFF, 0, 0xFFFF), QRgba64::fromRgba64(0, 0, 0xFFFF, 0x8000));
    const QByteArray tiff16 = test_support::twoColourTiff16(
        size, QRgba64::fromRgba64(0, 0xFFFF, 0, 0xFFFF), QRgba64::fromRgba64(0, 0, 0xFFFF, 0x8000));
    QByteArray asciiPpm = "P3\n200 150\n255\n";
    for (int i = 0; i < size.width() * size.height(); ++i)
        asciiPpm += "10 200 30\n";
    const struct Case
    {
        std::string name;
        QByteArrayList formats; // the reader formats it is made for
        QByteArray bytes;       // cut short
        const char *writer;     // Qt's writer of a magenta picture of its kind, if any
    } cases[] = {
        {"BMP 24-bit cut at 10 %", {"bmp"}, cut(written(gradient, "BMP"), 0.1), "BMP"},
        {"BMP 24-bit cut at 60 %", {"bmp"}, cut(written(gradient, "BMP"), 0.6), "BMP"},
        {"BMP 32-bit with alpha cut at 50 %", {"bmp"}, cut(written(withAlpha, "BMP"), 0.5), "BMP"},
        {"BMP 8-bit palette cut at 50 %",
         {"bmp"},
         cut(written(gradient.convertToFormat(QImage::Format_Indexed8), "BMP"), 0.5),
         "BMP"},
        {"BMP 1-bit cut at 50 %", {"bmp"}, cut(written(mono, "BMP"), 0.5), "BMP"},
        {"BMP RLE8 cut at 10 %", {"bmp"}, cut(runLengthBmp(size, false), 0.1), "BMP"},
        {"BMP RLE8 cut at 70 %", {"bmp"}, cut(runLengthBmp(size, false), 0.7), "BMP"},
        {"BMP RLE4 cut at 50 %", {"bmp"}, cut(runLengthBmp(size, true), 0.5), "BMP"},
        {"JPEG cut at 50 %", {"jpeg", "jpg"}, cut(written(gradient, "JPG"), 0.5), "JPG"},
        {"progressive JPEG cut at 50 %",
         {"jpeg", "jpg"},
         cut(written(gradient, "JPG", true), 0.5),
         "JPG"},
        {"PNG cut at 50 %", {"png"}, cut(written(gradient, "PNG"), 0.5), "PNG"},
        {"PNG 16-bit cut at 50 %", {"png"}, cut(png16, 0.5), "PNG"},
        {"GIF with no pixel data", {"gif"}, gif(size), nullptr},
        {"TIFF cut at 50 %", {"tif", "tiff"}, cut(written(gradient, "TIFF"), 0.5), "TIFF"},
        {"TIFF 16-bit cut at 60 %", {"tif", "tiff"}, cut(tiff16, 0.6), "TIFF"},
        {"ICO cut at 50 %", {"ico"}, cut(written(gradient, "ICO"), 0.5), "ICO"},
        {"CUR cut at 50 %", {"cur"}, cut(written(gradient, "CUR"), 0.5), "CUR"},
        {"ICNS cut at 50 %", {"icns"}, cut(written(gradient, "ICNS"), 0.5), "ICNS"},
        {"WebP cut at 50 %", {"webp"}, cut(written(gradient, "WEBP"), 0.5), "WEBP"},
        {"PBM cut at 50 %", {"pbm"}, cut(written(mono, "PBM"), 0.5), "PBM"},
        {"PGM cut at 50 %", {"pgm"}, cut(written(gradient, "PGM"), 0.5), "PGM"},
        {"PPM cut at 50 %", {"ppm"}, cut(written(gradient, "PPM"), 0.5), "PPM"},
        {"PPM in text cut at 50 %", {"ppm"}, cut(asciiPpm, 0.5), "PPM"},
        {"WBMP cut at 50 %", {"wbmp"}, cut(written(mono, "WBMP"), 0.5), "WBMP"},
        {"XBM cut at 50 %", {"xbm"}, cut(written(mono, "XBM"), 0.5), "XBM"},
        {"XPM cut at 50 %", {"xpm"}, cut(written(gradient, "XPM"), 0.5), "XPM"},
        {"TGA cut short", {"tga"}, test_support::tgaClaiming(size), nullptr},
        {"MNG holding a PNG cut at 50 %",
         {"mng"},
         test_support::mngHolding(size, cut(written(gradient, "PNG"), 0.5)),
         nullptr},
        {"SVG cut at 50 %", {"svg", "svgz"}, cut(svg("width='200' height='150'"), 0.5), nullptr},
    };
    TempProgramFolder folder(false);
    const QString path = folder.file("Data/cut.bmp");
    const QString before = folder.file("Data/before");
    const QString beforeBmp = folder.file("Data/before.bmp");
    folder.write("Data/before.bmp", written(magenta, "BMP"));
    const QSize box(90, 130);
    QSet<QByteArray> covered;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QByteArray &format : c.formats)
            covered.insert(format);
        folder.write("Data/cut.bmp", c.bytes);
        if (c.writer)
            folder.write("Data/before", written(magenta, c.writer));
        // As a decoder shows it that has read nothing before.
        decoders::endAll(false);
        const QImage fresh = load(path);
        const QImage freshStretched = platform::pictures::loadStretched(path, box);
        // And after magenta pictures, in the same decoder.
        EXPECT_FALSE(load(beforeBmp).isNull());
        if (c.writer) {
            EXPECT_FALSE(load(before).isNull());
            EXPECT_FALSE(platform::pictures::loadStretched(before, box).isNull());
        }
        EXPECT_FALSE(platform::pictures::loadStretched(beforeBmp, box).isNull());
        const QImage after = load(path);
        const QImage afterStretched = platform::pictures::loadStretched(path, box);
        EXPECT_EQ(children().running.size(), 1) << "not one decoder";
        EXPECT_EQ(after, fresh);
        EXPECT_EQ(afterStretched, freshStretched);
        if (c.name.rfind("BMP 24-bit", 0) == 0) {
            // The rows of a BMP are stored from the bottom up: the top ones
            // are missing, and black.
            ASSERT_EQ(after.size(), size);
            EXPECT_EQ(after.pixel(0, 0), qRgb(0, 0, 0));
            EXPECT_EQ(after.pixel(size.width() - 1, size.height() - 1),
                      gradient.pixel(size.width() - 1, size.height() - 1));
        }
    }
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        EXPECT_TRUE(covered.contains(format)) << format.constData();
}

// The pictures read here are local: a web address is downloaded by its
// asker, never waited for here, and is refused at once.
TEST(Pictures, AWebAddressIsNotReadButRefused)
{
    const platform::pictures::Decoded refused =
        platform::pictures::loadPictureStretched("http://127.0.0.1:1/cover.png", {5, 6});
    EXPECT_TRUE(refused.image.isNull());
    EXPECT_EQ(refused.refusal, platform::pictures::Refusal::NotRead);
    EXPECT_TRUE(load("https://127.0.0.1:1/cover.png").isNull());
}

} // namespace

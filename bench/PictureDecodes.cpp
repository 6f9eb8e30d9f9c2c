// The time of a picture's decode in the program's decoder process, shown at
// a cover's size (300 x 450), against Qt's own reader decoding the same
// bytes to the same size in this process, as the program did before it had
// decoder processes:
//   large JPEG shrunk:        a 48-megapixel photo, which the decoder
//                             decodes already shrunk (as Qt's reader does)
//   16-bit PNG row by row:    40 megapixels of 16-bit channels, which the
//                             decoder reads row by row at 8 bits and
//                             shrinks as it reads (Qt's reader holds them
//                             whole at 16 bits: 317 MB)
//   interlaced 16-bit PNG:    the same, Adam7 interlaced
//   16-bit TIFF row by row:   the same as a deflated TIFF in strips
//   RGBA PNG row by row:      36 megapixels of 8-bit RGBA, which the decoder
//                             reads row by row, averaged premultiplied (Qt's
//                             reader shrinks them as it reads too, averaged
//                             as stored, so transparent pixels lend their
//                             colour)
//   cover-sized JPEG:         a 300 x 450 cover: what a decode costs beyond
//                             the decoding (the request, the process, the
//                             pixels sent back)
// The decodes run with time bounds far above any machine's need, so that a
// loaded run gives its figures too. Each run checks the picture it got.
#include "platform/Pictures/PictureDecoders.h"
#include "platform/Pictures/Pictures.h"

#include "bench/BenchSupport.h"
#include "tests/support/LargePictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

namespace {

namespace pictures = platform::pictures;

const QSize kCover(300, 450);

QByteArray jpegOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// A photo-like picture: colours that change across and down, and fine
// stripes that a JPEG has to keep.
QImage photo(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] =
                qRgb(x * 255 / size.width(), y * 255 / size.height(), ((x / 3 + y / 5) % 7) * 36);
    }
    return image;
}

// A PNG of 8-bit RGBA: colours that change across and down, half
// transparent on the right.
QByteArray rgbaPng(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgba(x * 255 / size.width(), y * 255 / size.height(), 90,
                            x < size.width() / 2 ? 255 : 128);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Qt's own reader in this process, at its quickest: asked for the cover's
// size where it can shrink while it reads (JPEG, and PNG but for its
// palettes, greys and wide channels), made the format the window draws and
// stretched to the cover.
QImage qtRead(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(kCover);
    QImage image = reader.read();
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32);
    return image.size() == kCover
               ? image
               : image.scaled(kCover, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Qt's reader holds a 16-bit picture of 40 megapixels whole.
    QImageReader::setAllocationLimit(0);
    pictures::decoders::setProgram(QStringLiteral(QUORLEN_PICTURE_DECODER));
    pictures::decoders::TimeBounds roomy;
    roomy.cpuSeconds = 3600;
    roomy.heldMs = 3600 * 1000;
    roomy.wallMs = 2 * roomy.heldMs;
    pictures::decoders::setTimeBounds(roomy);
    // Started ahead, as the program starts them after its first paint.
    pictures::decoders::prepare();

    const QSize camera(6000, 6600);
    const QRgba64 left = QRgba64::fromRgba64(0xFFFF, 0x2000, 0x0000, 0xFFFF);
    const QRgba64 right = QRgba64::fromRgba64(0x0000, 0x4000, 0xFFFF, 0xFFFF);
    const struct
    {
        const char *name;
        QByteArray bytes;
        int runs;
    } figures[] = {
        {"large JPEG shrunk", jpegOf(photo({8000, 6000})), 9},
        {"16-bit PNG row by row", test_support::twoColourPng16(camera, left, right), 5},
        {"interlaced 16-bit PNG", test_support::zeroPng(camera, 16, true), 5},
        {"16-bit TIFF row by row", test_support::twoColourTiff16(camera, left, right), 5},
        {"RGBA PNG row by row", rgbaPng({6000, 6000}), 5},
        {"cover-sized JPEG", jpegOf(photo(kCover)), 31},
    };
    for (const auto &figure : figures) {
        bool good = true;
        const auto [decoder, qt] = bench::alternateMedians(
            [&](int) {
                const pictures::Decoded shown =
                    pictures::decodePictureStretched(figure.bytes, kCover);
                good = good && shown.refusal == pictures::Refusal::None &&
                       shown.image.size() == kCover;
            },
            [&](int) { good = good && qtRead(figure.bytes).size() == kCover; }, figure.runs);
        if (!good) {
            std::fprintf(stderr, "%s: a picture was not shown\n", figure.name);
            return 1;
        }
        bench::report(figure.name, decoder, qt);
    }
    return 0;
}

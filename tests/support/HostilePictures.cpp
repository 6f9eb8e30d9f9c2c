#include "HostilePictures.h"

#include "LargePictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

namespace test_support {

QByteArray written(const QImage &image, const char *format, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

namespace {

using Outcome = HostilePicture::Outcome;

QImage flat(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    if (format == QImage::Format_Mono) {
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        image.fill(1);
    } else {
        image.fill(Qt::darkCyan);
    }
    return image;
}

void little16(QByteArray &bytes, int value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

void big32(QByteArray &bytes, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char *>(&big), 4);
}

// A GIF whose screen is `size` with `frames` frames as large as it, each's
// data a single clear code.
QByteArray gifOfFrames(QSize size, int frames)
{
    QByteArray bytes("GIF89a");
    little16(bytes, size.width());
    little16(bytes, size.height());
    bytes += QByteArray("\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 9);
    QByteArray frame(",");
    little16(frame, 0);
    little16(frame, 0);
    little16(frame, size.width());
    little16(frame, size.height());
    frame += QByteArray("\x00\x02\x02\x44\x01\x00", 6);
    return bytes + frame.repeated(frames) + ';';
}

QByteArray icnsHolding(const QByteArray &png)
{
    QByteArray entry("ic10");
    big32(entry, quint32(png.size() + 8));
    entry += png;
    QByteArray bytes("icns");
    big32(bytes, quint32(entry.size() + 8));
    return bytes + entry;
}

QByteArray half(const QByteArray &bytes)
{
    return bytes.left(bytes.size() / 2);
}

// A colour profile chunk (iCCP) that unpacks to 64 MB.
QByteArray iccpBomb()
{
    const QByteArray text = zTxtChunk(64 << 20);
    // zTXt is "Comment\0\0" + zlib; iCCP is "name\0" + method + zlib: the
    // same layout.
    return pngChunkOf("iCCP", text.mid(8, text.size() - 12));
}

QList<HostilePicture> makeTable()
{
    // Its text is dropped before decoding: before, unpacking it took about
    // 8 s of processor time (2.5 s for 300 chunks, idle), refused past the
    // bound of 3 s; now it is one pixel, read in a few milliseconds.
    const QByteArray textBomb = pngWithTextChunks(1000);
    const QByteArray interlaced = zeroPng({3000, 3000}, 8, true);
    const QByteArray scans = jpegWithRepeatedScans(4000, 2000);
    const QByteArray webp = written(flat({3000, 3000}), "WEBP");
    const QByteArray mono = written(flat({7000, 7000}, QImage::Format_Mono), "TIFF");
    // Processor times measured in the decoder (tests/platform/
    // PictureDecoderTest.cpp prints them) on a machine loaded to 60 on 8
    // cores; every row that shows takes under a sixth of the bound of 3 s,
    // and the one bomb of pure work many times it.
    return {
        // About 20 s of work: refused as too slow on any machine. First, as
        // the window's tests drop the first row on the cover panel.
        {"progressive JPEG 4000 x 4000, last scan 2000 times",
         {"jpeg", "jpg"},
         scans,
         Outcome::NoCover},
        // A few dozen scans: 0.4 s.
        {"progressive JPEG cut in half", {"jpeg", "jpg"}, half(scans), Outcome::Picture},
        {"PNG of one pixel with 1000 text chunks of 8 MB", {"png"}, textBomb, Outcome::Picture},
        // The profile is dropped unread (the program never applies one).
        {"PNG with a colour profile of 64 MB",
         {"png"},
         zeroPng({8, 8}, 8, false, iccpBomb()),
         Outcome::Picture},
        // 0.5 s; at 6000 x 6000 (2.2 s) it came within reach of the bound.
        {"interlaced PNG 3000 x 3000", {"png"}, interlaced, Outcome::Picture},
        {"interlaced PNG cut in half", {"png"}, half(interlaced), Outcome::NoCover},
        {"16-bit PNG 2000 x 1500", {"png"}, zeroPng({2000, 1500}, 16, false), Outcome::Picture},
        {"PNG claiming 65535 x 65535",
         {"png"},
         zeroPng({65535, 65535}, 8, false).left(4096),
         Outcome::NoCover},
        // Only the first frame is read: 0.6 s.
        {"GIF of 2000 frames of 4000 x 4000",
         {"gif"},
         gifOfFrames({4000, 4000}, 2000),
         Outcome::Picture},
        {"GIF claiming 65535 x 65535", {"gif"}, gifOfFrames({65535, 65535}, 1), Outcome::NoCover},
        // 0.4 s.
        {"WebP 3000 x 3000", {"webp"}, webp, Outcome::Picture},
        {"WebP cut in half", {"webp"}, half(webp), Outcome::NoCover},
        {"WebP claiming 16384 x 16384", {"webp"}, webpClaiming({16384, 16384}), Outcome::NoCover},
        {"BMP 7000 x 7000",
         {"bmp"},
         written(flat({7000, 7000}, QImage::Format_Mono), "BMP"),
         Outcome::NoCover},
        {"TIFF 7000 x 7000", {"tif", "tiff"}, mono, Outcome::NoCover},
        {"TIFF cut short", {"tif", "tiff"}, mono.left(200), Outcome::NoCover},
        // The text of an icon's PNG entry is dropped too.
        {"icon holding the text-chunk PNG", {"ico"}, icoHolding(textBomb), Outcome::Picture},
        // Refused by the entry's header: the icon's reader would decode it
        // whole (2 s) before its size could be seen.
        {"cursor holding a 7000 x 7000 PNG",
         {"cur"},
         icoHolding(flatPng({7000, 7000}), 2),
         Outcome::NoCover},
        {"Apple icon holding the text-chunk PNG",
         {"icns"},
         icnsHolding(textBomb),
         Outcome::Picture},
        {"MNG claiming 65535 x 65535 holding the text-chunk PNG",
         {"mng"},
         mngHolding({65535, 65535}, textBomb),
         Outcome::NoCover},
        {"PBM 7000 x 7000",
         {"pbm"},
         written(flat({7000, 7000}, QImage::Format_Mono), "PBM"),
         Outcome::NoCover},
        {"PGM claiming 65535 x 65535",
         {"pgm"},
         "P5\n65535 65535\n65535\n" + QByteArray(300, 'x'),
         Outcome::NoCover},
        {"PPM claiming 65535 x 65535",
         {"ppm"},
         "P6\n65535 65535\n255\n" + QByteArray(300, 'x'),
         Outcome::NoCover},
        {"TGA claiming 65535 x 65535", {"tga"}, tgaClaiming({65535, 65535}), Outcome::NoCover},
        {"WBMP 7000 x 7000",
         {"wbmp"},
         written(flat({7000, 7000}, QImage::Format_Mono), "WBMP"),
         Outcome::NoCover},
        {"XBM claiming 100000 x 100000",
         {"xbm"},
         "#define p_width 100000\n#define p_height 100000\nstatic char p_bits[] = {\n0x00 };\n",
         Outcome::NoCover},
        {"XPM claiming 100000 x 100000",
         {"xpm"},
         "/* XPM */\nstatic char *p[] = {\n\"100000 100000 1 1\",\n\"  c #FF0000\",\n\"  \",\n};\n",
         Outcome::NoCover},
        {"SVG drawing",
         {"svg"},
         "<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>",
         Outcome::NoCover},
        {"SVGZ holding a gigabyte",
         {"svgz"},
         gzipWithFiller("<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'>", 1LL << 30,
                        "</svg>"),
         Outcome::NoCover},
    };
}

} // namespace

QByteArray tgaClaiming(QSize size)
{
    QByteArray bytes(18, '\0');
    bytes[2] = 2; // true colour, uncompressed
    bytes[12] = char(size.width() & 0xFF);
    bytes[13] = char(size.width() >> 8);
    bytes[14] = char(size.height() & 0xFF);
    bytes[15] = char(size.height() >> 8);
    bytes[16] = 24;
    return bytes + QByteArray(300, '\x7F');
}

QByteArray mngHolding(QSize size, const QByteArray &png)
{
    QByteArray header;
    big32(header, quint32(size.width()));
    big32(header, quint32(size.height()));
    for (int i = 0; i < 5; ++i)
        big32(header, 0);
    return QByteArray("\x8AMNG\r\n\x1A\n", 8) + pngChunkOf("MHDR", header) + png.mid(8, -1) +
           pngChunkOf("MEND", {});
}

QByteArray jpegWithRepeatedScans(int side, int times)
{
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(100);
    const QByteArray bytes = written(image, "JPG", true);
    const qsizetype last = bytes.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = bytes.lastIndexOf(QByteArray("\xFF\xD9", 2));
    if (last < 0 || end < last)
        return bytes;
    return bytes.left(end) + bytes.mid(last, end - last).repeated(times - 1) + bytes.mid(end);
}

QByteArray pngWithTextChunks(int chunks)
{
    const QByteArray png = zeroPng({1, 1}, 8, false);
    // After the signature and the header chunk (8 + 25 bytes).
    return png.left(33) + zTxtChunk(8 << 20).repeated(chunks) + png.mid(33);
}

const QList<HostilePicture> &hostilePictures()
{
    static const QList<HostilePicture> table = makeTable();
    return table;
}

// The extended WebP header with its canvas size and nothing after it.
QByteArray webpClaiming(QSize size)
{
    QByteArray chunk("VP8X\x0A\x00\x00\x00\x00\x00\x00\x00", 12);
    for (const int side : {size.width() - 1, size.height() - 1}) {
        chunk.append(char(side & 0xFF));
        chunk.append(char((side >> 8) & 0xFF));
        chunk.append(char((side >> 16) & 0xFF));
    }
    QByteArray bytes("RIFF");
    little16(bytes, int(chunk.size() + 4));
    little16(bytes, 0);
    return bytes + "WEBP" + chunk;
}

// An icon file whose one entry holds `png`.
QByteArray icoHolding(const QByteArray &png, int kind)
{
    QByteArray bytes;
    for (const int word : {0, kind, 1})
        little16(bytes, word);
    bytes += QByteArray("\x00\x00\x00\x00", 4);
    little16(bytes, 1);
    little16(bytes, 32);
    little16(bytes, int(png.size() & 0xFFFF));
    little16(bytes, int(png.size() >> 16));
    little16(bytes, 22);
    little16(bytes, 0);
    return bytes + png;
}

} // namespace test_support

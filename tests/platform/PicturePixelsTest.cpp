// Every kind of PNG and TIFF shows as Qt's own reader reads it: the decoder
// program gives the same pixels, whole and stretched, whatever path it takes
// inside (Qt's readers, or its own row-by-row reading of 16-bit channels).
// The pictures are made here with libpng and libtiff, small, of noise, so
// that a pixel put in the wrong place or given the wrong colour shows.
#include "platform/Pictures/PictureDecoders.h"
#include "platform/Pictures/Pictures.h"
#include "tests/support/LargePictures.h"
#include "tests/support/QtValuePrinters.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <png.h>
#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The size of every picture of the table: its pixels at 4 bytes take
// 800 KB, so that a bound of one megabyte on the decoded picture stands for
// the real bound: a reader may hold a strip or a row of tiles beside the
// answer, and a way of reading that holds the picture twice is refused.
constexpr int kWidth = 512;
constexpr int kHeight = 400;

// Noise: a sample of `bits` bits for pixel (x, y), channel `channel`.
unsigned sample(int x, int y, int channel, int bits)
{
    std::uint32_t h = std::uint32_t(x) * 0x9E3779B1u ^ std::uint32_t(y) * 0x85EBCA77u ^
                      std::uint32_t(channel + 1) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h & ((1u << bits) - 1);
}

// A colour table of `entries` colours: the first two green and yellow, as
// a 1-bit picture of stripes has them, the rest spread over the cube.
std::vector<QRgb> colourTable(int entries)
{
    std::vector<QRgb> table;
    for (int i = 0; i < entries; ++i)
        table.push_back(i == 0 ? qRgb(0, 128, 0)
                        : i == 1
                            ? qRgb(255, 255, 0)
                            : qRgb(sample(i, 0, 0, 8), sample(i, 0, 1, 8), sample(i, 0, 2, 8)));
    return table;
}

// ---- PNG, written with libpng ---------------------------------------------

struct PngKind
{
    int colourType; // PNG_COLOR_TYPE_*
    int depth;
    bool interlaced;
    bool transparentColour = false; // a tRNS chunk
};

std::string nameOf(const PngKind &kind)
{
    const char *type = kind.colourType == PNG_COLOR_TYPE_GRAY         ? "grey"
                       : kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? "grey and alpha"
                       : kind.colourType == PNG_COLOR_TYPE_RGB        ? "RGB"
                       : kind.colourType == PNG_COLOR_TYPE_RGB_ALPHA  ? "RGBA"
                                                                      : "palette";
    return std::string("PNG ") + type + ' ' + std::to_string(kind.depth) + "-bit" +
           (kind.transparentColour ? " with a transparent colour" : "") +
           (kind.interlaced ? ", interlaced" : "");
}

void appendPngBytes(png_structp png, png_bytep data, png_size_t size)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Packs samples of `bits` bits, the first in a byte's high bits, as PNG
// and TIFF both store them; samples of 16 bits in the order given (PNG's
// are big-endian, libtiff takes the machine's own).
class Packer
{
public:
    explicit Packer(int bits, QSysInfo::Endian order = QSysInfo::BigEndian)
        : bits_(bits), order_(order)
    {
    }
    void add(unsigned value)
    {
        if (bits_ == 16) {
            const bool big = order_ == QSysInfo::BigEndian;
            bytes_.push_back(std::uint8_t(big ? value >> 8 : value));
            bytes_.push_back(std::uint8_t(big ? value : value >> 8));
            return;
        }
        if (bits_ == 8) {
            bytes_.push_back(std::uint8_t(value));
            return;
        }
        if (used_ == 0)
            bytes_.push_back(0);
        used_ += bits_;
        bytes_.back() |= std::uint8_t(value << (8 - used_));
        if (used_ == 8)
            used_ = 0;
    }
    // Ends a row: the next sample starts a byte.
    void endRow() { used_ = 0; }
    std::vector<std::uint8_t> &bytes() { return bytes_; }

private:
    int bits_;
    QSysInfo::Endian order_;
    int used_ = 0;
    std::vector<std::uint8_t> bytes_;
};

QByteArray pngOf(const PngKind &kind)
{
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendPngBytes, nullptr);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, kWidth, kHeight, kind.depth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const bool palette = kind.colourType == PNG_COLOR_TYPE_PALETTE;
    const int channels = palette                                        ? 1
                         : kind.colourType == PNG_COLOR_TYPE_GRAY       ? 1
                         : kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : kind.colourType == PNG_COLOR_TYPE_RGB        ? 3
                                                                        : 4;
    // A palette uses every entry its depth can index.
    const int entries = palette ? 1 << kind.depth : 0;
    if (palette) {
        std::vector<png_color> colours;
        for (const QRgb colour : colourTable(entries))
            colours.push_back(
                {png_byte(qRed(colour)), png_byte(qGreen(colour)), png_byte(qBlue(colour))});
        png_set_PLTE(png, info, colours.data(), entries);
    }
    if (kind.transparentColour) {
        if (palette) {
            // Every level of transparency, the last entries opaque.
            std::vector<png_byte> alphas;
            for (int i = 0; i < entries; ++i)
                alphas.push_back(png_byte(i == 0 ? 0 : sample(i, 1, 3, 8)));
            png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
        } else {
            // The colour of the first pixel: with few levels, many pixels.
            png_color_16 colour{};
            colour.gray = png_uint_16(sample(0, 0, 0, kind.depth));
            colour.red = colour.gray;
            colour.green = png_uint_16(sample(0, 0, 1, kind.depth));
            colour.blue = png_uint_16(sample(0, 0, 2, kind.depth));
            png_set_tRNS(png, info, nullptr, 0, &colour);
        }
    }
    Packer rows(kind.depth);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < channels; ++c)
                rows.add(palette ? sample(x, y, 0, 16) % unsigned(entries)
                                 : sample(x, y, c, kind.depth));
        rows.endRow();
    }
    std::vector<png_bytep> pointers;
    const std::size_t rowBytes = rows.bytes().size() / kHeight;
    for (int y = 0; y < kHeight; ++y)
        pointers.push_back(rows.bytes().data() + rowBytes * std::size_t(y));
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::vector<PngKind> everyPngKind()
{
    const struct
    {
        int type;
        std::vector<int> depths;
    } types[] = {
        {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}}, {PNG_COLOR_TYPE_RGB, {8, 16}},
        {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},  {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
        {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
    };
    std::vector<PngKind> kinds;
    for (const bool interlaced : {false, true})
        for (const auto &type : types)
            for (const int depth : type.depths) {
                kinds.push_back({type.type, depth, interlaced});
                // A transparent colour where PNG allows one.
                if (!(type.type & PNG_COLOR_MASK_ALPHA) && (depth == 1 || depth >= 8))
                    kinds.push_back({type.type, depth, interlaced, true});
            }
    return kinds;
}

// ---- TIFF, written with libtiff -------------------------------------------

// No ExtraSamples field written.
constexpr int kNoExtra = -1;

struct TiffKind
{
    std::string name;
    int photometric; // PHOTOMETRIC_*
    int bits;
    int samples;           // with the extra one, when there is one
    int extra = kNoExtra;  // EXTRASAMPLE_* of the last sample
    bool separate = false; // planes, not pixels, one after another
    bool tiled = false;
    int compression = COMPRESSION_NONE;
    int orientation = 0; // ORIENTATION_*; 0 for no field
    int rowsAtOnce = 16; // rows a strip, or a tile's height
};

QByteArray tiffOf(const TiffKind &kind, const QString &path)
{
    TIFF *tiff = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tiff)
        return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, kind.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, kind.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, kind.photometric);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, kind.compression);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG,
                 kind.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    if (kind.extra != kNoExtra) {
        const std::uint16_t extra = std::uint16_t(kind.extra);
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (kind.photometric == PHOTOMETRIC_SEPARATED)
        TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
    if (kind.orientation)
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, kind.orientation);
    const int entries = 1 << kind.bits;
    std::vector<std::uint16_t> red, green, blue;
    if (kind.photometric == PHOTOMETRIC_PALETTE) {
        for (const QRgb colour : colourTable(entries)) {
            red.push_back(std::uint16_t(qRed(colour) * 257));
            green.push_back(std::uint16_t(qGreen(colour) * 257));
            blue.push_back(std::uint16_t(qBlue(colour) * 257));
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    // The samples of one plane (or all of them, together) over a block.
    const int planes = kind.separate ? kind.samples : 1;
    const int together = kind.separate ? 1 : kind.samples;
    const auto value = [&](int x, int y, int channel) {
        const unsigned noise = sample(x, y, channel, kind.bits);
        // Associated alpha: no colour above its alpha.
        if (kind.extra == EXTRASAMPLE_ASSOCALPHA && channel + 1 < kind.samples)
            return noise % (sample(x, y, kind.samples - 1, kind.bits) + 1);
        return noise;
    };
    const auto block = [&](int plane, int left, int top, int width, int height) {
        Packer packed(kind.bits, QSysInfo::ByteOrder);
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x)
                for (int c = 0; c < together; ++c)
                    packed.add(x < kWidth && y < kHeight ? value(x, y, plane + c) : 0);
            packed.endRow();
        }
        return packed.bytes();
    };
    bool written = true;
    if (kind.tiled) {
        constexpr int kTileWidth = 64; // a multiple of 16, as TIFF asks
        const int tileHeight = kind.rowsAtOnce;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTileWidth);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, tileHeight);
        for (int plane = 0; plane < planes; ++plane)
            for (int top = 0; top < kHeight; top += tileHeight)
                for (int left = 0; left < kWidth; left += kTileWidth) {
                    std::vector<std::uint8_t> bytes =
                        block(plane, left, top, kTileWidth, tileHeight);
                    written =
                        written && TIFFWriteTile(tiff, bytes.data(), std::uint32_t(left),
                                                 std::uint32_t(top), 0, std::uint16_t(plane)) >= 0;
                }
    } else {
        const int rowsPerStrip = kind.rowsAtOnce;
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
        for (int plane = 0; plane < planes; ++plane)
            for (int top = 0; top < kHeight; top += rowsPerStrip) {
                const int rows = std::min(rowsPerStrip, kHeight - top);
                std::vector<std::uint8_t> bytes = block(plane, 0, top, kWidth, rows);
                written =
                    written &&
                    TIFFWriteEncodedStrip(
                        tiff, TIFFComputeStrip(tiff, std::uint32_t(top), std::uint16_t(plane)),
                        bytes.data(), tmsize_t(bytes.size())) >= 0;
            }
    }
    TIFFClose(tiff);
    QFile file(path);
    if (!written || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::vector<TiffKind> everyTiffKind()
{
    const int black = PHOTOMETRIC_MINISBLACK;
    const int white = PHOTOMETRIC_MINISWHITE;
    const int rgb = PHOTOMETRIC_RGB;
    const int palette = PHOTOMETRIC_PALETTE;
    const int cmyk = PHOTOMETRIC_SEPARATED;
    const int unassociated = EXTRASAMPLE_UNASSALPHA;
    const int associated = EXTRASAMPLE_ASSOCALPHA;
    const int unspecified = EXTRASAMPLE_UNSPECIFIED;
    const int none = kNoExtra;
    return {
        {"TIFF grey 1-bit, 0 black", black, 1, 1},
        {"TIFF grey 1-bit, 0 white", white, 1, 1},
        {"TIFF grey 2-bit", black, 2, 1},
        {"TIFF grey 4-bit", black, 4, 1},
        {"TIFF grey 8-bit", black, 8, 1},
        {"TIFF grey 8-bit, 0 white", white, 8, 1},
        {"TIFF grey 16-bit", black, 16, 1},
        {"TIFF grey 16-bit, 0 white", white, 16, 1},
        {"TIFF grey and alpha 8-bit", black, 8, 2, unassociated},
        {"TIFF grey and alpha 16-bit", black, 16, 2, unassociated},
        {"TIFF palette 1-bit", palette, 1, 1},
        {"TIFF palette 2-bit", palette, 2, 1},
        {"TIFF palette 4-bit", palette, 4, 1},
        {"TIFF palette 8-bit", palette, 8, 1},
        {"TIFF RGB 8-bit", rgb, 8, 3},
        {"TIFF RGB 16-bit", rgb, 16, 3},
        {"TIFF RGB 8-bit in planes", rgb, 8, 3, none, true},
        {"TIFF RGB 16-bit in planes", rgb, 16, 3, none, true},
        {"TIFF RGB 8-bit in tiles", rgb, 8, 3, none, false, true},
        {"TIFF RGB 16-bit in tiles", rgb, 16, 3, none, false, true},
        {"TIFF RGB 8-bit in tiles and planes", rgb, 8, 3, none, true, true},
        {"TIFF RGB 16-bit, deflated", rgb, 16, 3, none, false, false, COMPRESSION_ADOBE_DEFLATE},
        {"TIFF RGBA 8-bit", rgb, 8, 4, unassociated},
        {"TIFF RGBA 8-bit, premultiplied", rgb, 8, 4, associated},
        {"TIFF RGBA 16-bit", rgb, 16, 4, unassociated},
        {"TIFF RGBA 16-bit, premultiplied", rgb, 16, 4, associated},
        {"TIFF RGBA 16-bit in planes", rgb, 16, 4, unassociated, true},
        {"TIFF RGBA 16-bit in tiles", rgb, 16, 4, unassociated, false, true},
        {"TIFF RGBA 16-bit in planes, alpha unspecified", rgb, 16, 4, unspecified, true},
        // A fourth sample said to be of no known use, or not said to be
        // anything: Qt's reader takes it as alpha, not premultiplied.
        {"TIFF RGBA 8-bit, alpha unspecified", rgb, 8, 4, unspecified},
        {"TIFF RGBA 16-bit, alpha unspecified", rgb, 16, 4, unspecified},
        {"TIFF RGBA 8-bit, no extra samples field", rgb, 8, 4, none},
        {"TIFF RGBA 16-bit, no extra samples field", rgb, 16, 4, none},
        {"TIFF CMYK 8-bit", cmyk, 8, 4},
        {"TIFF CMYK 8-bit in planes", cmyk, 8, 4, none, true},
    };
}

// ---- Comparing ------------------------------------------------------------

// The picture as the decoder gives it, from Qt's own reader: in the format
// the window draws, stretched smoothly where a size is asked.
QImage asQtReadsIt(const QByteArray &bytes, QSize size)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32);
    if (size.isValid())
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The largest difference of one channel of one pixel, and where.
struct Difference
{
    int most = 0;
    QPoint at;
};

Difference differenceOf(const QImage &a, const QImage &b)
{
    Difference found;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = reinterpret_cast<const QRgb *>(a.constScanLine(y))[x];
            const QRgb q = reinterpret_cast<const QRgb *>(b.constScanLine(y))[x];
            const int most =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (most > found.most)
                found = {most, {x, y}};
        }
    return found;
}

std::string hexOf(QRgb colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", colour);
    return text;
}

// A picture of 16-bit RGB channels as it was made, at 8 bits a channel,
// premultiplied: `channels` 3 or 4 (the fourth alpha, not premultiplied),
// and with `transparentFirst` the colour of the first pixel transparent.
QImage madeRgb16(int channels, bool transparentFirst)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto at = [x, y](int c) { return sample(x, y, c, 16); };
            const bool clear = transparentFirst && at(0) == sample(0, 0, 0, 16) &&
                               at(1) == sample(0, 0, 1, 16) && at(2) == sample(0, 0, 2, 16);
            const int alpha = clear ? 0 : channels == 4 ? int(at(3) >> 8) : 255;
            image.setPixel(
                x, y,
                qPremultiply(qRgba(int(at(0) >> 8), int(at(1) >> 8), int(at(2) >> 8), alpha)));
        }
    return image;
}

struct Row
{
    std::string name;
    QByteArray bytes;
    // 16-bit channels are made 8-bit by their high byte, Qt's reader rounds:
    // a step apart, and as much again through the alpha. (Stretched, a step
    // more: a mean rounds as Qt's stretching may not.)
    int tolerance;
    // The picture as made, where Qt 6.4's reader misreads it: it loses the
    // second half of each row of a 16-bit RGB PNG with a transparent colour,
    // and reads 16-bit TIFF planes as black.
    QImage made = {};
};

std::vector<Row> everyRow(const QString &folder)
{
    std::vector<Row> rows;
    for (const PngKind &kind : everyPngKind()) {
        const bool misread =
            kind.depth == 16 && kind.colourType == PNG_COLOR_TYPE_RGB && kind.transparentColour;
        rows.push_back({nameOf(kind), pngOf(kind), kind.depth == 16 ? 2 : 0,
                        misread ? madeRgb16(3, true) : QImage()});
    }
    for (const TiffKind &kind : everyTiffKind()) {
        const bool misread = kind.bits == 16 && kind.separate;
        rows.push_back({kind.name, tiffOf(kind, folder + QStringLiteral("/picture.tif")),
                        kind.bits == 16 ? 2 : 0,
                        misread ? madeRgb16(kind.samples, false) : QImage()});
    }
    return rows;
}

// The decoder program fed as the program feeds it, with time bounds far
// above any machine's need: real pictures.
struct PicturePixels : testing::Test
{
    void SetUp() override
    {
        namespace decoders = platform::pictures::decoders;
        decoders::TimeBounds roomy;
        roomy.cpuSeconds = 3600;
        roomy.heldMs = roomy.wallMs = 3600 * 1000;
        decoders::setTimeBounds(roomy);
        decoders::endAll(false);
        decoders::setProgram(QStringLiteral(QUORLEN_FED_DECODER));
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        namespace decoders = platform::pictures::decoders;
        decoders::endAll(false);
        decoders::setProgram(program);
        decoders::setTimeBounds(bounds);
    }

    // Each row whole (within `wholeLimits`) and stretched to half and to
    // twice its size shows as Qt's reader reads and stretches it.
    static void expectShownAsQtReadsIt(const std::vector<Row> &rows,
                                       const platform::pictures::Limits &wholeLimits)
    {
        namespace pictures = platform::pictures;
        // Covers are stretched over their box whatever its shape: shrunk by
        // other factors across than down (whole ones, at which the mean of
        // the pixels that fall in a pixel is what Qt's smooth stretching
        // gives too), and grown across while shrunk down.
        const QSize sizes[] = {{}, {kWidth / 2, kHeight / 4}, {kWidth * 3 / 2, kHeight / 2}};
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            ASSERT_FALSE(row.bytes.isEmpty()) << "the picture could not be made";
            for (const QSize size : sizes) {
                SCOPED_TRACE(size.isValid() ? "stretched to " + std::to_string(size.width()) +
                                                  " x " + std::to_string(size.height())
                                            : std::string("whole"));
                const QImage expected =
                    row.made.isNull() ? asQtReadsIt(row.bytes, size)
                    : size.isValid()
                        ? row.made.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        : row.made;
                ASSERT_FALSE(expected.isNull()) << "Qt's reader does not read it";
                const pictures::Decoded decoded = pictures::decodePictureStretched(
                    row.bytes, size, size.isValid() ? pictures::Limits{} : wholeLimits);
                EXPECT_EQ(decoded.refusal, pictures::Refusal::None);
                EXPECT_EQ(decoded.image.size(), expected.size());
                if (decoded.image.size() != expected.size())
                    continue;
                const QImage got =
                    decoded.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                const Difference difference = differenceOf(got, expected);
                EXPECT_LE(difference.most, row.tolerance + (size.isValid() ? 1 : 0))
                    << "at (" << difference.at.x() << ", " << difference.at.y()
                    << "): " << hexOf(got.pixel(difference.at)) << ", Qt's reader "
                    << hexOf(expected.pixel(difference.at));
            }
        }
    }

    QTemporaryDir folder;
    const QString program = platform::pictures::decoders::program();
    const platform::pictures::decoders::TimeBounds bounds =
        platform::pictures::decoders::timeBounds();
};

// Every colour type, bit depth and interlace of PNG, and TIFF's
// photometrics, planes, tiles, bit depths and kinds of alpha: the decoder
// gives each whole as Qt's reader does, within a bound on the decoded
// picture that its pixels just fit, and stretched to half and to twice its
// size as Qt stretches it. (A 1-bit palette showed as dotted black and white
// when stretched; an interlaced 16-bit PNG was read twice over and refused;
// a 16-bit TIFF whose fourth sample was of no said use washed out towards
// white, taken as premultiplied alpha.)
TEST_F(PicturePixels, EveryKindOfPngAndTiffShowsAsQtReadsIt)
{
    platform::pictures::Limits tight;
    tight.maxDecodedMegabytes = 1;
    ASSERT_LE(qint64(kWidth) * kHeight * 4, 1 << 20);
    expectShownAsQtReadsIt(everyRow(folder.path()), tight);
}

// A TIFF is turned as its orientation field says, at 8 and 16 bits, each of
// the eight orientations in one strip, in strips, in one row of tiles and in
// rows of tiles: as Qt's reader turns it. (A 16-bit picture whose origin is
// at the bottom came out with each strip turned in itself, the strips in
// their order.)
TEST_F(PicturePixels, TiffsAreTurnedAsQtTurnsThem)
{
    const struct
    {
        const char *name;
        bool tiled;
        int rowsAtOnce;
    } layouts[] = {
        {"in strips", false, 16},
        {"in one strip", false, kHeight},
        {"in rows of tiles", true, 32},
        {"in one row of tiles", true, kHeight},
    };
    std::vector<Row> rows;
    for (const int bits : {8, 16})
        for (int orientation = ORIENTATION_TOPLEFT; orientation <= ORIENTATION_LEFTBOT;
             ++orientation)
            for (const auto &layout : layouts) {
                TiffKind kind{"TIFF RGB " + std::to_string(bits) + "-bit, orientation " +
                                  std::to_string(orientation) + ", " + layout.name,
                              PHOTOMETRIC_RGB, bits, 3};
                kind.tiled = layout.tiled;
                kind.rowsAtOnce = layout.rowsAtOnce;
                kind.orientation = orientation;
                rows.push_back(
                    {kind.name, tiffOf(kind, folder.filePath("turned.tif")), bits == 16 ? 2 : 0});
            }
    expectShownAsQtReadsIt(rows, {});
}

// Where the strips of a TIFF written by tiffOf() stand in its bytes.
std::vector<std::uint64_t> stripOffsetsOf(const QString &path)
{
    std::vector<std::uint64_t> found;
    if (TIFF *tiff = TIFFOpen(path.toLocal8Bit().constData(), "r")) {
        std::uint64_t *offsets = nullptr;
        if (TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets) && offsets)
            found.assign(offsets, offsets + TIFFNumberOfStrips(tiff));
        TIFFClose(tiff);
    }
    return found;
}

// A damaged TIFF (bytes changed in a compressed strip, garbage over its
// middle, cut short), at 8 and 16 bits, is refused as Qt's reader refuses
// it, never shown as the noise its damaged strips make. (A 16-bit one was
// shown as colour noise: its strips that could not be read took the pixels
// of the strip before.)
TEST_F(PicturePixels, DamagedTiffsAreRefusedAsQtRefusesThem)
{
    namespace pictures = platform::pictures;
    const QString path = folder.filePath("damaged.tif");
    std::vector<Row> rows;
    for (const int bits : {8, 16}) {
        const TiffKind kind{"TIFF RGB " + std::to_string(bits) + "-bit, deflated",
                            PHOTOMETRIC_RGB,
                            bits,
                            3,
                            kNoExtra,
                            false,
                            false,
                            COMPRESSION_ADOBE_DEFLATE};
        const QByteArray whole = tiffOf(kind, path);
        const std::vector<std::uint64_t> strips = stripOffsetsOf(path);
        ASSERT_GT(strips.size(), 4u);
        QByteArray flipped = whole;
        for (int i = 0; i < 10; ++i)
            flipped[qsizetype(strips[strips.size() / 2] + 20 + std::uint64_t(i))] ^= char(0xFF);
        QByteArray garbage = whole;
        garbage.replace(whole.size() / 2, 2048, QByteArray(2048, '\x5A'));
        rows.push_back({kind.name + ", 10 bytes flipped in a strip", flipped, 0});
        rows.push_back({kind.name + ", garbage in the middle", garbage, 0});
    }
    const QByteArray sixteen =
        test_support::twoColourTiff16({600, 400}, QRgba64::fromRgba64(0xFFFF, 0, 0, 0xFFFF),
                                      QRgba64::fromRgba64(0, 0, 0xFFFF, 0x8000));
    rows.push_back({"TIFF RGBA 16-bit, deflated, cut after two thirds",
                    sixteen.left(sixteen.size() * 2 / 3), 0});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(asQtReadsIt(row.bytes, {}).isNull()) << "Qt's reader reads it";
        for (const QSize size : {QSize(), QSize(kWidth / 2, kHeight / 4)}) {
            const pictures::Decoded decoded = pictures::decodePictureStretched(row.bytes, size);
            EXPECT_TRUE(decoded.image.isNull());
            EXPECT_EQ(decoded.refusal, pictures::Refusal::Damaged);
        }
    }
}

} // namespace

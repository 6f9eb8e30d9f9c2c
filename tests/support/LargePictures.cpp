#include "LargePictures.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace test_support {

QByteArray flatJpeg(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

namespace {

// `data` as raw deflate blocks that end on a byte boundary and refer to
// nothing before them, so that copies of them can follow each other.
QByteArray deflateBlocks(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    QByteArray block(256 * 1024, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    do {
        stream.next_out = reinterpret_cast<Bytef *>(block.data());
        stream.avail_out = static_cast<uInt>(block.size());
        deflate(&stream, Z_FULL_FLUSH);
        out.append(block.constData(), block.size() - stream.avail_out);
    } while (stream.avail_out == 0);
    deflateEnd(&stream);
    return out;
}

// Raw deflate data of `head`, `unit` `times` over and `tail`, closed by a
// final empty block, with the checksums of what it holds.
struct Deflated
{
    QByteArray blocks;
    uLong adler = adler32(0, nullptr, 0);
    uLong crc = crc32(0, nullptr, 0);
    qint64 size = 0;

    void add(const QByteArray &data, qint64 times = 1)
    {
        if (data.isEmpty() || times <= 0)
            return;
        const QByteArray compressed = deflateBlocks(data);
        const auto *bytes = reinterpret_cast<const Bytef *>(data.constData());
        const uLong pieceAdler = adler32(adler32(0, nullptr, 0), bytes, uInt(data.size()));
        const uLong pieceCrc = crc32(crc32(0, nullptr, 0), bytes, uInt(data.size()));
        blocks.reserve(blocks.size() + compressed.size() * times + 8);
        for (qint64 i = 0; i < times; ++i) {
            blocks += compressed;
            adler = adler32_combine(adler, pieceAdler, data.size());
            crc = crc32_combine(crc, pieceCrc, data.size());
        }
        size += data.size() * times;
    }
    QByteArray finished() const { return blocks + QByteArray("\x01\x00\x00\xFF\xFF", 5); }
};

void appendBigEndian(QByteArray &bytes, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char *>(&big), 4);
}

void appendLittleEndian(QByteArray &bytes, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), 4);
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk;
    appendBigEndian(chunk, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    chunk += typed;
    appendBigEndian(chunk, quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()),
                                         uInt(typed.size()))));
    return chunk;
}

QByteArray gzipOf(const Deflated &deflated)
{
    QByteArray file("\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03", 10);
    file += deflated.finished();
    appendLittleEndian(file, quint32(deflated.crc));
    appendLittleEndian(file, quint32(deflated.size));
    return file;
}

// A PNG of `height` rows that are all `row` (its filter byte first), with
// the header's own fields after width and height in `fields`: the rows are
// deflated a megabyte at a time, so a picture of gigabytes costs little.
QByteArray pngOfRows(QSize size, const QByteArray &fields, const QByteArray &row)
{
    QByteArray header;
    appendBigEndian(header, quint32(size.width()));
    appendBigEndian(header, quint32(size.height()));
    header += fields;
    const int rowsPerPiece = std::max<int>(1, int((1 << 20) / row.size()));
    Deflated data;
    data.add(row.repeated(std::min(rowsPerPiece, size.height())), size.height() / rowsPerPiece);
    data.add(row.repeated(size.height() % rowsPerPiece));
    QByteArray zlib("\x78\xDA", 2);
    zlib += data.finished();
    appendBigEndian(zlib, quint32(data.adler));
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlib) +
           pngChunk("IEND", {});
}

} // namespace

QByteArray flatPng(QSize size, QColor colour)
{
    QByteArray row(1 + 3 * qsizetype(std::max(size.width(), 0)), '\0');
    row[0] = 1; // "Sub": each byte is the difference to the pixel on its left
    if (size.width() > 0) {
        row[1] = char(colour.red());
        row[2] = char(colour.green());
        row[3] = char(colour.blue());
    }
    return pngOfRows(size, QByteArray("\x08\x02\x00\x00\x00", 5), row); // 8-bit RGB
}

namespace {

// A zlib stream of `count` copies of `byte`.
QByteArray zlibOfMany(char byte, qint64 count)
{
    constexpr qint64 kPiece = 1 << 20;
    Deflated data;
    data.add(QByteArray(kPiece, byte), count / kPiece);
    data.add(QByteArray(count % kPiece, byte));
    QByteArray zlib("\x78\xDA", 2);
    zlib += data.finished();
    appendBigEndian(zlib, quint32(data.adler));
    return zlib;
}

// The bytes of one row of `columns` pixels with its filter byte.
qint64 rowBytes(qint64 columns, int bitsPerPixel)
{
    return columns > 0 ? 1 + (columns * bitsPerPixel + 7) / 8 : 0;
}

} // namespace

QByteArray pngChunkOf(const char *type, const QByteArray &data)
{
    return pngChunk(type, data);
}

QByteArray zeroPng(QSize size, int bitDepth, bool interlaced, const QByteArray &extra,
                   int colourType)
{
    QByteArray header;
    appendBigEndian(header, quint32(size.width()));
    appendBigEndian(header, quint32(size.height()));
    header += char(bitDepth);
    header += char(colourType);
    header += char(0);
    header += char(0);
    header += char(interlaced ? 1 : 0);
    // Samples a pixel of each colour type: grey, -, RGB, palette, grey and
    // alpha, -, RGBA.
    const int samples[] = {1, 0, 3, 1, 2, 0, 4};
    const int bitsPerPixel = samples[std::clamp(colourType, 0, 6)] * bitDepth;
    qint64 raw = 0;
    if (!interlaced) {
        raw = qint64(size.height()) * rowBytes(size.width(), bitsPerPixel);
    } else {
        // Adam7: the seven passes' first column and row and their steps.
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto &p : passes) {
            const qint64 columns = (size.width() - p[0] + p[2] - 1) / p[2];
            const qint64 rows = (size.height() - p[1] + p[3] - 1) / p[3];
            if (columns > 0 && rows > 0)
                raw += rows * rowBytes(columns, bitsPerPixel);
        }
    }
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) + extra +
           pngChunk("IDAT", zlibOfMany('\0', raw)) + pngChunk("IEND", {});
}

namespace {

// One row of `width` pixels of 16-bit RGBA, big-endian as PNG and this
// TIFF store them: `left` on the left half, `right` on the right.
QByteArray rowOf16(int width, QRgba64 left, QRgba64 right)
{
    QByteArray row;
    row.reserve(qsizetype(width) * 8);
    for (int x = 0; x < width; ++x) {
        const QRgba64 colour = x < width / 2 ? left : right;
        for (const quint16 value : {colour.red(), colour.green(), colour.blue(), colour.alpha()}) {
            row += char(value >> 8);
            row += char(value & 0xFF);
        }
    }
    return row;
}

} // namespace

QByteArray twoColourPng16(QSize size, QRgba64 left, QRgba64 right)
{
    // 16-bit RGBA, no interlace
    return pngOfRows(size, QByteArray("\x10\x06\x00\x00\x00", 5),
                     '\0' + rowOf16(size.width(), left, right));
}

namespace {

// A TIFF of RGBA rows all `row` (4 samples of `bits` bits, in the sample
// format of TIFF's `sampleFormat`: 1 whole numbers, 3 floating point; the
// fourth alpha, not premultiplied), turned by `orientation`: big-endian
// ("MM"), one directory after the header, strips of 32 rows each
// compressed with deflate (the zlib format), the same bytes for every full
// strip.
QByteArray rgbaTiff(QSize size, const QByteArray &row, quint16 bits, quint16 sampleFormat,
                    quint16 orientation)
{
    constexpr int kRowsPerStrip = 32;
    const auto zlibOf = [](const QByteArray &raw) {
        uLongf packed = compressBound(uLong(raw.size()));
        QByteArray out(qsizetype(packed), Qt::Uninitialized);
        compress2(reinterpret_cast<Bytef *>(out.data()), &packed,
                  reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()), 6);
        out.resize(qsizetype(packed));
        return out;
    };
    const QByteArray fullStrip = zlibOf(row.repeated(kRowsPerStrip));
    const int strips = (size.height() + kRowsPerStrip - 1) / kRowsPerStrip;
    const int lastRows = size.height() - (strips - 1) * kRowsPerStrip;
    const QByteArray lastStrip = zlibOf(row.repeated(lastRows));

    const auto big16 = [](QByteArray &bytes, quint16 value) {
        const quint16 big = qToBigEndian(value);
        bytes.append(reinterpret_cast<const char *>(&big), 2);
    };
    struct Entry
    {
        quint16 tag, type;
        quint32 count, value; // the value itself, or where its values are
    };
    // Where the parts go: header, directory, then the arrays and strips.
    constexpr int kEntries = 13;
    const quint32 directoryAt = 8;
    const quint32 bitsAt = directoryAt + 2 + kEntries * 12 + 4;
    const quint32 formatsAt = bitsAt + 8;
    const quint32 offsetsAt = formatsAt + 8;
    const quint32 countsAt = offsetsAt + 4 * quint32(strips);
    quint32 stripAt = countsAt + 4 * quint32(strips);
    QByteArray offsets, counts, data;
    for (int i = 0; i < strips; ++i) {
        const QByteArray &strip = i + 1 < strips ? fullStrip : lastStrip;
        appendBigEndian(offsets, stripAt);
        appendBigEndian(counts, quint32(strip.size()));
        data += strip;
        stripAt += quint32(strip.size());
    }
    const Entry entries[kEntries] = {
        {256, 4, 1, quint32(size.width())},  // width
        {257, 4, 1, quint32(size.height())}, // height
        {258, 3, 4, bitsAt},                 // bits a sample
        {259, 3, 1, 8u << 16},               // deflate
        {262, 3, 1, 2u << 16},               // RGB
        {273, 4, quint32(strips), offsetsAt},
        {274, 3, 1, quint32(orientation) << 16},
        {277, 3, 1, 4u << 16}, // samples a pixel
        {278, 4, 1, quint32(kRowsPerStrip)},
        {279, 4, quint32(strips), countsAt},
        {284, 3, 1, 1u << 16}, // samples together
        {338, 3, 1, 2u << 16}, // the fourth is alpha, not premultiplied
        {339, 3, 4, formatsAt},
    };
    QByteArray file("MM\0\x2A", 4);
    appendBigEndian(file, directoryAt);
    big16(file, kEntries);
    for (const Entry &entry : entries) {
        big16(file, entry.tag);
        big16(file, entry.type);
        appendBigEndian(file, entry.count);
        appendBigEndian(file, entry.value);
    }
    appendBigEndian(file, 0); // no next directory
    for (int i = 0; i < 4; ++i)
        big16(file, bits);
    for (int i = 0; i < 4; ++i)
        big16(file, sampleFormat);
    return file + offsets + counts + data;
}

} // namespace

QByteArray twoColourTiff16(QSize size, QRgba64 left, QRgba64 right, quint16 orientation)
{
    return rgbaTiff(size, rowOf16(size.width(), left, right), 16, 1, orientation);
}

QByteArray clearFloatTiff(QSize size)
{
    return rgbaTiff(size, QByteArray(qsizetype(size.width()) * 16, '\0'), 32, 3, 1);
}

QByteArray zTxtChunk(qint64 textBytes)
{
    return pngChunk("zTXt", QByteArray("Comment\0\0", 9) + zlibOfMany(' ', textBytes));
}

QByteArray gzipWithFiller(const QByteArray &head, qint64 fillerBytes, const QByteArray &tail)
{
    constexpr qint64 kPiece = 1 << 20;
    Deflated data;
    data.add(head);
    data.add(QByteArray(kPiece, ' '), fillerBytes / kPiece);
    data.add(QByteArray(fillerBytes % kPiece, ' '));
    data.add(tail);
    return gzipOf(data);
}

} // namespace test_support

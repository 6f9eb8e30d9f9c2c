#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace platform::pictures::decoder {

// What reading a picture row by row gave.
struct RowRead
{
    // Past the bound on pixels (TooLarge) or on memory; or not to be read
    // (Damaged: it is of the kind, its data cannot be decoded).
    enum class Result { Picture, TooLarge, TooMuchMemory, Damaged };
    Result result = Result::Damaged;
    // Format_RGB32, or Format_ARGB32_Premultiplied when it has alpha.
    QImage image;
};

// The bounds a read keeps to.
struct RowBounds
{
    qint64 maxPixels = 0;       // of the picture as stored
    qint64 maxDecodedBytes = 0; // of what is held at once, the answer included
};

// Reads a PNG of any kind, or a TIFF of 16-bit channels (a camera's 40
// megapixels take 317 MB at 8 bytes a pixel, more than a decoder may hold),
// with its own library, row by row (an interlaced PNG pass by pass): each
// row is made 8-bit RGBA as it is read, and when `shown` is smaller than
// the picture the pixels are averaged into it as they come, premultiplied
// so that transparent pixels lend no colour; what is held is the answer
// and a few rows (a strip of a TIFF), never the picture as stored. `shown`
// invalid asks for the whole picture (at 8 bits a channel). Qt's own PNG
// reader held any picture but an opaque RGB one whole before shrinking it,
// and shrank it in the format it was stored in (a 1-bit picture came out
// dithered black and white). Nothing for any other picture: Qt's readers
// read it.
std::optional<RowRead> readByRows(const QByteArray &bytes, QSize shown, const RowBounds &bounds);

} // namespace platform::pictures::decoder

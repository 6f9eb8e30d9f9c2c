#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace platform::pictures::decoder {

// What reading a picture of 16-bit channels gave.
struct WideRead
{
    enum class Result { Picture, TooLarge, NotAPicture };
    Result result = Result::NotAPicture;
    // Format_RGB32, or Format_ARGB32_Premultiplied when it has alpha.
    QImage image;
};

// The bounds a read keeps to.
struct WideBounds
{
    qint64 maxPixels = 0;       // of the picture as stored
    qint64 maxDecodedBytes = 0; // of what is held at once, the answer included
};

// Reads a PNG or TIFF of 16-bit channels (a camera's 40 megapixels take
// 317 MB at 8 bytes a pixel, more than a decoder may hold) with its own
// library, row by row: each row is made 8-bit as it is read, and when
// `shown` is smaller than the picture the rows are averaged into it as they
// come, so that what is held is the answer and a few rows (a strip of a
// TIFF), never the picture as stored. `shown` invalid asks for the whole
// picture (at 8 bits a channel). Nothing for any other picture: its
// decoder reads it as before.
std::optional<WideRead> readWide(const QByteArray &bytes, QSize shown, const WideBounds &bounds);

} // namespace platform::pictures::decoder

#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>

namespace test_support {

// A JPEG as a phone writes it when held upright: the pixels are stored on
// their side with an orientation flag (EXIF tag 0x0112 = 6, a quarter turn
// clockwise) that tells how to show them. The stored picture has its left
// half `top` and its right half `bottom`, so shown as meant it is `top`
// above and `bottom` below, and `stored` turned on its side.
inline QByteArray TurnedJpeg(QSize stored, QColor top = Qt::red, QColor bottom = Qt::blue)
{
    QImage image(stored, QImage::Format_RGB32);
    image.fill(bottom);
    QPainter(&image).fillRect(0, 0, stored.width() / 2, stored.height(), top);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);

    // An APP1 "Exif" segment right after the start marker: a big-endian TIFF
    // header, one directory with the one Orientation entry, no next one.
    const QByteArray tiff = QByteArray("MM\0\x2A\0\0\0\x08", 8) + QByteArray("\0\x01", 2) +
                            QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12) +
                            QByteArray(4, '\0');
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = static_cast<int>(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    segment += payload;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// True when two colours are within what JPEG compression changes.
inline bool NearColour(QRgb got, QColor want, int tolerance = 48)
{
    return std::abs(qRed(got) - want.red()) <= tolerance &&
           std::abs(qGreen(got) - want.green()) <= tolerance &&
           std::abs(qBlue(got) - want.blue()) <= tolerance;
}

} // namespace test_support

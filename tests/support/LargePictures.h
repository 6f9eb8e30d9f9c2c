#pragma once

#include <QByteArray>
#include <QColor>
#include <QRgba64>
#include <QSize>

// Pictures with huge dimensions in small files, as a hostile server or a
// downloaded cover may be, made without holding their pixels: the repeated
// part of the data is compressed once and its compressed bytes repeated.
namespace test_support {

// A PNG of one colour at any size up to PNG's own limits. Each row is the
// colour's first pixel followed by zeros (the "Sub" filter), so a 30000 x
// 30000 picture fills about 2.7 MB, as a real one of that size does.
QByteArray flatPng(QSize size, QColor colour = Qt::black);

// A JPEG of one colour (a cover-sized picture for the views and benches),
// encoded by Qt: meant for ordinary sizes, as it holds the pixels.
QByteArray flatJpeg(QSize size, QColor colour);

// A gzip file (as an .svgz is) whose content is `head`, `fillerBytes` spaces
// and `tail`: a gigabyte of content fits in about a megabyte.
QByteArray gzipWithFiller(const QByteArray &head, qint64 fillerBytes, const QByteArray &tail);

// One PNG chunk of `type` holding `data`, its checksum computed.
QByteArray pngChunkOf(const char *type, const QByteArray &data);

// A PNG of `size` whose samples are all 0, of `bitDepth` bits a sample and
// PNG's `colourType` (2, RGB, unless given; a palette of 3 needs a PLTE
// chunk in `extra`), Adam7 interlaced or not, the chunks `extra` before its
// data.
QByteArray zeroPng(QSize size, int bitDepth, bool interlaced, const QByteArray &extra = {},
                   int colourType = 2);

// Pictures of 16-bit RGBA channels (8 bytes a pixel), `left` on the left
// half and `right` on the right, of any size: a PNG, and a TIFF compressed
// with deflate in strips. Made without holding their pixels (6000 x 6600
// takes a fraction of a second and a few megabytes). The TIFF's
// `orientation` is its tag's value (1: as stored; 6: to be turned a quarter
// clockwise).
QByteArray twoColourPng16(QSize size, QRgba64 left, QRgba64 right);
QByteArray twoColourTiff16(QSize size, QRgba64 left, QRgba64 right, quint16 orientation = 1);
// A TIFF of `size` transparent pixels of 32-bit floating-point RGBA (16
// bytes a pixel), made in the same way.
QByteArray clearFloatTiff(QSize size);

// A compressed text chunk (zTXt) whose text is `textBytes` blanks: 8 MB of
// text takes about 8 KB.
QByteArray zTxtChunk(qint64 textBytes);

} // namespace test_support

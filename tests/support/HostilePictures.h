#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QImage>
#include <QList>
#include <QSize>

// Pictures whose decoders would work for minutes or unpack gigabytes while
// the files stay small, in every format the installed Qt plug-ins read:
// text chunks and colour profiles packed a thousandfold, scans and frames
// repeated, interlace, embedded giants, lying headers, 16-bit samples and
// cut files. Made cheaply: the repeated part is compressed or spliced once.
namespace test_support {

struct HostilePicture
{
    // Each outcome holds far from the decode's processor-time bound on both
    // sides (a row that shows takes a fraction of it, a bomb many times
    // it), so that it is the same on an idle fast machine and a slow busy
    // one.
    enum class Outcome {
        Picture, // within every bound: it shows
        NoCover, // refused
    };
    const char *name;
    QByteArrayList formats; // the reader formats it is made for
    QByteArray bytes;
    Outcome outcome;
};

// `image` in the file format named (as Qt's writers name them).
QByteArray written(const QImage &image, const char *format, bool progressive = false);

// The table; made once per program (a second or so).
const QList<HostilePicture> &hostilePictures();

// A progressive JPEG of `side` x `side` whose last scan is repeated `times`
// times.
QByteArray jpegWithRepeatedScans(int side, int times);

// A PNG of one pixel with `chunks` compressed text chunks of 8 MB each.
QByteArray pngWithTextChunks(int chunks);

// The extended WebP header with its canvas size and nothing after it.
QByteArray webpClaiming(QSize size);
// A TGA header that claims `size` over a few hundred bytes of pixels.
QByteArray tgaClaiming(QSize size);

// An MNG whose header claims `size` and whose one embedded PNG is `png`.
QByteArray mngHolding(QSize size, const QByteArray &png);

// An icon file (a cursor for `kind` 2) whose one entry holds `png`.
QByteArray icoHolding(const QByteArray &png, int kind = 1);

} // namespace test_support

#include "platform/Pictures/PictureDecoder/WidePictures.h"

#include <png.h>
#include <tiffio.h>

#include <sys/mman.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace platform::pictures::decoder {

namespace {

using Result = RowRead::Result;

// A picture read whole fills up to a few hundred megabytes, and each first
// touch of a page costs a fault: 40,000 of them took most of the
// processor time of a 40-megapixel read (in a virtual machine). Asks the
// system for large pages there instead, where it gives them on request.
void preferLargePages(void *start, std::size_t size)
{
    constexpr std::uintptr_t kLarge = 2 * 1024 * 1024;
    if (size < 4 * kLarge)
        return;
    const auto from = (reinterpret_cast<std::uintptr_t>(start) + kLarge - 1) & ~(kLarge - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(start) + size) & ~(kLarge - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
}

// A stored pixel of 8-bit R, G, B, A bytes as the window draws it:
// premultiplied (as Qt premultiplies), so that transparent pixels lend no
// colour when averaged.
QRgb premultipliedPixel(const unsigned char *rgba, bool premultiplied)
{
    const QRgb pixel = qRgba(rgba[0], rgba[1], rgba[2], rgba[3]);
    return premultiplied ? pixel : qPremultiply(pixel);
}

// Which pixel of the answer each stored column (or row) falls in, and how
// many fall in each.
struct Cells
{
    Cells(int stored, int target) : of(std::size_t(stored)), in(std::size_t(target), 0)
    {
        for (int i = 0; i < stored; ++i) {
            of[std::size_t(i)] = int(qint64(i) * target / stored);
            ++in[std::size_t(of[std::size_t(i)])];
        }
    }
    std::vector<int> of;
    std::vector<int> in;
};

// The mean of `count` premultiplied pixels whose channels add up to `sum`.
template <typename Sum> QRgb meanPixel(const Sum *sum, std::uint64_t count)
{
    const auto mean = [count](std::uint64_t total) {
        return int(count ? (total + count / 2) / count : 0);
    };
    const int alpha = mean(sum[3]);
    // Rounding may leave a colour a step above its alpha.
    return qRgba(std::min(mean(sum[0]), alpha), std::min(mean(sum[1]), alpha),
                 std::min(mean(sum[2]), alpha), alpha);
}

// The answer: premultiplied ARGB where the picture has alpha, as the window
// draws; null when there is no room for it.
QImage answerOf(QSize size, bool alpha)
{
    QImage image(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (!image.isNull())
        preferLargePages(image.bits(), std::size_t(image.sizeInBytes()));
    return image;
}

// Averages rows of 8-bit RGBA pixels, given top to bottom, into a picture
// of `target` (no larger than the picture on either side): each pixel of
// the answer is the mean of the stored pixels that fall in it. At the
// stored size each row is copied as it comes.
class RowReducer
{
public:
    RowReducer(QSize stored, QSize target) : stored_(stored), target_(target) {}

    // Makes the answer; false when there is no room for it.
    bool start(bool alpha)
    {
        image_ = answerOf(target_, alpha);
        if (image_.isNull())
            return false;
        if (target_ != stored_) {
            columns_.emplace(stored_.width(), target_.width());
            sums_.assign(std::size_t(target_.width()) * 4, 0);
        }
        return true;
    }

    // The next stored row: `width` pixels of R, G, B, A bytes.
    void add(const unsigned char *rgba, bool premultiplied)
    {
        if (row_ >= stored_.height())
            return;
        if (target_ == stored_) {
            auto *to = reinterpret_cast<QRgb *>(image_.scanLine(row_));
            for (int x = 0; x < stored_.width(); ++x, rgba += 4)
                to[x] = premultipliedPixel(rgba, premultiplied);
            ++row_;
            return;
        }
        const int into = int(qint64(row_) * target_.height() / stored_.height());
        if (into != rowInto_)
            flush();
        rowInto_ = into;
        ++rowsIn_;
        for (int x = 0; x < stored_.width(); ++x, rgba += 4) {
            std::uint64_t *sum = &sums_[std::size_t(columns_->of[std::size_t(x)]) * 4];
            const QRgb pixel = premultipliedPixel(rgba, premultiplied);
            sum[0] += unsigned(qRed(pixel));
            sum[1] += unsigned(qGreen(pixel));
            sum[2] += unsigned(qBlue(pixel));
            sum[3] += unsigned(qAlpha(pixel));
        }
        ++row_;
    }

    // The answer, once every row is in.
    QImage finish()
    {
        if (row_ < stored_.height())
            return {};
        if (target_ != stored_)
            flush();
        return std::move(image_);
    }

private:
    void flush()
    {
        if (rowsIn_ == 0)
            return;
        auto *to = reinterpret_cast<QRgb *>(image_.scanLine(rowInto_));
        for (int x = 0; x < target_.width(); ++x) {
            std::uint64_t *sum = &sums_[std::size_t(x) * 4];
            to[x] = meanPixel(sum, std::uint64_t(columns_->in[std::size_t(x)]) * rowsIn_);
            std::fill(sum, sum + 4, 0);
        }
        rowsIn_ = 0;
    }

    QSize stored_;
    QSize target_;
    QImage image_;
    int row_ = 0;     // stored rows taken
    int rowInto_ = 0; // the answer's row they go into
    int rowsIn_ = 0;  // stored rows summed into it so far
    std::optional<Cells> columns_;
    std::vector<std::uint64_t> sums_;
};

// Gathers 8-bit RGBA pixels given in any order, each once (an interlaced
// picture's passes, each a sparse grid over the whole picture), into a
// picture of `target`: at the stored size each is put in its place;
// smaller, each pixel of the answer is the mean of the stored pixels that
// fall in it, as RowReducer gives it, from a sum kept for every pixel of
// the answer. Neither holds the picture as stored.
class PixelGatherer
{
public:
    PixelGatherer(QSize stored, QSize target) : stored_(stored), target_(target) {}

    // What it holds besides the answer, in bytes; -1 when it cannot gather
    // into `target` (a sum could overflow: a target of a few pixels).
    static qint64 heldBytes(QSize stored, QSize target)
    {
        if (target == stored)
            return 0;
        const std::uint64_t most = std::uint64_t(stored.width() / target.width() + 1) *
                                   std::uint64_t(stored.height() / target.height() + 1);
        if (most * 255 > std::numeric_limits<std::uint32_t>::max())
            return -1;
        return qint64(target.width()) * target.height() * 4 * qint64(sizeof(std::uint32_t)) +
               (qint64(stored.width()) + stored.height()) * qint64(sizeof(int)) * 2;
    }

    // Makes the answer; false when there is no room for it.
    bool start(bool alpha)
    {
        image_ = answerOf(target_, alpha);
        if (image_.isNull())
            return false;
        if (target_ != stored_) {
            columns_.emplace(stored_.width(), target_.width());
            rows_.emplace(stored_.height(), target_.height());
            sums_.assign(std::size_t(target_.width()) * std::size_t(target_.height()) * 4, 0);
        }
        return true;
    }

    // `count` pixels of the stored row `y`, in the columns `first`,
    // `first + step`, ...
    void add(const unsigned char *rgba, int count, int y, int first, int step)
    {
        if (target_ == stored_) {
            auto *to = reinterpret_cast<QRgb *>(image_.scanLine(y));
            for (int i = 0, x = first; i < count; ++i, x += step, rgba += 4)
                to[x] = premultipliedPixel(rgba, false);
            return;
        }
        std::uint32_t *row =
            &sums_[std::size_t(rows_->of[std::size_t(y)]) * std::size_t(target_.width()) * 4];
        for (int i = 0, x = first; i < count; ++i, x += step, rgba += 4) {
            std::uint32_t *sum = row + std::size_t(columns_->of[std::size_t(x)]) * 4;
            const QRgb pixel = premultipliedPixel(rgba, false);
            sum[0] += unsigned(qRed(pixel));
            sum[1] += unsigned(qGreen(pixel));
            sum[2] += unsigned(qBlue(pixel));
            sum[3] += unsigned(qAlpha(pixel));
        }
    }

    // The answer, once every pixel is in.
    QImage finish()
    {
        if (target_ != stored_)
            for (int y = 0; y < target_.height(); ++y) {
                auto *to = reinterpret_cast<QRgb *>(image_.scanLine(y));
                const std::uint32_t *row =
                    &sums_[std::size_t(y) * std::size_t(target_.width()) * 4];
                for (int x = 0; x < target_.width(); ++x)
                    to[x] = meanPixel(row + std::size_t(x) * 4,
                                      std::uint64_t(columns_->in[std::size_t(x)]) *
                                          std::uint64_t(rows_->in[std::size_t(y)]));
            }
        return std::move(image_);
    }

private:
    QSize stored_;
    QSize target_;
    QImage image_;
    std::optional<Cells> columns_;
    std::optional<Cells> rows_;
    std::vector<std::uint32_t> sums_;
};

// The size the rows are averaged into: `shown` when the picture is at
// least that large both ways, the picture's own otherwise (it is then
// stretched afterwards, as any picture is).
QSize targetOf(QSize stored, QSize shown)
{
    return shown.isValid() && !shown.isEmpty() && stored.width() >= shown.width() &&
                   stored.height() >= shown.height()
               ? shown
               : stored;
}

// Whether a picture of `stored` pixels, read into `target`, keeps to the
// bounds; `heldBytes` is what the read holds besides the answer. A picture
// of no pixels is a damaged one.
Result sizeVerdict(QSize stored, QSize target, qint64 heldBytes, const RowBounds &bounds)
{
    const qint64 pixels = qint64(stored.width()) * stored.height();
    if (stored.isEmpty())
        return Result::Damaged;
    if (pixels > bounds.maxPixels)
        return Result::TooLarge;
    if (qint64(target.width()) * target.height() * 4 + heldBytes > bounds.maxDecodedBytes)
        return Result::TooMuchMemory;
    return Result::Picture;
}

// ---- PNG, with libpng ----------------------------------------------------

quint32 bigEndian32(const unsigned char *at)
{
    return quint32(at[0]) << 24 | quint32(at[1]) << 16 | quint32(at[2]) << 8 | quint32(at[3]);
}

struct PngInput
{
    const unsigned char *data;
    std::size_t size;
    std::size_t at;
};

void readPngBytes(png_structp png, png_bytep to, png_size_t count)
{
    auto *input = static_cast<PngInput *>(png_get_io_ptr(png));
    if (count > input->size - input->at)
        png_error(png, "cut short");
    std::memcpy(to, input->data + input->at, count);
    input->at += count;
}

// What libpng warns of is a damaged picture's business: it is read or not.
void ignorePngWarning(png_structp, png_const_charp) {}

// An error ends the read where the function that set its jump did,
// unsaid.
[[noreturn]] void endPngRead(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Reads the header and asks for rows of 8-bit RGBA: whether the picture
// has alpha, or nothing when it cannot be read. libpng may leave this
// function, and readPngPixels(), by its long jump on an error: nothing in
// them or in libpng's own frames has a destructor to skip.
std::optional<bool> readPngHeader(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return std::nullopt;
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    const bool alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // High bytes only: the low ones are finer than the 8 bits shown.
    png_set_strip_16(png);
    png_set_expand(png);
    if (!(type & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    if (!alpha)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // An interlaced picture's passes are read as they are stored (libpng
    // does not put them together): each pixel goes to its place as it comes,
    // and the picture is never held whole.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(png_get_image_width(png, info)) * 4)
        return std::nullopt;
    return alpha;
}

// Where the pixels go as they are read: `count` pixels of the stored row
// `y`, in the columns `first`, `first + step`, ...
class PngPixels
{
public:
    virtual ~PngPixels() = default;
    virtual void add(const unsigned char *rgba, int count, int y, int first, int step) = 0;
};

bool readPngPixels(png_structp png, const QSize stored, bool interlaced, unsigned char *row,
                   PngPixels *to)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    if (!interlaced) {
        for (int y = 0; y < stored.height(); ++y) {
            png_read_row(png, row, nullptr);
            to->add(row, stored.width(), y, 0, 1);
        }
        return true;
    }
    // Adam7's seven passes, those with no pixel skipped as libpng skips
    // them.
    for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
        const int columns = int(PNG_PASS_COLS(png_uint_32(stored.width()), pass));
        const int rows = int(PNG_PASS_ROWS(png_uint_32(stored.height()), pass));
        if (columns == 0 || rows == 0)
            continue;
        for (int r = 0; r < rows; ++r) {
            png_read_row(png, row, nullptr);
            to->add(row, columns, int(PNG_PASS_START_ROW(pass)) + (r << PNG_PASS_ROW_SHIFT(pass)),
                    int(PNG_PASS_START_COL(pass)), 1 << PNG_PASS_COL_SHIFT(pass));
        }
    }
    return true;
}

// The rows of a picture not interlaced, averaged as they come.
class ReducedRows final : public PngPixels
{
public:
    explicit ReducedRows(RowReducer &reducer) : reducer_(reducer) {}
    void add(const unsigned char *rgba, int, int, int, int) override { reducer_.add(rgba, false); }

private:
    RowReducer &reducer_;
};

// An interlaced picture's pixels, gathered into the answer.
class GatheredPixels final : public PngPixels
{
public:
    explicit GatheredPixels(PixelGatherer &gatherer) : gatherer_(gatherer) {}
    void add(const unsigned char *rgba, int count, int y, int first, int step) override
    {
        gatherer_.add(rgba, count, y, first, step);
    }

private:
    PixelGatherer &gatherer_;
};

// An interlaced picture's pixels put together whole at 8 bits, where
// gathering them into a shrunk answer would hold more (an answer of more
// than a quarter of the picture) or could overflow; averaged row by row
// afterwards.
class WholePixels final : public PngPixels
{
public:
    explicit WholePixels(QSize stored)
        : width_(stored.width()),
          // Left as it is allocated: the passes write every byte.
          bytes_(new unsigned char[std::size_t(stored.width()) * std::size_t(stored.height()) * 4])
    {
    }
    void add(const unsigned char *rgba, int count, int y, int first, int step) override
    {
        unsigned char *to = rowAt(y);
        for (int i = 0, x = first; i < count; ++i, x += step, rgba += 4)
            std::memcpy(to + std::size_t(x) * 4, rgba, 4);
    }
    unsigned char *rowAt(int y) { return bytes_.get() + std::size_t(width_) * 4 * std::size_t(y); }

private:
    int width_;
    std::unique_ptr<unsigned char[]> bytes_;
};

// The PNG's header, when it is a PNG: its size and whether it is
// interlaced.
struct PngHeader
{
    QSize size;
    bool interlaced = false;
};

std::optional<PngHeader> headerOfPng(const QByteArray &bytes)
{
    const auto *at = reinterpret_cast<const unsigned char *>(bytes.constData());
    if (bytes.size() < 33 || std::memcmp(at, "\x89PNG\r\n\x1A\n", 8) != 0 ||
        std::memcmp(at + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const quint32 width = bigEndian32(at + 16);
    const quint32 height = bigEndian32(at + 20);
    if (width > quint32(PNG_UINT_31_MAX) || height > quint32(PNG_UINT_31_MAX))
        return PngHeader{};
    return PngHeader{QSize(int(width), int(height)), at[28] != 0};
}

// How an interlaced picture is put together: gathered straight into the
// answer, or held whole first.
enum class Interlace { None, Gathered, Whole };

RowRead readPng(const QByteArray &bytes, const PngHeader &header, QSize shown,
                const RowBounds &bounds)
{
    const QSize stored = header.size;
    const QSize target = targetOf(stored, shown);
    const qint64 rowBytes = qint64(stored.width()) * 4;
    const qint64 wholeBytes = rowBytes * stored.height();
    const qint64 gatheredBytes = PixelGatherer::heldBytes(stored, target);
    const Interlace interlace = !header.interlaced ? Interlace::None
                                : gatheredBytes >= 0 && gatheredBytes <= wholeBytes
                                    ? Interlace::Gathered
                                    : Interlace::Whole;
    const qint64 held = rowBytes + (interlace == Interlace::Gathered ? gatheredBytes
                                    : interlace == Interlace::Whole  ? wholeBytes
                                                                     : 0);
    if (const Result verdict = sizeVerdict(stored, target, held, bounds);
        verdict != Result::Picture)
        return {verdict, {}};
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, endPngRead, ignorePngWarning);
    if (!png)
        return {Result::TooMuchMemory, {}};
    png_infop info = png_create_info_struct(png);
    RowRead read;
    try {
        std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes));
        PngInput input{reinterpret_cast<const unsigned char *>(bytes.constData()),
                       std::size_t(bytes.size()), 0};
        png_set_read_fn(png, &input, readPngBytes);
        // No checksums: a damaged picture shows damaged or not at all, and
        // its checksums cost a tenth of the read.
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
        png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        const std::optional<bool> alpha = info ? readPngHeader(png, info) : std::nullopt;
        bool room = true; // for the answer
        if (alpha && interlace == Interlace::Gathered) {
            PixelGatherer gatherer(stored, target);
            GatheredPixels pixels(gatherer);
            room = gatherer.start(*alpha);
            if (room && readPngPixels(png, stored, true, row.data(), &pixels))
                read.image = gatherer.finish();
        } else if (alpha) {
            RowReducer reducer(stored, target);
            std::optional<WholePixels> whole;
            if (interlace == Interlace::Whole)
                whole.emplace(stored);
            ReducedRows rows(reducer);
            PngPixels *pixels = whole ? static_cast<PngPixels *>(&*whole) : &rows;
            room = reducer.start(*alpha);
            if (room && readPngPixels(png, stored, header.interlaced, row.data(), pixels)) {
                for (int y = 0; whole && y < stored.height(); ++y)
                    reducer.add(whole->rowAt(y), false);
                read.image = reducer.finish();
            }
        }
        read.result = !room                 ? Result::TooMuchMemory
                      : read.image.isNull() ? Result::Damaged
                                            : Result::Picture;
    } catch (const std::bad_alloc &) {
        read = {Result::TooMuchMemory, {}};
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return read;
}

// ---- TIFF, with libtiff --------------------------------------------------

struct TiffInput
{
    const char *data;
    toff_t size;
    toff_t at;
};

tmsize_t readTiffBytes(thandle_t handle, void *to, tmsize_t count)
{
    auto *input = static_cast<TiffInput *>(handle);
    const toff_t left = input->size - std::min(input->at, input->size);
    const tmsize_t got = tmsize_t(std::min<toff_t>(left, toff_t(std::max<tmsize_t>(count, 0))));
    std::memcpy(to, input->data + input->at, std::size_t(got));
    input->at += toff_t(got);
    return got;
}

tmsize_t writeNoTiffBytes(thandle_t, void *, tmsize_t)
{
    return -1;
}

toff_t seekTiff(thandle_t handle, toff_t offset, int whence)
{
    auto *input = static_cast<TiffInput *>(handle);
    const toff_t from = whence == SEEK_CUR ? input->at : whence == SEEK_END ? input->size : 0;
    input->at = from + offset;
    return input->at;
}

int closeTiff(thandle_t)
{
    return 0;
}

toff_t sizeOfTiff(thandle_t handle)
{
    return static_cast<TiffInput *>(handle)->size;
}

// The bytes are in memory already: libtiff reads them where they are.
int mapTiff(thandle_t handle, void **base, toff_t *size)
{
    auto *input = static_cast<TiffInput *>(handle);
    *base = const_cast<char *>(input->data);
    *size = input->size;
    return 1;
}

void unmapTiff(thandle_t, void *, toff_t) {}

// What libtiff says of a damaged picture reaches nobody.
int ignoreTiffMessage(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

bool isTiff(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4));
}

// libtiff's RGBA reading takes a fourth sample said to be of no known use
// (ExtraSamples 0, or no such field, which it reads as 0) as alpha already
// premultiplied, and gives it as stored: the colours washed out towards
// white. Qt's reader, and every other we compared, take it as alpha not
// premultiplied; so it is said to be that before the reading is set up.
void takeUnspecifiedAlphaAsUnassociated(TIFF *tiff)
{
    std::uint16_t samples = 0;
    std::uint16_t count = 0;
    std::uint16_t *kinds = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    if (samples > 3 && TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) &&
        count >= 1 && kinds && kinds[0] == EXTRASAMPLE_UNSPECIFIED) {
        std::vector<std::uint16_t> said(kinds, kinds + count);
        said[0] = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, count, said.data());
    }
}

// The blocks of rows the picture is read in, in the order they are shown.
// libtiff turns each block it is asked for in itself, so for a picture
// whose origin is at the bottom the blocks are asked for from the last up:
// its first block shown is the last one stored.
class Blocks
{
public:
    Blocks(std::uint32_t height, std::uint32_t rowsAtOnce, bool fromTheBottom)
        : height_(height), rowsAtOnce_(rowsAtOnce), fromTheBottom_(fromTheBottom),
          count_((height + rowsAtOnce - 1) / rowsAtOnce)
    {
    }
    std::uint32_t count() const { return count_; }
    // The first row as stored of the `i`th block shown, and its rows.
    std::uint32_t firstRow(std::uint32_t i) const
    {
        return (fromTheBottom_ ? count_ - 1 - i : i) * rowsAtOnce_;
    }
    std::uint32_t rows(std::uint32_t i) const
    {
        return std::min(rowsAtOnce_, height_ - firstRow(i));
    }

private:
    std::uint32_t height_;
    std::uint32_t rowsAtOnce_;
    bool fromTheBottom_;
    std::uint32_t count_;
};

// Reads the first picture of an open TIFF of 16-bit channels, a strip (or
// a row of tiles) at a time, 8-bit as libtiff gives them, turned to stand
// with its origin at the top left (`orientation` is one of the four that
// keep rows as rows). A strip that cannot be read (damaged, cut short)
// refuses the picture, as Qt's reader refuses it. Nothing when libtiff's
// RGBA reading does not take its kind of pixels: Qt's reader tries it then,
// as before.
std::optional<RowRead> readTiffPicture(TIFF *tiff, std::uint16_t orientation, QSize shown,
                                       const RowBounds &bounds)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return RowRead{};
    const QSize stored{int(width), int(height)};
    // Rows read at once: a strip, or a row of tiles.
    std::uint32_t rowsAtOnce = 0;
    qint64 encodedBlock = 0; // what libtiff holds of it, decoded as stored
    if (TIFFIsTiled(tiff)) {
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rowsAtOnce);
        encodedBlock = qint64(TIFFTileSize64(tiff));
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsAtOnce);
        encodedBlock = qint64(TIFFStripSize64(tiff));
    }
    rowsAtOnce = std::clamp<std::uint32_t>(rowsAtOnce, 1, height);
    const qint64 raster = qint64(width) * rowsAtOnce * 4;
    const QSize target = targetOf(stored, shown);
    if (const Result verdict = sizeVerdict(stored, target, raster + encodedBlock, bounds);
        verdict != Result::Picture)
        return RowRead{verdict, {}};
    takeUnspecifiedAlphaAsUnassociated(tiff);
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tiff, message))
        return std::nullopt;
    TIFFRGBAImage image = {};
    // Stopping at the first strip that cannot be read: otherwise libtiff
    // goes on with the pixels of the strip before in its place.
    if (!TIFFRGBAImageBegin(&image, tiff, 1, message))
        return RowRead{};
    image.req_orientation = ORIENTATION_TOPLEFT;
    const Blocks blocks(height, rowsAtOnce,
                        orientation == ORIENTATION_BOTRIGHT || orientation == ORIENTATION_BOTLEFT);
    RowRead read;
    try {
        std::vector<std::uint32_t> rows(std::size_t(width) * rowsAtOnce);
        RowReducer reducer(stored, target);
        const bool room = reducer.start(image.alpha != 0);
        bool good = room;
        for (std::uint32_t block = 0; good && block < blocks.count(); ++block) {
            const std::uint32_t count = blocks.rows(block);
            image.row_offset = int(blocks.firstRow(block));
            image.col_offset = 0;
            good = TIFFRGBAImageGet(&image, rows.data(), width, count) != 0;
            // Each pixel is R, G, B, A from its lowest byte up: in memory,
            // on this machine, the bytes in that order; premultiplied.
            for (std::uint32_t i = 0; good && i < count; ++i)
                reducer.add(
                    reinterpret_cast<const unsigned char *>(rows.data() + std::size_t(i) * width),
                    true);
        }
        if (good)
            read.image = reducer.finish();
        read.result = !room                 ? Result::TooMuchMemory
                      : read.image.isNull() ? Result::Damaged
                                            : Result::Picture;
    } catch (const std::bad_alloc &) {
        read = {Result::TooMuchMemory, {}};
    }
    TIFFRGBAImageEnd(&image);
    return read;
}

std::optional<RowRead> readTiff(const QByteArray &bytes, QSize shown, const RowBounds &bounds)
{
    TiffInput input{bytes.constData(), toff_t(bytes.size()), 0};
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    if (!options)
        return RowRead{Result::TooMuchMemory, {}};
    // No one block libtiff allocates may pass the bound on the answer.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(bounds.maxDecodedBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFF *tiff = TIFFClientOpenExt("picture", "r", &input, readTiffBytes, writeNoTiffBytes,
                                   seekTiff, closeTiff, sizeOfTiff, mapTiff, unmapTiff, options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return std::nullopt;
    std::uint16_t bits = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    // A quarter turn swaps the rows and columns that this reading shrinks
    // as it goes: such a picture is left to Qt's reader, which turns it.
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    std::optional<RowRead> read;
    if (bits == 16 && orientation < ORIENTATION_LEFTTOP)
        read = readTiffPicture(tiff, orientation, shown, bounds);
    TIFFClose(tiff);
    return read;
}

} // namespace

std::optional<RowRead> readByRows(const QByteArray &bytes, QSize shown, const RowBounds &bounds)
{
    if (const std::optional<PngHeader> header = headerOfPng(bytes))
        return readPng(bytes, *header, shown, bounds);
    if (isTiff(bytes))
        return readTiff(bytes, shown, bounds);
    return std::nullopt;
}

} // namespace platform::pictures::decoder

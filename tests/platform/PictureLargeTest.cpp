// Large pictures: phones' and cameras' photos, 16-bit channels up to the
// bound on pixels. Real pictures whose decodes take a good part of a
// second, so they run with time bounds far above any machine's need: a
// busy or slow machine takes longer, and never fails them. (The bounds'
// own tests are in PictureDeadlineTest.cpp.)
#include "platform/Pictures/PictureDecoders.h"
#include "platform/Pictures/Pictures.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/LargePictures.h"
#include "tests/support/QtValuePrinters.h"
#include "tests/support/TurnedJpeg.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

using platform::pictures::Limits;

namespace {

using test_support::written;

QByteArray pngBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    return written(image, "PNG");
}

// Decodes with time bounds far above what any machine needs.
class LargePictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace decoders = platform::pictures::decoders;
        decoders::TimeBounds roomy;
        roomy.cpuSeconds = 3600;
        roomy.heldMs = 3600 * 1000;
        roomy.wallMs = 2 * roomy.heldMs;
        decoders::setTimeBounds(roomy);
    }
    void TearDown() override { platform::pictures::decoders::setTimeBounds({}); }
};

// Photos from current phones and cameras: a JPEG is decoded already
// shrunk, so a 100-megapixel one shows at a cover's size; whole, it is above
// the bound. A decoder program that is missing shows no picture, and says
// why.
TEST_F(LargePictures, LargePhotosShowAndRefusalsSayWhy)
{
    QImage photo(12000, 8400, QImage::Format_Grayscale8);
    photo.fill(90);
    const QByteArray bytes = written(photo, "JPG");
    const platform::pictures::Decoded shown =
        platform::pictures::decodePictureStretched(bytes, {300, 400});
    EXPECT_EQ(shown.image.size(), QSize(300, 400));
    EXPECT_EQ(shown.refusal, platform::pictures::Refusal::None);
    EXPECT_EQ(platform::pictures::decodePictureStretched(bytes, {}).refusal,
              platform::pictures::Refusal::TooLarge);
    EXPECT_EQ(platform::pictures::decodePictureStretched("not a picture", {30, 40}).refusal,
              platform::pictures::Refusal::NotAPicture);

    const QString program = platform::pictures::decoders::program();
    platform::pictures::decoders::endAll(false);
    platform::pictures::decoders::setProgram(QStringLiteral("/nonexistent/decoder"));
    EXPECT_EQ(platform::pictures::decodePictureStretched(pngBytes(4, 4), {4, 4}).refusal,
              platform::pictures::Refusal::NoDecoder);
    platform::pictures::decoders::setProgram(program);
    EXPECT_EQ(platform::pictures::decodePictureStretched(pngBytes(4, 4), {4, 4}).image.size(),
              QSize(4, 4));
}

// Pictures of 16-bit channels show while their pixels fit the bound at
// 8-bit channels: their decoders give 8 bytes a pixel, twice what the bound
// on decoded bytes counts, and they are made 8-bit straight after reading
// (they were refused as "not a picture"). A picture refused for its size is
// told so. Small limits on memory stand for the real ones.
TEST_F(LargePictures, SixteenBitPicturesShowAndSizeRefusalsSaySo)
{
    using platform::pictures::Refusal;
    QByteArray png;
    QByteArray tiff;
    {
        QImage wide(2000, 1500, QImage::Format_RGBA64);
        wide.fill(QColor(10, 200, 30));
        png = written(wide, "PNG");
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "TIFF");
        writer.setCompression(1);
        ASSERT_TRUE(writer.write(wide));
    }
    QImage wider(1200, 1000, QImage::Format_RGBA32FPx4);
    wider.fill(Qt::red);
    const QByteArray floats = written(wider, "TIFF");
    // 3 megapixels: 24 MB at 8 bytes a pixel, 12 MB at 4.
    Limits limits;
    limits.maxDecodedMegabytes = 16;
    const struct Case
    {
        const char *name;
        QByteArray bytes;
        QSize whole; // as decoded whole
        Refusal why; // why not, when not
    } cases[] = {
        {"PNG of 16-bit channels", png, {2000, 1500}, Refusal::None},
        {"deflated TIFF of 16-bit channels", tiff, {2000, 1500}, Refusal::None},
        // 16 bytes a pixel, 19 MB: over the bound, and over twice the
        // 8-bit size, the most allowed: too much memory.
        {"TIFF of 32-bit float channels", floats, {0, 0}, Refusal::TooMuchMemory},
    };
    const QSize box(90, 130);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const platform::pictures::Decoded shown =
            platform::pictures::decodePictureStretched(c.bytes, box, limits);
        EXPECT_EQ(shown.refusal, c.why);
        if (c.why == Refusal::None) {
            ASSERT_EQ(shown.image.size(), box);
            EXPECT_TRUE(test_support::NearColour(shown.image.pixel(45, 65), QColor(10, 200, 30)));
        }
        const platform::pictures::Decoded whole =
            platform::pictures::decodePictureStretched(c.bytes, {}, limits);
        EXPECT_EQ(whole.refusal, c.why);
        EXPECT_EQ(whole.image.size(), c.whole);
    }
}

// A camera's 40 megapixels at 16 bits a channel, as PNG and as deflated
// TIFF, show at a cover's size and whole, with the real limits: the decoder
// reads them at 8 bits a channel (317 MB as stored, 158 MB read) and shrinks
// them while it reads. They were refused. A picture past the bound on
// pixels is refused as too large, not as damaged or slow.
TEST_F(LargePictures, FortyMegapixelsOfSixteenBitChannelsShow)
{
    using platform::pictures::Refusal;
    const QRgba64 left = QRgba64::fromRgba64(0xFFFF, 0x0000, 0x0000, 0xFFFF);
    const QRgba64 right = QRgba64::fromRgba64(0x0000, 0x0000, 0xFFFF, 0xFFFF);
    const QSize camera(6000, 6600);
    const QSize over(6400, 6400); // 40.96 megapixels
    const struct Case
    {
        const char *name;
        QByteArray bytes;
        Refusal why;
    } cases[] = {
        {"PNG", test_support::twoColourPng16(camera, left, right), Refusal::None},
        {"TIFF", test_support::twoColourTiff16(camera, left, right), Refusal::None},
        {"PNG over the bound", test_support::twoColourPng16(over, left, right), Refusal::TooLarge},
        {"TIFF over the bound", test_support::twoColourTiff16(over, left, right),
         Refusal::TooLarge},
    };
    const QSize box(90, 130);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const platform::pictures::Decoded shown =
            platform::pictures::decodePictureStretched(c.bytes, box);
        EXPECT_EQ(shown.refusal, c.why);
        if (c.why == Refusal::None) {
            ASSERT_EQ(shown.image.size(), box);
            EXPECT_TRUE(test_support::NearColour(shown.image.pixel(10, 65), Qt::red));
            EXPECT_TRUE(test_support::NearColour(shown.image.pixel(80, 65), Qt::blue));
        }
        const platform::pictures::Decoded whole =
            platform::pictures::decodePictureStretched(c.bytes, {});
        EXPECT_EQ(whole.refusal, c.why);
        if (c.why == Refusal::None) {
            ASSERT_EQ(whole.image.size(), camera);
            EXPECT_EQ(whole.image.pixel(0, 0), qRgb(255, 0, 0));
            EXPECT_EQ(whole.image.pixel(5999, 6599), qRgb(0, 0, 255));
        }
    }
}

// A large PNG of any kind shown as a cover holds its rows, never the
// picture: with a bound of 8 MB on what a decode holds, 36 megapixels show
// at a cover's size, and whole they are refused as taking too much memory
// (they are within the bound on pixels). Qt's own PNG
// reader held every kind but opaque RGB whole (144 MB) before shrinking it,
// which took three times the processor time.
TEST_F(LargePictures, LargePngsOfEveryKindShowAsCoversHoldingOnlyTheirRows)
{
    using platform::pictures::Refusal;
    using test_support::pngChunkOf;
    using test_support::zeroPng;
    const QSize large(6000, 6000);
    const QByteArray palette = pngChunkOf("PLTE", QByteArray("\x00\x80\x00\xFF\xFF\x00", 6));
    const struct Case
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"RGB", zeroPng(large, 8, false)},
        {"RGB, interlaced", zeroPng(large, 8, true)},
        {"RGBA", zeroPng(large, 8, false, {}, 6)},
        {"RGBA 16-bit, interlaced", zeroPng(large, 16, true, {}, 6)},
        {"grey", zeroPng(large, 8, false, {}, 0)},
        {"grey and alpha", zeroPng(large, 8, false, {}, 4)},
        {"1-bit palette", zeroPng(large, 1, false, palette, 3)},
        {"8-bit palette, interlaced", zeroPng(large, 8, true, palette, 3)},
    };
    Limits small;
    small.maxDecodedMegabytes = 8;
    const QSize box(300, 450);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const platform::pictures::Decoded shown =
            platform::pictures::decodePictureStretched(c.bytes, box, small);
        EXPECT_EQ(shown.refusal, Refusal::None);
        EXPECT_EQ(shown.image.size(), box);
        EXPECT_EQ(platform::pictures::decodePictureStretched(c.bytes, {}, small).refusal,
                  Refusal::TooMuchMemory);
    }
}

} // namespace

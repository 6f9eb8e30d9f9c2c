// The decoder program's own row-by-row readers of 16-bit pictures, fed
// over its own protocol; in the sanitizer build the program fed is the
// decoder's copy built with the sanitizers.
#include "tests/platform/DecoderProcess.h"
#include "tests/support/LargePictures.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

namespace wire = platform::pictures::wire;
using decoder_process::Decoder;
using decoder_process::processorMs;
using decoder_process::statusName;

// Pictures of 16-bit channels are read by the decoder's own row-by-row
// readers: a camera's 40 megapixels show, shrunk or whole, within the
// bounds on memory (they were refused); cut, interlaced, past the pixel
// bound or in a strip too large to hold, each gets its true answer. Real
// pictures, decoded with time bounds far above any machine's need. Fed to
// the sanitizers' decoder too. QUORLEN_SHOW_HOSTILE=1 prints each row's
// processor time.
TEST(PictureDecoder, SixteenBitPicturesAreReadRowByRow)
{
    const QRgba64 red = QRgba64::fromRgba64(0xFFFF, 0, 0, 0xFFFF);
    const QRgba64 clear = QRgba64::fromRgba64(0, 0, 0xFFFF, 0x8000);
    const QSize camera(6000, 6600);
    const QByteArray png = test_support::twoColourPng16(camera, red, clear);
    const QByteArray tiff = test_support::twoColourTiff16(camera, red, clear);
    const QByteArray smallPng = test_support::twoColourPng16({300, 200}, red, clear);
    const QByteArray smallTiff = test_support::twoColourTiff16({300, 200}, red, clear);
    const QByteArray interlaced = test_support::zeroPng({1000, 800}, 16, true);
    const QByteArray interlacedCamera = test_support::zeroPng(camera, 16, true);
    const struct Case
    {
        const char *name;
        QByteArray bytes;
        QSize shown;
        wire::Status status;
        QSize size;            // of the answer
        QByteArray plain = {}; // the bytes again when they are not two colours
    } cases[] = {
        {"PNG 6000 x 6600 shown", png, {90, 130}, wire::Status::Picture, {90, 130}},
        {"PNG 6000 x 6600 whole", png, {0, 0}, wire::Status::Picture, camera},
        {"TIFF 6000 x 6600 shown", tiff, {90, 130}, wire::Status::Picture, {90, 130}},
        {"TIFF 6000 x 6600 whole", tiff, {0, 0}, wire::Status::Picture, camera},
        {"PNG 300 x 200 stretched larger", smallPng, {600, 500}, wire::Status::Picture, {600, 500}},
        {"TIFF 300 x 200 stretched larger",
         smallTiff,
         {600, 500},
         wire::Status::Picture,
         {600, 500}},
        {"interlaced 16-bit PNG",
         interlaced,
         {90, 130},
         wire::Status::Picture,
         {90, 130},
         interlaced},
        // Held whole before its passes were put together: refused whole,
        // and past the processor-time bound shown as a cover.
        {"interlaced 16-bit PNG 6000 x 6600 shown",
         interlacedCamera,
         {90, 130},
         wire::Status::Picture,
         {90, 130},
         interlacedCamera},
        {"interlaced 16-bit PNG 6000 x 6600 whole",
         interlacedCamera,
         {0, 0},
         wire::Status::Picture,
         camera,
         interlacedCamera},
        {"TIFF 300 x 200 turned a quarter",
         test_support::twoColourTiff16({300, 200}, red, clear, 6),
         {0, 0},
         wire::Status::Picture,
         {200, 300}},
        {"PNG cut in half", png.left(png.size() / 2), {90, 130}, wire::Status::Damaged, {0, 0}},
        {"TIFF cut in half", tiff.left(tiff.size() / 2), {90, 130}, wire::Status::Damaged, {0, 0}},
        {"PNG 6400 x 6400",
         test_support::twoColourPng16({6400, 6400}, red, clear),
         {90, 130},
         wire::Status::TooLarge,
         {0, 0}},
        {"TIFF 6400 x 6400",
         test_support::twoColourTiff16({6400, 6400}, red, clear),
         {90, 130},
         wire::Status::TooLarge,
         {0, 0}},
    };
    const bool show = qEnvironmentVariableIsSet("QUORLEN_SHOW_HOSTILE");
    std::optional<Decoder> fed;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!fed) {
            fed.emplace(QUORLEN_FED_DECODER);
            ASSERT_TRUE(fed->started()) << QUORLEN_FED_DECODER;
        }
        Decoder &decoder = *fed;
        const qint64 before = processorMs(decoder.pid());
        QByteArray pixels;
        const std::optional<wire::Answer> answer =
            decoder.ask(c.bytes, c.shown, &pixels, -1, 0, true);
        ASSERT_TRUE(answer) << "the decoder ended with status " << decoder.end();
        EXPECT_EQ(statusName(answer->status), std::string(statusName(c.status)));
        EXPECT_EQ(QSize(answer->width, answer->height), c.size);
        if (answer->status == wire::Status::Picture && c.bytes != c.plain) {
            // Red on the left, blue at half alpha on the right, premultiplied.
            const auto *at = reinterpret_cast<const QRgb *>(pixels.constData());
            const QRgb last = at[answer->width * answer->height - 1];
            EXPECT_EQ(answer->format, int(QImage::Format_ARGB32_Premultiplied));
            EXPECT_EQ(at[0], qRgba(255, 0, 0, 255)) << std::hex << at[0];
            EXPECT_TRUE(qAbs(qBlue(last) - 128) <= 1 && qAbs(qAlpha(last) - 128) <= 1 &&
                        qRed(last) == 0 && qGreen(last) == 0)
                << std::hex << last;
        }
        if (show)
            std::printf("%-45s %6lld ms\n", c.name, processorMs(decoder.pid()) - before);
    }
}

} // namespace

// Colour numbers, colour arithmetic and the pixel primitives the controls
// draw with.
#include "ControlTestSupport.h"
#include "controls/Common/surface.h"
#include "controls/isButton/isbutton.h"
#include "platform/Window/Colors.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace controls;
using namespace control_tests;

TEST(Colors, ConvertBetweenColourNumbersAndQt)
{
    // Red sits in the low byte: pure red must not come out blue.
    EXPECT_EQ(platform::toQColor(0x0000FF), QColor(255, 0, 0));
    // Colour numbers hold the bytes in the opposite order to Qt's, so 0x743C00 becomes red 0x00,
    // green 0x3C and blue 0x74.
    EXPECT_EQ(platform::toQColor(0x743C00), QColor(0x00, 0x3C, 0x74));
    EXPECT_EQ(platform::fromQColor(QColor(0xED, 0x14, 0x49)), 0x4914EDu);
    // toQRgb puts full alpha 0xFF in the top byte and red in the high byte of the RGB part;
    // fromQRgb drops the alpha again, so blue 0xFF in 0xFF0000FF lands in the high byte of
    // 0xFF0000.
    EXPECT_EQ(platform::toQRgb(0x0000FF), 0xFFFF0000u);
    EXPECT_EQ(platform::fromQRgb(0xFF0000FFu), 0xFF0000u);
}

TEST(Colors, TranslatesSystemColourReferencesThroughOneTable)
{
    // 0x8000000F is a reference into the system colour table rather than a colour: the swap below
    // shows it reads the COLOR_BTNFACE entry, which the classic table holds as rgb(236, 233, 216).
    EXPECT_EQ(platform::translateColor(0x8000000F), rgb(236, 233, 216));
    // A reference to an entry that is black translates to 0, which is a colour and not
    // InvalidColor.
    EXPECT_EQ(platform::translateColor(0x80000012), 0u);
    // A number with no bits above the 24 colour bits passes through unchanged.
    EXPECT_EQ(platform::translateColor(0x123456), 0x123456u);
    // A reference with no table entry, or a high bit set without the reference flag, gives
    // InvalidColor, and toQColor turns that into an invalid QColor.
    EXPECT_EQ(platform::translateColor(0x800000FF), platform::InvalidColor);
    EXPECT_EQ(platform::translateColor(0x01000000), platform::InvalidColor);
    EXPECT_FALSE(platform::toQColor(0x800000FF).isValid());

    // Swapping the table changes every reader at once.
    auto table = platform::classicSystemColors();
    // auto makes table a value copy of the classic table, so editing it changes nothing until
    // setSystemColors is called.
    table[platform::COLOR_BTNFACE] = 0x010203;
    platform::setSystemColors(table);
    EXPECT_EQ(platform::sysColor(platform::COLOR_BTNFACE), 0x010203u);
    EXPECT_EQ(platform::translateColor(0x8000000F), 0x010203u);
    // The classic table is put back so later tests see rgb(236, 233, 216) as the button face.
    platform::setSystemColors(platform::classicSystemColors());
    EXPECT_EQ(platform::sysColor(platform::COLOR_BTNFACE), rgb(236, 233, 216));
}

TEST(Colors, ParsesColourNumbersWrittenAsText)
{
    struct Case
    {
        const char *text;
        bool ok;
        BgrColor value;
    };
    // Decimal, &H hex with or without a trailing &, 0x hex, surrounding spaces and negative
    // decimal are accepted; -2147483633 is the signed 32-bit reading of 0x8000000F, while
    // 99999999999 does not fit in 32 bits and fails.
    const Case cases[] = {
        {"4789485", true, 0x4914ED},
        {"&HFF8080", true, 0xFF8080},
        {"&H00FFFF80&", true, 0xFFFF80},
        {"0xCBB534", true, 0xCBB534},
        {"-2147483633", true, 0x8000000F},
        {" 255 ", true, 0xFF},
        {"", false, 0},
        {"pink", false, 0},
        {"&HXYZ", false, 0},
        {"99999999999", false, 0},
    };
    for (const Case &c : cases) {
        // 0xABCDEF is a sentinel: a failed parse must leave out untouched, and a successful one
        // must overwrite it.
        BgrColor out = 0xABCDEF;
        EXPECT_EQ(platform::parseColorText(QString::fromLatin1(c.text), out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 0xABCDEFu) << c.text;
    }
}

TEST(ColourArithmetic, RoundsAndClampsPerChannel)
{
    // The cases fit each channel moving amount/255 of the way to 255: black gains 32 per channel,
    // the zero channels of pure red gain 176 = 0xB0, and 255 reaches white from any colour.
    EXPECT_EQ(LightenColor(0x000000, 32), 0x202020u);
    EXPECT_EQ(LightenColor(0xFFFFFF, 128), 0xFFFFFFu);
    EXPECT_EQ(LightenColor(0x0000FF, 176), 0xB0B0FFu); // pure red: only red reaches 255
    EXPECT_EQ(LightenColor(0x123456, 0), 0x123456u);
    EXPECT_EQ(LightenColor(0x123456, 255), 0xFFFFFFu);
    // Offsets add the same signed amount to each channel and clamp to 0..255: in 0x0010F8 + 10 the
    // low byte 0xF8 reaches 258 and stops at 0xFF, while 0x10 and 0x00 become 0x1A and 0x0A.
    EXPECT_EQ(OffsetColor(0xF0F0F0, 15), 0xFFFFFFu);
    EXPECT_EQ(OffsetColor(0x050505, -15), 0x000000u);
    EXPECT_EQ(OffsetColor(0x0010F8, 10), 0x0A1AFFu);
    // Offsets clamp after each step, so they do not compose.
    EXPECT_EQ(OffsetColor(OffsetColor(0x28FA28, 21), -21), 0x28EA28u);
    // A half rounds to the even neighbour, which is why 10.5 goes down while 11.5 and 127.5 go up.
    EXPECT_EQ(AverageColor(0x000000, 0xFFFFFF), 0x808080u); // 127.5 -> 128
    EXPECT_EQ(AverageColor(0x00000A, 0x00000D), 0x00000Cu); // 11.5 -> 12
    EXPECT_EQ(AverageColor(0x00000A, 0x00000B), 0x00000Au); // 10.5 -> 10
}

namespace {

// Returns a w by h surface whose background colour is back; inked() reads that colour as
// unpainted.
Surface blank(int w, int h, BgrColor back = 0xFFFFFF)
{
    Surface s;
    s.resize(w, h);
    s.setBackColor(back);
    return s;
}

// The pixels of the surface not in the background colour, as a picture
// of '#' and '.' rows.
QStringList inked(const Surface &s)
{
    QStringList rows;
    // A pixel shows as '#' only when it differs from the background colour, so drawing in the
    // background colour would leave no mark.
    for (int y = 0; y < s.height(); ++y) {
        QString row;
        for (int x = 0; x < s.width(); ++x)
            row += s.pixel(x, y) == s.backColor() ? QLatin1Char('.') : QLatin1Char('#');
        rows << row;
    }
    return rows;
}

} // namespace

TEST(Surface, LinesLeaveOutTheirEndPointInEveryDirection)
{
    struct Case
    {
        int x1, y1, x2, y2;
        QStringList expected;
    };
    // Each line stops one pixel short of its second point: (0,1) to (4,1) inks columns 0..3, the
    // reverse run inks 4..1, (2,0) to (2,3) inks rows 0..2, and (4,2) to (1,-1) inks (4,2), (3,1)
    // and (2,0).
    const Case cases[] = {
        {0, 1, 4, 1, {".....", "####.", "....."}},
        {4, 1, 0, 1, {".....", ".####", "....."}}, // backwards: from 4 down to 1
        {2, 0, 2, 3, {"..#..", "..#..", "..#.."}},
        {0, 0, 3, 3, {"#....", ".#...", "..#.."}},
        {4, 2, 1, -1, {"..#..", "...#.", "....#"}},
        {2, 1, 2, 1, {".....", ".....", "....."}}, // a line to its own start draws nothing
    };
    for (const Case &c : cases) {
        // A fresh surface per case keeps one line out of the next case's picture.
        Surface s = blank(5, 3);
        s.DrawLine(c.x1, c.y1, c.x2, c.y2, 0);
        EXPECT_EQ(inked(s), c.expected) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST(Surface, ClipsEveryWriteToTheSurface)
{
    // Every call below reaches past the 4 by 3 surface on some side; the test asks that each
    // returns, that the width stays 4 and that reading off the surface gives InvalidColor.
    Surface s = blank(4, 3);
    s.DrawLine(-10, -5, 20, 10, 0);
    s.setPixel(-1, 0, 0);
    s.setPixel(4, 0, 0);
    s.FillArea(-3, -3, 100, 2, 0);
    s.DrawGradientRows(0, 0xFFFFFF, -5, -5, 50, 20);
    s.DrawGradientColumns(0, 0xFFFFFF, -5, -5, 50, 20);
    EXPECT_EQ(s.width(), 4);
    EXPECT_EQ(s.pixel(-1, 0), platform::InvalidColor);
}

TEST(Surface, RectangleOutlineCoversColumnsXToXPlusWidth)
{
    Surface s = blank(11, 6);
    // An outline of 9 by 4 from (0,0) inks columns 0..9 and rows 0..4, one pixel wider and taller
    // than the numbers given, unlike the fills below.
    s.DrawRectangle(0, 0, 9, 4, 0);
    EXPECT_EQ(inked(s), QStringList({"##########.", "#........#.", "#........#.", "#........#.",
                                     "##########.", "..........."}));
}

TEST(Surface, FillsLeaveOutTheRightAndBottomEdges)
{
    Surface s = blank(5, 4);
    // FillArea(1, 1, 3, 2) covers columns 1..3 and rows 1..2, so column 4 and row 3, the far
    // edges, stay empty.
    s.FillArea(1, 1, 3, 2, 0);
    EXPECT_EQ(inked(s), QStringList({".....", ".###.", ".###.", "....."}));
    Surface r = blank(5, 4);
    // QRect(0, 0, 2, 1) is two columns wide and one row high, and the fill covers exactly those
    // two pixels.
    r.FillRectColor(QRect(0, 0, 2, 1), 0);
    EXPECT_EQ(inked(r).first(), "##...");
}

TEST(Surface, GradientRowsRampFromFirstToLastColour)
{
    // n = 0 has no slope: nothing is drawn; n < 0 neither.
    for (int n : {0, -1}) {
        Surface s = blank(4, 4);
        s.DrawGradientRows(0, 0, 0, 0, 4, n);
        EXPECT_EQ(inked(s), QStringList({"....", "....", "....", "...."})) << n;
    }
    Surface two = blank(4, 3);
    // One step covers rows 0 and 1 with the two end colours across all four columns; row 2 keeps
    // the white background.
    two.DrawGradientRows(0x0000FF, 0x00FF00, 0, 0, 4, 1);
    EXPECT_EQ(two.pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(two.pixel(3, 1), 0x00FF00u);
    EXPECT_EQ(two.pixel(0, 2), 0xFFFFFFu);

    // Style 8's face: +15 to -15 over 18 rows; steps of -30/17 rounded.
    Surface face = blank(3, 18);
    // Each row moves 30/17, about 1.76, per channel: row 1 is 251 - 1.76 = 249.24, rounded to 249,
    // and likewise 248 to 246 and 231 to 229.
    face.DrawGradientRows(rgb(251, 248, 231), rgb(221, 218, 201), 0, 0, 3, 17);
    EXPECT_EQ(face.pixel(1, 0), rgb(251, 248, 231));
    EXPECT_EQ(face.pixel(1, 1), rgb(249, 246, 229));
    EXPECT_EQ(face.pixel(1, 17), rgb(221, 218, 201));
    // Halves go to the even neighbour: 0 -> 1 over two steps gives 0, 0, 1.
    Surface half = blank(1, 3);
    half.DrawGradientRows(0x000000, 0x010101, 0, 0, 1, 2);
    EXPECT_EQ(half.pixel(0, 1), 0x000000u);
}

TEST(Surface, GradientColumnsNeedAtLeastOneStep)
{
    Surface s = blank(4, 2);
    // With the third and fifth arguments both 2 the ramp has no step, so the black ramp leaves the
    // white surface untouched.
    s.DrawGradientColumns(0, 0, 2, 0, 2, 2);
    EXPECT_EQ(inked(s), QStringList({"....", "...."}));
    // From column 0 to column 3 is three steps: the end colours sit at columns 0 and 3, column 1
    // holds step 1 of 3 from rampColor, and row 1 stays white.
    s.DrawGradientColumns(0x0000FF, 0xFF0000, 0, 0, 3, 1);
    EXPECT_EQ(s.pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(s.pixel(3, 0), 0xFF0000u);
    EXPECT_EQ(s.pixel(1, 0), rampColor(0x0000FF, 0xFF0000, 1, 3));
    EXPECT_EQ(s.pixel(0, 1), 0xFFFFFFu);
}

TEST(Surface, EtchedFrameHasTwoRingsAndMixedCorners)
{
    Surface s = blank(8, 6, 0x777777);
    const BgrColor outer = 0x000000, inner = 0xFFFFFF, corner = 0x0000FF;
    // (0,0) takes the outer colour and (7,5) the inner one, the two corners where the rings meet
    // take the corner colour, and the inner ring's corners at (1,4) and (6,1) hold the average of
    // black and white, 0x808080.
    s.DrawEtchedFrame(0, 0, 7, 5, outer, inner, corner);
    EXPECT_EQ(s.pixel(0, 0), outer);
    EXPECT_EQ(s.pixel(7, 5), inner);
    EXPECT_EQ(s.pixel(0, 5), corner);
    EXPECT_EQ(s.pixel(7, 0), corner);
    EXPECT_EQ(s.pixel(1, 4), 0x808080u);
    EXPECT_EQ(s.pixel(6, 1), 0x808080u);
    EXPECT_EQ(s.pixel(3, 3), 0x777777u);
}

TEST(GreyIcon, KeepsTheSixteenGreyLevelsAndGreysTheRest)
{
    QImage icon(5, 1, QImage::Format_ARGB32);
    icon.setPixel(4, 0, qRgba(0, 0, 0, 0)); // transparent: the destination shows
    icon.setPixel(0, 0, qRgb(255, 255, 255));
    icon.setPixel(1, 0, qRgb(0xC0, 0xC0, 0xC0));
    icon.setPixel(2, 0, qRgb(0x90, 0x90, 0x90));
    icon.setPixel(3, 0, qRgb(255, 0, 0));
    QImage dest(5, 1, QImage::Format_RGB32);
    dest.fill(QColor(1, 2, 3));
    ASSERT_TRUE(isButton::PaintIconGrayscale(dest, QPixmap::fromImage(icon), 0, 0, 0, 0));
    // 0xFF and 0xC0 are among the kept grey levels and pass unchanged; 0x90 is not, so it is
    // greyed to 0x94 like any other colour.
    EXPECT_EQ(pixelAt(dest, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(pixelAt(dest, 1, 0), 0xC0C0C0u);
    EXPECT_EQ(pixelAt(dest, 2, 0), 0x949494u);
    EXPECT_EQ(pixelAt(dest, 3, 0), 0x545454u);
    EXPECT_EQ(pixelAt(dest, 4, 0), rgb(1, 2, 3));

    // An icon is judged by how it was given, not by its pixels: a fully
    // opaque one is greyed too; the same picture given as a bitmap is not
    // drawn at all.
    QImage opaque(2, 1, QImage::Format_RGB32);
    opaque.fill(Qt::red);
    QImage target(2, 1, QImage::Format_RGB32);
    target.fill(QColor(1, 2, 3));
    ASSERT_TRUE(isButton::PaintIconGrayscale(target, QPixmap::fromImage(opaque), 0, 0, 0, 0));
    EXPECT_EQ(pixelAt(target, 1, 0), 0x545454u);
    target.fill(QColor(1, 2, 3));
    // Given as a bitmap, the same opaque picture makes the call return false and target keeps its
    // fill; a null pixmap below returns false as well.
    EXPECT_FALSE(isButton::PaintIconGrayscale(target, QPixmap::fromImage(opaque), 0, 0, 0, 0,
                                              isButton::PictureType::Bitmap));
    EXPECT_EQ(pixelAt(target, 1, 0), rgb(1, 2, 3));
    EXPECT_FALSE(isButton::PaintIconGrayscale(dest, QPixmap(), 0, 0, 0, 0));
}

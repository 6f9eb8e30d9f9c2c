// The looks of isButton: pixels of each style and state at the points the
// drawing rules fix. The sheet of every look for a person to inspect is
// written by controls_demo --sheets.
#include "ButtonLooks.h"
#include "ControlTestSupport.h"
#include "controls/isButton/isbutton.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace controls;
using namespace control_tests;
using platform::sysColor;

namespace {

// One probe: the look to show, the pixel to read, the colour expected there and a label for the
// failure message.
struct PixelCase
{
    Look look;
    int x, y;
    BgrColor expected;
    const char *what;
};

// Builds a new Shown for every case, so each pixel comes from a button shown in that look at w by
// h with setUp applied, and nothing carries over from one case to the next.
void checkPixels(int style, const std::vector<PixelCase> &cases, int w = 75, int h = 23,
                 const std::function<void(isButton &)> &setUp = {})
{
    for (const PixelCase &c : cases) {
        Shown shown(style, c.look, w, h, setUp);
        EXPECT_EQ(shown.at(c.x, c.y), c.expected)
            << "style " << style << ", " << lookName(c.look) << ", " << c.what << " at (" << c.x
            << ", " << c.y << ")";
    }
}

// The classic button face, the COLOR_BTNFACE entry of the classic system table; the style 7, 8 and
// 9 colours below are this colour shifted per channel, with clamping.
const BgrColor face = rgb(236, 233, 216);

} // namespace

TEST(IsButtonStyle8, DrawsTheLightButtonOfTheWindows)
{
    // 75 by 23 pixels on the classic cream face.
    checkPixels(8, {
                       {Look::Normal, 10, 2, rgb(251, 248, 231), "face, first row"},
                       {Look::Normal, 10, 3, rgb(249, 246, 229), "face, second row"},
                       {Look::Normal, 10, 19, rgb(221, 218, 201), "face, last row"},
                       {Look::Normal, 10, 1, rgb(255, 255, 255), "top inner line"},
                       {Look::Normal, 1, 10, rgb(255, 255, 255), "left inner line"},
                       {Look::Normal, 10, 20, face, "bottom inner line"},
                       {Look::Normal, 72, 10, face, "right inner line"},
                       {Look::Normal, 10, 0, rgb(188, 185, 168), "top border"},
                       {Look::Normal, 0, 10, rgb(188, 185, 168), "left border"},
                       {Look::Normal, 10, 21, rgb(188, 185, 168), "bottom border"},
                       {Look::Normal, 73, 10, rgb(188, 185, 168), "right border"},
                       {Look::Normal, 1, 1, rgb(188, 185, 168), "border corner"},
                       {Look::Normal, 10, 22, rgb(209, 206, 189), "bottom shadow"},
                       {Look::Normal, 74, 10, rgb(209, 206, 189), "right shadow"},
                       {Look::Normal, 71, 22, rgb(209, 206, 189), "shadow diagonal"},
                       {Look::Normal, 72, 22, rgb(224, 221, 204), "outer corner"},
                       {Look::Normal, 0, 0, face, "cut corner"},
                       {Look::Focused, 10, 0, rgb(140, 137, 120), "focused border"},
                       {Look::Focused, 10, 22, rgb(161, 158, 141), "focused shadow"},
                       {Look::Focused, 72, 22, rgb(176, 173, 156), "focused outer corner"},
                       {Look::Focused, 10, 2, rgb(251, 248, 231), "focused face"},
                       {Look::Hot, 0, 0, rgb(251, 248, 231), "hot background"},
                       {Look::Hot, 10, 2, rgb(255, 255, 246), "hot face, first row"},
                       {Look::Hot, 10, 19, face, "hot face, last row"},
                       {Look::Hot, 10, 0, rgb(188, 185, 168), "hot border"},
                       {Look::Disabled, 0, 0, rgb(251, 248, 231), "disabled background"},
                       {Look::Disabled, 10, 2, rgb(255, 255, 246), "disabled face"},
                       {Look::Disabled, 10, 0, rgb(188, 185, 168), "disabled border"},
                       {Look::FocusedPressed, 10, 0, rgb(188, 185, 168), "pressed border"},
                       {Look::FocusedPressed, 10, 1, rgb(251, 248, 231), "pressed top line"},
                       {Look::FocusedPressed, 1, 10, rgb(251, 248, 231), "pressed left line"},
                       {Look::FocusedPressed, 10, 20, rgb(255, 255, 255), "pressed bottom line"},
                       {Look::FocusedPressed, 72, 10, rgb(255, 255, 255), "pressed right line"},
                       {Look::FocusedPressed, 10, 2, rgb(236, 233, 216), "pressed face, top"},
                       {Look::FocusedPressed, 10, 19, rgb(255, 255, 246), "pressed face, bottom"},
                   });
}

TEST(IsButtonStyle8, TakesItsColoursFromTheCustomColours)
{
    // Returns a setUp that turns on custom colours with the given back colour and pure red as the
    // highlight.
    const auto black = [](BgrColor back) {
        return [back](isButton &b) { useCustomColours(b, back, 0x0000FF); }; // pure red
    };
    // With back 0 every negative offset clamps to 0: the border (-48) is black, the shadow is that
    // 0 plus 21, the outer corner 21 plus 15 = 36, and the top inner line is 0 + 96.
    checkPixels(8,
                {
                    {Look::Normal, 0, 0, 0x000000, "face"},
                    {Look::Normal, 10, 1, rgb(96, 96, 96), "top inner line"},
                    {Look::Normal, 10, 0, 0x000000, "border"},
                    {Look::Focused, 10, 0, 0x000000, "focused border"},
                    {Look::Normal, 10, 22, rgb(21, 21, 21), "shadow"},
                    {Look::Normal, 72, 22, rgb(36, 36, 36), "outer corner"},
                    {Look::Hot, 0, 0, 0x0000FF, "hot face is the highlight colour itself"},
                    {Look::Pressed, 0, 0, 0x0000FF, "pressed face"},
                    {Look::Hot, 10, 0, 0x000000, "hot border still from the back colour"},
                },
                75, 23, black(0));
    // Offsets clamp one after the other: -96 then +21 then +15, not -60.
    checkPixels(8, {{Look::Focused, 72, 22, rgb(36, 36, 36), "focused outer corner"}}, 75, 23,
                black(rgb(40, 40, 40)));
}

TEST(IsButtonStyle7, RingsTheHotAndTheFocusedButton)
{
    // Against the face: the inner line is +21 (255, 254, 237), the bottom line -37, the right
    // border -88 and the outer corner -21, or +5 when disabled; pressed swaps the lines to -21 on
    // top and +8 at the bottom; the ring rows darken by 26 and then 42 from 70, 127, 218.
    checkPixels(7, {
                       {Look::Hot, 10, 1, rgb(70, 127, 218), "ring row 1"},
                       {Look::Hot, 10, 2, rgb(70, 127, 218), "ring row 2"},
                       {Look::Hot, 10, 20, rgb(44, 101, 192), "ring row H-3"},
                       {Look::Hot, 10, 21, rgb(28, 85, 176), "ring row H-2"},
                       {Look::Focused, 10, 1, rgb(70, 127, 218), "focused ring"},
                       {Look::Focused, 10, 21, rgb(28, 85, 176), "focused ring bottom"},
                       {Look::Normal, 10, 1, rgb(255, 254, 237), "no ring: inner line"},
                       {Look::Normal, 10, 21, rgb(199, 196, 179), "no ring: bottom line"},
                       {Look::Disabled, 10, 1, rgb(255, 254, 237), "disabled: no ring"},
                       {Look::Pressed, 10, 1, rgb(215, 212, 195), "pressed: top line"},
                       {Look::Pressed, 10, 21, rgb(244, 241, 224), "pressed: bottom line"},
                       {Look::Normal, 74, 0, rgb(148, 145, 128), "right border runs full height"},
                       {Look::Normal, 1, 0, rgb(215, 212, 195), "outer corner"},
                       {Look::Disabled, 1, 0, rgb(241, 238, 221), "disabled outer corner"},
                   });
    // Pressed leaves the background as the paint before left it: the hot face.
    Shown pressed(7, Look::Pressed);
    // 255, 255, 240 is the face +24 with red and green clamped.
    EXPECT_EQ(pressed.at(0, 0), rgb(255, 255, 240));
}

TEST(IsButtonStyle9, OnlyTheToneOfTheFaceChangesWithTheState)
{
    // The face tones, against the classic face, are -15 normal, +1 hot, +24 pressed (clamped to
    // 255, 255, 240) and +15 disabled; the upper bevel runs from the -15 face at row 4 to -52 at
    // row 8, the lower one ends at -47, and the bottom edge is -143.
    checkPixels(9, {
                       {Look::Normal, 1, 0, rgb(221, 218, 201), "normal face"},
                       {Look::Hot, 1, 0, rgb(237, 234, 217), "hot face"},
                       {Look::Pressed, 1, 0, rgb(255, 255, 240), "pressed face"},
                       {Look::Disabled, 1, 0, rgb(251, 248, 231), "disabled face"},
                       {Look::Focused, 1, 0, rgb(221, 218, 201), "focus changes nothing"},
                       // Column 2 at H = 23: rows 4..8 and 10..16, row 9 between them.
                       {Look::Normal, 2, 4, rgb(221, 218, 201), "upper bevel start"},
                       {Look::Normal, 2, 8, rgb(184, 181, 164), "upper bevel end"},
                       {Look::Normal, 2, 9, rgb(221, 218, 201), "gap keeps the face"},
                       {Look::Normal, 2, 10, rgb(184, 181, 164), "lower bevel start"},
                       {Look::Normal, 2, 16, rgb(189, 186, 169), "lower bevel end"},
                       {Look::Normal, 6, 3, rgb(255, 255, 255), "upper left glint"},
                       {Look::Normal, 10, 21, rgb(93, 90, 73), "dark bottom edge"},
                   });
}

TEST(IsButtonStyle5, EmulatesTheThemedButton)
{
    // (0,0) lies outside the rounded outline, so it shows the face in every look but Disabled; the
    // ring on rows 1 and 21 takes one set of colours when hot and another when focused or default,
    // and pressing removes it.
    checkPixels(5, {
                       {Look::Normal, 0, 0, face, "corner keeps the button face"},
                       {Look::Normal, 0, 1, 0xA28B6A, "softened corner"},
                       {Look::Normal, 10, 0, 0x743C00, "border"},
                       {Look::Normal, 10, 1, 0xFBFCFC, "face, no ring"},
                       {Look::Hot, 10, 1, 0xCFF0FF, "orange ring, top"},
                       {Look::Hot, 10, 21, 0x1097E5, "orange ring, bottom"},
                       {Look::Hot, 1, 2, 0x89D8FD, "orange ring, side"},
                       {Look::Focused, 10, 1, 0xFFE7CE, "blue ring while focused"},
                       {Look::Default, 10, 1, 0xFFE7CE, "blue ring on the default button"},
                       {Look::Default, 10, 21, 0xEE8269, "blue ring, bottom"},
                       {Look::FocusedPressed, 10, 1, 0xC1CCD1, "pressed: no ring"},
                       {Look::Pressed, 0, 0, face, "pressed corner"},
                       {Look::Disabled, 0, 0, 0xBAC7C9, "disabled corner"},
                       {Look::Disabled, 10, 10, 0xEAF4F5, "disabled face"},
                       {Look::Disabled, 1, 1, 0xC7D5D8, "disabled corner pixels"},
                   });
}

TEST(IsButtonStyle5, CustomColoursDeriveFromTheBackColour)
{
    // Returns a setUp that sets custom colours with the given back colour and pure red as the
    // highlight, and sets ShowFocus as asked.
    const auto custom = [](BgrColor back, bool showFocus) {
        return [back, showFocus](isButton &b) {
            useCustomColours(b, back, 0x0000FF);
            b.setShowFocus(showFocus);
        };
    };
    const BgrColor highlight = sysColor(platform::COLOR_HIGHLIGHT);
    // With a white back the border is 255 - 128 = 0x7F and the disabled outline 255 - 64 = 0xBF
    // per channel; the hot ring runs from the custom highlight +85 on top to the highlight itself
    // at the bottom.
    checkPixels(5,
                {
                    {Look::Normal, 10, 1, 0xFFFFFF, "positive offsets clamp to white"},
                    {Look::Normal, 10, 0, 0x7F7F7F, "border"},
                    {Look::Normal, 0, 0, 0xFFFFFF, "top-left corner keeps the back colour"},
                    {Look::Normal, 74, 0, 0x7F7F7F, "top-right corner"},
                    {Look::Normal, 74, 22, 0x7F7F7F, "bottom-right corner"},
                    {Look::Focused, 10, 1, 0xFFFFFF, "no ring without ShowFocus"},
                    {Look::Hot, 10, 21, 0x0000FF, "hot ring from the highlight colour"},
                    {Look::Hot, 10, 1, OffsetColor(0x0000FF, 85), "hot ring, top"},
                    {Look::Disabled, 0, 0, 0xBFBFBF, "disabled outline"},
                },
                75, 23, custom(0xFFFFFF, false));
    // The focus ring takes the system COLOR_HIGHLIGHT rather than the custom red, and it appears
    // only while ShowFocus is set.
    checkPixels(5, {{Look::Focused, 10, 1, OffsetColor(highlight, 85), "ring with ShowFocus"}}, 75,
                23, custom(0xFFFFFF, true));
    // On a black back the -128 border clamps to 0.
    checkPixels(5, {{Look::Normal, 10, 0, 0x000000, "black border"}}, 75, 23,
                custom(0x000000, false));
}

TEST(IsButtonStyle10, PicksTheColourSetByStateAndFocus)
{
    // 100 by 30: body in the middle, strips at the edges.
    checkPixels(10,
                {
                    {Look::Normal, 50, 15, 0xEAE7E8, "normal body"},
                    {Look::Hot, 50, 15, 0xE2A66A, "hot body"},
                    {Look::Focused, 50, 15, 0xE2A66A, "focused looks hot"},
                    {Look::Pressed, 50, 15, 0xCC9B6A, "pressed body"},
                    {Look::FocusedPressed, 50, 15, 0xCC9B6A, "pressed wins over focus"},
                    {Look::Disabled, 50, 15, 0xEAE7E8, "disabled looks normal"},
                    {Look::Normal, 50, 0, 0x67696A, "dark top outline"},
                    {Look::Normal, 50, 28, 0x545454, "dark bottom outline"},
                    {Look::Normal, 50, 29, 0xC5C5C5, "light bottom line"},
                    {Look::Normal, 0, 15, 0xF7F7F7, "left strip, outer column"},
                    {Look::Normal, 2, 15, 0x999999, "left strip, outline"},
                    {Look::Normal, 99, 15, 0xF6F6F6, "right strip, outer column"},
                    {Look::Normal, 17, 15, 0xEAE7E8, "body colour spans column 17"},
                    {Look::Normal, 6, 0, 0xFEFEFE, "top-left corner, row 0"},
                    {Look::Hot, 16, 0, 0x450707, "top-left corner, row 0 end"},
                    {Look::Pressed, 3, 5, 0x79281D, "top-left corner, row 5"},
                    {Look::Normal, 0, 0, face, "outside the corner picture"},
                    {Look::Normal, 83, 5, 0xEBE8EA, "top-right corner repeats the top strip"},
                },
                100, 30);
}

TEST(IsButtonInlineStyles, DrawEdgesAndFacesOfTheOlderLooks)
{
    const BgrColor highlight = sysColor(platform::COLOR_HIGHLIGHT);
    // Styles 1 and 2 leave (10, 10) at the plain face in every look tested.
    for (int style : {1, 2}) {
        for (Look look : {Look::Normal, Look::Hot, Look::Pressed, Look::Disabled}) {
            Shown shown(style, look);
            EXPECT_EQ(shown.at(10, 10), face) << "style " << style << " " << lookName(look);
        }
    }
    // Style 4 lightens the face by 32 when normal and the system highlight by 176 when hot and by
    // 128 when pressed, with the plain highlight as the hot outline.
    checkPixels(4, {
                       {Look::Normal, 10, 10, LightenColor(face, 32), "lightened face"},
                       {Look::Hot, 10, 10, LightenColor(highlight, 176), "hot face"},
                       {Look::Hot, 0, 0, highlight, "hot outline"},
                       {Look::Pressed, 10, 10, LightenColor(highlight, 128), "pressed face"},
                   });
    // Style 3 fills hot with the average of COLOR_BTNSHADOW and the face and pressed with the
    // shadow itself, inside a frame whose outer ring is the shadow and whose inner ring is white.
    checkPixels(3, {
                       {Look::Hot, 10, 10, AverageColor(sysColor(platform::COLOR_BTNSHADOW), face),
                        "hot fill"},
                       {Look::Pressed, 10, 10, sysColor(platform::COLOR_BTNSHADOW), "pressed fill"},
                       {Look::Normal, 0, 0, sysColor(platform::COLOR_BTNSHADOW), "etched frame"},
                       {Look::Normal, 1, 1, 0xFFFFFF, "etched inner ring"},
                   });
    // Style 0 with a red back and a green highlight: disabled shows the green hot face, the edge
    // is COLOR_3DLIGHT raised and COLOR_BTNSHADOW sunken, and the default button gets a black
    // outline.
    checkPixels(0,
                {
                    {Look::Disabled, 10, 10, 0x00FF00, "disabled face is the hot face"},
                    {Look::Normal, 10, 10, 0x0000FF, "normal face"},
                    {Look::Normal, 0, 0, sysColor(platform::COLOR_3DLIGHT), "raised edge"},
                    {Look::Pressed, 0, 0, sysColor(platform::COLOR_BTNSHADOW), "sunken edge"},
                    {Look::Default, 0, 0, 0x000000, "default button outline"},
                },
                75, 23, [](isButton &b) { useCustomColours(b, 0x0000FF, 0x00FF00); });
}

// A picture of the surface's size inside a band of guard pixels: a write
// off the picture, which in a plain picture lands on the row before or after
// or beyond its memory, lands in the band here and is seen.
class GuardedPicture
{
public:
    // pixels_ holds (w + 2·kBand) by (h + 2·kBand) guard values, and picture_ is a QImage over the
    // w by h interior whose bytes per line span the full stride, so each picture row starts kBand
    // pixels into its buffer row. QImage does not own this memory, so pixels_ has to outlive every
    // image that shares it.
    GuardedPicture(int w, int h)
        : stride_(w + 2 * kBand), rows_(h + 2 * kBand),
          pixels_(std::size_t(stride_) * std::size_t(rows_), kGuard)
    {
        picture_ = QImage(reinterpret_cast<uchar *>(interior()), w, h,
                          qsizetype(stride_) * qsizetype(sizeof(QRgb)), QImage::Format_RGB32);
    }

    // Draws into `surface` from now on (the surface's own picture, which the
    // control keeps while its size stays).
    void lendTo(const QImage &surface)
    {
        // The control hands out its picture read-only; the picture object
        // itself is not const, so writing through the reference is sound.
        const_cast<QImage &>(surface) = std::move(picture_);
    }
    // Checks that the surface still uses the lent buffer: if drawing had replaced or detached the
    // image, the guards would prove nothing, so the test stops on this first.
    bool drawsInto(const QImage &surface) const
    {
        return surface.constBits() == reinterpret_cast<const uchar *>(interior());
    }
    // The guard pixels the drawing changed.
    int guardsWritten() const
    {
        // Counts every band pixel, in any row, that no longer holds kGuard; a write up to kBand
        // pixels off any side of the picture lands in the band and is counted here.
        const int w = stride_ - 2 * kBand;
        const int h = rows_ - 2 * kBand;
        int written = 0;
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < stride_; ++x) {
                const bool inside = x >= kBand && x < kBand + w && y >= kBand && y < kBand + h;
                written += !inside && pixels_[std::size_t(y * stride_ + x)] != kGuard;
            }
        return written;
    }

private:
    // Width in pixels of the guard band on each side of the picture.
    static constexpr int kBand = 4;
    // Every buffer pixel starts as this value, and guardsWritten counts band pixels that differ
    // from it.
    static constexpr QRgb kGuard = 0xFF5A3C1E;
    // Address of the picture's (0,0): kBand rows down and kBand pixels in.
    const QRgb *interior() const { return pixels_.data() + kBand * stride_ + kBand; }
    QRgb *interior() { return pixels_.data() + kBand * stride_ + kBand; }

    // Pixels per buffer row, the picture's width plus both bands; it is also the picture's line
    // length.
    int stride_;
    int rows_;
    std::vector<QRgb> pixels_;
    QImage picture_;
};

TEST(IsButtonLooks, StayWithinTheSurfaceAtTheSmallestSize)
{
    // 20 by 20: strips overlap and lines run backwards; nothing may write
    // outside the picture, and the sizes hold.
    for (int style = 0; style <= 10; ++style) {
        for (Look look : {Look::Normal, Look::Hot, Look::Pressed, Look::Disabled}) {
            SCOPED_TRACE(testing::Message() << "style " << style << ", " << lookName(look));
            // Shown asks for 10 by 10, below the 20 by 20 minimum, and adds a 16-pixel icon and a
            // long caption, so the icon, the caption and the edge strips crowd a 20 by 20 button.
            Shown shown(style, look, 10, 10, [](isButton &b) {
                QPixmap icon(16, 16);
                icon.fill(Qt::transparent);
                b.setIcon(icon);
                b.setIconAlign(4);
                b.setCaption(QStringLiteral("Wide caption"));
            });
            EXPECT_EQ(shown.button->size(), QSize(20, 20));
            // The surface size is checked as well because GuardedPicture is built to it.
            ASSERT_EQ(shown.button->surface().size(), QSize(20, 20));
            GuardedPicture guarded(20, 20);
            // From here Refresh draws into the guarded buffer instead of the surface's own memory,
            // as long as the surface keeps this image, which drawsInto checks.
            guarded.lendTo(shown.button->surface());
            shown.button->Refresh();
            ASSERT_TRUE(guarded.drawsInto(shown.button->surface()));
            EXPECT_EQ(guarded.guardsWritten(), 0);
        }
    }
}

TEST(IsButtonLooks, SameInputsGiveTheSamePicture)
{
    Shown shown(9, Look::Hot, 80, 25, [](isButton &b) { b.setCaption(QStringLiteral("Ok")); });
    // QImage copies on write, so first keeps this drawing even if Refresh draws into the surface
    // again; == then compares the pixels.
    const QImage first = shown.button->surface();
    shown.button->Refresh();
    EXPECT_EQ(shown.button->surface(), first);
}

TEST(IsButtonIcon, IsPlacedByAlignmentAndDrawnThroughItsMask)
{
    // A 16 by 16 icon: pure red with its mask colour (light grey) in the
    // top-left pixel.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    picture.setPixel(0, 0, qRgb(0xC0, 0xC0, 0xC0));
    const QPixmap icon = QPixmap::fromImage(picture);
    // Builds a setUp that selects style 0, sets the icon with its type and alignment and sets the
    // mask colour to the icon's light grey corner, using it only when mask is true.
    const auto withIcon = [&icon](int align, bool mask,
                                  isButton::PictureType type = isButton::PictureType::Icon) {
        return [&icon, align, mask, type](isButton &b) {
            b.setStyle(0);
            b.setIcon(icon, type);
            b.setIconAlign(align);
            b.setMaskColor(0xC0C0C0);
            b.setUseMaskColor(mask);
        };
    };
    struct Case
    {
        Look look;
        int align;
        bool mask;
        int x, y;
        BgrColor expected;
        const char *what;
        // Defaults to Icon, so only the bitmap case has to name its type.
        isButton::PictureType type = isButton::PictureType::Icon;
    };
    // Colours are BGR numbers, so the red icon reads back as 0x0000FF. With align 1 at 75 by 23
    // the icon's top-left pixel lands at (3, 4) and its red starts at (4, 4); pressed moves it to
    // (4, 5), and align 2 puts it at x = 75 - 16 - 3 = 56. Disabled, the masked icon greys red to
    // 0x4C4C4C where the opaque one gives 0x545454, and the bitmap is not drawn, leaving the face.
    const Case cases[] = {
        {Look::Normal, 5, false, 0, 0, 0xC0C0C0, "any other alignment: top-left corner"},
        {Look::Normal, 5, false, 15, 15, 0x0000FF, "icon's last pixel"},
        {Look::Normal, 1, false, 3, 4, 0xC0C0C0, "left: margin 3, centred"},
        {Look::Normal, 1, true, 3, 4, face, "masked: the mask colour lets the face through"},
        {Look::Normal, 1, true, 4, 4, 0x0000FF, "masked: the rest is drawn"},
        {Look::Pressed, 1, false, 4, 5, 0xC0C0C0, "pressed: one pixel right and down"},
        {Look::Disabled, 1, true, 4, 4, 0x4C4C4C, "disabled and masked: grey"},
        {Look::Disabled, 1, false, 4, 4, 0x545454, "disabled opaque icon: grey"},
        {Look::Disabled, 1, false, 3, 4, 0xC0C0C0, "disabled opaque icon: a kept grey level"},
        {Look::Disabled, 1, false, 4, 4, sysColor(platform::COLOR_BTNFACE),
         "disabled bitmap: not drawn", isButton::PictureType::Bitmap},
        {Look::Normal, 2, false, 56, 4, 0xC0C0C0, "right: 75 - 16 - 3"},
    };
    for (const Case &c : cases) {
        Shown shown(0, c.look, 75, 23, withIcon(c.align, c.mask, c.type));
        EXPECT_EQ(shown.at(c.x, c.y), c.expected) << c.what;
    }
}

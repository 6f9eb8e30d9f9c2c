#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

// Colours as the stored formats and the old window layer hold them: a 32-bit
// number, either a plain colour 0x00BBGGRR (red in the low byte, blue in the
// high byte) or a reference to a system colour (high bit set, the index in
// the low byte, e.g. 0x8000000F for the button face).
namespace platform {

using BgrColor = std::uint32_t;

// Indexes of the system colours the program uses.
enum SystemColorIndex : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26,
    COLOR_GRADIENTACTIVECAPTION = 27,
    COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29,
    COLOR_MENUBAR = 30,
};

constexpr int SystemColorCount = 31;
constexpr BgrColor SystemColorFlag = 0x80000000u;

// The system colour table: plain 0x00BBGGRR values by index. One table serves
// the whole program (the windows are drawn on fixed light backgrounds, so the
// desktop's palette is not consulted); tests may swap it.
using SystemColorTable = std::array<BgrColor, SystemColorCount>;
const SystemColorTable &classicSystemColors();
void setSystemColors(const SystemColorTable &table);

constexpr BgrColor bgr(int red, int green, int blue)
{
    return BgrColor(red & 0xFF) | (BgrColor(green & 0xFF) << 8) | (BgrColor(blue & 0xFF) << 16);
}
constexpr int redOf(BgrColor c)
{
    return int(c & 0xFF);
}
constexpr int greenOf(BgrColor c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int blueOf(BgrColor c)
{
    return int((c >> 16) & 0xFF);
}

constexpr bool isSystemColor(BgrColor c)
{
    return (c & SystemColorFlag) != 0;
}
constexpr BgrColor systemColorReference(int index)
{
    return SystemColorFlag | BgrColor(index);
}

// GetSysColor: the plain colour of a system colour index (0 for an unknown one).
BgrColor sysColor(int index);

// OleTranslateColor: a plain colour stays (its top byte cleared), a system
// reference becomes its table colour; an invalid value (a system reference
// with an unknown index, or a plain value with a non-zero top byte other
// than the flag) gives -1 as 0xFFFFFFFF.
constexpr BgrColor InvalidColor = 0xFFFFFFFFu;
BgrColor translateColor(BgrColor c);

// To Qt and back. A system reference is translated first; an invalid value
// gives an invalid QColor. The alpha channel of a QColor is dropped.
QColor toQColor(BgrColor c);
BgrColor fromQColor(const QColor &color);
// The same for a QRgb (0xAARRGGBB), the pixel format of QImage.
constexpr std::uint32_t toQRgb(BgrColor c)
{
    return 0xFF000000u | (std::uint32_t(redOf(c)) << 16) | (std::uint32_t(greenOf(c)) << 8) |
           std::uint32_t(blueOf(c));
}
constexpr BgrColor fromQRgb(std::uint32_t rgb)
{
    return bgr(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// A colour number written as text in the stored formats: decimal ("4789485"),
// or hexadecimal as "&H8080FF" / "&H00FFFF80&" / "0x8080FF". Returns false for
// anything else (and leaves `out` alone).
bool parseColorText(const QString &text, BgrColor &out);

} // namespace platform

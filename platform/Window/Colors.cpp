#include "platform/Window/Colors.h"

namespace platform {

namespace {

// The classic light palette of the old desktop the program was drawn for:
// cream button faces, a blue selection, black text on white windows.
constexpr SystemColorTable classicTable = {
    bgr(212, 208, 200), // 0 scroll bar
    bgr(0, 78, 152),    // 1 desktop
    bgr(0, 84, 227),    // 2 active caption
    bgr(122, 150, 223), // 3 inactive caption
    bgr(255, 255, 255), // 4 menu
    bgr(255, 255, 255), // 5 window
    bgr(0, 0, 0),       // 6 window frame
    bgr(0, 0, 0),       // 7 menu text
    bgr(0, 0, 0),       // 8 window text
    bgr(255, 255, 255), // 9 caption text
    bgr(212, 208, 200), // 10 active border
    bgr(212, 208, 200), // 11 inactive border
    bgr(128, 128, 128), // 12 application workspace
    bgr(49, 106, 197),  // 13 highlight
    bgr(255, 255, 255), // 14 highlight text
    bgr(236, 233, 216), // 15 button face
    bgr(172, 168, 153), // 16 button shadow
    bgr(172, 168, 153), // 17 grey text
    bgr(0, 0, 0),       // 18 button text
    bgr(216, 228, 248), // 19 inactive caption text
    bgr(255, 255, 255), // 20 button highlight
    bgr(113, 111, 100), // 21 3D dark shadow
    bgr(241, 239, 226), // 22 3D light
    bgr(0, 0, 0),       // 23 tooltip text
    bgr(255, 255, 225), // 24 tooltip background
    bgr(181, 181, 181), // 25 (unused slot)
    bgr(0, 0, 128),     // 26 hot-tracked item
    bgr(61, 149, 255),  // 27 active caption gradient
    bgr(157, 185, 235), // 28 inactive caption gradient
    bgr(49, 106, 197),  // 29 menu highlight
    bgr(236, 233, 216), // 30 menu bar
};

SystemColorTable &currentTable()
{
    static SystemColorTable table = classicTable;
    return table;
}

} // namespace

const SystemColorTable &classicSystemColors()
{
    return classicTable;
}
void setSystemColors(const SystemColorTable &table)
{
    currentTable() = table;
}

BgrColor sysColor(int index)
{
    if (index < 0 || index >= SystemColorCount)
        return 0;
    return currentTable()[std::size_t(index)];
}

BgrColor translateColor(BgrColor c)
{
    if (isSystemColor(c)) {
        const BgrColor index = c & ~SystemColorFlag;
        if (index >= BgrColor(SystemColorCount))
            return InvalidColor;
        return sysColor(int(index));
    }
    if ((c & 0xFF000000u) != 0)
        return InvalidColor;
    return c;
}

QColor toQColor(BgrColor c)
{
    const BgrColor plain = translateColor(c);
    if (plain == InvalidColor)
        return {};
    return QColor(redOf(plain), greenOf(plain), blueOf(plain));
}

BgrColor fromQColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return bgr(rgb.red(), rgb.green(), rgb.blue());
}

bool parseColorText(const QString &text, BgrColor &out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    qlonglong value = 0;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith(QLatin1Char('&')))
            t.chop(1);
        value = t.toLongLong(&ok, 16);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        value = t.mid(2).toLongLong(&ok, 16);
    } else {
        value = t.toLongLong(&ok, 10);
    }
    // A 32-bit colour number: negative decimals are the signed form of the
    // system references (-2147483633 is 0x8000000F).
    if (!ok || value < -2147483648LL || value > 0xFFFFFFFFLL)
        return false;
    out = BgrColor(std::uint32_t(value));
    return true;
}

} // namespace platform

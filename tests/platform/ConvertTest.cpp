#include "platform/Text/Convert.h"
#include "platform/Text/TextEncoding.h"
#include "platform/Window/Screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace platform;

TEST(Convert, RoundsHalvesToEven)
{
    const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},
                                               {3.5, 4},   {-0.5, -0},  {-1.5, -2},
                                               {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(convert::roundHalfEven(in), out) << in;
}

TEST(Convert, WholeNumbersKeepTheirRange)
{
    EXPECT_EQ(convert::toInteger(u"32767.4"), 32767);
    EXPECT_EQ(convert::toInteger(u"-32768.5"), -32768); // half to even stays inside
    EXPECT_EQ(convert::toLong(u"2147483647"), 2147483647);
    EXPECT_EQ(convert::toLong(u"-2147483648"), std::numeric_limits<std::int32_t>::min());
    for (const char16_t *out : {u"32767.5", u"-32769", u"1e9", u"nan", u"inf"})
        EXPECT_EQ(convert::toInteger(out), std::nullopt) << QString::fromUtf16(out).toStdString();
    for (const char16_t *out : {u"2147483647.5", u"-2147483649", u"99999999999"})
        EXPECT_EQ(convert::toLong(out), std::nullopt) << QString::fromUtf16(out).toStdString();
}

// Each text as a 16-bit and as a 32-bit whole number; nothing where there is
// no number or it does not fit.
TEST(Convert, TextsAsNumbers)
{
    struct Case
    {
        const char16_t *text;
        std::optional<std::int16_t> integer;
        std::optional<std::int32_t> whole;
    };
    constexpr auto none = std::nullopt;
    const Case cases[] = {
        {u"3000", 3000, 3000},
        {u"  12.5 ", 12, 12}, // blanks around; halves to even
        {u"13.5", 14, 14},
        {u"2.5", 2, 2},
        {u"40000", none, 40000},
        {u"-7", -7, -7},
        {u"+1e3", 1000, 1000},
        {u"007", 7, 7},
        {u"8,25", 8, 8}, // a decimal comma, as a comma locale writes it
        {u"1,5", 2, 2},
        {u"&HFF", 255, 255},
        {u"&hff", 255, 255},
        {u"&HFFFF", -1, 65535}, // the bits fill the type
        {u"&H10000", none, 65536},
        // More bits than 16 are a 32-bit number, which must then fit: an
        // older file's all-ones is -1 in a 16-bit key too.
        {u"&HFFFFFFFF", -1, -1},
        {u"&HFFFF8000", -32768, -32768},
        {u"&HFFFF7FFF", none, -32769},
        {u"&H100000000", none, none},
        {u"&O17", 15, 15},
        {u"", none, none},
        {u"   ", none, none},
        {u"abc", none, none},
        {u"12abc", none, none},
        {u"1,234.5", none, none},
        {u"1,2,3", none, none},
        {u"&H", none, none},
        {u"&HZZ", none, none},
        {u"&O8", none, none},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(convert::toInteger(text), c.integer) << text.toStdString();
        EXPECT_EQ(convert::toLong(text), c.whole) << text.toStdString();
    }
}

TEST(Convert, TruthValuesAreTheTwoWordsOrANumber)
{
    const std::pair<const char16_t *, std::optional<bool>> cases[] = {
        {u"True", true},        {u" false ", false}, {u"TRUE", true},         {u"0", false},
        {u"-1", true},          {u"0.4", true},      {u"&H0", false},         {u"1e300", true},
        {u"Yes", std::nullopt}, {u"", std::nullopt}, {u"Truee", std::nullopt}};
    for (const auto &[text, value] : cases)
        EXPECT_EQ(convert::toBoolean(text), value) << QString::fromUtf16(text).toStdString();
}

TEST(Convert, ValTakesTheLeadingNumber)
{
    const std::pair<const char *, double> cases[] = {
        {"12abc", 12}, {" 1 2", 12}, {"x1", 0}, {"", 0}, {"-3.5kg", -3.5}, {"1.2.3", 1.2}};
    for (const auto &[text, value] : cases)
        EXPECT_EQ(convert::val(text), value) << text;
}

TEST(Screen, TwipsPerPixelFromDpi)
{
    const std::pair<double, int> cases[] = {{96, 15}, {120, 12}, {144, 10}, {192, 8},
                                            {72, 20}, {0, 15},   {-1, 15},  {1e9, 1}};
    for (const auto &[dpi, twips] : cases)
        EXPECT_EQ(Screen::twipsPerPixelForDpi(dpi), twips) << dpi;
    EXPECT_GT(Screen::twipsPerPixelX(), 0);
    EXPECT_EQ(Screen::pixelsFromTwips(3000, 15), 200);
    EXPECT_EQ(Screen::pixelsFromTwips(22.5, 15), 2); // 1.5 -> 2
    EXPECT_EQ(Screen::pixelsFromTwips(37.5, 15), 2); // 2.5 -> 2
    EXPECT_EQ(Screen::twipsFromPixels(200, 15), 3000);
}

TEST(TextEncoding, ReadsUtf8AndFallsBackToWindows1252)
{
    EXPECT_EQ(text_encoding::decode("Ac\xC3\xA7\xC3\xA3o"), QString("Acção"));
    EXPECT_EQ(text_encoding::decode("\xEF\xBB\xBFok"), QString("ok"));
    EXPECT_EQ(text_encoding::decode("Ac\xE7\xE3o \x80 \x93x\x94"), QString("Acção € “x”"));
    EXPECT_EQ(text_encoding::encode("ç€"), QByteArray("\xC3\xA7\xE2\x82\xAC"));
    EXPECT_TRUE(text_encoding::isValidUtf8(""));
    EXPECT_FALSE(text_encoding::isValidUtf8("\xC0\xAF")); // overlong '/'
}

// Bytes that are UTF-8, Windows-1252 or both: each valid UTF-8 sequence reads
// as UTF-8 and each other byte as Windows-1252, so a stray byte changes no
// other character, and only both kinds together make a damaged file.
TEST(TextEncoding, ReadsEachSequenceInItsOwnEncodingAndTellsWhichFileItIs)
{
    using E = text_encoding::Encoding;
    struct Case
    {
        QByteArray bytes;
        QString text;
        E encoding;
    };
    const Case cases[] = {
        {"", "", E::Utf8},
        {"plain", "plain", E::Utf8},
        {"\xEF\xBB\xBF"
         "A\xC3\xA7\xC3\xA3o \xE6\x97\xA5 \xF0\x9F\x8E\xAC",
         "Ação 日 🎬", E::Utf8},
        {"A\xE7\xE3o \x80 \x93x\x94 \x81", "Ação € “x” \u0081", E::Windows1252},
        // Sequences cut short, overlong, a surrogate, past U+10FFFF: no
        // valid multi-byte sequence, so an older program's file.
        {"\xC3 \xE6\x97 \xF0\x9F\x8E", "Ã æ— ðŸŽ", E::Windows1252},
        {"\xC0\xAF \xE0\x80\xAF \xED\xA0\x80 \xF4\x90\x80\x80", "À¯ à€¯ í\u00A0€ ô\u0090€€",
         E::Windows1252},
        // A stray byte in UTF-8: the rest keeps its letters.
        {"\xC3\xA7 \xE7", "ç ç", E::DamagedUtf8},
        {"\xEF\xBB\xBF"
         "A\xC3\xA7\xFF\xC3\xA3o",
         "Açÿão", E::DamagedUtf8},
        {"Jo\xC3\xA3o\r\nGon\xE7"
         "alves\r\n\xF0\x9F\x8E\xAC\x80",
         "João\r\nGonçalves\r\n🎬€", E::DamagedUtf8},
        {"\xE6\x97\xA5\xE6\x97", "日æ—", E::DamagedUtf8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        E found = E::Windows1252;
        EXPECT_EQ(text_encoding::decode(c.bytes, &found), c.text);
        EXPECT_EQ(found, c.encoding);
        EXPECT_EQ(text_encoding::isValidUtf8(c.bytes), c.encoding == E::Utf8);
    }
}

// Back to the older program's code page where every character fits it.
TEST(TextEncoding, WritesWindows1252OnlyWhereItHoldsTheText)
{
    const QByteArray all = [] {
        QByteArray bytes;
        for (int b = 1; b < 256; ++b)
            bytes += char(b);
        return bytes;
    }();
    EXPECT_EQ(text_encoding::toWindows1252(text_encoding::fromWindows1252(all)), all);
    EXPECT_EQ(text_encoding::toWindows1252(QString("Ação €")), QByteArray("A\xE7\xE3o \x80"));
    EXPECT_EQ(text_encoding::toWindows1252(QString("日本")), std::nullopt);
    EXPECT_EQ(text_encoding::toWindows1252(QString("Ł")), std::nullopt);
}

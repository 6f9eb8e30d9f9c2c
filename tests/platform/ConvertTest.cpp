#include "platform/Convert.h"
#include "platform/Screen.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
    EXPECT_EQ(convert::toInteger(32767.4), 32767);
    EXPECT_EQ(convert::toInteger(-32768.5), -32768); // half to even stays inside
    EXPECT_EQ(convert::toLong(2147483647.0), 2147483647);
    EXPECT_EQ(convert::toLong(-2147483648.0), std::numeric_limits<std::int32_t>::min());
    for (const double out : {32767.5, -32769.0, 1e9, std::nan("")}) {
        try {
            convert::toInteger(out);
            ADD_FAILURE() << "no overflow for " << out;
        } catch (const convert::ConversionError &e) {
            EXPECT_EQ(e.code(), convert::ConversionError::Overflow);
        }
    }
    EXPECT_THROW(convert::toLong(2147483647.5), convert::ConversionError);
    EXPECT_THROW(convert::toLong(-2147483649.0), convert::ConversionError);
}

TEST(Convert, TextsAsNumbers)
{
    const std::pair<const char *, double> numbers[] = {
        {"3000", 3000}, {"  12.5 ", 12.5}, {"-7", -7},         {"+1e3", 1000},
        {"&HFF", 255},  {"&HFFFF", -1},    {"&H10000", 65536}, {"&O17", 15}};
    for (const auto &[text, value] : numbers)
        EXPECT_EQ(convert::toNumber(text), value) << text;
    for (const char *bad : {"", "   ", "abc", "12abc", "1,5", "&H", "&HZZ"}) {
        try {
            convert::toNumber(bad);
            ADD_FAILURE() << "no type mismatch for '" << bad << "'";
        } catch (const convert::ConversionError &e) {
            EXPECT_EQ(e.code(), convert::ConversionError::TypeMismatch);
        }
    }
    EXPECT_EQ(convert::toInteger(QString("2.5")), 2);
    EXPECT_THROW(convert::toInteger(QString("40000")), convert::ConversionError);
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
    EXPECT_EQ(TextEncoding::decode("Ac\xC3\xA7\xC3\xA3o"), QString("Acção"));
    EXPECT_EQ(TextEncoding::decode("\xEF\xBB\xBFok"), QString("ok"));
    EXPECT_EQ(TextEncoding::decode("Ac\xE7\xE3o \x80 \x93x\x94"), QString("Acção € “x”"));
    EXPECT_EQ(TextEncoding::encode("ç€"), QByteArray("\xC3\xA7\xE2\x82\xAC"));
    EXPECT_TRUE(TextEncoding::isValidUtf8(""));
    EXPECT_FALSE(TextEncoding::isValidUtf8("\xC0\xAF")); // overlong '/'
}

// Bytes that are UTF-8, Windows-1252 or both: each valid UTF-8 sequence reads
// as UTF-8 and each other byte as Windows-1252, so a stray byte changes no
// other character, and only both kinds together make a damaged file.
TEST(TextEncoding, ReadsEachSequenceInItsOwnEncodingAndTellsWhichFileItIs)
{
    using E = TextEncoding::Encoding;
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
        EXPECT_EQ(TextEncoding::decode(c.bytes, &found), c.text);
        EXPECT_EQ(found, c.encoding);
        EXPECT_EQ(TextEncoding::isValidUtf8(c.bytes), c.encoding == E::Utf8);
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
    EXPECT_EQ(TextEncoding::toWindows1252(TextEncoding::fromWindows1252(all)), all);
    EXPECT_EQ(TextEncoding::toWindows1252(QString("Ação €")), QByteArray("A\xE7\xE3o \x80"));
    EXPECT_EQ(TextEncoding::toWindows1252(QString("日本")), std::nullopt);
    EXPECT_EQ(TextEncoding::toWindows1252(QString("Ł")), std::nullopt);
}

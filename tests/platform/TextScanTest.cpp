// The encoder and the scans on every path this build and processor can run,
// each held to what Qt or a plain loop makes of the same text.
#include "platform/Text/TextScan.h"
#include "tests/support/AwkwardTexts.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

namespace text_scan = platform::text_scan;
using text_scan::Path;

class TextScan : public ::testing::TestWithParam<Path>
{
protected:
    void SetUp() override { ASSERT_TRUE(text_scan::usePath(GetParam())); }
    void TearDown() override { text_scan::usePath(before_); }

private:
    const Path before_ = text_scan::path();
};

TEST(TextScanPaths, ThePlainPathIsAlwaysThereAndTheFastestIsTaken)
{
    const std::vector<Path> paths = text_scan::availablePaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), Path::Scalar);
#if defined(__SSE2__)
    EXPECT_NE(std::find(paths.begin(), paths.end(), Path::Sse2), paths.end());
#endif
    EXPECT_EQ(text_scan::path(), paths.back());
    for (const Path p : {Path::Scalar, Path::Sse2, Path::Ssse3}) {
        if (std::find(paths.begin(), paths.end(), p) == paths.end()) {
            EXPECT_FALSE(text_scan::usePath(p)) << text_scan::pathName(p);
        }
    }
    EXPECT_EQ(text_scan::path(), paths.back());
}

// Qt's bytes for the mended text, and never a store past the room the
// encoder is given: three bytes per unit and its slack.
TEST_P(TextScan, EncodesAsQtDoesWithinItsRoom)
{
    constexpr char kUntouched = '\x5A';
    for (const bool tabs : {false, true}) {
        for (const QString &text : test_support::awkwardTexts()) {
            const QByteArray expected = test_support::qtUtf8(tabs ? test_support::oneField(text)
                                                                  : test_support::oneLine(text));
            const qsizetype room = 3 * text.size() + text_scan::kEncodeSlack;
            QByteArray out(room + 32, kUntouched);
            const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
            const char *end = text_scan::encodeLine(out.data(), p, p + text.size(), tabs);
            ASSERT_EQ(QByteArray(out.constData(), end - out.constData()), expected)
                << text.toStdString() << (tabs ? " (tabs mended)" : "");
            EXPECT_EQ(out.mid(room), QByteArray(32, kUntouched)) << text.toStdString();
        }
    }
}

TEST_P(TextScan, ScanBreaksCountsTabsAndFindsLineBreaksAtAnyPosition)
{
    // Lengths around the eight-character blocks of the fast path.
    for (int length : {0, 1, 7, 8, 9, 15, 16, 17, 40}) {
        for (int at = 0; at < length; ++at) {
            QString text(length, QLatin1Char('a'));
            text[at] = QLatin1Char('\t');
            text_scan::Breaks b = text_scan::scanBreaks(text);
            EXPECT_EQ(b.tabs, 1) << length << " " << at;
            EXPECT_FALSE(b.lineBreak) << length << " " << at;
            for (const char16_t c : {u'\r', u'\n'}) {
                text[at] = QChar(c);
                b = text_scan::scanBreaks(text);
                EXPECT_EQ(b.tabs, 0);
                EXPECT_TRUE(b.lineBreak) << length << " " << at;
            }
        }
    }
    EXPECT_EQ(text_scan::scanBreaks(QString(33, QLatin1Char('\t'))).tabs, 33);
    // Longer than the fast path's counters hold before they are summed.
    EXPECT_EQ(text_scan::scanBreaks(QString(70001, QLatin1Char('\t'))).tabs, 70001);
    EXPECT_FALSE(text_scan::scanBreaks(QString::fromUtf8("\u2028\u0a0d\u0d0a")).lineBreak);
}

// Rows of TABs, line separators and their look-alikes in the other byte of
// a unit, at every position of the eight-character blocks, and random ones,
// against a plain loop; a row with one TAB more than allowed is refused.
TEST_P(TextScan, ScanRowFindsEveryTabAndLineSeparator)
{
    const QString kinds[] = {"a",
                             "\t",
                             QString(QChar(0x2028)),
                             QString(QChar(0x0920)),
                             QString(QChar(0x2809)),
                             QString(QChar(0x0928))};
    std::vector<QString> rows;
    for (int length : {0, 1, 7, 8, 9, 15, 16, 17, 40})
        for (int at = 0; at < length; ++at)
            for (const QString &kind : kinds) {
                QString row(length, QLatin1Char('b'));
                row[at] = kind[0];
                rows.push_back(row);
            }
    QRandomGenerator random(7);
    for (int i = 0; i < 300; ++i) {
        QString row;
        for (int k = int(random.bounded(60)); k > 0; --k)
            row += kinds[random.bounded(int(std::size(kinds)))];
        rows.push_back(row);
    }
    std::vector<qsizetype> tabs;
    for (const QString &row : rows) {
        std::vector<qsizetype> expected;
        for (qsizetype i = 0; i < row.size(); ++i)
            if (row[i] == QLatin1Char('\t'))
                expected.push_back(i);
        const qsizetype count = qsizetype(expected.size());
        bool separators = false;
        ASSERT_TRUE(text_scan::scanRow(row, count, tabs, separators)) << row.toStdString();
        EXPECT_EQ(tabs, expected) << row.toStdString();
        EXPECT_EQ(separators, row.contains(QChar(0x2028))) << row.toStdString();
        if (count > 0) {
            EXPECT_FALSE(text_scan::scanRow(row, count - 1, tabs, separators)) << row.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPath, TextScan, ::testing::ValuesIn(text_scan::availablePaths()),
                         [](const auto &info) { return text_scan::pathName(info.param); });

} // namespace

// The part of a text a box can show: drawn, it looks as the whole text does,
// and it is never more than the box can hold.
#include "platform/Text/ShownText.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace shown_text = platform::shown_text;

namespace {

QImage drawn(const QString &text, QSize box, int flags, const QFont &font)
{
    QImage image(box, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(0, 0), box), flags, text);
    return image;
}

const QSize kOneLine(150, 18);
const QSize kLines(150, 60);
constexpr int kSingle = Qt::TextSingleLine | Qt::AlignVCenter;
constexpr int kWrapped = Qt::TextWordWrap | Qt::AlignLeft;

} // namespace

// The alignments the film list draws with: the part handed on draws the
// same pixels as the whole text of 22,000 characters.
TEST(ShownText, ALongTextDrawsAsItsWholeText)
{
    const QString text = QString::fromUtf8("Cidade de Deus, Amélie, 千と千尋 ").repeated(800);
    const QFont font;
    struct Case
    {
        const char *name;
        int flags;
        QSize box;
    };
    const Case cases[] = {
        {"left, one line", kSingle | Qt::AlignLeft, kOneLine},
        {"right, one line", kSingle | Qt::AlignRight, kOneLine},
        {"wrapped from the top", kWrapped | Qt::AlignTop, kLines},
    };
    for (const Case &c : cases) {
        const QString part = shown_text::part(text, c.box, c.flags, font);
        EXPECT_LT(part.size(), text.size() / 10) << c.name;
        EXPECT_EQ(drawn(part, c.box, c.flags, font), drawn(text, c.box, c.flags, font)) << c.name;
    }
    const QString shortText = "Amélie";
    EXPECT_EQ(shown_text::part(shortText, kOneLine, kSingle, font), shortText);
}

// The part comes from where the box shows a text that does not fit, holds
// at most what the box can, and never splits a character of two code units.
TEST(ShownText, ThePartIsWhereTheAlignmentShowsTheText)
{
    const int third = 100000;
    const QString text = QString(third, 'A') + QString(third, 'B') + QString(third, 'C');
    const QString pairs = QString::fromUtf8("🎬").repeated(third); // each a surrogate pair
    const QFont font;
    struct Case
    {
        int flags;
        QSize box;
        QChar shown;
    };
    const Case cases[] = {
        {kSingle | Qt::AlignLeft, kOneLine, 'A'},   {kSingle | Qt::AlignHCenter, kOneLine, 'B'},
        {kSingle | Qt::AlignRight, kOneLine, 'C'},  {kWrapped | Qt::AlignTop, kLines, 'A'},
        {kWrapped | Qt::AlignVCenter, kLines, 'B'}, {kWrapped | Qt::AlignBottom, kLines, 'C'},
    };
    const qsizetype lines = kLines.height() / QFontMetrics(font).lineSpacing() + 1;
    for (const Case &c : cases) {
        const QString part = shown_text::part(text, c.box, c.flags, font);
        const qsizetype room =
            shown_text::lineCapacity(c.box.width()) * (c.flags & Qt::TextSingleLine ? 1 : lines);
        EXPECT_EQ(part.size(), room) << c.flags;
        EXPECT_EQ(part, QString(part.size(), c.shown)) << c.flags;

        for (const QString &paired : {pairs, "x" + pairs}) {
            const QString split = shown_text::part(paired, c.box, c.flags, font);
            ASSERT_FALSE(split.isEmpty());
            EXPECT_FALSE(split.front().isLowSurrogate() || split.back().isHighSurrogate())
                << c.flags;
        }
    }
}

// Elided to a width, a long text reads as Qt elides the whole of it; as one
// line, it is cut to what the width can hold and ends in an ellipsis.
TEST(ShownText, ElidedAndOneLineTextsEndWhereTheWidthDoes)
{
    const QFontMetrics metrics{QFont()};
    const QString longText = QString("Long name ").repeated(50000);
    for (const QString &text :
         {QString("Amélie"), QString("Cidade de Deus e Tropa de Elite"), longText}) {
        for (const int width : {1, 40, 150}) {
            EXPECT_EQ(shown_text::elidedRight(text, metrics, width),
                      metrics.elidedText(text, Qt::ElideRight, width))
                << text.size() << " characters in " << width << " px";
        }
    }

    EXPECT_EQ(shown_text::line("Amélie", 100), "Amélie");
    const QString line = shown_text::line(longText, 100);
    EXPECT_EQ(line.size(), shown_text::lineCapacity(100));
    EXPECT_TRUE(line.startsWith("Long name Long name"));
    EXPECT_EQ(line.back(), QChar(0x2026));
}

// Pieces of a text: shared while unchanged, each changed alone, written in
// place only through the text's holder, and plain copies when sharing is off.
#include "platform/Text/TextPieces.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace text_pieces = platform::text_pieces;

// Sharing restored after each test, whatever the test turned off.
class TextPieces : public ::testing::Test
{
protected:
    void TearDown() override { text_pieces::allowSharing(true); }
};

// A text as a reader holds it: its own buffer, and a pointer to write
// through (data() copies a shared text first).
struct OwnText
{
    explicit OwnText(const char *utf8) : text(QString::fromUtf8(utf8)), chars(text.data()) {}
    QString text;
    QChar *chars;
};

TEST_F(TextPieces, SharingPassesItsCheckOnThisQt)
{
    // Where this fails, every catalogue load copies each cell: not wrong,
    // but far slower, so it is a failure here.
    EXPECT_TRUE(text_pieces::sharing());
}

TEST_F(TextPieces, APieceSharesItsTextUntilEitherChanges)
{
    OwnText own("key=value\r\nnext=2");
    QString key = text_pieces::cut(own.text, 0, 3);
    QString value = text_pieces::cut(own.text, 4, 5);
    own.chars[3] = u'\0'; // each piece ends in a null, as a QString should
    own.chars[9] = u'\0';
    EXPECT_EQ(key, "key");
    EXPECT_EQ(value, "value");
    EXPECT_EQ(key.constData(), own.text.constData());
    EXPECT_EQ(value.constData(), own.text.constData() + 4);
    EXPECT_EQ(value.utf16()[value.size()], 0);
    EXPECT_FALSE(own.text.isDetached());

    // A change to a piece, or to the text, is seen by no one else.
    value.append("!");
    value[0] = QLatin1Char('V');
    key.chop(1);
    EXPECT_EQ(value, "Value!");
    EXPECT_EQ(key, "ke");
    EXPECT_EQ(QStringView(own.text).left(9), QStringView(u"key\0value", 9));
    QString next = text_pieces::cut(own.text, 11, 4);
    own.text[11] = QLatin1Char('N');
    EXPECT_EQ(next, "next");

    // The last holder of a buffer keeps its piece and grows it.
    QString last = text_pieces::cut(own.text, 11, 6);
    own = OwnText("");
    EXPECT_TRUE(last.isDetached());
    last += QLatin1Char('x');
    last += QString(100, QLatin1Char('y'));
    EXPECT_EQ(last, "Next=2x" + QString(100, QLatin1Char('y')));
    EXPECT_EQ(next, "next");
}

TEST_F(TextPieces, EmptyPiecesAreEmptyNotNull)
{
    OwnText own("a=");
    for (const bool share : {true, false}) {
        text_pieces::allowSharing(share);
        const QString empty = text_pieces::cut(own.text, 2, 0);
        EXPECT_TRUE(empty.isEmpty());
        EXPECT_FALSE(empty.isNull());
    }
}

TEST_F(TextPieces, OnlyPiecesOfTheTextAreWrittenInPlace)
{
    OwnText own("row:1=a\tb\tc");
    const QString row = text_pieces::cut(own.text, 6, 5);
    const QString cell = text_pieces::cut(row, 2, 1);
    const QString copy(row.constData(), row.size());
    const QString other = QStringLiteral("a\tb\tc");
    struct Case
    {
        const char *what;
        QString string;
        const QChar *expected;
    };
    const Case cases[] = {
        {"the text", own.text, own.text.constData()},
        {"a piece", row, own.text.constData() + 6},
        {"a piece of a piece", cell, own.text.constData() + 8},
        {"a copy of a piece", copy, nullptr},
        {"another text", other, nullptr},
        {"an empty piece", text_pieces::cut(own.text, 3, 0), nullptr},
        {"a null string", QString(), nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reinterpret_cast<const QChar *>(text_pieces::inPlace(c.string, own.text)),
                  c.expected)
            << c.what;
    EXPECT_EQ(text_pieces::inPlace(row, QString()), nullptr);

    // Written in place, the change shows in every piece that covers it.
    text_pieces::inPlace(row, own.text)[2] = u'B';
    EXPECT_EQ(cell, "B");
    EXPECT_EQ(row, "a\tB\tc");
    EXPECT_EQ(other, "a\tb\tc");
}

TEST_F(TextPieces, WithoutSharingEveryPieceIsACopyThatEndsInANull)
{
    text_pieces::allowSharing(false);
    EXPECT_FALSE(text_pieces::sharing());
    OwnText own("name=Ação\tfilm");
    const QString piece = text_pieces::cut(own.text, 5, 4);
    EXPECT_EQ(piece, QString::fromUtf8("Ação"));
    EXPECT_NE(piece.constData(), own.text.constData() + 5);
    EXPECT_EQ(piece.utf16()[piece.size()], 0);
    EXPECT_TRUE(own.text.isDetached());
    EXPECT_EQ(text_pieces::inPlace(piece, own.text), nullptr);

    text_pieces::allowSharing(true);
    EXPECT_TRUE(text_pieces::sharing());
    EXPECT_EQ(text_pieces::cut(own.text, 5, 4).constData(), own.text.constData() + 5);
}

} // namespace

// The save encodes texts itself, in pieces, straight into the file. These
// tests hold its bytes against Qt's own UTF-8 encoder over the same texts,
// mended by plain string replacement: characters of every width, line breaks,
// TABs and broken surrogate pairs, at every position within the encoder's
// eight-character steps and across the writer's buffer.
#include "QtPrinting.h"
#include "foundation/Class_Ini.h"
#include "foundation/Class_Save_Grid.h"
#include "platform/FlexGrid.h"
#include "tests/support/FileBytes.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::FlexGrid;

namespace {

using test_support::readFile;

// The file without its three banner lines (the date and time change).
QByteArray withoutBanner(const QByteArray &bytes)
{
    qsizetype at = 0;
    for (int line = 0; line < 3 && at >= 0; ++line) {
        at = bytes.indexOf("\r\n", at);
        at = at < 0 ? at : at + 2;
    }
    return at < 0 ? QByteArray("<no banner>") : bytes.mid(at);
}

// Stateless, so a first half at the very end is written, not held back.
QByteArray qtUtf8(const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    return encoder.encode(text);
}

QString oneLine(QString text)
{
    const QString separator(QChar(0x2028));
    return text.replace("\r\n", separator).replace('\r', separator).replace('\n', separator);
}

QString oneField(const QString &text)
{
    return oneLine(text).replace('\t', ' ');
}

// Single characters of each kind the encoder tells apart.
QStringList pieces()
{
    return {"a",
            QString(QChar(0x7F)),
            QString(QChar(0)),
            QString::fromUtf8("é"),
            QString(QChar(0x7FF)),
            QString(QChar(0x800)),
            QString::fromUtf8("日"),
            QString(QChar(0xFFFF)),
            QString(QChar(0x2028)),
            QString::fromUtf8("🎬"),                 // a surrogate pair
            QString(QChar(0xD83C)),                 // a first half alone
            QString(QChar(0xDFAC)),                 // a second half alone
            QString(QChar(0xDFAC)) + QChar(0xD83C), // halves the wrong way round
            "\t",
            "\r",
            "\n",
            "\r\n",
            "\r\r\n",
            "\n\r"};
}

// Each piece at every offset of an eight-character step, between ASCII of
// varied lengths, then random mixes of pieces.
QStringList awkwardTexts()
{
    QStringList texts;
    const QStringList all = pieces();
    for (const QString &piece : all)
        for (int before = 0; before < 18; ++before)
            texts << QString(before, 'x') + piece + QString(before % 7, 'y');
    QRandomGenerator random(20261214);
    for (int i = 0; i < 400; ++i) {
        QString text;
        const int count = int(random.bounded(40));
        for (int k = 0; k < count; ++k)
            text += random.bounded(3) ? QString(int(random.bounded(1, 12)), 'z')
                                      : all[int(random.bounded(int(all.size())))];
        texts << text;
    }
    return texts;
}

// Texts longer than the writer's buffer, with pairs and line breaks on and
// around the powers of two where it could cut them.
QStringList longTexts()
{
    QStringList texts;
    for (const QString &piece :
         {QString::fromUtf8("🎬"), QString("\r\n"), QString("\t"), QString::fromUtf8("é日")}) {
        QString text(300000, 'L');
        for (const int at : {65534, 65535, 65536, 131071, 131072, 196607, 262143, 262144})
            text.replace(at, piece.size(), piece);
        texts << text;
    }
    return texts;
}

TEST(StreamedSave, DocumentBytesAreQtsEncodingOfTheMendedText)
{
    Class_Ini ini;
    QByteArray expected;
    const auto add = [&](const QString &section, const QStringList &values) {
        expected += qtUtf8((expected.isEmpty() ? "\r\n[" : "\r\n\r\n[") + oneLine(section) + "]");
        for (int i = 0; i < values.size(); ++i) {
            const QString key = QString("k%1").arg(i);
            ini.setValue(section, key, values[i]);
            expected += qtUtf8("\r\n" + key + "=" + oneLine(values[i]));
        }
    };
    add("Awkward", awkwardTexts());
    add("Long", longTexts());
    add("Name\r\nwith a break 🎬", {"v"});
    expected += "\r\n";

    QTemporaryDir dir;
    const QString path = dir.filePath("doc.ini");
    ASSERT_EQ(ini.Save(path, QString()), 0);
    const QByteArray written = withoutBanner(readFile(path));
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
}

// Enough rows for a large catalogue's path: blocks of rows encoded on other
// threads and written in order.
TEST(StreamedSave, GridCellsAreMendedAndEncodedAsQtDoes)
{
    const QStringList awkward = awkwardTexts();
    QStringList cells = awkward + longTexts();
    for (int i = 0; cells.size() < 3 * 9000; ++i)
        cells << awkward[i % awkward.size()];
    FlexGrid g;
    g.setCols(3);
    g.setRows(int(cells.size() / 3));
    QByteArray expected = qtUtf8(QString("\r\n[Data]\r\nrows=%1\r\ncols=3").arg(g.Rows()));
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList fields;
        for (int c = 0; c < 3; ++c) {
            g.setTextMatrix(r, c, cells[r * 3 + c]);
            fields << oneField(cells[r * 3 + c]);
        }
        expected += qtUtf8(QString("\r\nrow:%1=").arg(r) + fields.join('\t'));
    }
    expected += "\r\n";

    QTemporaryDir dir;
    const QString path = dir.filePath("Library.ini");
    Class_Save_Grid saver;
    saver.setFlexGrid(&g);
    ASSERT_TRUE(saver.SaveSettings(path, false, false, true, false));
    const QByteArray written = withoutBanner(readFile(path));
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
}

} // namespace

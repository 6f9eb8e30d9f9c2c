// The save encodes texts itself, in pieces, straight into the file. These
// tests hold its bytes against Qt's own UTF-8 encoder over the same texts,
// mended by plain string replacement (tests/support/AwkwardTexts.h), on
// every path of the encoder.
#include "QtPrinting.h"
#include "foundation/Class_Ini.h"
#include "foundation/Class_Save_Grid.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/Text/TextScan.h"
#include "tests/support/AwkwardTexts.h"
#include "tests/support/FileBytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::FlexGrid;

namespace {

namespace text_scan = platform::text_scan;
using test_support::awkwardTexts;
using test_support::longTexts;
using test_support::oneField;
using test_support::oneLine;
using test_support::qtUtf8;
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

// Every encoding path this build and processor can run, each in turn.
class StreamedSave : public ::testing::TestWithParam<text_scan::Path>
{
protected:
    void SetUp() override { ASSERT_TRUE(text_scan::usePath(GetParam())); }
    void TearDown() override { text_scan::usePath(before_); }

private:
    const text_scan::Path before_ = text_scan::path();
};

TEST_P(StreamedSave, DocumentBytesAreQtsEncodingOfTheMendedText)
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
TEST_P(StreamedSave, GridCellsAreMendedAndEncodedAsQtDoes)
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

INSTANTIATE_TEST_SUITE_P(EveryPath, StreamedSave, ::testing::ValuesIn(text_scan::availablePaths()),
                         [](const auto &info) { return text_scan::pathName(info.param); });

} // namespace

/*
 * Tests the profile reader Ler_INI, the whole-value reader readIniInteger, the writer Escrever_INI
 * and the config key table, each against an Options/Properties.ini in its own temporary program
 * folder. The read and write tables run each case through a fresh file. Write cases compare the
 * file's full bytes afterwards, so any change beyond the one line fails. PreferencesFile builds
 * one set of lines in many line ends and encodings, then checks reading, isUtf16Ini and that
 * UTF-16 files are refused for writing. ConfigTable holds the table against the preferences file
 * in the source tree and checks which entries keep long values whole.
 */
#include "foundation/Config.h"
#include "foundation/Ler_INI.h"
#include "tests/support/QtValuePrinters.h"
#include "tests/support/TempProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Names the instances of a table of cases after each case's description, in
// the characters test names allow.
template <class Case> std::string CaseName(const ::testing::TestParamInfo<Case> &info)
{
    // gtest only accepts letters, digits and underscores in instance names. The description is
    // copied and every other byte becomes '_', so "names ignore case" becomes "names_ignore_case".
    // The unsigned char cast keeps std::isalnum away from negative values, which are undefined for
    // it. Two descriptions that differ only in punctuation would map to the same name.
    std::string name = info.param.name;
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// Gives the folder an Options/Properties.ini holding `bytes`; returns its path.
QString WriteProperties(const TempProgramFolder &folder, const QByteArray &bytes)
{
    // Every read, write and form case uses this one path, so the helper names it once and hands
    // the path back for the call under test.
    folder.write("Options/Properties.ini", bytes);
    return folder.file("Options/Properties.ini");
}

// One read case: the description that names the instance, and the file as raw bytes so byte-order
// marks and single-byte code pages can be laid down exactly.
struct ReadCase
{
    const char *name;
    QByteArray file;
    QString section;
    QString key;
    QString expected;
};

class LerIniRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(LerIniRead, ReadsAsTheProfileFunctionsDo)
{
    const ReadCase &c = GetParam();
    TempProgramFolder folder(false);
    EXPECT_EQ(Ler_INI(c.section, c.key, WriteProperties(folder, c.file)), c.expected);
}

// Longer than the 254 characters the reader returns, so the "cut" case expects the first 254 x's.
const QString k300 = QString(300, QLatin1Char('x'));

// In "first section wins", [p] matches P without regard to case, yet only the first [P] is
// searched, so J in the second reads empty. Quotes are removed only as a matching pair, and blanks
// inside them are kept. The last two cases read the same bytes: one line is Latin-1 and one is
// UTF-8, and each decodes correctly.
INSTANTIATE_TEST_SUITE_P(
    Cases, LerIniRead,
    ::testing::Values(
        ReadCase{"plain", "[Preferences]\nLanguage=English\n", "Preferences", "Language",
                 "English"},
        ReadCase{"names ignore case", "[Preferences]\r\nLanguage=English\r\n", "PREFERENCES",
                 "language", "English"},
        ReadCase{"blanks trimmed", "[P]\nPosition_Sidebar =   Left  \n", "P", "Position_Sidebar",
                 "Left"},
        ReadCase{"single quotes", "[P]\nPosition_Sidebar='Left'\n", "P", "Position_Sidebar",
                 "Left"},
        ReadCase{"double quotes with blanks", "[P]\nK=  \" a b \"  \n", "P", "K", " a b "},
        ReadCase{"mismatched quotes kept", "[P]\nK='Left\"\n", "P", "K", "'Left\""},
        ReadCase{"first section wins", "[P]\nK=1\n[p]\nK=2\nJ=3\n", "P", "J", ""},
        ReadCase{"first key wins", "[P]\nK=1\nk=2\n", "P", "K", "1"},
        ReadCase{"key of another section", "[A]\nK=1\n[B]\nJ=2\n", "B", "K", ""},
        ReadCase{"missing section", "[A]\nK=1\n", "B", "K", ""},
        ReadCase{"empty value", "[A]\nK=\n", "A", "K", ""},
        ReadCase{"value holding =", "[A]\nURL=https://x/?a=b\n", "A", "URL", "https://x/?a=b"},
        ReadCase{"300 characters cut to 254", "[A]\nK=" + k300.toUtf8() + "\n", "A", "K",
                 k300.left(254)},
        ReadCase{"UTF-8 with BOM", "\xEF\xBB\xBF[Main]\nK=Acção\n", "Main", "K", "Acção"},
        ReadCase{"Windows-1252 file", "[Main]\nK=Ac\xE7\xE3o \x80\n", "Main", "K", "Acção €"},
        ReadCase{"UTF-8 beside a Latin-1 byte", "[P]\nJ=Jo\xE3o\nLanguage=Portugu\xC3\xAAs\n", "P",
                 "Language", "Português"},
        ReadCase{"Latin-1 byte beside UTF-8", "[P]\nJ=Jo\xE3o\nLanguage=Portugu\xC3\xAAs\n", "P",
                 "J", "João"}),
    CaseName<ReadCase>);

// Both a missing file in an existing folder and one in a missing folder read as empty, and the
// read must not create either. An empty path reads as empty too.
TEST(LerIni, MissingFileOrFolderReadsEmptyAndCreatesNothing)
{
    TempProgramFolder folder(false);
    for (const QString &relative : {QString("Options/none.ini"), QString("Nowhere/none.ini")}) {
        EXPECT_EQ(Ler_INI("A", "K", folder.file(relative)), "");
        EXPECT_FALSE(QFileInfo::exists(folder.file(relative)));
    }
    EXPECT_EQ(Ler_INI("A", "K", ""), "");
}

// The value is 20 + 400 = 420 characters. readIniInteger finds it with lower-case names and
// returns it whole, while Ler_INI returns only its first 254.
TEST(LerIni, WholeReadKeepsLongAddresses)
{
    TempProgramFolder folder(false);
    const QString url = "https://example.org/" + QString(400, QLatin1Char('a'));
    const QString file =
        WriteProperties(folder, "[Download]\nExecutable_Program=" + url.toUtf8() + "\n");
    EXPECT_EQ(readIniInteger("download", "executable_program", file), url);
    EXPECT_EQ(Ler_INI("Download", "Executable_Program", file), url.left(254));
}

// before is the file's starting bytes and after its exact expected bytes. readBack is what Ler_INI
// returns afterwards; it differs from value when the writer alters the value, as with line breaks.
struct WriteCase
{
    const char *name;
    QByteArray before;
    QString section;
    QString key;
    QString value;
    QByteArray after;
    QString readBack;
};

class EscreverIni : public ::testing::TestWithParam<WriteCase>
{
};

// Comparing the whole file rather than reading back is what proves no other byte moved.
TEST_P(EscreverIni, ChangesOnlyWhatItMust)
{
    const WriteCase &c = GetParam();
    TempProgramFolder folder(false);
    const QString file = WriteProperties(folder, c.before);
    Escrever_INI(c.section, c.key, c.value, file);
    EXPECT_EQ(folder.read("Options/Properties.ini"), c.after);
    EXPECT_EQ(Ler_INI(c.section, c.key, file), c.readBack);
}

// "  Skin = Pink  " keeps its leading blanks and "Skin " but loses the old value and its trailing
// blanks. A new key goes after the section's last key, before the blank line. A file without a
// final line end gets "\n" before an appended section. Line breaks in a value become spaces. A
// character the file's code page lacks is written in UTF-8 on that line only. A replaced UTF-8
// value stays UTF-8 beside an untouched Latin-1 line.
INSTANTIATE_TEST_SUITE_P(
    Cases, EscreverIni,
    ::testing::Values(
        WriteCase{"replaces in place, keeps other bytes",
                  "; note\r\n[Settings]\r\n  Skin = Pink  \r\nForm_Top=10\r\n\r\n[Other]\r\nx=1",
                  "settings", "SKIN", "Blue",
                  "; note\r\n[Settings]\r\n  Skin =Blue\r\nForm_Top=10\r\n\r\n[Other]\r\nx=1",
                  "Blue"},
        WriteCase{"appends at the end of its section", "[A]\nx=1\n\n[B]\ny=2\n", "A", "New", "v",
                  "[A]\nx=1\nNew=v\n\n[B]\ny=2\n", "v"},
        WriteCase{"appends a section at the end", "[A]\nx=1", "B", "K", "v", "[A]\nx=1\n[B]\nK=v\n",
                  "v"},
        WriteCase{"first of two sections", "[A]\nK=1\n[A]\nK=2\n", "a", "k", "3",
                  "[A]\nK=3\n[A]\nK=2\n", "3"},
        WriteCase{"line breaks cannot forge keys", "[A]\n", "A", "K", "v\n[Settings]\nx=1",
                  "[A]\nK=v [Settings] x=1\n", "v [Settings] x=1"},
        WriteCase{"byte-order mark kept before the first section", "\xEF\xBB\xBF[A]\nK=1\n", "A",
                  "K", "2", "\xEF\xBB\xBF[A]\nK=2\n", "2"},
        WriteCase{"Windows-1252 file keeps its code page", "[Main]\nK=Ac\xE7\xE3o\n", "Main", "J",
                  "é", "[Main]\nK=Ac\xE7\xE3o\nJ=\xE9\n", "é"},
        WriteCase{"Windows-1252 file gets UTF-8 where its code page cannot",
                  "[Main]\nK=Ac\xE7\xE3o\n", "Main", "J", "日本",
                  "[Main]\nK=Ac\xE7\xE3o\nJ=\xE6\x97\xA5\xE6\x9C\xAC\n", "日本"},
        WriteCase{"a Latin-1 byte changes no UTF-8 line",
                  "[Preferences]\r\nLanguage=Portugu\xC3\xAAs\r\nFolder=/Jo\xE3o\r\n",
                  "Preferences", "Skin", "Azul",
                  "[Preferences]\r\nLanguage=Portugu\xC3\xAAs\r\nFolder=/Jo\xE3o\r\nSkin=Azul\r\n",
                  "Azul"},
        WriteCase{"a value replaced beside a Latin-1 byte",
                  "[P]\nLanguage=Portugu\xC3\xAAs\nFolder=/Jo\xE3o\n", "P", "Language", "Inglês",
                  "[P]\nLanguage=Ingl\xC3\xAAs\nFolder=/Jo\xE3o\n", "Inglês"}),
    CaseName<WriteCase>);

// A missing file is created with LF line ends. When the folder is missing, neither Missing nor
// Missing/Sub is created.
TEST(EscreverIniFiles, CreatesAMissingFileButNoMissingFolder)
{
    TempProgramFolder folder(false);
    const QString file = folder.file("Options/new.ini");
    Escrever_INI("Preferences", "Language", "English", file);
    EXPECT_EQ(folder.read("Options/new.ini"), "[Preferences]\nLanguage=English\n");

    const QString nowhere = folder.file("Missing/Sub/new.ini");
    Escrever_INI("Preferences", "Language", "English", nowhere);
    EXPECT_FALSE(QFileInfo::exists(folder.file("Missing")));
}

// With the file read-only for its owner, the write leaves the old value in place.
TEST(EscreverIniFiles, LeavesAReadOnlyFileAlone)
{
    TempProgramFolder folder(false);
    const QString file = WriteProperties(folder, "[A]\nK=1\n");
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    Escrever_INI("A", "K", "2", file);
    EXPECT_EQ(Ler_INI("A", "K", file), "1");
}

TEST(EscreverIniFiles, ReadAfterWriteSeesEveryChange)
{
    // Reads are served from a parsed copy while the file is unchanged; a
    // write or another program's rewrite must never leave a stale value.
    TempProgramFolder folder(false);
    const QString file = folder.file("Options/Properties.ini");
    // The file does not exist before the first round; the first write creates it, and each later
    // write must be visible to the very next read.
    for (int i = 0; i < 50; ++i) {
        Escrever_INI("S", "N", QString::number(i), file);
        ASSERT_EQ(Ler_INI("S", "N", file), QString::number(i));
    }
    folder.write("Options/Properties.ini", "[S]\nN=outside\n");
    EXPECT_EQ(Ler_INI("S", "N", file), "outside");
}

// The preferences file in each form an editor or a copy between systems
// leaves it: every setting is read; an added line takes the file's own
// line end and encoding and every other byte stays; a UTF-16 file is read,
// told (isUtf16Ini) and never written.
struct PreferencesForm
{
    // bytes builds the file from a line end and lines. utf16 is what isUtf16Ini must report, and
    // it also says whether writes are refused.
    const char *name;
    QByteArray (*bytes)(const QByteArray &lineEnd, const QStringList &lines);
    const char *lineEnd;
    bool utf16;
};

// The last line also gets the line end, so every form built here ends with one.
QByteArray utf8(const QByteArray &end, const QStringList &lines)
{
    return (lines.join(QString::fromLatin1(end)) + QString::fromLatin1(end)).toUtf8();
}
QByteArray utf8Bom(const QByteArray &end, const QStringList &lines)
{
    return "\xEF\xBB\xBF" + utf8(end, lines);
}
// Iterating a QString yields UTF-16 code units, so each unit becomes two bytes in the chosen
// order. For example, '[' (0x005B) becomes 00 5B big-endian and 5B 00 little-endian.
QByteArray utf16(const QByteArray &end, const QStringList &lines, bool bigEndian, bool bom)
{
    const QString text = (bom ? QStringLiteral("\uFEFF") : QString()) +
                         lines.join(QString::fromLatin1(end)) + QString::fromLatin1(end);
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                           : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}
QByteArray utf16Le(const QByteArray &end, const QStringList &lines)
{
    return utf16(end, lines, false, true);
}
QByteArray utf16Be(const QByteArray &end, const QStringList &lines)
{
    return utf16(end, lines, true, true);
}
QByteArray utf16LeNoBom(const QByteArray &end, const QStringList &lines)
{
    return utf16(end, lines, false, false);
}

// Forms a file takes that look, at their first bytes, like another: a NUL
// in a comment, a first character beyond Latin-1 in a file without a mark.
QByteArray utf8NulSecond(const QByteArray &end, const QStringList &lines)
{
    // A NUL as the second byte is the shape of little-endian UTF-16 text, yet this file is UTF-8
    // and must be read and written as such.
    return QByteArray(";\0 note", 7) + end + utf8(end, lines);
}
QByteArray utf8NulFirst(const QByteArray &end, const QStringList &lines)
{
    // A leading NUL is the shape of big-endian UTF-16. A last comment with two more NULs is added
    // after the settings.
    return QByteArray("\0; note", 7) + end + utf8(end, lines) + QByteArray("; \0\0", 4) + end;
}
QByteArray utf16BeNoBom(const QByteArray &end, const QStringList &lines)
{
    return utf16(end, lines, true, false);
}
// The first code unit, U+2014, has no zero byte in either order, so the file opens without the
// zero bytes that ASCII text in UTF-16 would show.
QByteArray utf16LeNoBomDashFirst(const QByteArray &end, const QStringList &lines)
{
    return utf16(end, QStringList{QStringLiteral("\u2014 \u65E5\u672C \u2014")} + lines, false,
                 false);
}
QByteArray utf16BeNoBomDashFirst(const QByteArray &end, const QStringList &lines)
{
    return utf16(end, QStringList{QStringLiteral("\u2014 \u65E5\u672C \u2014")} + lines, true,
                 false);
}

class PreferencesFile : public ::testing::TestWithParam<PreferencesForm>
{
};

// The four values are read through the config table rather than by section and name. Then one
// write adds a key and one replaces a key.
TEST_P(PreferencesFile, IsReadWhateverItsFormAndKeepsIt)
{
    const PreferencesForm &c = GetParam();
    const QStringList lines{"[Settings]",
                            "Installed_Program=True",
                            "Grid_Film_Col_3=1234",
                            "",
                            "[Preferences]",
                            "Language=Português",
                            "",
                            "[Information]",
                            "Server=http://127.0.0.1:1/list.xml",
                            "Website=https://example.org/"};
    TempProgramFolder folder(false);
    const QByteArray before = c.bytes(c.lineEnd, lines);
    const QString file = WriteProperties(folder, before);

    EXPECT_EQ(config::text(config::Key::Language, file), "Português");
    EXPECT_EQ(config::text(config::Key::GridFilmCol3, file), "1234");
    EXPECT_EQ(config::text(config::Key::Server, file), "http://127.0.0.1:1/list.xml");
    EXPECT_EQ(config::text(config::Key::Website, file), "https://example.org/");
    EXPECT_EQ(isUtf16Ini(file), c.utf16);

    const bool added = config::setText(config::Key::PositionSidebar, "Left", file);
    const bool replaced = config::setText(config::Key::GridFilmCol3, "99", file);
    // A UTF-16 file is never written: both writes report failure and the bytes are exactly as
    // before.
    if (c.utf16) {
        EXPECT_FALSE(added);
        EXPECT_FALSE(replaced);
        EXPECT_EQ(folder.read("Options/Properties.ini"), before);
        return;
    }
    EXPECT_TRUE(added && replaced);
    QStringList after = lines;
    after[2] = "Grid_Film_Col_3=99";
    // Index 6 is the blank line after Language=Português. The expected file therefore has the new
    // key at the end of [Preferences], the section the table gives Position_Sidebar. It is rebuilt
    // with the same builder and line end, so the added line must match the file's own form.
    after.insert(6, "Position_Sidebar=Left");
    EXPECT_EQ(folder.read("Options/Properties.ini"), c.bytes(c.lineEnd, after));
    EXPECT_EQ(config::text(config::Key::PositionSidebar, file), "Left");
    EXPECT_EQ(config::text(config::Key::Website, file), "https://example.org/");
}

// Each form's name becomes its test name as it stands, so names use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Forms, PreferencesFile,
    ::testing::Values(PreferencesForm{"CR_LF", utf8, "\r\n", false},
                      PreferencesForm{"LF", utf8, "\n", false},
                      PreferencesForm{"CR_only", utf8, "\r", false},
                      PreferencesForm{"CR_CR_LF", utf8, "\r\r\n", false},
                      PreferencesForm{"BOM_CR_LF", utf8Bom, "\r\n", false},
                      PreferencesForm{"BOM_CR_only", utf8Bom, "\r", false},
                      PreferencesForm{"UTF_16_LE", utf16Le, "\r\n", true},
                      PreferencesForm{"UTF_16_BE", utf16Be, "\r\n", true},
                      PreferencesForm{"UTF_16_LE_CR_only_without_BOM", utf16LeNoBom, "\r", true},
                      PreferencesForm{"UTF_8_with_a_NUL_second", utf8NulSecond, "\r\n", false},
                      PreferencesForm{"UTF_8_with_NULs_first_and_last", utf8NulFirst, "\n", false},
                      PreferencesForm{"UTF_16_BE_without_BOM", utf16BeNoBom, "\r\n", true},
                      PreferencesForm{"UTF_16_LE_without_BOM_opening_beyond_Latin_1",
                                      utf16LeNoBomDashFirst, "\r\n", true},
                      PreferencesForm{"UTF_16_BE_without_BOM_opening_beyond_Latin_1",
                                      utf16BeNoBomDashFirst, "\n", true}),
    [](const auto &info) { return std::string(info.param.name); });

// A file whose line ends were mixed keeps each line's own end, and an added
// line takes the end most of its lines have.
TEST(EscreverIniFiles, MixedLineEndsStayAndAnAddedLineTakesTheCommonOne)
{
    TempProgramFolder folder(false);
    // Of the six line ends, three are \r\n (after K, J and M), two are \r and one is \n. The new
    // N=5 line therefore takes \r\n and goes after L=3 and before [B].
    const QString file = WriteProperties(folder, "[A]\rK=1\r\nJ=2\r\nL=3\n[B]\rM=4\r\n");
    EXPECT_EQ(Ler_INI("A", "L", file), "3");
    EXPECT_EQ(Ler_INI("B", "M", file), "4");
    ASSERT_TRUE(Escrever_INI("A", "N", "5", file));
    EXPECT_EQ(folder.read("Options/Properties.ini"), "[A]\rK=1\r\nJ=2\r\nL=3\nN=5\r\n[B]\rM=4\r\n");
}

// The table of preferences keys: every key the installed file lays down is
// named there, no key is named twice, and each value is read as its entry
// says.
TEST(ConfigTable, NamesEveryShippedKeyOnce)
{
    QSet<QString> named;
    // Names are compared in lower case, so two entries differing only in case count as a repeat.
    // entry(e.key) must return this very element, which shows each key leads back to its own row.
    for (const config::Entry &e : config::entries()) {
        const QString key = QString::fromLatin1(e.section) + "/" + QString::fromLatin1(e.name);
        EXPECT_FALSE(named.contains(key.toLower())) << key.toStdString();
        named.insert(key.toLower());
        EXPECT_EQ(&config::entry(e.key), &e) << key.toStdString();
    }
    QFile shipped(QStringLiteral(QUORLEN_SOURCE_DIR "/foundation/Options/Properties.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString section;
    for (const QString &line : QString::fromUtf8(shipped.readAll()).split('\n')) {
        if (line.startsWith('[')) {
            section = line.mid(1, line.indexOf(']') - 1);
        } else if (line.indexOf('=') > 0) {
            const QString key = section + "/" + line.left(line.indexOf('='));
            EXPECT_TRUE(named.contains(key.toLower())) << line.toStdString();
        }
    }
    // gridFilmColumn maps column numbers 1 to 8 onto the keys Grid_Film_Col_1 to Grid_Film_Col_8.
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(config::entry(config::gridFilmColumn(c)).name,
                  "Grid_Film_Col_" + std::to_string(c));
}

TEST(ConfigTable, ReadsAndWritesThroughTheTable)
{
    TempProgramFolder folder(false);
    const QString url = "https://example.org/" + QString(400, QLatin1Char('a'));
    const QString file = WriteProperties(folder, "[Settings]\nSkin=" + url.toUtf8() + "\n");
    // Skin is capped at 254 like Ler_INI. Server is written and read back whole at 420 characters,
    // and readIniInteger confirms the file holds all of it. An absent Language reads empty, and a
    // write into a missing folder reports failure.
    EXPECT_EQ(config::text(config::Key::Skin, file), url.left(254));
    EXPECT_TRUE(config::setText(config::Key::Server, url, file));
    EXPECT_EQ(config::text(config::Key::Server, file), url);
    EXPECT_EQ(readIniInteger("Information", "Server", file), url);
    EXPECT_EQ(config::text(config::Key::Language, file), "");
    EXPECT_EQ(config::defaultText(config::Key::Skin), "Pink");
    EXPECT_FALSE(config::setText(config::Key::Language, "English", folder.file("Missing/x.ini")));
}

} // namespace

#include "foundation/Idioma.h"
#include "foundation/LanguageText.h"
#include "tests/support/QtValuePrinters.h"
#include "tests/support/TempProgramFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <span>

#include <gtest/gtest.h>

namespace {

const QString kSourceDir = QStringLiteral(QUORLEN_SOURCE_DIR);
const QStringList kShipped = {"English", "Português"};

QString shippedFile(const QString &language)
{
    return kSourceDir + "/foundation/Languages/" + language + ".lng";
}

// "Section/Key" for every key line of a shipped file, with the raw lines
// checked on the way: a text is one line of at most 254 characters.
QSet<QString> keysOf(const QString &language)
{
    QFile file(shippedFile(language));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << language.toStdString();
    const QByteArray bytes = file.readAll();
    const QString text = QString::fromUtf8(bytes);
    EXPECT_EQ(text.toUtf8(), bytes) << language.toStdString() << " is not UTF-8";
    QSet<QString> keys;
    QString section;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = section + "/" + line.left(equals);
        EXPECT_FALSE(keys.contains(key))
            << language.toStdString() << " repeats " << key.toStdString();
        EXPECT_LE(line.mid(equals + 1).trimmed().size(), 254) << key.toStdString();
        EXPECT_FALSE(line.mid(equals + 1).trimmed().isEmpty()) << key.toStdString();
        keys.insert(key);
    }
    return keys;
}

// "Section/Key" of every key the program reads that `file` lacks or leaves
// empty, read as the windows read them.
QStringList keysMissingFrom(const QString &file)
{
    QStringList missing;
    for (std::span<const LanguageKey> list : Lng::kAllKeys)
        for (const LanguageKey &key : list)
            if (languageText(key, file).isEmpty())
                missing << QString::fromLatin1(key.section) + "/" + QString::fromLatin1(key.name);
    return missing;
}

QString readSource(const QString &relative)
{
    QFile file(kSourceDir + "/" + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return QString::fromUtf8(file.readAll());
}

TEST(LanguageFiles, ShippedFilesHoldEveryKeyTheProgramReads)
{
    for (const QString &language : kShipped)
        EXPECT_EQ(keysMissingFrom(shippedFile(language)), QStringList()) << language.toStdString();
    // Films added from files are filed under "Another".
    EXPECT_EQ(languageText(Lng::Main::Grid_Categories_Another, shippedFile("English")), "Another");
}

TEST(LanguageFiles, ShippedFilesDefineTheSameKeys)
{
    const QSet<QString> english = keysOf("English");
    const QSet<QString> portuguese = keysOf("Português");
    for (const QString &key : english - portuguese)
        ADD_FAILURE() << "only in English: " << key.toStdString();
    for (const QString &key : portuguese - english)
        ADD_FAILURE() << "only in Português: " << key.toStdString();
}

// The check of the shipped files sees a key that is gone, one left empty and
// one that is only in another section.
TEST(LanguageFiles, AKeyMissingFromALanguageFileIsFound)
{
    TempProgramFolder temp;
    const QString file = temp.file("Languages/English.lng");
    QString text = QString::fromUtf8(temp.read("Languages/English.lng"));
    text.replace(QRegularExpression(R"(\nButton_New=[^\r\n]*)"), "");
    text.replace(QRegularExpression(R"(\nLabel_No=[^\r\n]*)"), "\nLabel_No=");
    text.replace(QRegularExpression(R"(\nInfo_Files=)"), "\nInfo_Files_Old=");
    text += "\n[Main]\nInfo_Files=in the wrong section\n";
    temp.write("Languages/English.lng", text.toUtf8());
    EXPECT_EQ(keysMissingFrom(file),
              QStringList({"Main/Button_New", "Message/Label_No", "New_Library/Info_Files"}));
}

// The lists are what the test walks: a key constant left out of them would be
// read by a window and checked by nothing, and one listed twice names its
// text twice.
TEST(LanguageFiles, EveryKeyConstantIsInTheLists)
{
    const QString header = readSource("foundation/LanguageKeys.h");
    QHash<QString, QString> sections;
    static const QRegularExpression section(
        R"re(constexpr\s+const\s+char\s*\*\s*(k\w+)\s*=\s*"([^"]+)")re");
    for (const auto &m : section.globalMatch(header))
        sections.insert(m.captured(1), m.captured(2));
    QSet<QString> defined;
    static const QRegularExpression constant(
        R"re(constexpr\s+LanguageKey\s+\w+\s*\{\s*(k\w+)\s*,\s*"([^"]+)"\s*\})re");
    for (const auto &m : constant.globalMatch(header)) {
        ASSERT_TRUE(sections.contains(m.captured(1))) << m.captured(0).toStdString();
        defined.insert(sections.value(m.captured(1)) + "/" + m.captured(2));
    }
    // Two constants for one key, or one constant in two lists, would name a
    // text in two places again: every key is in exactly one list, once.
    QSet<QString> listed;
    for (std::span<const LanguageKey> list : Lng::kAllKeys)
        for (const LanguageKey &key : list) {
            const QString name = QString::fromLatin1(key.section) + "/" + key.name;
            EXPECT_FALSE(listed.contains(name)) << "listed twice: " << name.toStdString();
            listed.insert(name);
        }
    for (const QString &key : defined - listed)
        ADD_FAILURE() << "a key constant in no list: " << key.toStdString();
    for (const QString &key : listed - defined)
        ADD_FAILURE() << "listed but not found as a constant: " << key.toStdString();
}

// Windows read language files through languageText and a key constant only; the
// raw profile reader is left to the settings table and to languageText itself, so
// a key spelt at the call cannot come back.
TEST(LanguageFiles, OnlyTheKeyReaderAndTheSettingsCallTheProfileReader)
{
    const QStringList allowed = {"foundation/Ler_INI.cpp", "foundation/Ler_INI.h",
                                 "foundation/LanguageText.h", "foundation/Config.cpp"};
    static const QRegularExpression call(R"re(\bLer_INI(_Inteiro)?\s*\()re");
    QStringList callers;
    for (const char *folder : {"foundation", "main_window", "library", "media", "controls",
                               "Actualizador", "platform"}) {
        QDirIterator it(kSourceDir + "/" + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = it.next().mid(kSourceDir.size() + 1);
            if (readSource(relative).contains(call))
                callers << relative;
        }
    }
    callers.sort();
    QStringList expected = allowed;
    expected.sort();
    EXPECT_EQ(callers, expected);
}

TEST(LanguageFiles, ListedNamesOpenTheFilesTheyCameFrom)
{
    TempProgramFolder temp(false);
    const platform::ProgramFolder folder(temp.path());
    for (const char *file :
         {"Languages/English.lng", "Languages/Deutsch.lng", "Languages/en.us.lng",
          "Languages/Upper.LNG", "Languages/.lng", "Languages/notes.txt"})
        temp.write(file, "[Main]\nTab_Library=" + QByteArray(file) + "\n");
    temp.write("Languages/Folder.lng/inside.lng", "");

    const QStringList names = Idioma::listLanguageFiles(folder);
    EXPECT_EQ(names, QStringList({"Deutsch", "en.us", "English"}));
    for (const QString &name : names)
        EXPECT_EQ(Ler_INI("Main", "Tab_Library", Idioma::languageFilePath(folder, name)),
                  "Languages/" + name + ".lng");
}

TEST(LanguageFiles, EmptyFolderListsNothing)
{
    TempProgramFolder temp(false);
    EXPECT_TRUE(Idioma::listLanguageFiles(platform::ProgramFolder(temp.path())).isEmpty());
    EXPECT_TRUE(Idioma::listLanguageFiles(platform::ProgramFolder(temp.file("missing"))).isEmpty());
}

TEST(LanguageFiles, NoNameLeadsOutOfTheLanguagesFolder)
{
    TempProgramFolder temp(false);
    const platform::ProgramFolder folder(temp.path());
    temp.write("Options/Properties.lng", "[Main]\nK=outside\n");
    temp.write("secret.lng", "[Main]\nK=outside\n");
    const QString languages = folder.languagesFolder() + "/";
    for (const QString &name : {QString("../Options/Properties"), QString(".."), QString("."),
                                QString("/etc/passwd"), QString("..\\secret"), QString("../secret"),
                                QString(""), QString::fromLatin1("a\0b", 3)}) {
        const QString path = Idioma::languageFilePath(folder, name);
        EXPECT_TRUE(path.startsWith(languages)) << path.toStdString();
        EXPECT_FALSE(path.mid(languages.size()).contains('/')) << path.toStdString();
        EXPECT_EQ(Ler_INI("Main", "K", path), "") << name.toStdString();
    }
    EXPECT_EQ(Idioma::languageFilePath(folder, "English"), languages + "English.lng");
    EXPECT_EQ(Idioma::languageFilePath(folder, ""), languages + ".lng");
}

// A missing, damaged or hostile setting never leaves the captions blank:
// English stands in, else the first language there is.
TEST(LanguageFiles, AnUnusableNameFallsBackToALanguageThatExists)
{
    TempProgramFolder temp(false);
    const platform::ProgramFolder folder(temp.path());
    temp.write("Languages/Deutsch.lng", "[Main]\nK=Deutsch\n");
    temp.write("Languages/Zulu.lng", "[Main]\nK=Zulu\n");
    const QStringList unusable = {"", "Klingon", "../Options/Properties", "Deutsch.lng"};
    for (const QString &name : unusable)
        EXPECT_EQ(Ler_INI("Main", "K", Idioma::languageFilePath(folder, name)), "Deutsch")
            << name.toStdString();
    temp.write("Languages/English.lng", "[Main]\nK=English\n");
    for (const QString &name : unusable)
        EXPECT_EQ(Ler_INI("Main", "K", Idioma::languageFilePath(folder, name)), "English")
            << name.toStdString();
    EXPECT_EQ(Ler_INI("Main", "K", Idioma::languageFilePath(folder, "Zulu")), "Zulu");
}

TEST(LanguageFiles, ShippedFilesLoadThroughTheProgramFolder)
{
    TempProgramFolder temp;
    const platform::ProgramFolder folder(temp.path());
    ASSERT_EQ(Idioma::listLanguageFiles(folder), kShipped);
    const QString portugues = Idioma::languageFilePath(folder, "Português");
    EXPECT_EQ(languageText(Lng::Setup::Label_Language, portugues), "Idioma");
    EXPECT_EQ(languageText(Lng::Message::Label_No, portugues), "Não");
}

} // namespace

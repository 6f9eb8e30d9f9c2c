#include "foundation/Idioma.h"
#include "foundation/Ler_INI.h"
#include "tests/support/TempProgramFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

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

// Every `Ler_INI("Section", "Key", ...)` with literal names in the program's
// own sources, for the sections that live in the language files.
QSet<QString> keysReadByTheCode()
{
    static const QRegularExpression call(
        R"re(Ler_INI\s*\(\s*(?:QStringLiteral\s*\(\s*|u)?"(Main|Message|Setup|New_Library|Update)"\)?\s*,\s*(?:QStringLiteral\s*\(\s*|u)?"([^"]+)")re");
    QSet<QString> keys;
    for (const char *folder : {"foundation", "main_window", "library", "media", "controls",
                               "Actualizador", "platform"}) {
        QDirIterator it(kSourceDir + "/" + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString source = QString::fromUtf8(file.readAll());
            for (const auto &match : call.globalMatch(source))
                keys.insert(match.captured(1) + "/" + match.captured(2));
        }
    }
    return keys;
}

TEST(LanguageFiles, DefineTheSameKeysAndEveryKeyTheCodeReads)
{
    const QSet<QString> english = keysOf("English");
    const QSet<QString> portuguese = keysOf("Português");
    for (const QString &key : english - portuguese)
        ADD_FAILURE() << "only in English: " << key.toStdString();
    for (const QString &key : portuguese - english)
        ADD_FAILURE() << "only in Português: " << key.toStdString();
    for (const QString &key : keysReadByTheCode() - english)
        ADD_FAILURE() << "read by the code but in no language file: " << key.toStdString();
    // Films added from files are filed under "Another".
    EXPECT_EQ(Ler_INI("Main", "Grid_Categories_Another", shippedFile("English")), "Another");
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

    const QStringList names = Idioma::Listar_Idiomas(folder);
    EXPECT_EQ(names, QStringList({"Deutsch", "en.us", "English"}));
    for (const QString &name : names)
        EXPECT_EQ(Ler_INI("Main", "Tab_Library", Idioma::Caminho_Ficheiro(folder, name)),
                  "Languages/" + name + ".lng");
}

TEST(LanguageFiles, EmptyFolderListsNothing)
{
    TempProgramFolder temp(false);
    EXPECT_TRUE(Idioma::Listar_Idiomas(platform::ProgramFolder(temp.path())).isEmpty());
    EXPECT_TRUE(Idioma::Listar_Idiomas(platform::ProgramFolder(temp.file("missing"))).isEmpty());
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
        const QString path = Idioma::Caminho_Ficheiro(folder, name);
        EXPECT_TRUE(path.startsWith(languages)) << path.toStdString();
        EXPECT_FALSE(path.mid(languages.size()).contains('/')) << path.toStdString();
        EXPECT_EQ(Ler_INI("Main", "K", path), "") << name.toStdString();
    }
    EXPECT_EQ(Idioma::Caminho_Ficheiro(folder, "English"), languages + "English.lng");
    EXPECT_EQ(Idioma::Caminho_Ficheiro(folder, ""), languages + ".lng");
}

TEST(LanguageFiles, ShippedFilesLoadThroughTheProgramFolder)
{
    TempProgramFolder temp;
    const platform::ProgramFolder folder(temp.path());
    ASSERT_EQ(Idioma::Listar_Idiomas(folder), kShipped);
    EXPECT_EQ(Ler_INI("Setup", "Label_Language", Idioma::Caminho_Ficheiro(folder, "Português")),
              "Idioma");
    EXPECT_EQ(Ler_INI("Message", "Label_No", Idioma::Caminho_Ficheiro(folder, "Português")), "Não");
}

} // namespace

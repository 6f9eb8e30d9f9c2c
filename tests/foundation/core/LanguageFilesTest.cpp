#include "foundation/Idioma.h"
#include "foundation/LanguageKeys.h"
#include "foundation/Ler_INI.h"
#include "tests/support/QtValuePrinters.h"
#include "tests/support/TempProgramFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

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

const QString kSections = QStringLiteral("(Main|Message|Setup|New_Library|Update)");
const QString kLiteralOpen =
    QStringLiteral(R"((?:QStringLiteral\s*\(\s*|QLatin1String\s*\(\s*|u)?")");

// Language keys that one source text reads with literal names: direct calls
// `Ler_INI("Section", "Key", ...)`, and calls of the small text helpers that
// windows define over Ler_INI with a fixed section (`T("Key")`), including a
// helper built on such a helper (`rotulo(label, "Key")`).
void collectKeys(const QString &source, QSet<QString> &keys)
{
    static const QRegularExpression direct(R"re(Ler_INI\s*\(\s*)re" + kLiteralOpen + kSections +
                                           R"re("\)?\s*,\s*)re" + kLiteralOpen + R"re(([^"]+)")re");
    for (const auto &m : direct.globalMatch(source))
        keys.insert(m.captured(1) + "/" + m.captured(2));

    // A helper: a lambda or function whose body returns Ler_INI with a literal
    // section and a key passed in.
    static const QRegularExpression helper(
        R"re((?:auto\s+(\w+)\s*=\s*\[[^\]]*\]\s*\([^)]*\)|\b(\w+)\s*\([^()]*\))\s*(?:const\s*)?)re"
        R"re((?:->\s*[\w:]+\s*)?\{\s*return\s+Ler_INI\s*\(\s*)re" +
        kLiteralOpen + kSections + R"re("\)?\s*,\s*[^"\s])re");
    static const QRegularExpression literal(R"re("([^"]+)")re");
    for (const auto &m : helper.globalMatch(source)) {
        const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        const QString section = m.captured(3);
        const QRegularExpression call(R"re(\b)re" + name + R"re(\s*\(\s*"([^"]+)")re");
        for (const auto &c : call.globalMatch(source))
            keys.insert(section + "/" + c.captured(1));
        const QRegularExpression wrapper(
            R"re(auto\s+(\w+)\s*=\s*\[[^\]]*\]\s*\([^)]*\)\s*\{[^{}]*\b)re" + name +
            R"re(\s*\()re");
        for (const auto &w : wrapper.globalMatch(source)) {
            const QRegularExpression outer(R"re((?<!auto )\b)re" + w.captured(1) +
                                           R"re(\s*\(([^;{}]*?)\)\s*;)re");
            for (const auto &o : outer.globalMatch(source))
                for (const auto &l : literal.globalMatch(o.captured(1)))
                    keys.insert(section + "/" + l.captured(1));
        }
    }
}

// "Section/Key" of every key the program reads from a language file.
QSet<QString> keysReadByTheCode()
{
    QSet<QString> keys;
    for (const LanguageKeys::KeyList &list : LanguageKeys::kAllKeys)
        for (const char *key : list.keys)
            keys.insert(QString::fromLatin1(list.section) + "/" + QString::fromLatin1(key));
    return keys;
}

// Keys that the source names where it reads a language file, found by
// pattern: a read that bypasses the key lists still has to be listed there.
QSet<QString> keysNamedInTheSource()
{
    QSet<QString> keys;
    for (const char *folder : {"foundation", "main_window", "library", "media", "controls",
                               "Actualizador", "platform"}) {
        QDirIterator it(kSourceDir + "/" + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                collectKeys(QString::fromUtf8(file.readAll()), keys);
        }
    }
    return keys;
}

TEST(LanguageFiles, KeysAreFoundInTheWaysTheCodeReadsThem)
{
    QSet<QString> keys;
    collectKeys(R"(
        a = Ler_INI("Main", "Direct", Caminho_Idioma);
        b = Ler_INI(QStringLiteral("Message"), QStringLiteral("Wrapped_Literal"), f);
        c = Ler_INI("Settings", "Not_A_Language_Key", Caminho_Preferencias);
        auto T = [&](const char *chave) {
            return Ler_INI(QStringLiteral("Main"), QString::fromLatin1(chave), ficheiro);
        };
        auto rotulo = [&](QLabel *l, const char *chave) { Definir_Texto(l, T(chave)); };
        x->setText(T("Through_Helper"));
        rotulo(Label_X[0], "Through_Second_Helper");
        QString textoIdioma(const char *key)
        {
            return Ler_INI(QStringLiteral("Update"), QLatin1String(key), Caminho_Idioma);
        }
        y = textoIdioma("Function_Helper");
        box.setCaption(QStringLiteral("Update"));
    )",
                keys);
    EXPECT_EQ(keys, QSet<QString>({"Main/Direct", "Message/Wrapped_Literal", "Main/Through_Helper",
                                   "Main/Through_Second_Helper", "Update/Function_Helper"}));
}

TEST(LanguageFiles, DefineTheSameKeysAndEveryKeyTheCodeReads)
{
    const QSet<QString> english = keysOf("English");
    const QSet<QString> portuguese = keysOf("Português");
    for (const QString &key : english - portuguese)
        ADD_FAILURE() << "only in English: " << key.toStdString();
    for (const QString &key : portuguese - english)
        ADD_FAILURE() << "only in Português: " << key.toStdString();
    const QSet<QString> read = keysReadByTheCode();
    for (const QString &key : read - english)
        ADD_FAILURE() << "read by the code but in no language file: " << key.toStdString();
    for (const QString &key : read - portuguese)
        ADD_FAILURE() << "read by the code but not in Português: " << key.toStdString();
    for (const QString &key : keysNamedInTheSource() - read)
        ADD_FAILURE() << "read by the code but not in LanguageKeys.h: " << key.toStdString();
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
        EXPECT_EQ(Ler_INI("Main", "K", Idioma::Caminho_Ficheiro(folder, name)), "Deutsch")
            << name.toStdString();
    temp.write("Languages/English.lng", "[Main]\nK=English\n");
    for (const QString &name : unusable)
        EXPECT_EQ(Ler_INI("Main", "K", Idioma::Caminho_Ficheiro(folder, name)), "English")
            << name.toStdString();
    EXPECT_EQ(Ler_INI("Main", "K", Idioma::Caminho_Ficheiro(folder, "Zulu")), "Zulu");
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

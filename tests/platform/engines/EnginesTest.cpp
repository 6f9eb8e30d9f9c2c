// Both engines looked up as the program looks them up, from the "lib" folder
// beside it: a probe program that links neither engine is copied into
// program folders laid out here and tells what it found.
#include "tests/support/Hang.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kWeb = QStringLiteral("quorlen_web_engine");
const QString kPlayer = QStringLiteral("quorlen_player_engine");

struct Found
{
    QString problem;
    QString file;
    QString from; // the file the entry point came from
    QString reason;
};

// A program folder holding a copy of the probe and, as each case lays it out,
// a "lib" folder.
class ProgramFolder
{
public:
    ProgramFolder() { EXPECT_TRUE(QFile::copy(QStringLiteral(QUORLEN_ENGINE_PROBE), program())); }
    QString program() const { return dir_.filePath(QStringLiteral("Quorlen")); }
    QString library(const QString &name) const
    {
        return dir_.filePath(QStringLiteral("lib/lib%1.so").arg(name));
    }
    void makeLib() const { QDir(dir_.path()).mkpath(QStringLiteral("lib")); }
    void install(const QString &name, const QString &from) const
    {
        makeLib();
        EXPECT_TRUE(QFile::copy(from, library(name)));
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        makeLib();
        QFile file(library(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // What the probe found, by library.
    QHash<QString, Found> probe() const
    {
        QProcess process;
        process.start(program(), {});
        EXPECT_TRUE(test_support::waitForEnd(process)) << "hung: the probe never ended";
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QHash<QString, Found> found;
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.split('\t');
            if (f.size() == 5)
                found.insert(QString::fromUtf8(f[0]),
                             {QString::fromUtf8(f[1]), QString::fromUtf8(f[2]),
                              QString::fromUtf8(f[3]), QString::fromUtf8(f[4])});
        }
        EXPECT_EQ(found.size(), 2);
        return found;
    }

private:
    QTemporaryDir dir_;
};

void installBoth(const ProgramFolder &folder)
{
    folder.install(kWeb, QStringLiteral(QUORLEN_WEB_ENGINE));
    folder.install(kPlayer, QStringLiteral(QUORLEN_PLAYER_ENGINE));
}

TEST(Engines, BothLoadFromTheLibFolderBesideTheProgram)
{
    ProgramFolder folder;
    installBoth(folder);
    const QHash<QString, Found> found = folder.probe();
    for (const QString &name : {kWeb, kPlayer}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(found[name].problem, "found");
        EXPECT_EQ(found[name].file, folder.library(name));
        EXPECT_EQ(found[name].from, folder.library(name)) << "not from the lib folder";
        EXPECT_EQ(found[name].reason, "");
    }
}

// A missing or broken library is told apart, with the file it concerns and
// the loader's words, so that the window can say what is wrong.
TEST(Engines, AMissingOrBrokenLibraryIsToldWithItsFileAndReason)
{
    struct Case
    {
        const char *name;
        std::function<void(const ProgramFolder &)> layOut;
        const char *web;
        const char *player;
    };
    const Case cases[] = {
        {"no lib folder", [](const ProgramFolder &) {}, "missing", "missing"},
        {"an empty lib folder", [](const ProgramFolder &f) { f.makeLib(); }, "missing", "missing"},
        {"a damaged library",
         [](const ProgramFolder &f) {
             installBoth(f);
             QFile::remove(f.library(kWeb));
             f.write(kWeb, "\x7f"
                           "ELF and then nothing a loader can use");
         },
         "unloadable", "found"},
        {"a text file in the library's place",
         [](const ProgramFolder &f) {
             installBoth(f);
             QFile::remove(f.library(kPlayer));
             f.write(kPlayer, "this is not a library\n");
         },
         "found", "unloadable"},
        {"a library without the entry point",
         [](const ProgramFolder &f) {
             f.install(kWeb, QStringLiteral(QUORLEN_PLAYER_ENGINE));
             f.install(kPlayer, QStringLiteral(QUORLEN_PLAYER_ENGINE));
         },
         "no-entry", "found"},
        {"a folder in the library's place",
         [](const ProgramFolder &f) {
             f.install(kWeb, QStringLiteral(QUORLEN_WEB_ENGINE));
             QDir().mkpath(f.library(kPlayer));
         },
         "found", "unloadable"},
        {"a dangling link",
         [](const ProgramFolder &f) {
             f.makeLib();
             QFile::link(f.library(QStringLiteral("gone")), f.library(kWeb));
             f.install(kPlayer, QStringLiteral(QUORLEN_PLAYER_ENGINE));
         },
         "missing", "found"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        c.layOut(folder);
        const QHash<QString, Found> found = folder.probe();
        for (const auto &[name, expected] :
             {std::pair{kWeb, c.web}, std::pair{kPlayer, c.player}}) {
            SCOPED_TRACE(name.toStdString());
            const Found &f = found[name];
            EXPECT_EQ(f.problem, expected);
            EXPECT_EQ(f.file, folder.library(name));
            const bool ok = f.problem == "found";
            EXPECT_EQ(f.from, ok ? folder.library(name) : QString());
            // The loader says what is wrong with a file that is there.
            EXPECT_EQ(f.reason.isEmpty(), ok || f.problem == "missing") << f.reason.toStdString();
        }
        if (QString::fromLatin1(c.web) == "no-entry") {
            EXPECT_TRUE(found[kWeb].reason.contains("quorlen_create_web_view"))
                << found[kWeb].reason.toStdString();
        }
    }
}

} // namespace

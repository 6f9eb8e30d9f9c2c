#include "foundation/Module_Geral.h"
#include "platform/SingleInstance.h"
#include "tests/support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct InstalledCase
{
    const char *name;
    const char *file; // nullptr: no preferences file
    Module_Geral::Resultado_Inicio expected;
};

class InstalledProgram : public ::testing::TestWithParam<InstalledCase>
{
};

TEST_P(InstalledProgram, ChoosesTheFirstWindow)
{
    const InstalledCase &c = GetParam();
    TempProgramFolder folder(false);
    if (c.file)
        folder.write("Options/Properties.ini", c.file);
    QStringList opened;
    Module_Geral::Janelas_Iniciais janelas{[&] { opened << "setup"; }, [&] { opened << "main"; }};
    platform::SingleInstance instance(folder.file("Quorlen"));
    const platform::ProgramFolder pasta(folder.path());

    EXPECT_EQ(Module_Geral::Main(pasta, instance, janelas), c.expected);
    EXPECT_EQ(opened,
              QStringList(c.expected == Module_Geral::Resultado_Inicio::Setup ? "setup" : "main"));
    EXPECT_EQ(Module_Geral::Caminho_Preferencias, pasta.preferencesFile());
    EXPECT_EQ(Module_Geral::Pasta_Programa().path(), pasta.path());
}

using R = Module_Geral::Resultado_Inicio;
INSTANTIATE_TEST_SUITE_P(
    Cases, InstalledProgram,
    ::testing::Values(
        InstalledCase{"exactly_False", "[Settings]\nInstalled_Program=False\n", R::Setup},
        InstalledCase{"blanks_around", "[settings]\ninstalled_program =  False \n", R::Setup},
        InstalledCase{"lower_case", "[Settings]\nInstalled_Program=false\n", R::Principal},
        InstalledCase{"upper_case", "[Settings]\nInstalled_Program=FALSE\n", R::Principal},
        InstalledCase{"True", "[Settings]\nInstalled_Program=True\n", R::Principal},
        InstalledCase{"empty", "[Settings]\nInstalled_Program=\n", R::Principal},
        InstalledCase{"missing_key", "[Settings]\nSkin=Pink\n", R::Principal},
        InstalledCase{"missing_file", nullptr, R::Principal}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StartRoutine, AFailingWindowDoesNotStopTheStart)
{
    TempProgramFolder folder(false);
    Module_Geral::Janelas_Iniciais janelas{{}, [] { throw std::runtime_error("load failed"); }};
    platform::SingleInstance instance(folder.file("Quorlen"));
    EXPECT_EQ(Module_Geral::Main(platform::ProgramFolder(folder.path()), instance, janelas),
              R::Principal);
}

TEST(StartRoutine, ShippedPreferencesOpenTheSetup)
{
    TempProgramFolder folder(false);
    QFile shipped(QStringLiteral(QUORLEN_SOURCE_DIR) + "/foundation/Options/Properties.ini");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    folder.write("Options/Properties.ini", shipped.readAll());
    bool setup = false;
    platform::SingleInstance instance(folder.file("Quorlen"));
    Module_Geral::Main(platform::ProgramFolder(folder.path()), instance,
                       {[&] { setup = true; }, {}});
    EXPECT_TRUE(setup);
}

QStringList filesBelow(const QString &path)
{
    QStringList files;
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files << path + " " + QString::number(QFileInfo(path).size());
    }
    files.sort();
    return files;
}

bool waitForFile(const QString &path, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(path) || QFileInfo(path).size() == 0) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(StartRoutine, ASecondStartEndsAtOnceWhileTheFirstRuns)
{
    TempProgramFolder folder(false);
    TempProgramFolder markers(false);
    folder.write("Options/Properties.ini", "[Settings]\nInstalled_Program=True\n");
    const QString helper = QCoreApplication::applicationDirPath() + "/foundation_start_helper";

    QProcess first;
    first.start(helper, {folder.path(), markers.file("first")});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(waitForFile(markers.file("first"), 60000)) << "the first instance never opened";
    EXPECT_EQ(markers.read("first"), "main");
    const QStringList before = filesBelow(folder.path());

    QProcess second;
    second.start(helper, {folder.path(), markers.file("second")});
    ASSERT_TRUE(second.waitForFinished(60000)) << "the second instance did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(markers.file("second")));
    EXPECT_EQ(filesBelow(folder.path()), before);
    EXPECT_EQ(first.state(), QProcess::Running);

    // Once the first is gone (even killed, leaving its lock behind), the
    // program starts again.
    first.kill();
    first.waitForFinished();
    QProcess third;
    third.start(helper, {folder.path(), markers.file("third")});
    ASSERT_TRUE(waitForFile(markers.file("third"), 60000)) << "a dead instance blocks the start";
    third.kill();
    third.waitForFinished();
}

TEST(StartRoutine, TheProgramItselfRunsOnce)
{
    const QString built = QStringLiteral(QUORLEN_PROGRAM_DIR) + "/Quorlen";
    if (!QFileInfo::exists(built))
        GTEST_SKIP() << "Quorlen is not built";
    TempProgramFolder folder;
    ASSERT_TRUE(QFile::copy(built, folder.file("Quorlen")));
    folder.write("Options/Properties.ini",
                 "[Settings]\nInstalled_Program=False\n[Preferences]\nLanguage=English\n");
    // With every folder of the program present the setup window writes nothing
    // until OK, so any change below comes from the second start.
    QDir(folder.path()).mkpath("Data/Backups");
    const QString lock = platform::SingleInstance::lockPathFor(folder.file("Quorlen"));

    QProcess first;
    first.start(folder.file("Quorlen"), {});
    ASSERT_TRUE(waitForFile(lock, 60000)) << "the first start never claimed the program";
    const QStringList before = filesBelow(folder.path());

    // Another session or user (ssh, sudo) has another runtime folder: the
    // program folder is still in use.
    QTemporaryDir otherRuntime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", otherRuntime.path());
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(folder.file("Quorlen"), {});
    ASSERT_TRUE(second.waitForFinished(60000)) << "the second start did not end";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(filesBelow(folder.path()), before);
    // The first is still up: it has its setup window open.
    EXPECT_FALSE(first.waitForFinished(500));
    first.kill();
    first.waitForFinished();
}

TEST(StartRoutine, OtherProgramFoldersAreOtherPrograms)
{
    TempProgramFolder a(false), b(false);
    platform::SingleInstance first(a.file("Quorlen"));
    platform::SingleInstance second(b.file("Quorlen"));
    EXPECT_FALSE(first.anotherInstanceRuns());
    EXPECT_FALSE(second.anotherInstanceRuns());
    EXPECT_FALSE(first.anotherInstanceRuns()); // asking again keeps the claim
}

TEST(ModuleGeral, ExisteFicheiroOuPasta)
{
    TempProgramFolder folder(false);
    folder.write("Data/file.txt", "x");
    const std::tuple<QString, bool, bool> cases[] = {
        {folder.path(), true, true},
        {folder.file("Data"), true, true},
        {folder.file("Data/file.txt"), true, false},
        {folder.file("Data/file.txt"), false, true},
        {folder.file("missing"), true, false},
        {"", true, false},
        {"", false, false},
        {QString::fromLatin1("bad\0name", 8), true, false},
    };
    for (const auto &[path, folderWanted, expected] : cases)
        EXPECT_EQ(Module_Geral::Existe_Ficheiro_ou_Pasta(path, folderWanted), expected)
            << path.toStdString() << " " << folderWanted;
}

} // namespace

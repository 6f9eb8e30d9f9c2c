#include "foundation/Module_Geral.h"
#include "platform/System/SingleInstance.h"
#include "tests/support/Hang.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct InstalledCase
{
    const char *name;
    const char *file; // nullptr: no preferences file
    Module_Geral::StartResult expected;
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
    Module_Geral::StartWindows janelas{[&] { opened << "setup"; }, [&] { opened << "main"; }};
    platform::SingleInstance instance(folder.file("Quorlen"));
    const platform::ProgramFolder pasta(folder.path());

    EXPECT_EQ(Module_Geral::Main(pasta, instance, janelas), c.expected);
    EXPECT_EQ(opened,
              QStringList(c.expected == Module_Geral::StartResult::Setup ? "setup" : "main"));
    EXPECT_EQ(Module_Geral::Caminho_Preferencias, pasta.preferencesFile());
    EXPECT_EQ(Module_Geral::programFolder().path(), pasta.path());
}

using R = Module_Geral::StartResult;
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
    Module_Geral::StartWindows janelas{{}, [] { throw std::runtime_error("load failed"); }};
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

// Waits for another process to write the file; false when it hung (the
// file comes at once on an idle machine).
bool waitForFile(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(path) || QFileInfo(path).size() == 0) {
        if (timer.elapsed() > test_support::kHangMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

QString helperProgram()
{
    return QCoreApplication::applicationDirPath() + "/foundation_start_helper";
}

TEST(StartRoutine, ASecondStartEndsAtOnceWhileTheFirstRuns)
{
    TempProgramFolder folder(false);
    TempProgramFolder markers(false);
    folder.write("Options/Properties.ini", "[Settings]\nInstalled_Program=True\n");
    const QString helper = helperProgram();

    QProcess first;
    first.start(helper, {folder.path(), markers.file("first")});
    ASSERT_TRUE(test_support::waitForStart(first)) << "hung: the first instance never started";
    ASSERT_TRUE(waitForFile(markers.file("first"))) << "hung: the first instance never opened";
    EXPECT_EQ(markers.read("first"), "main");
    const QStringList before = filesBelow(folder.path());

    QProcess second;
    second.start(helper, {folder.path(), markers.file("second")});
    ASSERT_TRUE(test_support::waitForEnd(second)) << "hung: the second instance never ended";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(markers.file("second")));
    EXPECT_EQ(filesBelow(folder.path()), before);
    EXPECT_EQ(first.state(), QProcess::Running);

    // Once the first is gone (even killed, leaving its lock behind), the
    // program starts again.
    first.kill();
    EXPECT_TRUE(test_support::waitForEnd(first)) << "hung: the killed process never ended";
    QProcess third;
    third.start(helper, {folder.path(), markers.file("third")});
    ASSERT_TRUE(waitForFile(markers.file("third"))) << "hung: a dead instance blocks the start";
    third.kill();
    EXPECT_TRUE(test_support::waitForEnd(third)) << "hung: the killed process never ended";
}

// Which process holds a lock (flock) on `path`, read from the kernel's own
// list so that asking takes nothing from anyone; 0 when none does.
qint64 lockHolder(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    const QByteArray file = QByteArray::number(major(info.st_dev), 16).rightJustified(2, '0') +
                            ':' +
                            QByteArray::number(minor(info.st_dev), 16).rightJustified(2, '0') +
                            ':' + QByteArray::number(qulonglong(info.st_ino));
    QFile locks("/proc/locks");
    if (!locks.open(QIODevice::ReadOnly))
        return 0;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[5] == file)
            return fields[4].toLongLong();
    }
    return 0;
}

// A copy of the program left something where the lock lives, or still
// holds it: the next start opens its window unless a living copy holds the
// folder, and then it ends at once, writing nothing.
struct LeftLock
{
    enum Holder { None, Killed, Terminated, KilledLeavingAChild, Living };
    const char *name;
    // The lock file's bytes before any copy runs ("PID" stands for this
    // living process); none: no file.
    std::optional<std::string_view> content;
    Holder holder;
};

class StartWithALock : public ::testing::TestWithParam<LeftLock>
{
};

TEST_P(StartWithALock, StartsUnlessALivingCopyHoldsTheFolder)
{
    const LeftLock &c = GetParam();
    TempProgramFolder folder(false);
    TempProgramFolder markers(false);
    folder.write("Options/Properties.ini", "[Settings]\nInstalled_Program=True\n");
    const QString lock = platform::SingleInstance::lockPathFor(folder.file("Quorlen"));
    if (c.content) {
        QDir().mkpath(QFileInfo(lock).path());
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(c.content->data(), qsizetype(c.content->size()))
                       .replace("PID", QByteArray::number(getpid())));
    }

    QProcess holder;
    qint64 child = 0;
    if (c.holder != LeftLock::None) {
        QStringList arguments{folder.path(), markers.file("holder")};
        if (c.holder == LeftLock::KilledLeavingAChild)
            arguments << "spawn";
        holder.start(helperProgram(), arguments);
        ASSERT_TRUE(test_support::waitForStart(holder)) << "hung: the holder never started";
        ASSERT_TRUE(waitForFile(markers.file("holder"))) << "hung: the holder never opened";
        child = markers.read("holder.child").toLongLong();
        if (c.holder == LeftLock::Terminated)
            holder.terminate();
        else if (c.holder != LeftLock::Living)
            holder.kill();
        if (c.holder != LeftLock::Living) {
            ASSERT_TRUE(test_support::waitForEnd(holder)) << "hung: the holder never ended";
        }
    }
    const QStringList before = filesBelow(folder.path());

    QProcess next;
    next.start(helperProgram(), {folder.path(), markers.file("next")});
    if (c.holder == LeftLock::Living) {
        ASSERT_TRUE(test_support::waitForEnd(next)) << "hung: the second start never ended";
        EXPECT_EQ(next.exitCode(), 0);
        EXPECT_FALSE(QFileInfo::exists(markers.file("next")));
        EXPECT_EQ(filesBelow(folder.path()), before);
        EXPECT_EQ(holder.state(), QProcess::Running);
    } else {
        EXPECT_TRUE(waitForFile(markers.file("next"))) << "hung: the start was refused";
        EXPECT_EQ(lockHolder(lock), next.processId());
    }
    next.kill();
    EXPECT_TRUE(test_support::waitForEnd(next)) << "hung: the killed process never ended";
    holder.kill();
    EXPECT_TRUE(test_support::waitForEnd(holder)) << "hung: the killed process never ended";
    if (child > 0)
        ::kill(pid_t(child), SIGKILL);
}

constexpr char kGarbage[] = "\x01\xff\xfe garbage\0\n-17\n\n\x80";
constexpr std::string_view kOtherHost = "PID\nQuorlen\nanother-host.example\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, StartWithALock,
    ::testing::Values(
        LeftLock{"empty", "", LeftLock::None},
        LeftLock{"garbage", std::string_view(kGarbage, sizeof kGarbage - 1), LeftLock::None},
        LeftLock{"other_host", kOtherHost, LeftLock::None},
        LeftLock{"holder_killed", {}, LeftLock::Killed},
        LeftLock{"holder_terminated", {}, LeftLock::Terminated},
        LeftLock{"holder_killed_its_child_lives_on", {}, LeftLock::KilledLeavingAChild},
        LeftLock{"other_host_then_holder_killed", kOtherHost, LeftLock::Killed},
        LeftLock{"living_holder", {}, LeftLock::Living},
        LeftLock{"living_holder_over_stale_content", "", LeftLock::Living}),
    [](const auto &info) { return std::string(info.param.name); });

// A message as the box shows it, without the line breaks it wraps long
// paths with (and the blanks it trims at each break), so that a path can be
// looked for whatever the length of the temporary folder.
QString unbroken(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// A UTF-16 preferences file is read (its settings count) but never written:
// the start says so, naming the file, and then opens its window.
TEST(StartRoutine, AUtf16PreferencesFileIsToldAndRead)
{
    TempProgramFolder folder(false);
    TempProgramFolder markers(false);
    const QString text = QStringLiteral("\uFEFF[Settings]\r\nInstalled_Program=False\r\n");
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    folder.write("Options/Properties.ini", utf16);

    QProcess start;
    start.start(helperProgram(), {folder.path(), markers.file("start")});
    ASSERT_TRUE(waitForFile(markers.file("start"))) << "hung: no window opened";
    EXPECT_EQ(markers.read("start"), "setup"); // Installed_Program=False was read
    const QString told = unbroken(QString::fromUtf8(markers.read("start.message")));
    EXPECT_TRUE(told.contains("UTF-16")) << told.toStdString();
    EXPECT_TRUE(told.contains(unbroken(folder.file("Options/Properties.ini"))))
        << told.toStdString();
    start.kill();
    EXPECT_TRUE(test_support::waitForEnd(start)) << "hung: the killed process never ended";
    EXPECT_EQ(folder.read("Options/Properties.ini"), utf16);
}

// What stands at Data/.Quorlen.lock when the lock cannot be taken there,
// though Data/ is writable: a copy in another session (another runtime
// folder) would run beside it if the lock moved away, so each start is
// refused with a message naming the file and the system's reason, and
// writes nothing. A link is refused whatever it names: followed, a link to
// /dev/null or to another folder's lock would share one lock between two
// program folders, and the start in one would end the other's at once
// without a word.
struct UnusableLock
{
    enum Kind {
        DanglingLink,
        LinkToDevNull,
        LinkToAnotherFoldersLock,
        Socket,
        Pipe,
        Folder,
        FileThisUserMayNotOpen
    };
    const char *name;
    Kind kind;
    int error; // the system's error whose reason the message carries
};

class StartWithAnUnusableLock : public ::testing::TestWithParam<UnusableLock>
{
};

// A user other than root, for whom a file of mode 0000 cannot be opened.
constexpr uid_t kNobody = 65534;

// Binds a socket at `path` through its folder, so that a path longer than
// a socket address holds still works.
int bindSocketAt(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const int folder = ::open(QFile::encodeName(QFileInfo(path).path()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const bool bound = fd >= 0 && folder >= 0 && here >= 0 && ::fchdir(folder) == 0 &&
                       ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (here >= 0 && ::fchdir(here) != 0)
        ADD_FAILURE() << "cannot return to the working folder";
    for (const int open : {folder, here})
        if (open >= 0)
            ::close(open);
    if (!bound && fd >= 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST_P(StartWithAnUnusableLock, IsRefusedAndTold)
{
    const UnusableLock &c = GetParam();
    TempProgramFolder folder(false);
    TempProgramFolder markers(false);
    TempProgramFolder other(false);
    folder.write("Options/Properties.ini", "[Settings]\nInstalled_Program=True\n");
    const QString lock = platform::SingleInstance::lockPathFor(folder.file("Quorlen"));
    const QByteArray name = QFile::encodeName(lock);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(lock).path()));
    int socketFd = -1;
    QString linked; // where a link points, which the message names too
    const bool asAnotherUser = c.kind == UnusableLock::FileThisUserMayNotOpen && geteuid() == 0;
    switch (c.kind) {
    case UnusableLock::DanglingLink:
        linked = "/nonexistent-quorlen-folder/.Quorlen.lock";
        break;
    case UnusableLock::LinkToDevNull:
        linked = "/dev/null";
        break;
    case UnusableLock::LinkToAnotherFoldersLock:
        other.write("Data/.Quorlen.lock", "");
        linked = platform::SingleInstance::lockPathFor(other.file("Quorlen"));
        break;
    case UnusableLock::Socket:
        socketFd = bindSocketAt(lock);
        ASSERT_GE(socketFd, 0) << std::strerror(errno);
        break;
    case UnusableLock::Pipe:
        ASSERT_EQ(::mkfifo(name.constData(), 0666), 0);
        break;
    case UnusableLock::Folder:
        ASSERT_TRUE(QDir().mkpath(lock));
        break;
    case UnusableLock::FileThisUserMayNotOpen:
        folder.write("Data/.Quorlen.lock", "");
        ASSERT_EQ(::chmod(name.constData(), 0), 0);
        // Root opens any file: the starts run without root's rights, in a
        // user namespace of their own where they still own the folders, or
        // else as another user, for whom the folders are opened up.
        if (asAnotherUser) {
            for (const QString &path : {folder.path(), folder.file("Data"), markers.path()})
                ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0777), 0);
        }
        break;
    }
    if (!linked.isEmpty()) {
        ASSERT_EQ(::symlink(QFile::encodeName(linked).constData(), name.constData()), 0);
    }
    const QStringList before = filesBelow(folder.path());
    const QStringList otherBefore = filesBelow(other.path());

    // Two starts, each from its own session: neither runs.
    for (const char *marker : {"first", "second"}) {
        QTemporaryDir runtime;
        QProcess start;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        if (asAnotherUser) {
            ASSERT_EQ(::chown(QFile::encodeName(runtime.path()).constData(), kNobody, kNobody), 0);
            start.setChildProcessModifier([] {
                if (::unshare(CLONE_NEWUSER) == 0)
                    return;
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                    ::setuid(kNobody) != 0)
                    ::_exit(97);
            });
        }
        start.setProcessEnvironment(environment);
        start.start(helperProgram(), {folder.path(), markers.file(marker)});
        ASSERT_TRUE(test_support::waitForEnd(start)) << "hung: the start never ended";
        EXPECT_EQ(start.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(start.exitCode(), 1) << marker;
        EXPECT_FALSE(QFileInfo::exists(markers.file(marker))) << "a window opened";
        const QString told =
            unbroken(QString::fromUtf8(markers.read(QString(marker) + ".message")));
        EXPECT_TRUE(told.contains(unbroken(lock))) << told.toStdString();
        // The reason in the words the program takes it in (Qt's own for a
        // few errors, the system's in this run's language for the rest).
        EXPECT_TRUE(told.contains(unbroken(qt_error_string(c.error)))) << told.toStdString();
        // A long reason keeps its end: the place the link names.
        if (!linked.isEmpty()) {
            EXPECT_TRUE(told.contains(unbroken(linked).right(100))) << told.toStdString();
        }
        EXPECT_EQ(filesBelow(folder.path()), before);
        EXPECT_EQ(filesBelow(other.path()), otherBefore);
    }
    if (socketFd >= 0)
        ::close(socketFd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartWithAnUnusableLock,
    ::testing::Values(
        UnusableLock{"dangling_link", UnusableLock::DanglingLink, ELOOP},
        UnusableLock{"link_to_dev_null", UnusableLock::LinkToDevNull, ELOOP},
        UnusableLock{"link_to_another_folders_lock", UnusableLock::LinkToAnotherFoldersLock, ELOOP},
        UnusableLock{"socket", UnusableLock::Socket, ENXIO},
        UnusableLock{"pipe", UnusableLock::Pipe, ENXIO},
        UnusableLock{"folder", UnusableLock::Folder, EISDIR},
        UnusableLock{"file_this_user_may_not_open", UnusableLock::FileThisUserMayNotOpen, EACCES}),
    [](const auto &info) { return std::string(info.param.name); });

// With the program folder read-only and Data/ writable, two starts from
// different sessions (another runtime folder each) still share one lock:
// both would write the same catalogue.
TEST(StartRoutine, AReadOnlyProgramFolderWithAWritableDataFolderRunsOnce)
{
    QUORLEN_MOUNT_HERE_OR_IN_A_CHILD();
    SmallDisk program(1024);
    ASSERT_TRUE(program.mounted());
    TempProgramFolder markers(false);
    QDir(program.path()).mkpath("Options");
    QDir(program.path()).mkpath("Data");
    {
        QFile preferences(program.file("Options/Properties.ini"));
        ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
        preferences.write("[Settings]\nInstalled_Program=True\n");
    }
    SmallDisk data(1024, program.file("Data"));
    ASSERT_TRUE(data.mounted());
    ASSERT_TRUE(program.makeReadOnly());

    QTemporaryDir runtimeA, runtimeB;
    const auto start = [&](QProcess &process, const QTemporaryDir &runtime, const char *marker) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        process.setProcessEnvironment(environment);
        process.start(helperProgram(), {program.path(), markers.file(marker)});
        return test_support::waitForStart(process);
    };
    QProcess first, second;
    ASSERT_TRUE(start(first, runtimeA, "first")) << "hung: the first start never started";
    ASSERT_TRUE(waitForFile(markers.file("first"))) << "hung: the first start never opened";
    ASSERT_TRUE(start(second, runtimeB, "second")) << "hung: the second start never started";
    ASSERT_TRUE(test_support::waitForEnd(second)) << "hung: the second start never ended";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(markers.file("second")));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    EXPECT_TRUE(test_support::waitForEnd(first)) << "hung: the killed process never ended";
}

// Where the lock lives when Data/ is missing (the start makes it again) and
// when nothing can be written there (the runtime folder takes the lock,
// since no save can happen).
TEST(StartRoutine, TheLockLivesInDataUnlessNothingCanBeSavedThere)
{
    {
        TempProgramFolder folder(false);
        ASSERT_TRUE(QDir(folder.file("Data")).removeRecursively());
        platform::SingleInstance first(folder.file("Quorlen"));
        platform::SingleInstance second(folder.file("Quorlen"));
        EXPECT_FALSE(first.anotherInstanceRuns());
        EXPECT_TRUE(QFileInfo(folder.file("Data")).isDir());
        EXPECT_EQ(lockHolder(platform::SingleInstance::lockPathFor(folder.file("Quorlen"))),
                  getpid());
        EXPECT_TRUE(second.anotherInstanceRuns());
    }
    {
        TempProgramFolder folder(false);
        ASSERT_TRUE(QDir(folder.file("Data")).removeRecursively());
        folder.write("Data", "a file where the folder should be");
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        platform::SingleInstance first(folder.file("Quorlen"));
        platform::SingleInstance second(folder.file("Quorlen"));
        EXPECT_FALSE(first.anotherInstanceRuns());
        EXPECT_EQ(lockHolder(platform::SingleInstance::fallbackLockPathFor(folder.file("Quorlen"))),
                  getpid());
        EXPECT_TRUE(second.anotherInstanceRuns());
        EXPECT_EQ(folder.read("Data"), "a file where the folder should be");
        qunsetenv("XDG_RUNTIME_DIR");
    }
}

TEST(StartRoutine, TheProgramItselfRunsOnce)
{
    const QString built = QStringLiteral(QUORLEN_PROGRAM_DIR) + "/Quorlen";
    if (!QFileInfo::exists(built))
        QUORLEN_SKIP_UNLESS_REQUIRED("Quorlen is not built");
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
    QElapsedTimer claiming;
    claiming.start();
    while (lockHolder(lock) != first.processId() && claiming.elapsed() < test_support::kHangMs)
        QThread::msleep(20);
    ASSERT_EQ(lockHolder(lock), first.processId())
        << "hung: the first start never claimed the program";
    const QStringList before = filesBelow(folder.path());

    // Another session or user (ssh, sudo) has another runtime folder: the
    // program folder is still in use.
    QTemporaryDir otherRuntime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", otherRuntime.path());
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(folder.file("Quorlen"), {});
    ASSERT_TRUE(test_support::waitForEnd(second)) << "hung: the second start never ended";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(filesBelow(folder.path()), before);
    // The first is still up, its setup window open: it holds the program
    // still (a process that has ended holds no lock).
    EXPECT_EQ(lockHolder(lock), first.processId());
    first.kill();
    EXPECT_TRUE(test_support::waitForEnd(first)) << "hung: the killed process never ended";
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

#include "MessageCapture.h"
#include "QtPrinting.h"
#include "foundation/Class_Save_Grid.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/System/WorkerThreads.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Hang.h"
#include "tests/support/RequiredCases.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

using platform::FlexGrid;

namespace {

const char *const kLoopVariable = "QUORLEN_CATALOGUE_SAVE_LOOP";

using test_support::readFile;

void makeCatalogue(FlexGrid &g, int films, const QString &tag)
{
    g.setCols(9);
    g.setRows(films + 1);
    g.setRowTexts(
        0, {"Id", "Name", "Category", "Type", "Rating", "Actors", "Comments", "Path", "Cover"});
    for (int r = 1; r <= films; ++r)
        g.setRowTexts(r, {QString::number(r), QString("%1 film %2").arg(tag).arg(r), "Drama",
                          "Filme", "3", "", QString(120, QChar('c')), "/f.mkv", ""});
}

bool save(FlexGrid &g, const QString &path, int *error = nullptr)
{
    Class_Save_Grid saver;
    saver.setFlexGrid(&g);
    const bool ok = saver.SaveSettings(path, true, true, true, true);
    if (error)
        *error = saver.lastSaveError();
    return ok;
}

// Lowers this process's file-size limit for one scope: writes past it fail
// as on a full disk (EFBIG instead of a signal).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved_;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(CatalogueSafety, FailedWriteReportsFailureAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Library.ini");
    FlexGrid small;
    makeCatalogue(small, 3, "old");
    ASSERT_TRUE(save(small, file));
    const QByteArray before = readFile(file);

    // A small catalogue is written row by row, a large one in blocks encoded
    // on other threads: a failure part-way is caught on both paths.
    for (const int films : {2000, 6000}) {
        FlexGrid big;
        makeCatalogue(big, films, "new");
        int error = 0;
        {
            FileSizeLimit limit(64 * 1024);
            EXPECT_FALSE(save(big, file, &error)) << films;
        }
        EXPECT_NE(error, 0) << films;
        EXPECT_EQ(readFile(file), before) << films;
        // No temporary file is left behind either.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Library.ini"}));
    }
}

// A worker thread that fails while it encodes its run of a large
// catalogue's rows (out of memory, or any other failure) fails the save as a
// full disk does: the old file stays, no temporary file is left, the other
// runs are over before the save returns, and the program goes on saving.
TEST(CatalogueSafety, AFailingRowWorkerFailsTheSaveAndNothingElse)
{
    const int runs = platform::WorkerThreads::shared().capacity();
    if (runs < 2)
        QUORLEN_SKIP_UNLESS_REQUIRED("no worker thread: the rows are encoded on the saving thread");
    struct ResetHook
    {
        ~ResetHook() { Class_Save_Grid::setRowRunHook({}); }
    } resetHook;
    QTemporaryDir dir;
    const QString file = dir.filePath("Library.ini");
    FlexGrid old;
    makeCatalogue(old, 3, "old");
    ASSERT_TRUE(save(old, file));
    const QByteArray before = readFile(file);
    FlexGrid big;
    makeCatalogue(big, 6000, "new");

    struct Case
    {
        int failing;
        bool outOfMemory;
        int error;
    };
    for (const Case c : {Case{0, true, Class_Save_Grid::kOutOfMemory},
                         Case{runs / 2, true, Class_Save_Grid::kOutOfMemory},
                         Case{runs - 1, false, Class_Save_Grid::kInternalError}}) {
        std::atomic<int> othersDone{0};
        Class_Save_Grid::setRowRunHook([&](int run) {
            if (run == c.failing) {
                if (c.outOfMemory)
                    throw std::bad_alloc();
                throw std::runtime_error("worker failed");
            }
            // Still at the grid a while: a save that returned before the
            // others ended would leave them reading it.
            QThread::msleep(40);
            ++othersDone;
        });
        int error = 0;
        EXPECT_FALSE(save(big, file, &error)) << c.failing;
        EXPECT_EQ(error, c.error) << c.failing;
        EXPECT_EQ(othersDone.load(), runs - 1) << c.failing;
        EXPECT_EQ(readFile(file), before) << c.failing;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Library.ini"}));
    }

    Class_Save_Grid::setRowRunHook({});
    ASSERT_TRUE(save(big, file));
    FlexGrid back;
    Class_Save_Grid loader;
    loader.setFlexGrid(&back);
    ASSERT_TRUE(loader.LoadSettings(file, true, true, true, true));
    ASSERT_EQ(back.Rows(), big.Rows());
    EXPECT_EQ(back.rowTexts(6000), big.rowTexts(6000));
}

TEST(CatalogueSafety, SaveIntoAFolderThatCannotBeWritten)
{
    // Permissions do not bind root: as root the test runs again in a user
    // namespace of its own, where this process's files are still its own
    // but root's rights over them are gone.
    if (geteuid() == 0) {
        const QStringList options{QStringLiteral("--user")};
        if (test_namespace::inside())
            FAIL() << "root's rights stayed in the user namespace";
        if (!test_namespace::available(options))
            QUORLEN_SKIP_UNLESS_REQUIRED("permissions do not bind root, and no user namespace "
                                         "can be made here");
        test_namespace::runInChild(options);
        return;
    }
    QTemporaryDir dir;
    const QString folder = dir.filePath("Data");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/Library.ini";
    FlexGrid g;
    makeCatalogue(g, 3, "old");
    ASSERT_TRUE(save(g, file));
    const QByteArray before = readFile(file);

    EXPECT_FALSE(save(g, dir.filePath("Missing/Library.ini")));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    makeCatalogue(g, 10, "new");
    EXPECT_FALSE(save(g, file));
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readFile(file), before);
}

// The child side of the next test: saves two different catalogues in turn
// until it is killed.
TEST(CatalogueSafety, SaveLoopChild)
{
    const QString file = qEnvironmentVariable(kLoopVariable);
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as the child of KilledSavesNeverLeaveABrokenFile";
    FlexGrid a, b;
    makeCatalogue(a, 1500, "a");
    makeCatalogue(b, 2500, "b");
    for (;;) {
        save(a, file);
        save(b, file);
    }
}

TEST(CatalogueSafety, KilledSavesNeverLeaveABrokenFile)
{
    MessageCapture boxes;
    QTemporaryDir dir;
    const QString file = dir.filePath("Library.ini");
    QRandomGenerator random(20261214);
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kLoopVariable, file);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setStandardOutputFile(QProcess::nullDevice());
        // The child saves for ever: it must end with this test, however the
        // test ends (a failed assertion, a crash, a time-out's kill). A
        // parent that died before the request took hold is seen as another
        // parent.
        const pid_t parent = ::getpid();
        child.setChildProcessModifier([parent] {
            if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
                ::_exit(1);
        });
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=CatalogueSafety.SaveLoopChild"});
        ASSERT_TRUE(test_support::waitForStart(child)) << "hung: the saving child never started";
        // Let it save at least once, then kill it somewhere inside a save.
        // (Only a hang ends the wait, however slowly a busy machine starts
        // the child.)
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(file) && waited.elapsed() < test_support::kHangMs)
            QThread::msleep(5);
        ASSERT_TRUE(QFile::exists(file)) << "hung: the child never saved";
        QThread::msleep(random.bounded(5, 120));
        child.kill();
        ASSERT_TRUE(test_support::waitForEnd(child)) << "hung: the killed child never ended";

        FlexGrid g;
        Class_Save_Grid loader;
        loader.setFlexGrid(&g);
        ASSERT_TRUE(loader.LoadSettings(file, true, true, true, true)) << "round " << round;
        ASSERT_TRUE(g.Rows() == 1501 || g.Rows() == 2501) << g.Rows();
        const QString tag = g.Rows() == 1501 ? "a" : "b";
        EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 1), QString("%1 film %2").arg(tag).arg(g.Rows() - 1));
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace

#pragma once

// What every benchmark program shares: the figure line, the durable folder
// flush that an atomic write ends with, the timing of runs, the memory of a
// process with its helpers and a made-up catalogue of films.

#include "platform/Grid/FlexGrid.h"
#include "tests/support/LargePictures.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

namespace bench {

// Only a hang ends a bench's wait.
constexpr int kHangMs = 120000;

// Runs the event loop until `done` holds, looking every millisecond; false
// when it hung. (QTest's waits sleep between turns, which would show as
// gaps in a figure of the window thread.)
inline bool runUntil(const std::function<bool()> &done)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    look.start(1);
    QTimer::singleShot(kHangMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// One figure against its baseline from the same run, e.g.
// "load: 1.84x (41.20 ms vs 22.40 ms baseline)".
inline void report(const char *name, double value, double baseline, const char *unit = "ms")
{
    std::printf("%s: %.2fx (%.2f %s vs %.2f %s baseline)\n", name, value / baseline, value, unit,
                baseline, unit);
    std::fflush(stdout);
}

// As every durable atomic write does after its rename.
inline void syncFolder(const QString &file)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Memory of a process and of every process below it, in megabytes: the
// resident set (pages shared between them counted once in each) and the
// proportional set (each shared page divided among the processes that map
// it, so the sum is what the tree costs the machine).
struct Memory
{
    double rssMb = 0;
    double pssMb = 0;
    int processes = 0;
};

// The kilobytes on the line of a /proc file that starts with `key`.
inline double procKb(const QString &file, const QByteArray &key)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : in.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// A child is listed under the thread that started it, and the program's
// helpers (the picture decoders) are started from worker threads: every
// thread's list is read, not only the main thread's.
inline QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(tasks.filePath(task + QStringLiteral("/children")));
        if (list.open(QIODevice::ReadOnly))
            for (const QByteArray &child : list.readAll().split(' '))
                if (!child.trimmed().isEmpty())
                    children.push_back(child.trimmed().toLongLong());
    }
    return children;
}

inline Memory treeMemory(qint64 pid)
{
    Memory memory;
    QList<qint64> pids{pid};
    for (int i = 0; i < pids.size(); ++i) {
        const QString proc = QStringLiteral("/proc/%1/").arg(pids[i]);
        memory.rssMb += procKb(proc + QStringLiteral("status"), "VmRSS:") / 1024.0;
        memory.pssMb += procKb(proc + QStringLiteral("smaps_rollup"), "Pss:") / 1024.0;
        ++memory.processes;
        pids += childrenOf(pids[i]);
    }
    return memory;
}

inline Memory ownTreeMemory()
{
    return treeMemory(qint64(::getpid()));
}

// The middle one of the timings (the upper middle of an even count).
inline double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// `work` run `runs` times in a row; the median of its times.
inline double medianMs(const std::function<void()> &work, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(elapsedMs(work));
    return median(times);
}

// Times of a figure and of its baseline, each the median of its runs.
struct Medians
{
    double figure = 0;
    double baseline = 0;
};

// The baseline and the figure timed in turn, run by run, so that a machine
// whose load changes while the program runs slows both alike. Each is given
// the number of its run, so that a run can take other data than the one
// before: a repeat of the same work may be served by a cache that a user's
// first try finds cold. `prepare`, when given, runs before each of them
// outside the clock.
inline Medians alternateMedians(const std::function<void(int run)> &figure,
                                const std::function<void(int run)> &baseline, int runs,
                                const std::function<void(int run)> &prepare = {})
{
    std::vector<double> figures, baselines;
    for (int run = 0; run < runs; ++run) {
        if (prepare)
            prepare(run);
        baselines.push_back(elapsedMs([&] { baseline(run); }));
        if (prepare)
            prepare(run);
        figures.push_back(elapsedMs([&] { figure(run); }));
    }
    return {median(figures), median(baselines)};
}

// The window programs measure offscreen unless the caller chose a platform.
inline void offscreenUnlessChosen()
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline const QStringList kFilmCategories = {"Action", "Drama", "Comedy", "Thriller", "Another"};

// The program's 18 categories as the English language file names them.
inline const QStringList kEnglishCategories = {
    "Action", "Animation", "Adventure", "Comedy",   "Crime",  "Documentary",
    "Sports", "Drama",     "Western",   "Sci-Fi",   "War",    "Musical",
    "Police", "Romance",   "Series",    "Thriller", "Horror", "Another"};

// Whole words from `pool`, separated by blanks, cut to a length between the
// two bounds.
inline QString words(QRandomGenerator &random, const QStringList &pool, int minLength,
                     int maxLength)
{
    const int length = int(random.bounded(minLength, maxLength + 1));
    QString text;
    while (text.size() < length)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) +
                pool[int(random.bounded(int(pool.size())))];
    return text.left(length);
}

// A header row and `films` made-up films in a grid of the catalogue's nine
// columns, texts drawn from `pool`, categories from `categories`, every
// other film with a cover. The seed is fixed, so every run measures the same
// catalogue.
inline void fillFilms(platform::FlexGrid &g, int films, const QStringList &pool,
                      const QStringList &categories = kFilmCategories)
{
    QRandomGenerator random(1234);
    g.setRows(films + 1);
    g.setRowTexts(
        0, {"Id", "Name", "Category", "Type", "Rating", "Actors", "Comments", "Path", "Cover"});
    for (int r = 1; r <= films; ++r) {
        const QString name = words(random, pool, 10, 60);
        g.setRowTexts(r, {QString::number(r), name,
                          categories[int(random.bounded(int(categories.size())))], "Filme",
                          QString::number(random.bounded(6)), words(random, pool, 0, 40),
                          words(random, pool, 0, 250), "/home/user/Films/" + name + ".mkv",
                          random.bounded(2) ? "/home/user/Covers/" + name + ".jpg" : QString()});
    }
}

// Gives every film of `g` (rows 1 on, cover column 8) a cover file of its
// own in `folder`: a few small pictures written under as many names, so no
// decoded cover can be reused from one film to the next. False when a file
// cannot be written.
inline bool writeOwnCovers(platform::FlexGrid &g, const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    std::vector<QByteArray> pictures;
    for (QColor colour : {QColor(Qt::darkCyan), QColor(Qt::darkRed), QColor(Qt::darkGreen)})
        pictures.push_back(test_support::flatJpeg({200, 300}, colour));
    for (int r = 1; r < g.Rows(); ++r) {
        const QString cover = folder + QStringLiteral("/%1.jpg").arg(r);
        QFile file(cover);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(pictures[size_t(r) % pictures.size()]) < 0)
            return false;
        g.setTextMatrix(r, 8, cover);
    }
    return true;
}

} // namespace bench

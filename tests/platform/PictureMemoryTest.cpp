// What large cover files cost the program and its decoders once they are
// shown: nothing kept. A program of its own, so that no other test's
// allocations move the figures.
#include "platform/Pictures/Pictures.h"
#include "platform/System/WorkerThreads.h"
#include "tests/support/SanitizerHeap.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

// The resident memory of a process, in bytes ("self" for this one).
qint64 residentBytes(const QString &pid = QStringLiteral("self"))
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
}

// What this process holds: its resident memory; under AddressSanitizer,
// whose quarantine keeps freed blocks resident, the heap in use.
qint64 programBytes()
{
#ifdef QUORLEN_TEST_ASAN
    return sanitizer_heap::live.load();
#else
    return residentBytes();
#endif
}

// The process ids of the decoders this process runs: its children that
// run the decoder program.
QStringList decoderIds()
{
    QStringList ids;
    const QString self = QString::number(::getpid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // The state, then the parent's id; the name is cut to 15 bytes.
        if (fields.size() > 1 && fields[1] == self.toLatin1() && line.contains("(quorlen-picture"))
            ids << pid;
    }
    return ids;
}

// A cover file of `bytes` (0: as small as it is): a small picture, and after its end the rest of
// the file (a camera's or an editor's data that readers skip). Holes, so
// that making ten of them costs no writing.
void writeCover(const QString &path, qint64 bytes)
{
    QImage picture(300, 400, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(path, "PNG"));
    if (bytes == 0)
        return;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(bytes));
}

// Ten cover files of 20 to 29 MB, read and shown at a tile's size four at
// a time on the worker threads as the covers are, and again at the cover
// panel's: the program is no larger afterwards than before (it grew by the
// files it read, as the allocator kept them), and the decoders, idle
// again, are no larger than they started by more than a little.
TEST(PictureMemory, LargeCoverFilesLeaveNothingBehind)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<QString> covers;
    for (int i = 0; i < 10; ++i) {
        covers.push_back(folder.filePath(QStringLiteral("cover%1.png").arg(i)));
        writeCover(covers.back(), (20 + i) * kMegabyte + 12345 * i);
    }
    const QString small = folder.filePath(QStringLiteral("small.png"));
    writeCover(small, 0);
    const auto showAll = [](const std::vector<QString> &paths, QSize size) {
        std::vector<platform::WorkerThreads::Job<QImage>> jobs;
        for (const QString &path : paths)
            jobs.push_back(platform::WorkerThreads::shared().run(
                [path, size] { return platform::pictures::loadStretched(path, size); },
                platform::WorkerThreads::Priority::Background));
        int shown = 0;
        for (auto &job : jobs)
            shown += job.get().size() == size ? 1 : 0;
        return shown;
    };
    // The decoders and the threads started, the code paths run once.
    ASSERT_EQ(showAll(std::vector<QString>(8, small), {90, 130}), 8);
    const qint64 before = programBytes();
    qint64 decodersBefore = 0;
    for (const QString &pid : decoderIds())
        decodersBefore = std::max(decodersBefore, residentBytes(pid));
    ASSERT_GT(before, 0);
    ASSERT_GT(decodersBefore, 0);

    EXPECT_EQ(showAll(covers, {90, 130}), 10);
    EXPECT_EQ(showAll(covers, {400, 600}), 10);
    const qint64 after = programBytes();
    EXPECT_LT(after - before, 8 * kMegabyte)
        << "before " << before / kMegabyte << " MB, after " << after / kMegabyte << " MB";
    // Idle again: each decoder holds about what it held when it started.
    const QStringList decoders = decoderIds();
    EXPECT_FALSE(decoders.isEmpty());
    for (const QString &pid : decoders)
        EXPECT_LT(residentBytes(pid), decodersBefore + 8 * kMegabyte)
            << "decoder " << pid.toStdString() << ": " << residentBytes(pid) / kMegabyte
            << " MB, at its start " << decodersBefore / kMegabyte << " MB";
}

} // namespace

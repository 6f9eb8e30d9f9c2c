// The decoder program itself, fed the hostile table row by row over its own
// protocol. In the sanitizer build the program fed is a copy of the decoder
// built with AddressSanitizer and without its address-space bound (which
// the sanitizer's shadow memory cannot live under), so that a write past a
// buffer in any decode ends that decoder with a report instead of passing.
#include "platform/Pictures/PictureDecoder/ProcessorTime.h"
#include "tests/platform/DecoderProcess.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/LargePictures.h"
#include "tests/support/SanitizerHeap.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace {

namespace wire = platform::pictures::wire;
using decoder_process::Decoder;
using decoder_process::processorMs;
using decoder_process::statusName;

// Every hostile picture ends its decode well: with an answer, or with the
// decoder ended by its own time bounds. Any other end (a sanitizer's
// report, a crash) fails. QUORLEN_SHOW_HOSTILE=1 prints each row's
// processor time, the margin to the bound.
TEST(PictureDecoder, EveryHostilePictureEndsItsDecodeWell)
{
    const QList<test_support::HostilePicture> &table = test_support::hostilePictures();
    const bool show = qEnvironmentVariableIsSet("QUORLEN_SHOW_HOSTILE");
    std::optional<Decoder> decoder;
    for (const test_support::HostilePicture &row : table) {
        SCOPED_TRACE(row.name);
        if (!decoder) {
            decoder.emplace(QUORLEN_FED_DECODER);
            ASSERT_TRUE(decoder->started()) << QUORLEN_FED_DECODER;
            // Its start's own work is not counted in the first row's.
            QImage pixel(1, 1, QImage::Format_RGB32);
            pixel.fill(Qt::red);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            pixel.save(&buffer, "PNG");
            ASSERT_TRUE(decoder->ask(png, {1, 1}));
        }
        const qint64 before = processorMs(decoder->pid());
        const std::optional<wire::Answer> answer = decoder->ask(row.bytes, {90, 130});
        std::string outcome;
        qint64 usedMs = 0;
        if (answer) {
            usedMs = processorMs(decoder->pid()) - before;
            EXPECT_EQ(answer->magic, wire::kAnswerMagic);
            outcome = statusName(answer->status);
        } else {
            const int status = decoder->end(&usedMs);
            usedMs -= before;
            decoder.reset();
            // Its processor-time bound, or the alarm it sets as a backstop
            // on the clock (a machine too busy to give it the time).
            EXPECT_TRUE(WIFSIGNALED(status) &&
                        (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGALRM))
                << "ended with status " << status;
            outcome = WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                          : "exited " + std::to_string(WEXITSTATUS(status));
        }
        if (show)
            std::printf("%-58s %6lld ms  %s\n", row.name, usedMs, outcome.c_str());
    }
    // A decoder that leaks or writes where it should not at its end is
    // seen too: it ends with its input, status 0.
    if (decoder) {
        const int status = decoder->end();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

// A file passed over open is trusted no more than a picture's bytes: the
// decoder checks what it is and how large, and reads no more than its
// bound. A FIFO or a device is answered at once, refused, whatever the
// program checked before (it might have been swapped in between).
// The processor time this process has used, in microseconds.
std::int64_t usedMicroseconds()
{
    rusage used = {};
    ::getrusage(RUSAGE_SELF, &used);
    return std::int64_t(used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000000 +
           used.ru_utime.tv_usec + used.ru_stime.tv_usec;
}

// A decoder reads one picture after another, and each picture's bound is
// set on the processor time the process has used so far: the part of a
// second begun before it is never taken off its bound, or a picture would
// be refused as "more than N seconds of work" after far less.
TEST(PictureDecoder, EachPictureHasItsWholeProcessorTimeWhateverCameBefore)
{
    rlimit unbounded = {};
    ASSERT_EQ(::getrlimit(RLIMIT_CPU, &unbounded), 0);
    // Work of pictures before: well inside a second begun.
    volatile std::uint64_t work = 0;
    while (usedMicroseconds() % 1000000 < 100000 || usedMicroseconds() % 1000000 > 800000)
        for (int i = 0; i < 100000; ++i)
            work = work + std::uint64_t(i);
    const std::int64_t before = usedMicroseconds();
    platform::pictures::decoder::limitProcessorTime(1);
    const std::int64_t after = usedMicroseconds();
    rlimit bound = {};
    ASSERT_EQ(::getrlimit(RLIMIT_CPU, &bound), 0);
    ASSERT_EQ(::setrlimit(RLIMIT_CPU, &unbounded), 0);
    EXPECT_GE(std::int64_t(bound.rlim_cur) * 1000000, before + 1000000);
    EXPECT_LT(std::int64_t(bound.rlim_cur) * 1000000, after + 2000000);
}

TEST(PictureDecoder, FilesPassedOverAreCheckedAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("cover.png"));
    {
        QImage cover(40, 30, QImage::Format_RGB32);
        cover.fill(Qt::blue);
        ASSERT_TRUE(cover.save(picture, "PNG"));
    }
    const QByteArray fifo = QFile::encodeName(folder.filePath(QStringLiteral("fifo")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const qint64 size = QFileInfo(picture).size();
    const struct Case
    {
        const char *name;
        QByteArray path;
        std::uint64_t maxBytes;
        wire::Status status;
    } cases[] = {
        {"regular file", QFile::encodeName(picture), 1 << 20, wire::Status::Picture},
        {"regular file of exactly the bound", QFile::encodeName(picture), std::uint64_t(size),
         wire::Status::Picture},
        {"regular file over the bound", QFile::encodeName(picture), std::uint64_t(size - 1),
         wire::Status::FileTooLarge},
        {"FIFO with no writer", fifo, 1 << 20, wire::Status::NotRead},
        {"endless device", "/dev/zero", 1 << 20, wire::Status::NotRead},
        {"folder", QFile::encodeName(folder.path()), 1 << 20, wire::Status::NotRead},
    };
    Decoder decoder(QUORLEN_FED_DECODER);
    ASSERT_TRUE(decoder.started()) << QUORLEN_FED_DECODER;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = ::open(c.path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0) << c.path.constData();
        const std::optional<wire::Answer> answer =
            decoder.ask({}, {20, 15}, nullptr, fd, c.maxBytes);
        ::close(fd);
        ASSERT_TRUE(answer) << "the decoder ended with status " << decoder.end();
        EXPECT_EQ(statusName(answer->status), std::string(statusName(c.status)));
    }
    // Still serving pictures sent as bytes.
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<wire::Answer> answer = decoder.ask(file.readAll(), {20, 15});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, wire::Status::Picture);
}

} // namespace

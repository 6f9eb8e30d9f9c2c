// The bounds on a decode's time, tried with decoders that never finish
// (tests/platform/StuckPictureDecoder.cpp), never with a picture chosen to
// be slow: a decoder at work for ever is ended by its processor-time bound,
// which the system counts in processor time; one asleep or stopped by the
// held bound, and one at work however starved by the wall bound, both on
// the program clock, which the test holds and moves past them.
#include "platform/Pictures/PictureDecoders.h"
#include "platform/Pictures/Pictures.h"
#include "platform/System/ProgramClock.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/Hang.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace {

namespace decoders = platform::pictures::decoders;
using platform::pictures::Decoded;
using platform::pictures::Refusal;

QByteArray smallPng()
{
    QImage pixel(4, 3, QImage::Format_RGB32);
    pixel.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixel.save(&buffer, "PNG");
    return bytes;
}

using Child = test_support::ChildProcess;

QList<Child> children()
{
    return test_support::childProcesses();
}

// Whether a decoder has read its request and is in `state` (R ready to
// run, S asleep, T stopped).
bool decoderAsked(char state)
{
    for (const Child &child : children())
        if (child.name == "asked" && child.state == state)
            return true;
    return false;
}

// A decode on a thread of its own, as the worker threads ask.
class DecodeAway
{
public:
    explicit DecodeAway(QByteArray bytes)
        : thread_([this, bytes = std::move(bytes)] {
              decoded_ = platform::pictures::decodePictureStretched(bytes, {40, 30});
              done_ = true;
          })
    {
    }
    // A decode that has not ended (the test failed) is ended with its
    // decoder.
    ~DecodeAway()
    {
        if (!done_)
            decoders::endAll(false);
        thread_.join();
    }
    DecodeAway(const DecodeAway &) = delete;
    DecodeAway &operator=(const DecodeAway &) = delete;

    bool done() const { return done_; }
    // Once done().
    const Decoded &decoded() const { return decoded_; }

private:
    std::atomic<bool> done_{false};
    Decoded decoded_;
    std::thread thread_;
};

// Every bound ends its kind of stuck decoder, refused as too slow, and the
// decoder is reaped; the next picture gets a decoder of its own. The clock
// moves only when the test moves it, so that no other bound than the one
// tried can end the decode first, and none waits.
TEST(PictureDeadline, EachBoundEndsTheDecoderItIsFor)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Bounds on the clock far beyond the hang bound: only the test's moving
    // the clock can end a decode by them.
    decoders::TimeBounds far;
    far.cpuSeconds = 3600;
    far.heldMs = 3600 * 1000;
    far.wallMs = 2 * far.heldMs;
    decoders::TimeBounds quickWork = far;
    quickWork.cpuSeconds = 1;
    const struct Case
    {
        const char *name;
        const char *decoder; // what the stuck decoder does
        char state;          // and the state it is in meanwhile
        decoders::TimeBounds bounds;
        qint64 advanceMs; // how far the clock is moved
    } cases[] = {
        {"at work for ever: the processor-time bound", "spins", 'R', quickWork, 0},
        {"asleep for ever: the held bound", "sleeps", 'S', far, far.heldMs},
        {"stopped: the held bound", "stops", 'T', far, far.heldMs},
        {"at work for ever, however starved: the wall bound", "spins", 'R', far, far.wallMs},
    };
    const QString program = decoders::program();
    const QByteArray picture = smallPng();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString stuck = folder.filePath(QString::fromLatin1(c.decoder));
        if (!QFile::exists(stuck)) {
            ASSERT_TRUE(QFile::link(QStringLiteral(QUORLEN_STUCK_DECODER), stuck));
        }
        decoders::endAll(false);
        decoders::setProgram(stuck);
        decoders::setTimeBounds(c.bounds);
        {
            platform::ManualClock clock;
            const DecodeAway decode(picture);
            ASSERT_TRUE(test_support::waitUntil([&] { return decoderAsked(c.state); }))
                << "hung: no decoder took the request";
            clock.advance(c.advanceMs);
            ASSERT_TRUE(test_support::waitUntil([&] { return decode.done(); }))
                << "hung: the stuck decoder was not ended";
            EXPECT_EQ(decode.decoded().refusal, Refusal::TooSlow);
            EXPECT_TRUE(decode.decoded().image.isNull());
        }
        // Ended and reaped: no process is left, not even a zombie.
        EXPECT_TRUE(children().isEmpty())
            << children().size() << " left, the first " << children().constFirst().name.constData()
            << " in " << children().constFirst().state;
        decoders::setTimeBounds({});
        decoders::setProgram(program);
        EXPECT_EQ(platform::pictures::decodePictureStretched(picture, {8, 6}).image.size(),
                  QSize(8, 6));
    }
    decoders::endAll(false);
}

} // namespace

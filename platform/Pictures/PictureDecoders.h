#pragma once

#include "platform/Pictures/Pictures.h"

#include <QByteArray>
#include <QSize>
#include <QString>

// The decoder processes: every picture from outside is decoded by the
// program's own decoder program (quorlen-picture-decoder, in the "lib"
// folder beside the program), in a process whose address space and time
// the system limits. A decoder that takes too long, answers wrongly or dies
// is ended, its picture refused, and the next picture gets a new one; no
// decoder's work or fault reaches the program.
//
// A few decoders are kept running between pictures (as many as the covers
// decode at once), so a page of covers does not pay a process start for
// each. They end with the program: their input closes when it goes.
namespace platform::pictures::decoders {

// Processor time a decode may use: a cover or a photo of 50 megapixels takes
// well under a second on an ordinary machine; a picture that takes longer
// is a bomb (a JPEG repeating its scans, a PNG unpacking text) and shows as
// no cover. Counted in processor time (the system ends the decoder past
// it), so a busy machine does not refuse good pictures.
inline constexpr int kDecodeCpuSeconds = 3;
// Longest a decode may take, from the request to the last pixel of the
// answer, counted as the time the decoder was held: none of its threads
// ready to run (platform::HeldClock), and not waiting for the thread that
// asked to take its part of the exchange. Past it the decoder is ended and
// the picture shows as no cover. A decoder opens nothing and cannot wait on
// anything but that exchange, so this only ends one that is stuck
// (stopped, or held by a broken exchange); the bound on the work is the
// processor time above. A machine that gives the decoder, or the thread
// that asks, little of a processor (busy with other work, or the program at
// a low priority) does not refuse good pictures: measured, a 36 MP picture
// needed 35 s on the wall clock at a low priority beside one busy program.
// Read on the program clock (platform/System/ProgramClock.h).
inline constexpr int kDecodeTimeMs = 20000;
// Longest a decode may take on the program clock, however starved: the
// bound that ends every decode (no window waits for it).
inline constexpr int kDecodeWallMs = 300000;

// The bounds on one decode's time: the constants above, unless a test or a
// benchmark set others (tests of real pictures set bounds far above any
// machine's need, so that a busy machine cannot fail them; the bounds' own
// tests use decodes that never end).
struct TimeBounds
{
    int cpuSeconds = kDecodeCpuSeconds;
    qint64 heldMs = kDecodeTimeMs;
    qint64 wallMs = kDecodeWallMs;
};
TimeBounds timeBounds();
void setTimeBounds(const TimeBounds &bounds);

// The picture in `bytes`, decoded and stretched to `size` (the picture as it
// is when `size` is empty) in a decoder process within `limits`; blocks the
// calling thread until the answer comes or the deadline passes. Meant for
// the program's worker threads; any thread may call it.
Decoded decode(const QByteArray &bytes, QSize size, const Limits &limits);

// The same for the open file `fd` (a regular file the caller has checked):
// the decoder reads it with a copy of the descriptor, within the limits'
// size, so that its bytes never pass through the program.
Decoded decodeFile(int fd, QSize size, const Limits &limits);

// The decoder program used: "lib/quorlen-picture-decoder" beside the
// program, unless one was set.
QString program();
// Uses the decoder program at `path` (programs without a program folder of
// their own: tests and benchmarks). A change ends every decoder of the
// program before, those decoding included (as endAll does), so that no
// picture is decoded by it afterwards.
void setProgram(const QString &path);

// Starts the decoders the covers use, on the calling thread, so that the
// first page of covers does not wait for them to start.
void prepare();

// Ends every decoder, those decoding included: the decodes waiting for them
// end at once, refused. With `forGood`, no decoder is started afterwards
// (the program ends); otherwise the next picture starts a new one.
void endAll(bool forGood);

// Benchmarks only: decodes with `decoder` in the calling thread instead
// (as pictures were decoded before there were decoder processes), to compare
// the two; nullptr goes back to the processes.
using InProcessDecoder = Decoded (*)(const QByteArray &bytes, QSize size, const Limits &limits);
void decodeInProcessForBench(InProcessDecoder decoder);

} // namespace platform::pictures::decoders

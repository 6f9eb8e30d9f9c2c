#pragma once

// The answers a hostile or broken server can send, for the tests of every
// part that talks HTTP, and a probe of the memory a test process reached.

#include "SanitizerHeap.h"
#include "TestHttpServer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QThread>

#include <functional>

#include <malloc.h>

namespace hostile {

// A club answer whose one film's title holds `depth` nested elements.
inline QByteArray nestedXml(int depth)
{
    QByteArray xml = "<pesquisa><resultado><Titulo>";
    xml.reserve(depth * 7 + 100);
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    xml += "deep";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    return xml + "</Titulo></resultado></pesquisa>";
}

// A club answer with `films` films of a title each, in as few bytes as it
// takes: 150,000 films fill 7 MB, under the 8 MB bound.
inline QByteArray manyFilms(int films)
{
    QByteArray xml = "<pesquisa>";
    xml.reserve(films * 48 + 32);
    for (int i = 0; i < films; ++i)
        xml += "<resultado><Titulo>F" + QByteArray::number(i) + "</Titulo></resultado>";
    return xml + "</pesquisa>";
}

// A club answer of one film whose title is `bytes` long.
inline QByteArray hugeCell(int bytes)
{
    return "<pesquisa><resultado><Id_Filme>1</Id_Filme><Titulo>" + QByteArray(bytes, 'W') +
           "</Titulo></resultado></pesquisa>";
}

// A club answer whose films' titles are markup: a picture of an endless
// device, bold letters, a link and an escaped character.
inline QByteArray markupTitles()
{
    const QByteArray titles[] = {"&lt;img src=&quot;/dev/zero&quot;&gt;", "&lt;b&gt;bold&lt;/b&gt;",
                                 "&lt;a href=&quot;http://127.0.0.1:9/&quot;&gt;link&lt;/a&gt;",
                                 "&amp;amp; &amp;lt;"};
    QByteArray xml = "<pesquisa>";
    int id = 0;
    for (const QByteArray &title : titles)
        xml += "<resultado><Id_Filme>m" + QByteArray::number(++id) + "</Id_Filme><Titulo>" + title +
               "</Titulo></resultado>";
    return xml + "</pesquisa>";
}

inline TestHttpServer::Reply endless(TestHttpServer::Stream stream)
{
    TestHttpServer::Reply reply{200, {}, "text/xml"};
    reply.stream = stream;
    return reply;
}

// A redirect to `target` on the same server.
inline TestHttpServer::Reply movedTo(const QByteArray &target)
{
    TestHttpServer::Reply reply{302, {}, {}};
    reply.reason = "Found";
    reply.headers = {{"Location", target}};
    return reply;
}

// `body` a piece of `bytes` every `everyMs`.
inline TestHttpServer::Reply slowBody(const QByteArray &body, int bytes, int everyMs)
{
    TestHttpServer::Reply reply{200, body, "text/xml"};
    reply.stream = TestHttpServer::Stream::Trickle;
    reply.trickleBytes = bytes;
    reply.trickleMs = everyMs;
    return reply;
}

// `reply`, sent only once the test releases the server.
inline TestHttpServer::Reply held(TestHttpServer::Reply reply)
{
    reply.held = true;
    return reply;
}

// A server that takes the request and never answers, the connection open.
inline TestHttpServer::Reply neverAnswering()
{
    TestHttpServer::Reply reply;
    reply.silent = true;
    return reply;
}

// What a hostile server does once it lets go of a request.
enum class Worst {
    Nothing,  // no answer ever
    Trickles, // a byte now and then, for ever
    Floods,   // more than any bound, announced or not
    Redirects // on and on, each step a redirect
};

// Whether a server that does `worst`, having streamed `streamed` bytes since
// it let go, has shown what it does to a request bounded to `boundBytes`: a
// request still running then runs on until its time-out. A flood past twice
// the bound shows a client that went on reading in its memory; a redirect
// chain ends the request by itself. (The time-outs read the program clock,
// which a test moves by hand: the wall clock's pace of a trickle changes
// nothing.)
inline bool hasDoneItsWorst(Worst worst, qint64 streamed, qint64 boundBytes)
{
    switch (worst) {
    case Worst::Nothing:
        return true;
    case Worst::Trickles:
        // Its bytes come on the wall clock, which no time-out reads: a
        // request it holds ends when the program clock says.
        return true;
    case Worst::Floods:
        return streamed > 2 * boundBytes + (32 << 20);
    case Worst::Redirects:
        return false;
    }
    return true;
}

// A server that a request of the program must survive: the answer to one
// step of a request (`hop` 0, then each redirect it follows), held at the
// step where the request waits on the server, so that a test sees what the
// program does while the server holds it, then lets the server do its
// worst.
struct Server
{
    const char *name;
    Worst worst;
    std::function<TestHttpServer::Reply(const QByteArray &target, int hop)> reply;

    bool hasDoneItsWorst(qint64 streamed, qint64 boundBytes) const
    {
        return hostile::hasDoneItsWorst(worst, streamed, boundBytes);
    }
};

// Every hostile server, in one table for the tests and the benchmark.
inline const QList<Server> &servers()
{
    using Stream = TestHttpServer::Stream;
    // The redirect chain holds its third step: the request has followed
    // two redirects by then.
    constexpr int kHeldHop = 2;
    static const QList<Server> table = {
        {"never answering", Worst::Nothing,
         [](const QByteArray &, int) { return held(neverAnswering()); }},
        {"a byte a second", Worst::Trickles,
         [](const QByteArray &, int) { return held(slowBody(QByteArray(4096, 'x'), 1, 1000)); }},
        {"a gigabyte announced", Worst::Floods,
         [](const QByteArray &, int) {
             TestHttpServer::Reply reply = endless(Stream::EndlessBody);
             reply.headers = {
                 {"Content-Length", QByteArray::number(TestHttpServer::kEndlessLimit)}};
             return held(reply);
         }},
        {"endless chunked", Worst::Floods,
         [](const QByteArray &, int) { return held(endless(Stream::EndlessChunked)); }},
        {"endless headers", Worst::Floods,
         [](const QByteArray &, int) { return held(endless(Stream::EndlessHeaders)); }},
        {"a redirect chain", Worst::Redirects,
         [](const QByteArray &target, int hop) {
             const TestHttpServer::Reply reply = movedTo(target + "x");
             return hop == kHeldHop ? held(reply) : reply;
         }},
    };
    return table;
}

// The peak resident memory of this process from the probe's start on, in
// MiB: the start resets the kernel's high-water mark to the memory in use;
// and the memory in use now against the start, what was not given back.
// Under AddressSanitizer, both count the heap itself (SanitizerHeap.h).
class PeakMemory
{
public:
#ifdef QUORLEN_TEST_ASAN
    PeakMemory() : start_(sanitizer_heap::restartPeak()) {}
    double growthMiB() const
    {
        return double(sanitizer_heap::peak.load() - start_) / 1048576.0;
    }
    double keptMiB() const
    {
        return double(sanitizer_heap::live.load() - start_) / 1048576.0;
    }
#else
    PeakMemory()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        reset.close(); // the write reaches the kernel here, before the start is read
        start_ = field("VmHWM:");
        startLive_ = liveBytes();
    }
    double growthMiB() const
    {
        return double(field("VmHWM:") - start_) / 1024.0;
    }
    // What is still allocated, not what is still resident: the allocator
    // keeps freed memory of the network thread's arena for reuse after a
    // large buffer was given back (its trim threshold rises with it), which
    // a starved run measured at 17 MB of resident memory no one held.
    double keptMiB() const
    {
        return double(liveBytes() - startLive_) / 1048576.0;
    }
#endif
    // Waits up to `ms` for what was not given back to fall under `mib`; what
    // is left then. A request that was cut off gives its network thread's
    // buffers back only when that thread has ended, on a thread of its own.
    double keptAfterMiB(double mib, int ms) const
    {
        QElapsedTimer clock;
        clock.start();
        while (keptMiB() >= mib && clock.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        return keptMiB();
    }

private:
    // A line of /proc/self/status in kB.
    static qint64 field(const QByteArray &name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(name))
                return line.mid(name.size()).trimmed().split(' ').value(0).toLongLong();
        }
        return 0;
    }
#ifndef QUORLEN_TEST_ASAN
    // Bytes allocated and not freed, over every arena and mapped block.
    static qint64 liveBytes()
    {
        const struct mallinfo2 info = mallinfo2();
        return qint64(info.uordblks + info.hblkhd);
    }
    qint64 startLive_ = 0;
#endif
    qint64 start_ = 0;
};

} // namespace hostile

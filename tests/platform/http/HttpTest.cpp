#include "platform/Net/Http.h"

#include "HostileAnswers.h"
#include "StallMeter.h"
#include "TestHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using platform::Http;
using platform::HttpResponse;

namespace {

// A request of the window thread, waited for by the test: the test's own
// loop turns until the answer is in.
HttpResponse getWaiting(const QUrl &url, int timeoutMs = Http::DefaultTimeoutMs,
                        qint64 maxBytes = Http::DefaultMaxBytes)
{
    HttpResponse answer;
    QEventLoop loop;
    bool ended = false;
    const platform::HttpRequest request = Http::start(
        url,
        [&](const HttpResponse &response) {
            answer = response;
            ended = true;
            loop.quit();
        },
        timeoutMs, maxBytes);
    if (!ended)
        loop.exec();
    return answer;
}

struct Case
{
    const char *name;
    TestHttpServer::Reply reply;
    int readyState;
    int status;
    QByteArray body;
};

} // namespace

// Every outcome a caller tells apart: complete answers of any status keep
// their body; a connection that drops, an answer cut short and a server that
// answers too late are failures without status.
TEST(Http, AnswersAndFailures)
{
    const QList<Case> cases = {
        {"ok", {200, "hello"}, 4, 200, "hello"},
        {"not found", {404, "HTTP Error 404"}, 4, 404, "HTTP Error 404"},
        {"server error", {500, "<pesquisa/>"}, 4, 500, "<pesquisa/>"},
        {"empty body", {200, ""}, 4, 200, ""},
        {"dropped", {200, "x", "text/plain", 0, true}, 1, 0, ""},
        {"cut short", {200, QByteArray(4000, 'a'), "text/plain", 0, false, true}, 1, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server([&](const QByteArray &) { return c.reply; });
        const HttpResponse r = getWaiting(QUrl(server.root() + "/a"), 5000);
        EXPECT_EQ(r.readyState, c.readyState);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.completed(), c.readyState == 4);
        EXPECT_EQ(r.error.isEmpty(), c.readyState == 4);
        EXPECT_FALSE(Http::busy());
    }
}

// Redirects are followed to web addresses only, a few at most, each hop
// within the one time-out; a redirect's own page is never the answer.
TEST(Http, RedirectsAreFollowedWithinTheirBounds)
{
    struct Redirect
    {
        const char *name;
        QByteArray location; // where "/a" sends
        QString error;       // empty: "/end" is the answer
    };
    const Redirect cases[] = {
        {"relative", "/end", {}},
        {"two hops", "/hop", {}},
        {"without end", "/a", QStringLiteral("too many redirects")},
        {"to a local file", "file:///etc/passwd",
         QStringLiteral("redirect to a less safe address refused")},
    };
    for (const Redirect &c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server([&](const QByteArray &target) {
            if (target == "/a") {
                TestHttpServer::Reply moved = hostile::movedTo(c.location);
                moved.body = "the redirect's own page";
                return moved;
            }
            if (target == "/hop")
                return hostile::movedTo("/end");
            return TestHttpServer::Reply{200, "the answer"};
        });
        const HttpResponse r = getWaiting(QUrl(server.root() + "/a"), 5000);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.completed(), c.error.isEmpty());
        EXPECT_EQ(r.body, c.error.isEmpty() ? QByteArray("the answer") : QByteArray());
        EXPECT_FALSE(Http::busy());
    }
}

TEST(Http, RefusedPortAndNonHttpAddressFail)
{
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    const HttpResponse refused = getWaiting(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    EXPECT_FALSE(refused.completed());
    EXPECT_FALSE(refused.error.isEmpty());
    for (const char *address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "not a url"}) {
        const HttpResponse r = getWaiting(QUrl(QString::fromLatin1(address)));
        EXPECT_FALSE(r.completed()) << address;
        EXPECT_TRUE(r.body.isEmpty()) << address;
    }
}

// A stalled server must not keep the window waiting for good.
TEST(Http, SlowServerTimesOut)
{
    TestHttpServer server([](const QByteArray &) {
        TestHttpServer::Reply reply{200, "late"};
        reply.delayMs = 20000;
        return reply;
    });
    const test_support::ThreadClock clock;
    const HttpResponse r = getWaiting(QUrl(server.root() + "/slow"), 200);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.completed());
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(Http, AnswerLargerThanTheBoundFails)
{
    TestHttpServer server([](const QByteArray &) {
        return TestHttpServer::Reply{200, QByteArray(64 * 1024, 'x'), "text/plain"};
    });
    const HttpResponse r = getWaiting(QUrl(server.root() + "/big"), 5000, 1024);
    EXPECT_FALSE(r.completed());
    EXPECT_TRUE(r.body.isEmpty());
    const HttpResponse fits = getWaiting(QUrl(server.root() + "/big"), 5000, 64 * 1024);
    EXPECT_EQ(fits.body.size(), 64 * 1024);
}

// Requests run side by side and never hold the thread that starts them; a
// dropped or replaced handle cancels its request (its function is never
// called); waiting for an answer is refused on the application's thread and
// served on any other.
TEST(Http, RequestsNeverWaitOnTheApplicationThread)
{
    TestHttpServer server([](const QByteArray &target) {
        TestHttpServer::Reply reply{200, target};
        reply.delayMs = target == "/slow" ? 300 : 0;
        return reply;
    });
    QStringList told;
    QEventLoop loop;
    platform::HttpRequest slow = Http::start(QUrl(server.root() + "/slow"), [&](const auto &r) {
        told.append(QString::fromLatin1(r.body));
        loop.quit();
    });
    platform::HttpRequest quick = Http::start(QUrl(server.root() + "/quick"), [&](const auto &r) {
        told.append(QString::fromLatin1(r.body));
    });
    platform::HttpRequest dropped = Http::start(QUrl(server.root() + "/dropped"),
                                                [&](const auto &) { told.append("dropped"); });
    // Nothing is told from within start(), nor before the event loop runs.
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(slow.running() && quick.running() && dropped.running());
    EXPECT_TRUE(Http::busy());
    dropped = {};
    loop.exec();
    EXPECT_EQ(told, (QStringList{"/quick", "/slow"}));
    EXPECT_FALSE(slow.running());

    // A newer request in the handle's place cancels the older one.
    told.clear();
    platform::HttpRequest choice = Http::start(QUrl(server.root() + "/slow"), [&](const auto &r) {
        told.append(QString::fromLatin1(r.body));
    });
    choice = Http::start(QUrl(server.root() + "/quick"), [&](const auto &r) {
        told.append(QString::fromLatin1(r.body));
        loop.quit();
    });
    loop.exec();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(told, QStringList{"/quick"});
    EXPECT_FALSE(Http::busy());

    const HttpResponse refused = Http::get(QUrl(server.root() + "/quick"), 5000);
    EXPECT_FALSE(refused.completed());
    EXPECT_FALSE(refused.error.isEmpty());
    // A worker thread waits; the test's thread serves it meanwhile.
    HttpResponse fromWorker;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { fromWorker = Http::get(QUrl(server.root() + "/worker"), 5000); }));
    worker->start();
    while (!worker->wait(QDeadlineTimer(10)))
        QCoreApplication::processEvents();
    EXPECT_EQ(fromWorker.body, "/worker");
}

// A server that never ends its answer: the request gives up at the size
// bound or the time-out, whichever the answer reaches first, the time-out
// holds while the server floods us, and the memory taken meanwhile stays
// near the bound whatever the server sends.
TEST(Http, HostileAnswersEndAtTheirBoundWithinMemory)
{
    using Stream = TestHttpServer::Stream;
    struct Hostile
    {
        const char *name;
        TestHttpServer::Reply reply;
        int timeoutMs;
        bool timesOut;      // else: too large
        bool moved = false; // reached through a redirect
    };
    // An answer refused as too large reaches its bound however long the
    // test's server (on this thread) takes to send it: its time-out only
    // bounds a hang.
    constexpr int kHangMs = 180000;
    const QList<Hostile> cases = {
        {"endless chunked body", hostile::endless(Stream::EndlessChunked), kHangMs, false},
        {"endless body without length", hostile::endless(Stream::EndlessBody), kHangMs, false},
        {"endless body behind a redirect", hostile::endless(Stream::EndlessBody), kHangMs, false,
         true},
        {"endless headers", hostile::endless(Stream::EndlessHeaders), 1500, true},
        {"slow body", hostile::slowBody(QByteArray(1024 * 1024, 'x'), 512, 20), 1500, true},
    };
    for (const Hostile &c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server([&](const QByteArray &target) {
            if (target == "/a" && c.moved)
                return hostile::movedTo("/moved");
            return target == "/next" ? TestHttpServer::Reply{200, "next"} : c.reply;
        });
        const hostile::PeakMemory memory;
        // The window thread's own time, which a starved processor does
        // not stretch.
        const test_support::ThreadClock clock;
        const HttpResponse r = getWaiting(QUrl(server.root() + "/a"), c.timeoutMs);
        const qint64 elapsed = clock.elapsed();
        EXPECT_FALSE(r.completed());
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_EQ(r.timedOut, c.timesOut);
        EXPECT_EQ(r.error,
                  c.timesOut ? QStringLiteral("timed out") : QStringLiteral("answer too large"));
        EXPECT_LT(elapsed, c.timeoutMs + 1000);
        // The bound, a copy of it as the answer ends, and the buffers.
        EXPECT_LT(memory.growthMiB(), 2 * Http::DefaultMaxBytes / 1048576.0 + 16);
        EXPECT_FALSE(Http::busy());
        // Nothing of the hostile answer is left to hold up the next one.
        const HttpResponse next = getWaiting(QUrl(server.root() + "/next"), 3000);
        EXPECT_EQ(next.body, "next") << next.error.toStdString();
    }
}

// A body above the bound, at once or behind a redirect: one that is
// announced is cut off before it is read, so the server gets to send little
// of it and the memory stays where it was; one that is not is read up to the
// bound, into no buffer larger than the bound, and the network thread reads
// no further ahead of us than its read buffer even while the window thread
// is held up by other work. Either way the memory is given back once the
// answer is refused.
TEST(Http, BodyAboveTheBoundTakesNoMoreMemoryThanTheBound)
{
    constexpr qint64 kBound = 32 * 1024 * 1024;
    struct Case
    {
        const char *name;
        bool moved;
        bool announced;
    };
    for (const Case &c :
         {Case{"not announced", false, false}, Case{"not announced, moved", true, false},
          Case{"announced", false, true}, Case{"announced, moved", true, true}}) {
        SCOPED_TRACE(c.name);
        TestHttpServer server([&](const QByteArray &target) {
            if (target == "/a" && c.moved)
                return hostile::movedTo("/moved");
            TestHttpServer::Reply body = hostile::endless(TestHttpServer::Stream::EndlessBody);
            if (c.announced)
                body.headers = {
                    {"Content-Length", QByteArray::number(TestHttpServer::kEndlessLimit)}};
            return body;
        });
        // Other work on the window thread (a paint, a timer's job) holds it
        // most of the time while the answer streams in.
        QTimer busy;
        QObject::connect(&busy, &QTimer::timeout, [] { QThread::msleep(15); });
        busy.start(20);
        const hostile::PeakMemory memory;
        // (The time-out only bounds a hang: the test's server on this
        // thread, held up as it is, sends the bound's megabytes slowly on a
        // busy machine, under the sanitizers more than 20 s.)
        const HttpResponse r = getWaiting(QUrl(server.root() + "/a"), 180000, kBound);
        busy.stop();
        EXPECT_EQ(r.error, QStringLiteral("answer too large"));
        EXPECT_TRUE(r.body.isEmpty());
        if (c.announced) {
            EXPECT_LT(server.streamedBytes(), kBound);
        }
        // The bound when the body is read, and the buffers.
        EXPECT_LT(memory.growthMiB(), (c.announced ? 0 : kBound / 1048576.0) + 16);
        // Waited for up to a minute: only a hang ends the wait, which ends as
        // soon as the memory is back, however slow the machine.
        EXPECT_LT(memory.keptAfterMiB(8.0, 60000), 8.0);
    }
}

TEST(Http, BodyTextIsUtf8OrWindows1252)
{
    HttpResponse r;
    r.body = QStringLiteral("Acção — “ok”").toUtf8();
    EXPECT_EQ(r.text(), QStringLiteral("Acção — “ok”"));
    r.body = QByteArray("A\xe7\xe3o \x80 \x96", 8);
    EXPECT_EQ(r.text(), QStringLiteral("Ação € –"));
}

#include "platform/Net/Http.h"

#include "HostileAnswers.h"
#include "TestHttpServer.h"
#include "platform/System/ProgramClock.h"
#include "tests/support/Hang.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <QStringList>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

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
    // Only a hang ends the wait otherwise.
    QTimer hang;
    hang.setSingleShot(true);
    QObject::connect(&hang, &QTimer::timeout, &loop, [&] {
        answer.error = QStringLiteral("hung");
        loop.quit();
    });
    hang.start(test_support::kHangMs);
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
    // No time-out passes unless the test moves the clock.
    const platform::ManualClock clock;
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
        const HttpResponse r = getWaiting(QUrl(server.root() + "/a"));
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
    // No time-out passes unless the test moves the clock.
    const platform::ManualClock clock;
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
        const HttpResponse r = getWaiting(QUrl(server.root() + "/a"));
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.completed(), c.error.isEmpty());
        EXPECT_EQ(r.body, c.error.isEmpty() ? QByteArray("the answer") : QByteArray());
        EXPECT_FALSE(Http::busy());
    }
}

TEST(Http, RefusedPortAndNonHttpAddressFail)
{
    // No time-out passes unless the test moves the clock.
    const platform::ManualClock clock;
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

TEST(Http, AnswerLargerThanTheBoundFails)
{
    // No time-out passes unless the test moves the clock.
    const platform::ManualClock clock;
    TestHttpServer server([](const QByteArray &) {
        return TestHttpServer::Reply{200, QByteArray(64 * 1024, 'x'), "text/plain"};
    });
    const HttpResponse r = getWaiting(QUrl(server.root() + "/big"), Http::DefaultTimeoutMs, 1024);
    EXPECT_FALSE(r.completed());
    EXPECT_TRUE(r.body.isEmpty());
    const HttpResponse fits =
        getWaiting(QUrl(server.root() + "/big"), Http::DefaultTimeoutMs, 64 * 1024);
    EXPECT_EQ(fits.body.size(), 64 * 1024);
}

// Requests run side by side and never hold the thread that starts them; a
// dropped or replaced handle cancels its request (its function is never
// called); waiting for an answer is refused on the application's thread and
// served on any other.
TEST(Http, RequestsNeverWaitOnTheApplicationThread)
{
    // No time-out passes unless the test moves the clock.
    const platform::ManualClock clock;
    // "/slow" is held until the test is done with it.
    TestHttpServer server([](const QByteArray &target) {
        TestHttpServer::Reply reply{200, target};
        reply.delayMs = target == "/slow" ? 600000 : 0;
        return reply;
    });
    QStringList told;
    platform::HttpRequest slow = Http::start(QUrl(server.root() + "/slow"), [&](const auto &r) {
        told.append(QString::fromLatin1(r.body));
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
    // The quick answer comes while the slow one is still held.
    ASSERT_TRUE(test_support::waitUntil([&] { return !told.isEmpty(); })) << "hung";
    EXPECT_EQ(told, QStringList{"/quick"});
    EXPECT_TRUE(slow.running());
    EXPECT_FALSE(quick.running());

    // A newer request in the handle's place cancels the older one: its
    // connection closes, and it is never told.
    slow = Http::start(QUrl(server.root() + "/quick"),
                       [&](const auto &r) { told.append(QString::fromLatin1(r.body) + " again"); });
    ASSERT_TRUE(test_support::waitUntil([&] { return told.size() == 2; })) << "hung";
    EXPECT_TRUE(test_support::waitUntil([&] { return server.openConnections() == 0; })) << "hung";
    QCoreApplication::processEvents();
    EXPECT_EQ(told, (QStringList{"/quick", "/quick again"}));
    EXPECT_FALSE(Http::busy());
}

// What a process holds that a request could leave behind: its threads and
// open files (sockets among them).
struct Holdings
{
    int threads = 0;
    int files = 0;

    static Holdings now()
    {
        return {int(QDir(QStringLiteral("/proc/self/task"))
                        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                        .size()),
                int(QDir(QStringLiteral("/proc/self/fd"))
                        .entryList(QDir::Files | QDir::System)
                        .size())};
    }
};

// Every hostile server a request meets ends it: at its size bound by itself
// (an endless body, endless headers), or at its time-out, which the test
// reaches by moving the program clock, never by waiting for it. Once ended,
// its connection is closed at once, whatever the server goes on sending,
// and the memory taken meanwhile stays near the bound.
TEST(Http, HostileAnswersEndAtTheirBoundWithinMemory)
{
    using Stream = TestHttpServer::Stream;
    struct Hostile
    {
        const char *name;
        TestHttpServer::Reply reply;
        QString error;      // "timed out": ends only when the clock passes the time-out
        bool moved = false; // reached through a redirect
    };
    const QString timedOut = QStringLiteral("timed out");
    const QString tooLarge = QStringLiteral("answer too large");
    TestHttpServer::Reply never{200, "late"};
    never.delayMs = 600000;
    TestHttpServer::Reply stalled{200, QByteArray(4096, 'x')};
    stalled.stallAfter = 100;
    const QList<Hostile> cases = {
        {"endless chunked body", hostile::endless(Stream::EndlessChunked), tooLarge},
        {"endless body without length", hostile::endless(Stream::EndlessBody), tooLarge},
        {"endless body behind a redirect", hostile::endless(Stream::EndlessBody), tooLarge, true},
        {"endless headers", hostile::endless(Stream::EndlessHeaders),
         QStringLiteral("the answer's headers are too large")},
        {"one endless header line", hostile::endless(Stream::EndlessHeaderLine),
         QStringLiteral("the answer's headers are too large")},
        {"never answering", never, timedOut},
        {"stalled body", stalled, timedOut},
        {"a byte a second", hostile::slowBody(QByteArray(4096, 'x'), 1, 1000), timedOut},
        {"a redirect to a server that never answers", never, timedOut, true},
    };
    constexpr int kTimeoutMs = 10000;
    for (const Hostile &c : cases) {
        SCOPED_TRACE(c.name);
        platform::ManualClock clock;
        TestHttpServer server([&](const QByteArray &target) {
            if (target == "/a" && c.moved)
                return hostile::movedTo("/moved");
            return target == "/next" ? TestHttpServer::Reply{200, "next"} : c.reply;
        });
        const hostile::PeakMemory memory;
        HttpResponse r;
        bool ended = false;
        platform::HttpRequest request = Http::start(
            QUrl(server.root() + "/a"),
            [&](const HttpResponse &answer) {
                r = answer;
                ended = true;
            },
            kTimeoutMs);
        if (c.error == timedOut) {
            // The server has the request, and holds its answer: nothing ends
            // it but the time-out.
            const qsizetype asked = c.moved ? 2 : 1;
            ASSERT_TRUE(test_support::waitUntil([&] { return server.requests().size() == asked; }))
                << "hung";
            QCoreApplication::processEvents();
            clock.advance(kTimeoutMs - 1);
            QCoreApplication::processEvents();
            EXPECT_FALSE(ended) << "ended before its time-out";
            clock.advance(1);
        }
        ASSERT_TRUE(test_support::waitUntil([&] { return ended; })) << "hung";
        EXPECT_FALSE(r.completed());
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_EQ(r.timedOut, c.error == timedOut);
        EXPECT_EQ(r.error, c.error);
        EXPECT_FALSE(Http::busy());
        // The connection is closed, however much the server has left to say.
        EXPECT_TRUE(test_support::waitUntil([&] { return server.openConnections() == 0; }))
            << "the connection is still open (hung)";
        // The bound, a copy of it as the answer ends, and the buffers.
        EXPECT_LT(memory.growthMiB(), 2 * Http::DefaultMaxBytes / 1048576.0 + 16);
        // Nothing of the hostile answer is left to hold up the next one.
        const HttpResponse next = getWaiting(QUrl(server.root() + "/next"));
        EXPECT_EQ(next.body, "next") << next.error.toStdString();
    }
}

// Many requests cut off while hostile servers feed them (a newer choice,
// their time-out) leave nothing behind: no thread, no open connection or
// file, no memory, as soon as they end.
TEST(Http, CutOffRequestsLeaveNoThreadConnectionOrMemory)
{
    using Stream = TestHttpServer::Stream;
    TestHttpServer::Reply never{200, "late"};
    never.delayMs = 600000;
    const QList<TestHttpServer::Reply> hostiles = {
        hostile::endless(Stream::EndlessHeaders), hostile::endless(Stream::EndlessBody),
        hostile::endless(Stream::EndlessChunked), hostile::slowBody(QByteArray(4096, 'x'), 1, 1000),
        never};
    TestHttpServer server([&](const QByteArray &target) {
        bool hostile = false;
        const int which = target.mid(1).toInt(&hostile);
        return hostile ? hostiles.value(which) : TestHttpServer::Reply{200, "ok"};
    });
    platform::ManualClock clock;
    // The network thread and its first connection are made once.
    EXPECT_EQ(getWaiting(QUrl(server.root() + "/warm")).body, "ok");
    ASSERT_TRUE(test_support::waitUntil([&] { return server.openConnections() == 0; })) << "hung";
    const Holdings before = Holdings::now();
    const hostile::PeakMemory memory;

    constexpr int kRounds = 30;
    platform::HttpRequest choice;
    std::vector<platform::HttpRequest> waiting;
    for (int i = 0; i < kRounds; ++i) {
        const QUrl url(server.root() + "/" + QString::number(i % hostiles.size()));
        // Every other one is replaced by the next (a newer choice); the
        // rest end by their time-out below.
        choice = Http::start(url, [](const HttpResponse &) {});
        waiting.push_back(Http::start(
            url, [](const HttpResponse &) {}, 5000));
        ASSERT_TRUE(test_support::waitUntil([&] { return server.requests().size() >= 2 * i + 3; }))
            << "hung";
    }
    choice.cancel();
    clock.advance(5000);
    EXPECT_TRUE(test_support::waitUntil([] { return !Http::busy(); })) << "hung";
    waiting.clear();
    EXPECT_TRUE(test_support::waitUntil([&] { return server.openConnections() == 0; }))
        << "connections left open (hung)";
    const Holdings after = Holdings::now();
    EXPECT_LE(after.threads, before.threads);
    EXPECT_LE(after.files, before.files);
    EXPECT_LT(memory.keptMiB(), 4.0);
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
    // No time-out passes unless the test moves the clock.
    const platform::ManualClock clock;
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
        EXPECT_LT(memory.keptAfterMiB(8.0, test_support::kHangMs), 8.0)
            << "hung: the cut-off requests never gave their memory back";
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

// A program that ends while requests are under way or were just cut off
// waits for none of them: it ends, and ends well (the sanitizer build checks
// its exit for leaks, as it does every process).
TEST(Http, AProgramEndsWhateverItsRequestsAreDoing)
{
    QProcess probe;
    probe.start(QStringLiteral(QUORLEN_HTTP_EXIT_PROBE), {});
    ASSERT_TRUE(test_support::waitForStart(probe)) << "hung: the probe never started";
    ASSERT_TRUE(test_support::waitForEnd(probe)) << "hung: the probe never ended";
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.readAllStandardOutput(), "asked\nending\n");
}

namespace {

// The inodes of the TCP sockets connected to `port` on this machine.
QSet<QByteArray> socketsTo(quint16 port)
{
    QSet<QByteArray> inodes;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // sl local_address rem_address st ... inode (the tenth field)
            if (fields.size() > 9 &&
                fields[2].endsWith(':' +
                                   QByteArray::number(port, 16).toUpper().rightJustified(4, '0')))
                inodes.insert(fields[9]);
        }
    }
    return inodes;
}

// The inodes of the sockets process `pid` holds open.
QSet<QByteArray> socketsHeldBy(qint64 pid)
{
    QSet<QByteArray> inodes;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
        char target[128] = {};
        const QByteArray path = QFile::encodeName(fds.filePath(fd));
        const ssize_t size = ::readlink(path.constData(), target, sizeof target - 1);
        const QByteArray name(target, size > 0 ? size : 0);
        if (name.startsWith("socket:["))
            inodes.insert(name.mid(8).chopped(1));
    }
    return inodes;
}

} // namespace

// A process the program starts while a request is under way (the updater,
// a decoder) holds none of its connections: a request cut off closes its
// connection for good, whoever was started meanwhile.
TEST(Http, NoProcessStartedMeanwhileHoldsAConnection)
{
    const platform::ManualClock clock;
    TestHttpServer server([](const QByteArray &) {
        TestHttpServer::Reply never{200, "late"};
        never.delayMs = 600000;
        return never;
    });
    const platform::HttpRequest request =
        Http::start(QUrl(server.root() + "/held"), [](const HttpResponse &) {});
    ASSERT_TRUE(test_support::waitUntil([&] { return server.requests().size() == 1; })) << "hung";
    ASSERT_FALSE(socketsTo(server.port()).isEmpty());
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(test_support::waitForStart(child)) << "hung: the child never started";
    const QSet<QByteArray> held = socketsHeldBy(child.processId());
    child.kill();
    ASSERT_TRUE(test_support::waitForEnd(child)) << "hung: the killed child never ended";
    EXPECT_FALSE(held.intersects(socketsTo(server.port())))
        << "the child holds the request's connection";
}

namespace {

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The network thread's folder in /proc/self/task, found by its name.
QString networkThreadTask()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (readWhole(tasks.filePath(task + "/comm")).trimmed() == "http")
            return tasks.filePath(task);
    return {};
}

// The thread is blocked in its poll for sockets (not running, nor on its way
// there).
bool asleepInPoll(const QString &task)
{
    const QByteArray stat = readWhole(task + "/stat");
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0 || stat.mid(nameEnd + 2, 1) != "S")
        return false;
    const long call = readWhole(task + "/syscall").split(' ').value(0).toLong();
#ifdef SYS_poll
    if (call == SYS_poll)
        return true;
#endif
    return call == SYS_ppoll;
}

// The network thread once it has done all it was given and sleeps: a clock
// moved then wakes it by itself, or never.
QString sleepingNetworkThread()
{
    QString task;
    const bool asleep =
        test_support::waitUntil([&] { return asleepInPoll(task = networkThreadTask()); });
    return asleep ? task : QString();
}

// Times the thread gave up the processor to wait for something.
long voluntarySwitches(const QString &task)
{
    for (const QByteArray &line : readWhole(task + "/status").split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(int(sizeof "voluntary_ctxt_switches:") - 1).trimmed().toLong();
    return -1;
}

// An answer whose connection the server keeps open for the next request.
TestHttpServer::Reply keptAlive(const QByteArray &target)
{
    TestHttpServer::Reply reply{200, target};
    reply.keepAlive = true;
    return reply;
}

} // namespace

// A connection is kept for the next request to the same server until 30 s
// on the program clock have passed since the last request ended; then it is
// closed, by itself or before the next request goes.
TEST(Http, KeptConnectionsCloseAfter30sOnTheProgramClock)
{
    platform::ManualClock clock;
    TestHttpServer server(keptAlive);
    const auto ask = [&] { return getWaiting(QUrl(server.root() + "/a")); };
    EXPECT_EQ(ask().body, "/a");
    EXPECT_EQ(ask().body, "/a");
    EXPECT_EQ(server.acceptedConnections(), 1);
    clock.advance(29999);
    EXPECT_EQ(ask().body, "/a");
    EXPECT_EQ(server.acceptedConnections(), 1) << "closed before 30 s";
    clock.advance(30000);
    EXPECT_EQ(ask().body, "/a");
    EXPECT_EQ(server.acceptedConnections(), 2) << "kept for 30 s";
    // With no request after it, the kept connection closes as the clock passes.
    ASSERT_FALSE(sleepingNetworkThread().isEmpty()) << "hung: the network thread never slept";
    clock.advance(30000);
    EXPECT_TRUE(test_support::waitUntil([&] { return server.openConnections() == 0; }))
        << "hung: the kept connection was never closed";
}

// With no request under way and no connection kept, the network thread
// sleeps until it is given work: it never wakes by itself.
TEST(Http, TheIdleNetworkThreadSleepsUntilThereIsWork)
{
    platform::ManualClock clock;
    TestHttpServer server(keptAlive);
    EXPECT_EQ(getWaiting(QUrl(server.root() + "/a")).body, "/a");
    ASSERT_FALSE(sleepingNetworkThread().isEmpty()) << "hung: the network thread never slept";
    clock.advance(30000);
    ASSERT_TRUE(test_support::waitUntil([&] { return server.openConnections() == 0; }))
        << "hung: the kept connection was never closed";
    const QString task = sleepingNetworkThread();
    ASSERT_FALSE(task.isEmpty()) << "hung: the network thread never slept";
    const long before = voluntarySwitches(task);
    ASSERT_GE(before, 0);
    // Not a bound on anything: a thread that wakes by itself now and then, even
    // once a second, does so at least twice meanwhile, whatever the machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(voluntarySwitches(task), before) << "the idle network thread woke by itself";
    // And it still serves.
    EXPECT_EQ(getWaiting(QUrl(server.root() + "/b")).body, "/b");
}

// An address libcurl refuses to take (longer than its 8 MB bound) ends the
// request at once with the reason, nothing is sent, and the next request is
// served.
TEST(Http, AnAddressLibcurlRefusesEndsTheRequestWithTheReason)
{
    const platform::ManualClock clock;
    TestHttpServer server([](const QByteArray &target) {
        return TestHttpServer::Reply{200, target};
    });
    const HttpResponse refused =
        getWaiting(QUrl(server.root() + "/" + QString(8 * 1024 * 1024, QLatin1Char('a'))));
    EXPECT_FALSE(refused.completed());
    EXPECT_EQ(
        refused.error,
        QStringLiteral("libcurl refused the address: A libcurl function was given a bad argument"));
    EXPECT_EQ(getWaiting(QUrl(server.root() + "/next")).body, "/next");
    EXPECT_EQ(server.requests(), QList<QByteArray>{"/next"});
}

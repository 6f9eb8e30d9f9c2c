// How long the window keeps a user's click waiting while it asks a hostile
// server for something, and how many of a club page's covers come within
// the club's budget from a slow server.
//
//   click delay (KIND, SERVER): the longest a click waited, clicks every 20
//       ms for 400 ms from the moment the window asks (a cover panel's
//       picture, a club page, a club picture, a vote, the version check)
//       while the server does its worst (never answering, a byte a second,
//       a gigabyte announced, endless chunked, endless headers, a redirect
//       chain of 300 ms a step); the median of 3 runs vs the same measure
//       while nothing is asked, taken before each run
//   club covers in budget: the covers of a genre page shown within a
//       budget of 2 s when the server sends each 450 ms after it was asked,
//       the median of 3 runs, vs what the budget fits when the page itself
//       takes no time (the page's own time follows in brackets)
//
// The server runs on a thread of its own, so that its work is not the
// window's. A click is handed to the window system's queue as X hands it
// over, and counts from there to the window's handling of it. Each request
// is ended after the measure by a newer choice, or by moving the program
// clock past its time-out.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_network_clicks
#include "HostileAnswers.h"
#include "TestHttpServer.h"
#include "bench/BenchSupport.h"
#include "library/Catalogue.h"
#include "main_window/Form_Principal.h"
#include "main_window/ProgramUpdates.h"
#include "media/Club/ClubView.h"
#include "platform/Net/Http.h"
#include "platform/Pictures/Pictures.h"
#include "platform/System/ProgramClock.h"
#include "tests/media/club/SampleClub.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/WindowRequests.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int kRuns = 3;
constexpr int kMeasureMs = 400;
constexpr int kClickEveryMs = 20;
constexpr int kRedirectStepMs = 300;
constexpr int kBudgetMs = 2000;
constexpr int kCoverDelayMs = 450;
using bench::kHangMs;

// A window of its own that the clicks go to, on the window's event loop.
class ClickProbe : public QWidget
{
public:
    ClickProbe()
    {
        resize(200, 100);
        show();
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] { click(); });
    }

    // Clicks every kClickEveryMs for `ms`; the longest a click waited, in ms.
    double measure(int ms)
    {
        waiting_.clear();
        worstNs_ = 0;
        timer_.start(kClickEveryMs);
        QTest::qWait(ms);
        timer_.stop();
        // A click still waiting counts for as long as it waits.
        if (!QTest::qWaitFor([this] { return waiting_.empty(); }, kHangMs))
            std::fprintf(stderr, "a click was never handled\n");
        return double(worstNs_) / 1e6;
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        if (waiting_.empty())
            return;
        worstNs_ = std::max(worstNs_, clock_.nsecsElapsed() - waiting_.front());
        waiting_.pop_front();
    }
    // A second press near the first is one more click, not two.
    void mouseDoubleClickEvent(QMouseEvent *) override {}

private:
    void click()
    {
        // Alternate corners: never a double click.
        const QPointF local = clicks_++ % 2 ? QPointF(20, 20) : QPointF(180, 80);
        const QPointF global = mapToGlobal(local);
        using QWSI = QWindowSystemInterface;
        waiting_.push_back(clock_.nsecsElapsed());
        QWSI::handleMouseEvent<QWSI::AsynchronousDelivery>(windowHandle(), local, global,
                                                           Qt::LeftButton, Qt::LeftButton,
                                                           QEvent::MouseButtonPress);
        QWSI::handleMouseEvent<QWSI::AsynchronousDelivery>(windowHandle(), local, global,
                                                           Qt::NoButton, Qt::LeftButton,
                                                           QEvent::MouseButtonRelease);
    }

    QTimer timer_;
    QElapsedTimer clock_;
    std::deque<qint64> waiting_;
    qint64 worstNs_ = 0;
    int clicks_ = 0;
};

// The test's server on a thread of its own.
class ServerThread : public QThread
{
public:
    explicit ServerThread(TestHttpServer::Handler handler) : handler_(std::move(handler))
    {
        start();
        while (port_.load() == 0)
            QThread::msleep(1);
    }
    ~ServerThread() override
    {
        quit();
        wait();
    }
    QString root() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_.load()); }

protected:
    void run() override
    {
        TestHttpServer server(handler_);
        port_ = server.port();
        exec();
    }

private:
    TestHttpServer::Handler handler_;
    std::atomic<quint16> port_{0};
};

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// What the server does now, read on its thread.
std::atomic<int> hostileKind{-1};
std::atomic<int> hostileServer{-1};
std::atomic<bool> slowCovers{false};
// Requests of the hostile kind so far: the steps of a redirect chain.
std::atomic<int> hops{0};

} // namespace

int main(int argc, char **argv)
{
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    QList<test_support::WindowRequest> kinds;
    SampleClub clube;
    ServerThread server([&](const QByteArray &target) -> TestHttpServer::Reply {
        const int kind = hostileKind.load();
        const int which = hostileServer.load();
        if (kind >= 0 && which >= 0 && kinds[kind].asks(target)) {
            const hostile::Server &hostile = hostile::servers().at(which);
            TestHttpServer::Reply reply = hostile.reply(target, hops++);
            // It runs at once; a redirect chain takes a while a step.
            reply.held = false;
            if (hostile.worst == hostile::Worst::Redirects)
                reply.delayMs = kRedirectStepMs;
            return reply;
        }
        if (target.startsWith("/cover/"))
            return {404, "none", "text/plain"};
        if (target.contains("verificarversao"))
            return {200, "1", "text/plain"};
        TestHttpServer::Reply reply = clube.reply(target);
        if (slowCovers.load() && target.contains("/capas/capa_"))
            reply.delayMs = kCoverDelayMs;
        return reply;
    });
    clube.setRoot(server.root());

    // Every request the clicks are measured against ends when the bench
    // moves this clock.
    std::optional<platform::ManualClock> clock;
    clock.emplace();
    TempProgramFolder folder;
    folder.write("Options/Properties.ini", "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n"
                                           "[Settings]\nFullScreen=False\n[Information]\nServer=" +
                                               server.root().toUtf8() + "\n");
    {
        QFile catalogue(
            QStringLiteral(QUORLEN_SOURCE_DIR "/tests/library/catalogue/data/older_library.ini"));
        if (!catalogue.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "the sample catalogue cannot be read\n");
            return 1;
        }
        folder.write("Data/Library.ini", catalogue.readAll());
    }
    const std::unique_ptr<Form_Principal> window = test_support::OpenMainWindow(
        folder.path(), [](const QString &, const QString &) {}, {1000, 700});
    Form_Principal &w = *window;
    club::ClubView &loja = test_support::ClubOf(w);
    GridControl *list = test_support::ListOf(w);
    if (list->cells().Rows() < 3) {
        std::fprintf(stderr, "the sample catalogue holds too few films\n");
        return 1;
    }
    list->cells().setTextMatrix(1, catalogue::ColCover, server.root() + "/cover/1.jpg");
    list->cells().setTextMatrix(2, catalogue::ColCover, QString());
    ClickProbe probe;

    const auto settle = [&] {
        return QTest::qWaitFor(
            [&] {
                return !platform::Http::busy() && !loja.loading() &&
                       platform::pictures::deliveriesPending() == 0;
            },
            kHangMs);
    };
    const auto select = [&](int row) {
        click(test_support::Tab(w, 0));
        list->cells().select(row, 0, row, 8);
    };
    kinds =
        test_support::windowRequests({[&w]() -> Form_Principal & { return w; }, [&] { settle(); },
                                      select, [&w] { test_support::UpdatesOf(w).check(); }});

    for (qsizetype k = 0; k < kinds.size(); ++k) {
        const test_support::WindowRequest &kind = kinds[k];
        for (int s = 0; s < hostile::servers().size(); ++s) {
            std::vector<double> figures;
            std::vector<double> baselines;
            for (int run = 0; run < kRuns; ++run) {
                hostileKind = -1;
                kind.prepare();
                if (!settle()) {
                    std::fprintf(stderr, "the window's requests never ended\n");
                    return 1;
                }
                baselines.push_back(probe.measure(kMeasureMs));
                hops = 0;
                hostileServer = s;
                hostileKind = int(k);
                kind.start();
                figures.push_back(probe.measure(kMeasureMs));
                if (kind.newer)
                    kind.newer();
                else
                    clock->advance(24LL * 3600 * 1000);
                hostileKind = -1;
                if (!settle()) {
                    std::fprintf(stderr, "%s, %s: the request never ended\n", kind.name,
                                 hostile::servers().at(s).name);
                    return 1;
                }
            }
            const QByteArray name = QByteArray("click delay (") + kind.name + ", " +
                                    hostile::servers().at(s).name + ")";
            bench::report(name.constData(), bench::median(figures), bench::median(baselines));
        }
    }

    // The club's budget on the wall clock, as a user waits it.
    clock.reset();
    loja.setServer(club::ClubServer(server.root(), platform::Http::DefaultTimeoutMs, kBudgetMs));
    click(test_support::Tab(w, 2));
    settle();
    slowCovers = true;
    std::vector<double> shown;
    std::vector<double> pageMs;
    for (int run = 0; run < kRuns; ++run) {
        click(test_support::Tab(w, 2));
        settle();
        QElapsedTimer sinceClick;
        sinceClick.start();
        click(loja.Label_Cabecalho_Loja(2));
        // The page empties at the click and shows its tiles with the answer.
        if (!QTest::qWaitFor([&] { return loja.tileShown(0); }, kHangMs))
            std::fprintf(stderr, "the genre page never showed\n");
        pageMs.push_back(double(sinceClick.nsecsElapsed()) / 1e6);
        settle();
        int covers = 0;
        for (int i = 0; i < club::ClubView::kTiles; ++i)
            covers += loja.tileImage(i).isNull() ? 0 : 1;
        shown.push_back(covers);
        // Another genre in between, so each run's page is a first try.
        slowCovers = false;
        click(loja.Label_Cabecalho_Loja(4));
        settle();
        slowCovers = true;
    }
    slowCovers = false;
    const double fits = std::min(club::ClubView::kTiles, kBudgetMs / kCoverDelayMs);
    std::printf("club covers in budget: %.2fx (%.0f vs %.0f covers baseline) [page %.1f ms]\n",
                bench::median(shown) / fits, bench::median(shown), fits, bench::median(pageMs));
    std::fflush(stdout);
    return 0;
}

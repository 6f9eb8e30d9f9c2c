// Every kind of request the window makes (the cover panel's picture, a club
// page, a club picture, a vote, the version check) against every kind of
// hostile server: the window goes on serving the user's clicks while the
// request runs, the request ends by its time-out or by a newer choice, and
// the memory it takes stays within its bound.
#include "tests/main_window/JanelaPrincipal.h"

#include "library/Catalogue.h"
#include "media/Club/ClubView.h"
#include "platform/Net/Http.h"
#include "platform/Pictures/Pictures.h"
#include "tests/media/club/SampleClub.h"
#include "tests/support/HostileAnswers.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/StallMeter.h"
#include "tests/support/TestHttpServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <deque>
#include <functional>

namespace {

// Each request's time-out here: long enough for a local answer on a loaded
// machine, short enough for the table to end soon.
constexpr int kTimeoutMs = 2000;
// How long clicks are measured while a request runs, and before it.
constexpr int kClicksMs = 800;
constexpr int kReferenceMs = 400;

// A window of the program's own event loop that counts the clicks the user
// makes on it. Each click is handed to the window system's queue as X hands
// it over: delivered when the event loop next takes user input.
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

    // Clicks every 50 ms from now on; the longest time one took to arrive.
    void start()
    {
        waiting_.clear();
        worst_ = 0;
        timer_.start(50);
    }
    qint64 stop()
    {
        timer_.stop();
        // A click still held counts for as long as it has waited.
        static_cast<void>(QTest::qWaitFor([this] { return waiting_.empty(); }, 30000));
        qint64 worst = worst_;
        for (const qint64 at : waiting_)
            worst = std::max(worst, clock_.elapsed() - at);
        return worst;
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        if (waiting_.empty())
            return;
        worst_ = std::max(worst_, clock_.elapsed() - waiting_.front());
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
        waiting_.push_back(clock_.elapsed());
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
    qint64 worst_ = 0;
    int clicks_ = 0;
};

// Waits until no request has been under way for a tenth of a second (the
// club asks for a page's pictures one after another).
bool settle()
{
    QElapsedTimer quiet;
    quiet.start();
    return QTest::qWaitFor(
        [&] {
            if (platform::Http::busy())
                quiet.restart();
            return quiet.elapsed() > 100 && platform::pictures::deliveriesPending() == 0;
        },
        30000);
}

void click(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

struct Source
{
    const char *name;
    std::function<TestHttpServer::Reply(const QByteArray &target)> reply;
};

struct Kind
{
    const char *name;
    // True for the addresses this kind of request asks for.
    std::function<bool(const QByteArray &target)> asks;
    // Brings the window where the request is made, the server answering well.
    std::function<void()> prepare;
    // Makes the window ask.
    std::function<void()> start;
    // A newer choice of the user that ends the request; empty: it ends by
    // its time-out.
    std::function<void()> newer;
    qint64 boundBytes;
};

QByteArray catalogueFile()
{
    QFile f(QStringLiteral(QUORLEN_SOURCE_DIR "/tests/library/catalogue/data/older_library.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(NetworkNeverWaits, NoHostileServerHoldsTheWindowsClicks)
{
    SampleClub clube;
    const Kind *current = nullptr;
    const Source *source = nullptr;
    TestHttpServer server([&](const QByteArray &target) -> TestHttpServer::Reply {
        if (current && source && current->asks(target))
            return source->reply(target);
        if (target.startsWith("/cover/"))
            return {404, "none", "text/plain"};
        if (target.contains("verificarversao"))
            return {200, "1", "text/plain"};
        return clube.reply(target);
    });
    ASSERT_TRUE(server.listening());
    clube.setRoot(server.root());

    JanelaPrincipal j;
    j.pasta.write("Options/Properties.ini", "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n"
                                            "[Settings]\nFullScreen=False\n[Information]\nServer=" +
                                                server.root().toUtf8() + "\n");
    j.pasta.write("Data/Library.ini", catalogueFile());
    j.Iniciar();
    Form_Principal &w = *j.janela;
    club::ClubView &loja = *w.Clube;
    loja.setServer(club::ClubServer(server.root(), kTimeoutMs, kTimeoutMs));
    w.updates().setCheckTimeout(kTimeoutMs);
    ASSERT_GE(test_support::ListOf(w)->cells().Rows(), 3);
    // The first film's cover is on the server; the second has none.
    test_support::ListOf(w)->cells().setTextMatrix(1, catalogue::ColCover, server.url("/cover/1.jpg"));
    test_support::ListOf(w)->cells().setTextMatrix(2, catalogue::ColCover, QString());
    const auto select = [&w](int row) {
        click(test_support::Tab(w, 0));
        test_support::ListOf(w)->cells().select(row, 0, row, 8);
    };
    const auto toTheClub = [&] {
        click(test_support::Tab(w, 2));
        ASSERT_TRUE(settle());
    };

    const qint64 pageBound = platform::Http::DefaultMaxBytes;
    const qint64 pictureBound = platform::pictures::Limits{}.maxBytes;
    const QList<Kind> kinds = {
        {"cover panel", [](const QByteArray &t) { return t.startsWith("/cover/"); },
         [&] { select(2); }, [&] { select(1); }, [&] { select(2); }, pictureBound},
        {"club page", [](const QByteArray &t) { return t.contains("accao.asp"); }, toTheClub,
         [&] { click(loja.Label_Cabecalho_Loja(2)); }, [&] { click(test_support::Tab(w, 0)); },
         pageBound},
        {"club picture", [](const QByteArray &t) { return t.contains("/capas/"); }, toTheClub,
         [&] { click(loja.Label_Cabecalho_Loja(2)); }, [&] { click(test_support::Tab(w, 0)); },
         pictureBound},
        {"vote",
         [](const QByteArray &t) { return t.contains("eugosto.asp"); },
         [&] {
             toTheClub();
             click(loja.Label_Cabecalho_Loja(2));
             ASSERT_TRUE(settle());
             click(loja.Picture_Resultado_Pesquisa(0));
             ASSERT_TRUE(settle());
         },
         [&] { click(loja.Label_Like()); },
         {},
         pageBound},
        {"version check",
         [](const QByteArray &t) { return t.contains("verificarversao"); },
         [] {},
         [&] { w.Verificar_Actualizacoes(); },
         {},
         pageBound},
    };
    using Stream = TestHttpServer::Stream;
    const QList<Source> sources = {
        {"never answering",
         [](const QByteArray &) {
             TestHttpServer::Reply reply{200, "late"};
             reply.delayMs = 600000;
             return reply;
         }},
        {"a byte a second",
         [](const QByteArray &) { return hostile::slowBody(QByteArray(4096, 'x'), 1, 1000); }},
        {"a gigabyte announced",
         [](const QByteArray &) {
             TestHttpServer::Reply reply = hostile::endless(Stream::EndlessBody);
             reply.headers = {
                 {"Content-Length", QByteArray::number(TestHttpServer::kEndlessLimit)}};
             return reply;
         }},
        {"endless chunked",
         [](const QByteArray &) { return hostile::endless(Stream::EndlessChunked); }},
        {"a redirect chain",
         [](const QByteArray &target) {
             TestHttpServer::Reply reply = hostile::movedTo(target + "x");
             reply.delayMs = 300;
             return reply;
         }},
    };

    ClickProbe probe;
    // The clicks' reference: the same measure on this machine, while the
    // window waits for nothing, before every case (the longest of all):
    // a machine that is busy with other work holds the clicks as well.
    qint64 reference = 0;
    // What the end of a request may take past its time-out on a loaded
    // machine (the test's server runs on the window's thread too).
    const qint64 slackMs = 1500 * test_support::StallMeter::kWindowSlowdown;

    for (const Kind &kind : kinds) {
        for (const Source &s : sources) {
            SCOPED_TRACE(std::string(kind.name) + ", " + s.name);
            current = nullptr;
            kind.prepare();
            ASSERT_TRUE(settle());
            server.clearRequests();
            probe.start();
            QTest::qWait(kReferenceMs);
            reference = std::max(reference, probe.stop());
            const qint64 allowed = std::max(test_support::StallMeter::kAllowedMs, 3 * reference);
            current = &kind;
            source = &s;
            const hostile::PeakMemory memory;
            // The window thread's own time: the request's end is bounded by
            // its time-out and the window's work, not by how long a busy
            // machine keeps the window off the processor.
            const test_support::ThreadClock clock;
            probe.start();
            kind.start();
            QTest::qWait(kClicksMs);
            const qint64 worstClick = probe.stop();
            bool asked = false;
            for (const QByteArray &target : server.requests())
                asked = asked || kind.asks(target);
            EXPECT_TRUE(asked) << "the request never reached the server";
            EXPECT_LT(worstClick, allowed) << "reference " << reference << " ms";
            if (kind.newer) {
                kind.newer();
                EXPECT_FALSE(platform::Http::busy()) << "the newer choice left it running";
            } else {
                // (A minute only bounds a hang.)
                EXPECT_TRUE(QTest::qWaitFor([] { return !platform::Http::busy(); }, 60000));
                EXPECT_LT(clock.elapsed(), kTimeoutMs + slackMs);
            }
            EXPECT_LT(memory.growthMiB(), 2.0 * kind.boundBytes / 1048576.0 + 32);
            current = nullptr;
        }
    }
}

// Every kind of request the window makes (the cover panel's picture, a club
// page, a club picture, a vote, the version check) against every kind of
// hostile server: the request reaches the server, the window serves the
// user's click while the server still holds the answer, the request ends by
// its time-out or by a newer choice, and the memory it takes stays within
// its bound. Time-outs read the program clock, which the test moves by hand:
// nothing here waits for a time-out, and no verdict depends on how fast the
// machine is.
#include "tests/main_window/JanelaPrincipal.h"

#include "controls/Q_Shape/q_shape.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "library/Catalogue.h"
#include "main_window/ProgramUpdates.h"
#include "main_window/Verificacao_Versao.h"
#include "media/Club/ClubView.h"
#include "platform/Net/Http.h"
#include "platform/Pictures/PictureDecoders.h"
#include "platform/Pictures/Pictures.h"
#include "platform/System/ProgramClock.h"
#include "tests/media/club/SampleClub.h"
#include "tests/support/Hang.h"
#include "tests/support/HostileAnswers.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WindowRequests.h"

#include <QFile>
#include <QLabel>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <functional>

namespace {

using test_support::waitUntil;

// A click at the middle of `widget`, handed to the window system's queue as
// X hands over a user's click: delivered when the window's event loop next
// takes user input, so a window that waits without taking it holds it.
void userClick(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    QWindow *window = widget->window()->windowHandle();
    const QPointF local = widget->mapTo(widget->window(), widget->rect().center());
    const QPointF global = widget->mapToGlobal(widget->rect().center());
    using QWSI = QWindowSystemInterface;
    QWSI::handleMouseEvent<QWSI::AsynchronousDelivery>(window, local, global, Qt::LeftButton,
                                                       Qt::LeftButton, QEvent::MouseButtonPress);
    QWSI::handleMouseEvent<QWSI::AsynchronousDelivery>(window, local, global, Qt::NoButton,
                                                       Qt::LeftButton, QEvent::MouseButtonRelease);
}

void click(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Should the window wait on the network (a loop of its own until the answer
// comes), a held server would hold the test for ever: past the hang bound
// the server lets go and the clock passes every time-out, so that the test
// ends and says it hung.
class HangGuard
{
public:
    HangGuard(TestHttpServer &server, platform::ManualClock &clock)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this, &server, &clock] {
            fired_ = true;
            server.release();
            clock.advance(24LL * 3600 * 1000);
        });
        timer_.start(test_support::kHangMs);
    }
    bool fired() const { return fired_; }

private:
    QTimer timer_;
    bool fired_ = false;
};

// A request of the window, its time-out and what the window shows once it
// has ended without an answer.
struct Kind
{
    test_support::WindowRequest request;
    // The request's time-out on the program clock.
    qint64 timeoutMs;
    // What the window shows once the request ended without an answer.
    std::function<void()> expectPlaceholder;
    qint64 boundBytes;
};

enum class Ending { TimeOut, NewerChoice };

QByteArray catalogueFile()
{
    QFile f(QStringLiteral(QUORLEN_SOURCE_DIR "/tests/library/catalogue/data/older_library.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int count(const QList<QByteArray> &targets, const std::function<bool(const QByteArray &)> &which)
{
    return int(std::count_if(targets.begin(), targets.end(), which));
}

} // namespace

TEST(NetworkNeverWaits, NoHostileServerHoldsTheWindowsClicks)
{
    // Before anything asks: every time-out from here on waits on it.
    platform::ManualClock clock;
    SampleClub clube;
    const Kind *hostileKind = nullptr;
    const hostile::Server *hostileServer = nullptr;
    TestHttpServer server;
    server.setHandler([&](const QByteArray &target) -> TestHttpServer::Reply {
        if (hostileKind && hostileServer && hostileKind->request.asks(target)) {
            // Each redirect followed is the next step of the same request.
            const int hop = count(server.requests(), hostileKind->request.asks) - 1;
            return hostileServer->reply(target, hop);
        }
        if (target.startsWith("/cover/"))
            return {404, "none", "text/plain"};
        if (target.contains("verificarversao"))
            return {200, "1", "text/plain"};
        return clube.reply(target);
    });
    ASSERT_TRUE(server.listening());
    clube.setRoot(server.root());

    JanelaPrincipal j;
    j.pasta.write("Options/Properties.ini", "[Preferences]\nLanguage=English\nCheck_For_Updates=1\n"
                                            "[Settings]\nFullScreen=False\n[Information]\nServer=" +
                                                server.root().toUtf8() + "\n");
    j.pasta.write("Data/Library.ini", catalogueFile());
    j.Iniciar();
    // The version check restarts the window: every step finds the one
    // open now.
    const auto w = [&j]() -> Form_Principal & { return *j.janela; };
    const auto loja = [&]() -> club::ClubView & { return test_support::ClubOf(w()); };
    GridControl *list = test_support::ListOf(w());
    ASSERT_GE(list->cells().Rows(), 3);
    // The first film's cover is on the server; the second has none.
    list->cells().setTextMatrix(1, catalogue::ColCover, server.url("/cover/1.jpg"));
    list->cells().setTextMatrix(2, catalogue::ColCover, QString());

    // Nothing of the window's on its way.
    const auto settle = [&] {
        ASSERT_TRUE(waitUntil([&] {
            return !platform::Http::busy() && !loja().loading() &&
                   platform::pictures::deliveriesPending() == 0;
        })) << "hung: the window's requests never ended";
    };
    const auto select = [&](int row) {
        click(test_support::Tab(w(), 0));
        GridControl *films = test_support::ListOf(w());
        QTest::mouseClick(films->viewport(), Qt::LeftButton, {}, films->cellRect(row, 1).center());
        ASSERT_EQ(films->cells().Row(), row);
    };
    const QImage noCover =
        Form_Skin::instance().picture(QStringLiteral("Image_Sem_Capa")).toImage();
    const auto panelImage = [&] {
        return w().findChild<QLabel *>(QStringLiteral("Imagem_Capa"))->pixmap().toImage();
    };
    const auto isPicture = [](const QByteArray &t) { return t.contains("/capas/"); };

    const qint64 pageBound = platform::Http::DefaultMaxBytes;
    const qint64 pictureBound = platform::pictures::Limits{}.maxBytes;
    // A club request ends by the sooner of its own time-out and its action's.
    const qint64 clubTimeoutMs =
        std::min<qint64>(platform::Http::DefaultTimeoutMs, club::ClubServer::DefaultActionBudgetMs);
    const QList<test_support::WindowRequest> requests =
        test_support::windowRequests({w, settle, select, [&] {
                                          // The program's start asks.
                                          j.Iniciar();
                                          test_support::Button(w(), "Botao_Actualizar")->show();
                                      }});
    const auto request = [&](const char *name) {
        const auto found = std::find_if(requests.begin(), requests.end(), [name](const auto &r) {
            return qstrcmp(r.name, name) == 0;
        });
        return found == requests.end() ? test_support::WindowRequest{name, {}, {}, {}, {}} : *found;
    };
    const QList<Kind> kinds = {
        {request("cover panel"), platform::pictures::Limits{}.timeoutMs,
         [&] {
             ASSERT_TRUE(waitUntil([] { return platform::pictures::deliveriesPending() == 0; }))
                 << "hung";
             EXPECT_EQ(panelImage(), noCover);
         },
         pictureBound},
        {request("club page"), clubTimeoutMs,
         [&] {
             settle();
             EXPECT_EQ(loja().Grelha_Loja().Rows(), 0);
             EXPECT_TRUE(loja().Label_Nenhum_Filme(1)->isVisible());
             EXPECT_EQ(count(server.requests(), isPicture), 0) << "a dead server is asked again";
         },
         pageBound},
        {request("club picture"), clubTimeoutMs,
         [&] {
             settle();
             EXPECT_TRUE(loja().tileShown(0));
             for (int i = 0; i < club::ClubView::kTiles; ++i)
                 EXPECT_TRUE(loja().tileImage(i).isNull()) << i;
             // The page's other pictures are not asked for once the server
             // failed (a redirect chain asks for the first one step by step).
             QSet<QByteArray> files;
             for (QByteArray target : server.requests()) {
                 while (target.endsWith('x'))
                     target.chop(1);
                 if (isPicture(target))
                     files.insert(target);
             }
             EXPECT_EQ(files.size(), 1);
         },
         pictureBound},
        {request("vote"), clubTimeoutMs,
         [&] {
             settle();
             EXPECT_TRUE(j.mensagens.isEmpty()) << "no thanks for a vote never counted";
         },
         pageBound},
        {request("version check"), Verificacao_Versao::Tempo_Limite_ms,
         [&] {
             ASSERT_TRUE(waitUntil([&] { return !test_support::UpdatesOf(w()).checking(); }))
                 << "hung: the check's end was never told";
             EXPECT_FALSE(test_support::Button(w(), "Botao_Actualizar")->isVisible());
         },
         pageBound},
    };
    ASSERT_EQ(kinds.size(), requests.size()) << "a request of the window is left out";
    for (const Kind &kind : kinds)
        ASSERT_TRUE(kind.request.asks) << kind.request.name << ": no such request";

    // The window starts its picture decoders a second after it shows; here
    // they are up before the first request, so that whatever they hold is
    // told apart from what a request leaves open (the test below).
    platform::pictures::decoders::prepare();
    for (const Kind &kind : kinds) {
        for (const Ending ending : {Ending::NewerChoice, Ending::TimeOut}) {
            if (ending == Ending::NewerChoice && !kind.request.newer)
                continue;
            for (const hostile::Server &hostile : hostile::servers()) {
                SCOPED_TRACE(std::string(kind.request.name) + ", " + hostile.name + ", ending by " +
                             (ending == Ending::TimeOut ? "its time-out" : "a newer choice"));
                hostileKind = nullptr;
                kind.request.prepare();
                settle();
                server.clearRequests();
                j.mensagens.clear();
                hostileKind = &kind;
                hostileServer = &hostile;
                const hostile::PeakMemory memory;
                const HangGuard guard(server, clock);
                kind.request.start();
                ASSERT_FALSE(guard.fired())
                    << "hung: the window waited for the answer it asked for";
                ASSERT_TRUE(waitUntil([&] { return server.held() > 0; }))
                    << "hung: the request never reached the server";

                // The user clicks while the server holds the answer: the
                // click is served before the answer comes, and leaves the
                // request running.
                QWidget *popup = test_support::Control(w(), "Frame_Tema");
                ASSERT_FALSE(popup->isVisible());
                userClick(test_support::Button(w(), "Botao_Tema"));
                EXPECT_TRUE(waitUntil([&] { return popup->isVisible(); }) && !guard.fired())
                    << "hung: the click waited for the answer";
                EXPECT_EQ(server.held(), 1) << "the click was served only once the answer came";
                EXPECT_TRUE(platform::Http::busy()) << "the click ended the request";
                userClick(test_support::Button(w(), "Botao_Tema"));
                ASSERT_TRUE(waitUntil([&] { return !popup->isVisible(); })) << "hung";

                // The server does its worst: the request stops at its bound,
                // or runs on.
                const qint64 streamedBefore = server.streamedBytes();
                server.release();
                ASSERT_TRUE(waitUntil([&] {
                    return !platform::Http::busy() ||
                           hostile.hasDoneItsWorst(server.streamedBytes() - streamedBefore,
                                                   kind.boundBytes);
                })) << "hung: the request neither ended nor went on";

                if (ending == Ending::NewerChoice) {
                    kind.request.newer();
                    EXPECT_FALSE(platform::Http::busy()) << "the newer choice left it running";
                } else {
                    if (platform::Http::busy()) {
                        clock.advance(kind.timeoutMs - 1);
                        QCoreApplication::processEvents();
                        EXPECT_TRUE(platform::Http::busy()) << "ended before its time-out";
                        clock.advance(1);
                    }
                    ASSERT_TRUE(waitUntil([] { return !platform::Http::busy(); }))
                        << "hung: the time-out did not end the request";
                    kind.expectPlaceholder();
                }
                EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; }))
                    << "hung: the request's connection stays open";
                EXPECT_LT(memory.growthMiB(), 2.0 * kind.boundBytes / 1048576.0 + 32);
                EXPECT_FALSE(guard.fired()) << "hung";
                hostileKind = nullptr;
            }
        }
    }
}

// A request's connection ends with the request, whatever the program starts
// meanwhile: the picture decoders start a second after the window shows,
// while the start-up's version check may still wait on a dead server. A
// decoder must not take the connection with it, or the server would see it
// open for as long as the decoder lives.
TEST(NetworkNeverWaits, AConnectionEndsWithItsRequestWhateverStartsMeanwhile)
{
    platform::ManualClock clock;
    TestHttpServer server([](const QByteArray &) { return hostile::neverAnswering(); });
    ASSERT_TRUE(server.listening());
    namespace decoders = platform::pictures::decoders;
    // None kept waiting: the window's start starts them anew.
    decoders::endAll(false);
    JanelaPrincipal j("[Preferences]\nLanguage=English\nCheck_For_Updates=1\n"
                      "[Information]\nServer=" +
                      server.root().toUtf8() + "\n");
    ASSERT_TRUE(waitUntil([&] { return server.openConnections() == 1; }))
        << "hung: the check never reached the server";
    // As the window does a second after it shows (done here, so that it
    // comes while the check waits, however fast the machine).
    decoders::prepare();
    clock.advance(Verificacao_Versao::Tempo_Limite_ms);
    ASSERT_TRUE(waitUntil([&] { return !test_support::UpdatesOf(*j.janela).checking(); }))
        << "hung: the time-out did not end the check";
    EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; }))
        << "hung: the check's connection stays open";
}

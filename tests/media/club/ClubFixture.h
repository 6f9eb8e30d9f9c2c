#pragma once

#include "ClubIdle.h"
#include "Hang.h"
#include "SampleClub.h"
#include "TestHttpServer.h"
#include "media/Club/ClubView.h"
#include "media/Club/ClubWidgets.h"
#include "platform/System/ProgramClock.h"
#include "platform/Web/WebBrowser.h"

#include <QLabel>

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// A club page against the sample club on a local server. Language texts read
// as their key, so a test sees which text went where.
class ClubFixture : public ::testing::Test
{
protected:
    // The club's time-outs and budgets read the program clock, which stands
    // still here: a local answer always comes before them, however starved
    // the processor, and a test of a time-out moves the clock past it
    // (passTimeOut) once the server has the request.
    platform::ManualClock clock;
    QColor accent{0x22, 0x88, 0xCC};

    SampleClub club;
    TestHttpServer server{[this](const QByteArray &target) { return club.reply(target); }};
    QList<QPair<QString, QString>> messages;
    std::unique_ptr<club::ClubView> view;

    void SetUp() override
    {
        club.setRoot(server.root());
        makeView();
    }

    // A new club page, as the window makes it: no web engine loaded yet.
    void makeView()
    {
        view.reset();
        club::ClubHost host;
        host.texto = [](const LanguageKey &key) { return QString::fromLatin1(key.name); };
        view = std::make_unique<club::ClubView>(nullptr, host);
        view->setAccent(accent);
        QObject::connect(view.get(), &club::ClubView::userMessage,
                         [this](const QString &kind, const QString &text) {
                             messages.append({kind, text});
                         });
        view->setServer(club::ClubServer(server.root()));
        view->Carregar_Idioma();
        view->resize(900, 600);
        view->show();
    }

    static void click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        ASSERT_TRUE(test_support::waitForClubIdle(widget))
            << "hung: the club's requests never ended";
    }

    void clickHeader(int index) { click(view->Label_Cabecalho_Loja(index)); }

    // The time-out of a club request that starts now: its own, or what is
    // left of its action's budget, whichever is shorter.
    qint64 timeoutMs() const
    {
        return std::min(view->server().timeoutMs(), view->server().actionBudgetMs());
    }

    // Clicks `widget`, whose request the server never answers, and moves the
    // clock to the request's time-out, checking that nothing ended it
    // before; returns once the club is idle again.
    void clickAndTimeOut(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        const qsizetype before = server.requests().size();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        ASSERT_TRUE(test_support::waitUntil([&] { return server.requests().size() > before; }))
            << "hung: the request never reached the server";
        passTimeOut();
    }

    // Moves the clock to the time-out of the club's request on its way.
    void passTimeOut()
    {
        clock.advance(timeoutMs() - 1);
        QCoreApplication::processEvents();
        EXPECT_TRUE(view->loading()) << "the request ended before its time-out";
        clock.advance(1);
        ASSERT_TRUE(test_support::waitForClubIdle(view.get()))
            << "hung: the time-out did not end the request";
    }

    int shownTiles() const
    {
        int shown = 0;
        for (int i = 0; i < club::ClubView::kTiles; ++i)
            shown += view->tileShown(i) ? 1 : 0;
        return shown;
    }

    QStringList pageCaptions() const
    {
        QStringList captions;
        for (int k = 0; k < view->pageButtonCount(); ++k) {
            if (!view->Botao_Pagina(k)->isHidden())
                captions.append(qobject_cast<QLabel *>(view->Label_Pagina(k))->text());
        }
        return captions;
    }

    QList<QByteArray> requestsUnder(const QByteArray &prefix) const
    {
        QList<QByteArray> found;
        for (const QByteArray &target : server.requests()) {
            if (target.startsWith(prefix))
                found.append(target);
        }
        return found;
    }
};

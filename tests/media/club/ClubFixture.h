#pragma once

#include "ClubIdle.h"
#include "SampleClub.h"
#include "TestHttpServer.h"
#include "media/Club/ClubView.h"
#include "media/Club/ClubWidgets.h"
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
    // Each request's time-out and each click's budget. A local answer takes
    // a few milliseconds, but the processor may be starved (a low priority
    // beside a busy loop gives the test a few per cent of one): the bounds
    // of a test that checks what an answer shows are far above anything it
    // needs. A test of the time-out itself sets kShortTimeoutMs, against an
    // answer that comes later than that by the wall clock, as the time-out
    // counts, on any machine.
    static constexpr int kTimeoutMs = 30000;
    static constexpr int kBudgetMs = 60000;
    static constexpr int kShortTimeoutMs = 2000;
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
        host.Cor_Tema = [this] { return accent; };
        host.texto = [](const LanguageKey &key) { return QString::fromLatin1(key.name); };
        view = std::make_unique<club::ClubView>(nullptr, host);
        QObject::connect(view.get(), &club::ClubView::userMessage,
                         [this](const QString &kind, const QString &text) {
                             messages.append({kind, text});
                         });
        useTimeout(kTimeoutMs);
        view->Carregar_Idioma();
        view->resize(900, 600);
        view->show();
    }

    void useTimeout(int timeoutMs)
    {
        view->setServer(club::ClubServer(server.root(), timeoutMs, kBudgetMs));
    }

    static void click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        ASSERT_TRUE(test_support::waitForClubIdle(widget));
    }

    void clickHeader(int index) { click(view->Label_Cabecalho_Loja(index)); }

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

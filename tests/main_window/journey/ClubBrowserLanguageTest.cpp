// A user's journey through the club's embedded browser in the real main
// window: the status line under the page speaks the program's language, and
// picking another language on the Preferences page changes it for the next
// page load without a restart. The club's time-outs and budgets read the
// program clock, which the test holds still: a local answer comes before
// them however starved the machine.
#include "tests/main_window/JanelaPrincipal.h"
#include "tests/media/club/SampleClub.h"
#include "tests/support/ClubIdle.h"
#include "tests/support/TestHttpServer.h"

#include "controls/Q_Shape/q_shape.h"
#include "media/Club/ClubView.h"
#include "platform/System/ProgramClock.h"
#include "platform/Web/WebBrowser.h"
#include "tests/support/Hang.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

void Clicar(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    ASSERT_TRUE(test_support::waitForClubIdle(w)) << "hung: the club's requests never ended";
}

// The status line once the page in the browser has finished loading.
QString stateAfterLoading(Form_Principal &w, platform::WebBrowser &browser)
{
    QString final;
    QObject ligacao;
    QObject::connect(&browser, &platform::WebBrowser::loadFinished, &ligacao, [&] {
        final = test_support::Control<QLabel>(w, "Label_Video_Stream")->text();
    });
    if (!test_support::waitUntil([&] { return !final.isEmpty(); }))
        return QStringLiteral("<hung: the page never finished loading>");
    return final;
}

} // namespace

TEST(ClubBrowserJourney, StatusLineFollowsTheProgramLanguage)
{
    const platform::ManualClock relogio;
    SampleClub clube;
    TestHttpServer servidor([&clube](const QByteArray &alvo) { return clube.reply(alvo); });
    ASSERT_TRUE(servidor.listening());
    clube.setRoot(servidor.root());
    JanelaPrincipal j("[Preferences]\nLanguage=Português\nCheck_For_Updates=0\n"
                      "[Settings]\nFullScreen=False\n[Information]\nServer=" +
                      servidor.root().toUtf8() + "\n");
    Form_Principal &w = *j.janela;
    club::ClubView &loja = test_support::ClubOf(w);

    Clicar(test_support::Tab(w, 2));
    Clicar(loja.Label_Cabecalho_Loja(2));
    Clicar(loja.Picture_Resultado_Pesquisa(0));
    ASSERT_TRUE(loja.Frame_Filme_Selecionado()->isVisible());
    platform::WebBrowser &browser = *loja.WebBrowser1();
    Clicar(loja.Label_Assistir_Online());
    EXPECT_EQ(stateAfterLoading(w, browser), QStringLiteral("Estado: Concluído"));

    // Back to English on the Preferences page: the next load reports in it.
    w.findChild<QLineEdit *>("Text_Lingua")->setText(QStringLiteral("English"));
    w.Carregar_Idioma();
    Clicar(test_support::Button(w, "Botao_Stream(1)"));
    EXPECT_EQ(stateAfterLoading(w, browser), QStringLiteral("Status: Done"));
}

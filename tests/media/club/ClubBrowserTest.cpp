#include "ClubFixture.h"

#include "controls/Q_Shape/q_shape.h"
#include "platform/System/Engines.h"
#include "platform/Web/WebBrowser.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

// Watching online opens the film's page over the club, with the close and
// reload buttons and a status line; closing stops the page, so a film cannot
// go on playing unseen.
TEST_F(ClubFixture, BrowserLoadsTheFilmPageAndStopsOnClose)
{
    clickHeader(2);
    click(view->Picture_Resultado_Pesquisa(0));
    platform::WebBrowser *browser = view->WebBrowser1();
    EXPECT_FALSE(browser->hasView()) << "the engine starts only when needed";

    click(view->Label_Assistir_Online());
    ASSERT_TRUE(browser->hasView());
    QSignalSpy loaded(browser, &platform::WebBrowser::loadFinished);
    EXPECT_FALSE(browser->isHidden());
    EXPECT_EQ(browser->geometry(), view->rect());
    EXPECT_FALSE(view->Botao_Stream(0)->isHidden());
    EXPECT_FALSE(view->Botao_Stream(1)->isHidden());
    EXPECT_FALSE(view->Label_Video_Stream()->isHidden());
    ASSERT_TRUE(loaded.wait(test_support::kHangMs)) << "hung: the page never finished loading";
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    EXPECT_EQ(browser->currentAddress().toString(), view->Label_Link_Filme());
    EXPECT_TRUE(server.requests().contains(QByteArray("/filmes/") +
                                           view->Label_Id_Filme().toLatin1() + ".html"));
    EXPECT_TRUE(view->Label_Video_Stream()->text().startsWith("Label_State "));

    // Switching tabs hides the buttons; coming back shows them again.
    view->fecharSeparador();
    EXPECT_TRUE(view->Botao_Stream(0)->isHidden());
    view->abrirSeparador();
    EXPECT_FALSE(view->Botao_Stream(0)->isHidden());

    // Reload asks the server again.
    server.clearRequests();
    Q_EMIT view->Botao_Stream(1)->Click();
    ASSERT_TRUE(loaded.wait(test_support::kHangMs)) << "hung: the page never finished loading";
    EXPECT_FALSE(server.requests().isEmpty());

    Q_EMIT view->Botao_Stream(0)->Click();
    EXPECT_TRUE(browser->isHidden());
    EXPECT_TRUE(view->Botao_Stream(0)->isHidden());
    EXPECT_TRUE(view->Botao_Stream(1)->isHidden());
    EXPECT_TRUE(view->Label_Video_Stream()->isHidden());
    ASSERT_TRUE(loaded.wait(test_support::kHangMs)) << "hung: the page never finished loading";
    EXPECT_EQ(browser->currentAddress().toString(), "about:blank");
}

// The server's links may hold characters an address must encode; the film's
// page still opens, asked for with them encoded.
TEST_F(ClubFixture, BrowserOpensLinksWithSpacesAndBars)
{
    QStringList film = club.film("accao", 0);
    film[club::Link_Filme] = server.root() + QStringLiteral("/filmes/o filme|2.html");
    club.setPageReply("accao", {200, SampleClub::answer({film})});
    clickHeader(2);
    click(view->Picture_Resultado_Pesquisa(0));
    platform::WebBrowser *browser = view->WebBrowser1();
    QSignalSpy loaded(browser, &platform::WebBrowser::loadFinished);
    click(view->Label_Assistir_Online());
    ASSERT_TRUE(browser->hasView());
    EXPECT_FALSE(browser->isHidden());
    ASSERT_TRUE(loaded.wait(test_support::kHangMs)) << "hung: the page never finished loading";
    // (Whether the engine encodes the '|' is its own choice.)
    const QList<QByteArray> sent = server.requests();
    EXPECT_TRUE(sent.contains("/filmes/o%20filme%7C2.html") ||
                sent.contains("/filmes/o%20filme|2.html"))
        << sent.join(' ').toStdString();
}

// Without the web engine library, or with one that cannot be loaded, Watch
// online says so in a message instead of opening a white page; the page
// and its buttons stay as they were.
TEST_F(ClubFixture, WatchingOnlineWithoutTheWebEngineSaysWhatIsWrong)
{
    QTemporaryDir lib;
    const QString file = lib.filePath("libquorlen_web_engine.so");
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        if (damaged) {
            QFile broken(file);
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
            broken.write("not a library");
        }
        makeView();
        platform::WebBrowser *browser = view->WebBrowser1();
        browser->setEngineLoader([&] {
            return platform::engines::resolveIn(lib.path(), platform::engines::kWebLibrary,
                                                platform::engines::kWebEntry);
        });
        messages.clear();
        clickHeader(2);
        click(view->Picture_Resultado_Pesquisa(0));

        click(view->Label_Assistir_Online());

        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].first, "Error");
        EXPECT_EQ(messages[0].second,
                  damaged ? "Error_Browser_Damaged\r\n\r\nError_Details" : "Error_Browser_Missing");
        ASSERT_NE(browser->engineProblem(), nullptr);
        EXPECT_EQ(browser->engineProblem()->file, file);
        EXPECT_TRUE(browser->isHidden());
        EXPECT_FALSE(browser->hasView());
        EXPECT_TRUE(view->Botao_Stream(0)->isHidden());
        EXPECT_TRUE(view->Label_Video_Stream()->isHidden());
        EXPECT_TRUE(view->Frame_Filme_Selecionado()->isVisible());
    }
}

// The video page and the club tab inside the real main window: the window's
// tabs, player bar and toolbar drive the video screen and the club page, with
// films written by the test and the sample club on a local server.
#include "tests/main_window/JanelaPrincipal.h"
#include "tests/media/club/SampleClub.h"
#include "tests/media/video/LimitedGStreamer.h"
#include "tests/media/video/TestFilm.h"
#include "tests/support/ClubIdle.h"
#include "tests/support/Hang.h"
#include "tests/support/HangWatchdog.h"
#include "tests/support/HostileAnswers.h"
#include "tests/support/QtValuePrinters.h"
#include "tests/support/TestHttpServer.h"

#include "controls/Q_Shape/q_shape.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/LanguageText.h"
#include "media/Club/Carousel.h"
#include "media/Club/ClubView.h"
#include "media/Club/ClubWidgets.h"
#include "media/Video/VideoScreen.h"
#include "media/Wmp/PlayerEngine.h"
#include "media/Wmp/Wmp.h"
#include "platform/Net/Http.h"
#include "platform/System/Engines.h"
#include "platform/System/ProgramClock.h"
#include "platform/Text/ShownText.h"
#include "platform/Web/WebBrowser.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

const QByteArray Preferencias_Base = "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n"
                                     "[Settings]\nFullScreen=False\n";

void Clicar(QWidget *w, QPoint ponto = {})
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, ponto.isNull() ? w->rect().center() : ponto);
    ASSERT_TRUE(test_support::waitForClubIdle(w)) << "hung: the club's requests never ended";
}

// Lets the event loop run until `condicao` holds; false, and a failure that
// says so, when it hung.
bool Esperar(const std::function<bool()> &condicao)
{
    const bool feito = test_support::waitUntil(condicao);
    if (!feito)
        ADD_FAILURE() << "hung";
    return feito;
}

// The texts of the message boxes the window shows while `acao` runs, read
// from the real boxes (each is answered with OK), without the spaces and
// line breaks the box puts in to wrap its lines.
QStringList boxesDuring(JanelaPrincipal &j, const std::function<void()> &acao)
{
    j.caixasReais = true;
    QStringList textos;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget *janela : QApplication::topLevelWidgets()) {
            auto *caixa = qobject_cast<Form_Mensagem *>(janela);
            if (!caixa || !caixa->isVisible() || caixa->property("lida").toBool())
                continue;
            caixa->setProperty("lida", true);
            textos << caixa->Label_Mensagem->text().remove(QRegularExpression("\\s"));
            QTest::mouseClick(caixa->Botao_Ok, Qt::LeftButton);
        }
    });
    vigia.start(10);
    acao();
    return textos;
}

QString withoutSpaces(QString texto)
{
    return texto.remove(QRegularExpression("\\s"));
}

// The preferences of a window whose [Information] Server is `clube`, served
// by `servidor`.
QByteArray withClub(SampleClub &clube, const TestHttpServer &servidor)
{
    clube.setRoot(servidor.root());
    return Preferencias_Base + "[Information]\nServer=" + servidor.root().toUtf8() + "\n";
}

int Pedidos(const TestHttpServer &servidor, const QByteArray &inicio)
{
    int n = 0;
    for (const QByteArray &alvo : servidor.requests())
        n += alvo.startsWith(inicio) ? 1 : 0;
    return n;
}

} // namespace

// The club tab against the sample club named in [Information] Server: the
// first opening fetches the featured films once, a genre and a film's details
// open from the page, and the browser's buttons and status line live in the
// window's toolbar and player bar, follow the tab and stop the page on close.
TEST(VideoClubWindow, ClubTabBrowsesTheServerAndHostsTheBrowser)
{
    // The club's time-outs wait on a clock that stands still: a starved
    // machine's answers come before them.
    platform::ManualClock relogio;
    SampleClub clube;
    TestHttpServer servidor([&clube](const QByteArray &alvo) { return clube.reply(alvo); });
    ASSERT_TRUE(servidor.listening());
    JanelaPrincipal j(withClub(clube, servidor));
    Form_Principal &w = *j.janela;
    club::ClubView &loja = test_support::ClubOf(w);
    EXPECT_EQ(test_support::Control(w, "Frame_Loja"), &loja);
    EXPECT_TRUE(servidor.requests().isEmpty()) << "nothing is fetched before the tab opens";

    Clicar(test_support::Tab(w, 2));
    ASSERT_TRUE(loja.isVisible());
    EXPECT_TRUE(test_support::ClubOf(w).Loja_Carregada());
    EXPECT_TRUE(loja.Frame_Home()->isVisible());
    EXPECT_EQ(loja.Grelha_Destaque().Rows(), 5);
    EXPECT_EQ(Pedidos(servidor, "/quorlen/videoclub/servidor/destaque.asp"), 1);
    // The page fills the band between the toolbar and the player bar.
    EXPECT_EQ(loja.geometry(), test_support::Control(w, "Frame_Video")->geometry());
    EXPECT_FALSE(test_support::Button(w, "Botao_Stream(0)")->isVisible());

    // A genre, then a film's details.
    Clicar(loja.Label_Cabecalho_Loja(2));
    ASSERT_TRUE(loja.Frame_Categoria_Selecionada()->isVisible());
    EXPECT_EQ(loja.Pagina_Actual(), 0);
    EXPECT_TRUE(loja.tileShown(0));
    Clicar(loja.Picture_Resultado_Pesquisa(0));
    ASSERT_TRUE(loja.Frame_Filme_Selecionado()->isVisible());
    EXPECT_FALSE(loja.Label_Filme_Selecionado().isEmpty());

    // Watching online: the page loads in the browser; close and reload sit
    // in the toolbar, the status line in the player bar.
    Clicar(loja.Label_Assistir_Online());
    platform::WebBrowser *browser = loja.WebBrowser1();
    EXPECT_EQ(test_support::Control(w, "WebBrowser1"), browser);
    ASSERT_TRUE(Esperar([&] {
        return browser->hasView() &&
               browser->currentAddress().toString().startsWith(servidor.root());
    }));
    for (QWidget *b : {static_cast<QWidget *>(test_support::Button(w, "Botao_Stream(0)")),
                       static_cast<QWidget *>(test_support::Button(w, "Botao_Stream(1)"))}) {
        EXPECT_EQ(b->parentWidget(), test_support::Control(w, "Barra_Menu"));
        EXPECT_TRUE(b->isVisible());
    }
    EXPECT_EQ(test_support::Button(w, "Botao_Stream(0)")->pos(),
              test_support::Button(w, "Botao_Adicionar_Pasta")->pos());
    EXPECT_EQ(test_support::Control(w, "Label_Video_Stream")->parentWidget(),
              test_support::Control(w, "Barra_Botoes"));
    EXPECT_TRUE(test_support::Control(w, "Label_Video_Stream")->isVisible());

    // Another tab hides the three; coming back shows them with the open
    // page and fetches nothing again.
    Clicar(test_support::Tab(w, 0));
    EXPECT_FALSE(test_support::Button(w, "Botao_Stream(0)")->isVisible());
    EXPECT_FALSE(test_support::Control(w, "Label_Video_Stream")->isVisible());
    Clicar(test_support::Tab(w, 2));
    EXPECT_TRUE(test_support::Button(w, "Botao_Stream(0)")->isVisible());
    EXPECT_TRUE(test_support::Button(w, "Botao_Stream(1)")->isVisible());
    EXPECT_TRUE(test_support::Control(w, "Label_Video_Stream")->isVisible());
    EXPECT_EQ(Pedidos(servidor, "/quorlen/videoclub/servidor/destaque.asp"), 1);

    // Close: the page goes blank (nothing plays on behind it).
    Clicar(test_support::Button(w, "Botao_Stream(0)"));
    EXPECT_FALSE(browser->isVisible());
    EXPECT_FALSE(test_support::Button(w, "Botao_Stream(0)")->isVisible());
    EXPECT_TRUE(Esperar([&] { return browser->currentAddress() == QUrl("about:blank"); }));
}

namespace {

// A press and release at the middle of `w`, handed to the window system's
// queue as X delivers a user's click: not delivered at once, but when an
// event loop that takes user input next runs.
void userClick(QWidget *w)
{
    QWindow *janela = w->window()->windowHandle();
    const QPointF local = w->mapTo(w->window(), w->rect().center());
    const QPointF global = w->mapToGlobal(w->rect().center());
    using QWSI = QWindowSystemInterface;
    QWSI::handleMouseEvent<QWSI::AsynchronousDelivery>(janela, local, global, Qt::LeftButton,
                                                       Qt::LeftButton, QEvent::MouseButtonPress);
    QWSI::handleMouseEvent<QWSI::AsynchronousDelivery>(janela, local, global, Qt::NoButton,
                                                       Qt::LeftButton, QEvent::MouseButtonRelease);
}

} // namespace

// A club request never holds the window: what the user does while the
// server holds the answer is served before it comes. A second click on the
// same genre asks again in the first one's place, a click on another tab
// ends the club's request, and coming back asks for the page again. A close
// from the window system closes the window at once, as any close does, its
// state saved.
TEST(VideoClubWindow, WhatArrivesDuringASlowRequestIsServedAtOnce)
{
    // The clock stands still: a request the server holds ends only by what
    // the user does.
    platform::ManualClock relogio;
    SampleClub clube;
    bool segurar = false;
    const auto ehGenero = [](const QByteArray &alvo) {
        return alvo.endsWith(".asp") && !alvo.contains("destaque");
    };
    TestHttpServer servidor([&](const QByteArray &alvo) {
        TestHttpServer::Reply resposta = clube.reply(alvo);
        resposta.held = segurar && ehGenero(alvo);
        return resposta;
    });
    ASSERT_TRUE(servidor.listening());
    JanelaPrincipal j(withClub(clube, servidor));
    Form_Principal &w = *j.janela;
    club::ClubView &loja = test_support::ClubOf(w);
    Clicar(test_support::Tab(w, 2));
    ASSERT_TRUE(loja.Frame_Home()->isVisible());
    const auto genero = [&] {
        return std::count_if(servidor.requests().begin(), servidor.requests().end(), ehGenero);
    };

    // The clicks while the server holds the page.
    segurar = true;
    userClick(loja.Label_Cabecalho_Loja(2));
    ASSERT_TRUE(Esperar([&] { return servidor.held() == 1; }))
        << "the request never reached the server";
    EXPECT_TRUE(platform::Http::busy());
    userClick(loja.Label_Cabecalho_Loja(2));
    ASSERT_TRUE(Esperar([&] { return genero() == 2; })) << "a click waited for the request";
    // In the first one's place: its connection is closed.
    EXPECT_TRUE(Esperar([&] { return servidor.held() == 1 && servidor.openConnections() == 1; }));
    userClick(test_support::Tab(w, 0));
    ASSERT_TRUE(Esperar([&] { return !loja.isVisible(); })) << "a click waited for the request";
    EXPECT_FALSE(platform::Http::busy()) << "leaving the tab left the club's request running";
    EXPECT_TRUE(Esperar([&] { return servidor.openConnections() == 0; }));
    EXPECT_EQ(genero(), 2);
    segurar = false;
    servidor.release();
    // Back on the club's tab, the page cut short is asked for again.
    Clicar(test_support::Tab(w, 2));
    EXPECT_EQ(genero(), 3);
    EXPECT_TRUE(loja.Frame_Categoria_Selecionada()->isVisible());
    EXPECT_GT(loja.Grelha_Loja().Rows(), 0);

    // Closing while the server holds a page closes the window before the
    // answer comes.
    segurar = true;
    userClick(loja.Label_Cabecalho_Loja(2));
    ASSERT_TRUE(Esperar([&] { return servidor.held() == 1; }))
        << "the request never reached the server";
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        w.windowHandle());
    ASSERT_TRUE(Esperar([&] { return !w.isVisible(); }));
    EXPECT_EQ(servidor.held(), 1) << "the close waited for the answer";
    EXPECT_EQ(genero(), 4);
    segurar = false;
    servidor.release();
    EXPECT_TRUE(Esperar([] { return !platform::Http::busy(); }));
    EXPECT_FALSE(j.Preferencia("Settings", "Grid_Film_Col_1").isEmpty());
}

// A program folder whose lib/ lacks the web engine: Watch online says in
// the window's message box that the installation is incomplete and names
// the library, and shows no white page.
TEST(VideoClubWindow, WatchingOnlineWithoutTheWebEngineNamesTheLibrary)
{
    // The club's time-outs wait on a clock that stands still: a starved
    // machine's answers come before them.
    platform::ManualClock relogio;
    SampleClub clube;
    TestHttpServer servidor([&clube](const QByteArray &alvo) { return clube.reply(alvo); });
    ASSERT_TRUE(servidor.listening());
    JanelaPrincipal j(withClub(clube, servidor));
    Form_Principal &w = *j.janela;
    club::ClubView &loja = test_support::ClubOf(w);
    QTemporaryDir semLib;
    loja.WebBrowser1()->setEngineLoader([&] {
        return platform::engines::resolveIn(semLib.filePath("lib"), platform::engines::kWebLibrary,
                                            platform::engines::kWebEntry);
    });
    Clicar(test_support::Tab(w, 2));
    Clicar(loja.Label_Cabecalho_Loja(2));
    Clicar(loja.Picture_Resultado_Pesquisa(0));
    ASSERT_TRUE(loja.Frame_Filme_Selecionado()->isVisible());

    const QStringList caixas = boxesDuring(j, [&] { Clicar(loja.Label_Assistir_Online()); });

    EXPECT_EQ(caixas, QStringList{withoutSpaces(
                          languageText(Lng::Message::Error_Browser_Missing,
                                       j.pasta.file("Languages/English.lng"))
                              .replace("%1", semLib.filePath("lib/libquorlen_web_engine.so")))});
    EXPECT_FALSE(loja.WebBrowser1()->isVisible());
    EXPECT_FALSE(test_support::Button(w, "Botao_Stream(0)")->isVisible());
    EXPECT_TRUE(loja.Frame_Filme_Selecionado()->isVisible());
}

// The window's picture loader gives the club its pictures at the size the
// boxes show them, however large the server's are.
TEST(VideoClubWindow, ClubPicturesComeAtTheSizeTheyAreShown)
{
    // The club's time-outs wait on a clock that stands still: a starved
    // machine's answers come before them.
    platform::ManualClock relogio;
    SampleClub clube;
    clube.setFeatured(1);
    clube.setGenre("accao", 1);
    clube.setPictureSize({6000, 6000});
    TestHttpServer servidor([&clube](const QByteArray &alvo) { return clube.reply(alvo); });
    ASSERT_TRUE(servidor.listening());
    JanelaPrincipal j(withClub(clube, servidor));
    Form_Principal &w = *j.janela;
    club::ClubView &loja = test_support::ClubOf(w);
    const hostile::PeakMemory memoria;
    Clicar(test_support::Tab(w, 2));
    // Decoded off the window thread: once they are in.
    const club::PictureBox &slide = loja.carousel().slideBox(0);
    EXPECT_TRUE(Esperar([&] { return slide.image().size() == slide.pixelSize(); }));
    Clicar(loja.Label_Cabecalho_Loja(2));
    const auto &capa = *qobject_cast<club::PictureBox *>(loja.Picture_Resultado_Pesquisa(0));
    EXPECT_TRUE(Esperar([&] { return capa.image().size() == capa.pixelSize(); }));
    // Not even for a moment is a whole picture held (each is 137 MiB).
    EXPECT_LT(memoria.growthMiB(), 64.0);
}

// A club server that is not there: the tab opens with the empty page and a
// later start of the program keeps its address after the setting changes.
TEST(VideoClubWindow, ServerComesFromThePreferencesFile)
{
    // The club's time-outs wait on a clock that stands still: a starved
    // machine's answers come before them.
    platform::ManualClock relogio;
    SampleClub clube;
    TestHttpServer servidor([&clube](const QByteArray &alvo) { return clube.reply(alvo); });
    clube.setRoot(servidor.root());
    JanelaPrincipal j(Preferencias_Base);
    EXPECT_FALSE(test_support::ClubOf(*j.janela).server().isConfigured());
    Clicar(test_support::Tab(*j.janela, 2));
    EXPECT_EQ(test_support::ClubOf(*j.janela).Grelha_Destaque().Rows(), 0);
    EXPECT_TRUE(servidor.requests().isEmpty());

    j.pasta.write("Options/Properties.ini",
                  Preferencias_Base + "[Information]\nServer=" + servidor.root().toUtf8() + "\n");
    j.Iniciar();
    EXPECT_EQ(test_support::ClubOf(*j.janela).server().root(), servidor.root());
    Clicar(test_support::Tab(*j.janela, 2));
    EXPECT_EQ(test_support::ClubOf(*j.janela).Grelha_Destaque().Rows(), 5);
}

namespace {

// Picks a language on the Preferences page as the user does: the arrow
// opens the list, a click on the language's row applies it.
void chooseLanguage(Form_Principal &w, const QString &lingua)
{
    Clicar(test_support::Tab(w, 3));
    Clicar(w.findChild<QLabel *>("Seta_Lingua"));
    ASSERT_TRUE(w.findChild<GridControl *>("Lista_Linguas")->isVisible());
    const platform::FlexGrid &g = w.findChild<GridControl *>("Lista_Linguas")->cells();
    int linha = 0;
    for (int r = 1; r < g.Rows(); ++r)
        linha = g.TextMatrix(r, 1) == lingua ? r : linha;
    ASSERT_GT(linha, 0) << lingua.toStdString();
    QTest::mouseClick(w.findChild<GridControl *>("Lista_Linguas")->viewport(), Qt::LeftButton, {},
                      w.findChild<GridControl *>("Lista_Linguas")->cellRect(linha, 1).center());
    ASSERT_EQ(w.findChild<QLineEdit *>("Text_Lingua")->text(), lingua);
}

// The club's back link and plates as laid out now: the back link's width
// against its text and its right edge against the details picture's, each
// plate's caption width against its text and the room right of it.
struct DetailCaptions
{
    explicit DetailCaptions(club::ClubView &loja)
    {
        auto *voltar = qobject_cast<QLabel *>(loja.Label_Voltar());
        const QWidget *imagem = loja.findChild<QWidget *>("Picture_Filme_Selecionado");
        textoVoltar = voltar->text();
        folgaVoltar = voltar->width() - voltar->sizeHint().width();
        fimVoltar = voltar->geometry().right() - imagem->geometry().right();
        for (QWidget *placa : {loja.Label_Assistir_Online(), loja.Label_Like()}) {
            const QString nome = placa->objectName().mid(QStringLiteral("Botao_").size());
            const auto *legenda = placa->findChild<QLabel *>("Label_" + nome);
            const auto *icone = placa->findChild<QLabel *>("Image_" + nome);
            textos << legenda->text();
            folgas << legenda->width() - legenda->sizeHint().width();
            margens << QList<int>{icone->x(), legenda->x() - icone->geometry().right() - 1,
                                  placa->width() - legenda->geometry().right() - 1};
        }
        entrePlacas = loja.Label_Like()->x() - loja.Label_Assistir_Online()->geometry().right() - 1;
    }
    QString textoVoltar;
    int folgaVoltar = 0;
    int fimVoltar = 0;
    QStringList textos;
    QList<int> folgas;
    QList<QList<int>> margens;
    int entrePlacas = 0;
};

} // namespace

// The club's captions follow the language as every other caption of the
// window: after a switch from Portuguese to English the back link fits
// "< Back" and ends where the details picture ends, and the Watch and Like
// plates keep 10 pixels around icon and caption. A key the language file
// lacks empties its caption, in the club as elsewhere.
TEST(VideoClubWindow, ClubCaptionsFollowTheLanguageAndFitTheirTexts)
{
    JanelaPrincipal j(
        QByteArray(Preferencias_Base).replace("Language=English", "Language=Português"));
    // A language file without some of the club's keys (and the club tab's),
    // in the folder from the start so that the list offers it.
    QByteArray parcial;
    const QList<QByteArray> sem = {
        "Tab_Club=", "Button_Action=", "Label_Featured_Movies=", "Label_Back=", "Button_I_Like="};
    for (const QByteArray &linha : j.pasta.read("Languages/English.lng").split('\n'))
        if (std::none_of(sem.begin(), sem.end(),
                         [&](const QByteArray &k) { return linha.trimmed().startsWith(k); }))
            parcial += linha + '\n';
    j.pasta.write("Languages/Partial.lng", parcial);
    j.Iniciar();
    Form_Principal &w = *j.janela;
    club::ClubView &loja = test_support::ClubOf(w);
    EXPECT_EQ(DetailCaptions(loja).textoVoltar, "< Voltar");

    chooseLanguage(w, "English");
    const DetailCaptions ingles(loja);
    EXPECT_EQ(ingles.textoVoltar, "< Back");
    EXPECT_EQ(ingles.folgaVoltar, 0);
    EXPECT_EQ(ingles.fimVoltar, 0);
    EXPECT_EQ(ingles.textos, (QStringList{"Watch online", "I like it"}));
    EXPECT_EQ(ingles.folgas, (QList<int>{0, 0}));
    EXPECT_EQ(ingles.margens, (QList<QList<int>>{{10, 10, 10}, {10, 10, 10}}));
    EXPECT_EQ(ingles.entrePlacas, 10);
    EXPECT_EQ(qobject_cast<QLabel *>(loja.Label_Cabecalho_Loja(2))->text(), "Action");

    chooseLanguage(w, "Partial");
    EXPECT_EQ(test_support::TabCaption(w, 2)->text(), "");
    EXPECT_EQ(qobject_cast<QLabel *>(loja.Label_Cabecalho_Loja(2))->text(), "");
    EXPECT_EQ(qobject_cast<QLabel *>(loja.Label_Cabecalho_Loja(4))->text(), "Animation");
    EXPECT_EQ(loja.findChild<QLabel *>("Label_Home")->text(), "");
    const DetailCaptions parcialmente(loja);
    EXPECT_EQ(parcialmente.textoVoltar, "");
    EXPECT_EQ(parcialmente.fimVoltar, 0);
    EXPECT_EQ(parcialmente.textos, (QStringList{"Watch online", ""}));
    EXPECT_EQ(parcialmente.margens[1], (QList<int>{10, 10, 10}));
}

namespace {

// A window whose film list holds the given (name, path) rows.
class VideoWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        pasta = new QTemporaryDir;
        // A child of a test whose GStreamer may not even write films.
        filme = FilmOfTheParentTest().isEmpty() ? writeFilm(pasta->path(), "film #1.avi", 8)
                                                : FilmOfTheParentTest();
    }
    static void TearDownTestSuite()
    {
        delete pasta;
        pasta = nullptr;
    }

    void SetUp() override
    {
        ASSERT_FALSE(filme.isEmpty()) << "gst-launch-1.0 could not write a film";
        j = std::make_unique<JanelaPrincipal>(Preferencias_Base);
        Linhas({{"Test film", filme}, {"Lost film", pasta->filePath("missing.avi")}});
    }

    void Linhas(const QList<QPair<QString, QString>> &linhas)
    {
        platform::FlexGrid &g = test_support::ListOf(*j->janela)->cells();
        g.setRows(1 + int(linhas.size()));
        for (int r = 0; r < linhas.size(); ++r) {
            g.setTextMatrix(r + 1, 1, linhas[r].first);
            g.setTextMatrix(r + 1, 7, linhas[r].second);
        }
        g.setRow(1);
    }

    Form_Principal &w() const { return *j->janela; }
    Wmp &player() const { return *test_support::VideoOf(w()).Player(); }
    QRect Faixa() const
    {
        const int topo = test_support::Control(w(), "Barra_Menu")->y() +
                         test_support::Control(w(), "Barra_Menu")->height();
        return QRect(0, topo, w().width(), test_support::Control(w(), "Barra_Botoes")->y() - topo);
    }

    static QTemporaryDir *pasta;
    static QString filme;
    std::unique_ptr<JanelaPrincipal> j;
};

QTemporaryDir *VideoWindow::pasta = nullptr;
QString VideoWindow::filme;

} // namespace

// The library's play command opens the video tab and plays; the captions and
// the seek knob move with the film, a click on the seek bar seeks, Pause and
// Play on the player bar pause and resume, and the volume caption tells what
// the player plays at.
TEST_F(VideoWindow, PlayCommandPlaysOnTheVideoTab)
{
    EXPECT_EQ(test_support::Control<QLabel>(w(), "Label_Slide_Som")->text(), "50");
    EXPECT_EQ(player().volume(), 50);
    EXPECT_EQ(test_support::Control<QLabel>(w(), "Tempo_Estimado")->text(), "__:__  /  ");

    test_support::VideoOf(w()).playRow(1);
    EXPECT_TRUE(test_support::Control(w(), "Frame_Video")->isVisible())
        << "the video tab is selected";
    EXPECT_TRUE(test_support::Control(w(), "Barra_Progresso")->isVisible());
    EXPECT_TRUE(test_support::Control(w(), "Botao_Pausa")->isVisible());
    EXPECT_FALSE(test_support::Control(w(), "Botao_Play")->isVisible());
    EXPECT_EQ(test_support::Control<QLabel>(w(), "Label_Faixa")->text(), " (Test film)");
    ASSERT_TRUE(Esperar([&] { return player().isPlaying() && player().duration() > 0; }));
    EXPECT_EQ(player().URL(), filme) << "a '#' in the path does not cut it";

    // The captions show the length and the running time; the knob leaves
    // the start.
    ASSERT_TRUE(Esperar([&] {
        return test_support::Control<QLabel>(w(), "Tempo_Estimado")->text() == "00:08  /  ";
    }));
    ASSERT_TRUE(Esperar(
        [&] { return test_support::Control<QLabel>(w(), "Label_Duracao")->text() >= "00:01"; }));
    ASSERT_TRUE(Esperar([&] { return test_support::Control(w(), "Slide")->x() > 0; }));

    // A click at three quarters of the seek bar.
    Clicar(test_support::Control(w(), "Barra_Progresso"),
           QPoint(test_support::Control(w(), "Barra_Progresso")->width() * 3 / 4, 3));
    ASSERT_TRUE(Esperar([&] { return player().currentPosition() >= 5.0; }));

    Clicar(test_support::Control(w(), "Botao_Pausa"));
    EXPECT_TRUE(test_support::Control(w(), "Botao_Play")->isVisible());
    EXPECT_FALSE(test_support::VideoOf(w()).Em_Reproducao());
    ASSERT_TRUE(Esperar([&] { return !player().isPlaying(); }));
    EXPECT_TRUE(test_support::VideoOf(w()).Timer_Slider_Video.isActive())
        << "paused, the film stays loaded (Space resumes)";
    Clicar(test_support::Control(w(), "Botao_Play"));
    EXPECT_TRUE(test_support::Control(w(), "Botao_Pausa")->isVisible());
    ASSERT_TRUE(Esperar([&] { return player().isPlaying(); }));

    // The library tab keeps the player bar's state.
    Clicar(test_support::Tab(w(), 0));
    EXPECT_TRUE(test_support::Control(w(), "Botao_Pausa")->isVisible());
    EXPECT_FALSE(test_support::Control(w(), "Barra_Progresso")->isVisible());

    // The end of the film brings the idle screen back.
    ASSERT_TRUE(Esperar([&] { return player().URL().isEmpty(); }));
    EXPECT_TRUE(test_support::Control(w(), "Botao_Play")->isVisible());
    EXPECT_FALSE(test_support::VideoOf(w()).Timer_Slider_Video.isActive());
    EXPECT_EQ(test_support::Control<QLabel>(w(), "Tempo_Estimado")->text(), "__:__  /  ");
}

// Next and Previous on the player bar move the list's selection and play
// the neighbouring film; the title bar names it.
TEST_F(VideoWindow, NextAndPreviousFollowTheFilmList)
{
    Linhas({{"First", filme}, {"Second", filme}});
    test_support::VideoOf(w()).playRow(1);
    ASSERT_TRUE(Esperar([&] { return player().isPlaying(); }));
    Clicar(test_support::Control(w(), "Botao_Seguinte"));
    EXPECT_EQ(test_support::ListOf(w())->cells().Row(), 2);
    EXPECT_EQ(test_support::Control<QLabel>(w(), "Label_Faixa")->text(), " (Second)");
    ASSERT_TRUE(Esperar([&] { return player().isPlaying(); }));
    Clicar(test_support::Control(w(), "Botao_Anterior"));
    EXPECT_EQ(test_support::ListOf(w())->cells().Row(), 1);
    EXPECT_EQ(test_support::Control<QLabel>(w(), "Label_Faixa")->text(), " (First)");
    ASSERT_TRUE(Esperar([&] { return player().isPlaying(); }));
}

// The title bar names a playing film up to the window's buttons, however
// long its name, and as written even where the name looks like markup.
TEST_F(VideoWindow, TheTitleBarNamesALongFilmUpToTheWindowsButtons)
{
    const QString longName = QString("<b>Long</b> name ").repeated(500 * 1024);
    Linhas({{longName, filme}});
    test_support::VideoOf(w()).playRow(1);
    ASSERT_TRUE(Esperar([&] { return player().isPlaying() && player().duration() > 0; }));
    const QString shown = test_support::Control<QLabel>(w(), "Label_Faixa")->text();
    EXPECT_TRUE(shown.startsWith(" (<b>Long</b> name <b>Long</b>")) << shown.left(40).toStdString();
    EXPECT_LE(shown.size(), platform::shown_text::lineCapacity(
                                test_support::Control(w(), "Barra_ControlBox")->width()));
    EXPECT_LE(test_support::Control<QLabel>(w(), "Label_Faixa")->geometry().right(),
              test_support::Control(w(), "Botao_Minimizar")->x());
    EXPECT_EQ(shown.back(), QChar(0x2026));
    EXPECT_EQ(test_support::Control<QLabel>(w(), "Label_Faixa")->textFormat(), Qt::PlainText);
}

// A row whose film is not on disk gives the window's message and leaves the
// player idle, never a "playing" screen.
TEST_F(VideoWindow, MissingFilmGivesMessageAndStaysIdle)
{
    test_support::VideoOf(w()).playRow(2);
    ASSERT_EQ(j->mensagens.size(), 1);
    EXPECT_TRUE(j->mensagens[0].startsWith("Error: ")) << j->mensagens[0].toStdString();
    EXPECT_FALSE(j->mensagens[0].endsWith(": ")) << "the language file's text is shown";
    EXPECT_TRUE(player().URL().isEmpty());
    EXPECT_TRUE(test_support::Control(w(), "Botao_Play")->isVisible());
    EXPECT_FALSE(test_support::Control(w(), "Botao_Pausa")->isVisible());
    EXPECT_FALSE(test_support::VideoOf(w()).Timer_Slider_Video.isActive());
}

// The window's message box says why a film does not play: the file that is
// not there, or the player's refusal in its own words; never that the film
// has no video file.
TEST_F(VideoWindow, AFilmThatCannotPlaySaysWhyInTheMessageBox)
{
    const QString texto = pasta->filePath("notes.avi");
    QFile notas(texto);
    ASSERT_TRUE(notas.open(QIODevice::WriteOnly));
    notas.write("A text file, not a film.\n");
    notas.close();
    Linhas({{"Lost film", pasta->filePath("missing.avi")}, {"Notes", texto}});
    const QString ingles = j->pasta.file("Languages/English.lng");
    const auto lido = [&](const LanguageKey &chave, const QString &ficheiro) {
        return withoutSpaces(languageText(chave, ingles).replace("%1", ficheiro));
    };

    const QStringList ausente = boxesDuring(*j, [&] { test_support::VideoOf(w()).playRow(1); });
    EXPECT_EQ(ausente,
              QStringList{lido(Lng::Message::Error_Video_Missing, pasta->filePath("missing.avi"))});

    const QStringList recusado = boxesDuring(*j, [&] {
        test_support::VideoOf(w()).playRow(2);
        ASSERT_TRUE(Esperar([&] { return player().URL().isEmpty(); }));
    });
    ASSERT_EQ(recusado.size(), 1);
    EXPECT_TRUE(recusado[0].startsWith(lido(Lng::Message::Error_Video_Refused, texto) + "Details:"))
        << recusado[0].toStdString();
    EXPECT_FALSE(recusado[0].endsWith("Details:")) << "the player's own words follow";
    EXPECT_TRUE(test_support::Control(w(), "Botao_Play")->isVisible());
    EXPECT_FALSE(test_support::VideoOf(w()).Timer_Slider_Video.isActive());
}

// A program folder whose lib/ lacks the player engine: the box says the
// installation is incomplete and names the missing library.
TEST_F(VideoWindow, AMissingPlayerEngineNamesTheLibraryInTheMessageBox)
{
    QTemporaryDir semLib;
    player().setEngineLoader([&] {
        return platform::engines::resolveIn(semLib.filePath("lib"),
                                            platform::engines::kPlayerLibrary,
                                            platform::engines::kPlayerEntry);
    });
    const QStringList caixas = boxesDuring(*j, [&] {
        test_support::VideoOf(w()).playRow(1);
        ASSERT_TRUE(Esperar([&] { return player().URL().isEmpty(); }));
    });
    const QString biblioteca = semLib.filePath("lib/libquorlen_player_engine.so");
    EXPECT_EQ(caixas, QStringList{withoutSpaces(languageText(Lng::Message::Error_Player_Missing,
                                                             j->pasta.file("Languages/English.lng"))
                                                    .replace("%1", biblioteca))});
    EXPECT_TRUE(test_support::Control(w(), "Botao_Play")->isVisible());
    EXPECT_FALSE(player().hasEngine());
}

// Enter on the film list of a system without GStreamer's plug-ins: the box
// names the elements the player lacks, and the program goes on. With the
// base plug-ins but no decoder of the film's pictures, the box says so.
// Each case runs in a child process (see LimitedGStreamer.h).
TEST_F(VideoWindow, EnterOnASystemThatLacksMediaElementsSaysWhich)
{
    const QString ingles = QStringLiteral(QUORLEN_SOURCE_DIR "/foundation/Languages/English.lng");
    const struct
    {
        const char *what;
        QStringList plugins;
        QString message;
    } casos[] = {
        {"no plug-ins at all",
         {},
         languageText(Lng::Message::Error_Player_Elements_Missing, ingles)
             .replace("%1", "uridecodebin, decodebin, typefind, multiqueue, filesrc, "
                            "input-selector, queue, identity, fakesink, videoconvert, "
                            "audioconvert, audioresample, volume, autoaudiosink")},
        {"no decoder of the film's pictures", LimitedGStreamer::basePlugins(),
         languageText(Lng::Message::Error_Video_No_Decoder, ingles)
             .replace("%2", "JPEG decoder")
             .replace("%1", filme)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.what);
        const LimitedGStreamer gstreamer(c.plugins);
        const LimitedGStreamer::Run corrida =
            gstreamer.runTest("VideoWindow.EnterPlaysTheFilmOfTheParentTest", filme);
        EXPECT_FALSE(corrida.crashed) << corrida.output.right(3000).toStdString();
        EXPECT_EQ(corrida.exitCode, 0) << corrida.output.right(3000).toStdString();
        EXPECT_EQ(corrida.said, QStringList{withoutSpaces(c.message)});
    }
}

// The child of the test above: Enter on its film in the list, and the boxes
// the window shows.
TEST_F(VideoWindow, EnterPlaysTheFilmOfTheParentTest)
{
    if (FilmOfTheParentTest().isEmpty())
        GTEST_SKIP() << "run by the test above, in a process of its own";
    Linhas({{"Test film", filme}});
    const QStringList caixas = boxesDuring(*j, [&] {
        test_support::ListOf(w())->setFocus();
        QTest::keyClick(test_support::ListOf(w()), Qt::Key_Return);
        ASSERT_TRUE(Esperar([&] { return player().URL().isEmpty(); }));
        QTest::qWait(200); // one box, not one per failure
    });
    for (const QString &caixa : caixas)
        TellParent(caixa);
    EXPECT_TRUE(test_support::Control(w(), "Botao_Play")->isVisible());
    EXPECT_FALSE(test_support::VideoOf(w()).Timer_Slider_Video.isActive());
}

namespace {

// An engine that plays nothing and whose opening or stopping of a film
// waits, where the test holds it, until the test lets it go on or the player
// abandons it: a pipeline that takes its time to change state. It says what
// it was asked, in order.
struct HeldEngineState
{
    std::mutex mutex;
    std::condition_variable changed;
    bool holdOpens = false;
    bool holdStops = false;
    bool abandoned = false;
    // Stuck for good: abandoned, it goes on waiting.
    bool stuck = false;
    QString heldIn; // what it waits in ("" when none)
    QStringList asked;
    QString source;
    bool playing = false;
    PlayerEngine::Events events;
};
// For the program's life: the player's thread may end after its test.
HeldEngineState heldEngine;

class HeldEngine final : public PlayerEngine
{
public:
    ~HeldEngine() override { note("gone"); }
    void setSource(const QString &path) override
    {
        note("open " + QFileInfo(path).fileName());
        wait(&HeldEngineState::holdOpens, "open " + QFileInfo(path).fileName());
        {
            const std::lock_guard lock(heldEngine.mutex);
            heldEngine.source = path;
            heldEngine.playing = false;
        }
        if (!path.isEmpty() && heldEngine.events.durationChanged)
            heldEngine.events.durationChanged(8000);
    }
    void play() override { set("play", true); }
    void pause() override { set("pause", false); }
    void stop() override
    {
        note("stop");
        wait(&HeldEngineState::holdStops, "stop");
        const std::lock_guard lock(heldEngine.mutex);
        heldEngine.playing = false;
    }
    qint64 position() const override { return 0; }
    void setPosition(qint64) override {}
    qint64 duration() const override
    {
        const std::lock_guard lock(heldEngine.mutex);
        return heldEngine.source.isEmpty() ? 0 : 8000;
    }
    bool isSeekable() const override { return true; }
    bool isPlaying() const override
    {
        const std::lock_guard lock(heldEngine.mutex);
        return heldEngine.playing;
    }
    void setVolume(float) override {}
    bool isMuted() const override { return false; }
    void setMuted(bool) override {}
    void abandon() override
    {
        const std::lock_guard lock(heldEngine.mutex);
        heldEngine.abandoned = true;
        heldEngine.changed.notify_all();
    }

private:
    static void note(const QString &what)
    {
        const std::lock_guard lock(heldEngine.mutex);
        heldEngine.asked << what;
        heldEngine.changed.notify_all();
    }
    static void set(const QString &what, bool playing)
    {
        const std::lock_guard lock(heldEngine.mutex);
        heldEngine.asked << what;
        heldEngine.playing = playing;
        heldEngine.changed.notify_all();
    }
    // Waits while the test holds this kind of step.
    static void wait(bool HeldEngineState::*held, const QString &what)
    {
        std::unique_lock lock(heldEngine.mutex);
        const auto free = [held] {
            return !(heldEngine.*held) || (heldEngine.abandoned && !heldEngine.stuck);
        };
        if (free())
            return;
        heldEngine.heldIn = what;
        heldEngine.changed.notify_all();
        if (!heldEngine.changed.wait_for(lock, std::chrono::milliseconds(test_support::kHangMs),
                                         free))
            ADD_FAILURE() << "hung: the engine's " << what.toStdString() << " was never let go";
        heldEngine.heldIn.clear();
        heldEngine.changed.notify_all();
    }
};

PlayerEngine *CreateHeldEngine(PlayerEngine::Events events, QStringList *)
{
    {
        const std::lock_guard lock(heldEngine.mutex);
        heldEngine.events = events;
    }
    return new HeldEngine;
}

// A new start for the held engine: nothing asked, nothing held, and the
// window's player given it.
void UseHeldEngine(Wmp &player)
{
    {
        const std::lock_guard lock(heldEngine.mutex);
        heldEngine.asked.clear();
        heldEngine.holdOpens = false;
        heldEngine.holdStops = false;
        heldEngine.abandoned = false;
        heldEngine.stuck = false;
        heldEngine.source.clear();
        heldEngine.playing = false;
    }
    player.setEngineLoader([] {
        platform::engines::Engine engine;
        engine.entry = reinterpret_cast<QFunctionPointer>(&CreateHeldEngine);
        return engine;
    });
}

// Reads the held engine's state under its lock.
template <typename Read> auto HeldEngineRead(Read read)
{
    const std::lock_guard lock(heldEngine.mutex);
    return read(heldEngine);
}

void HoldEngine(bool HeldEngineState::*what, bool hold)
{
    const std::lock_guard lock(heldEngine.mutex);
    heldEngine.*what = hold;
    heldEngine.changed.notify_all();
}

} // namespace

// While the player opens or stops a film (the engine holds it there), the
// window serves every click at once: a tab switch, Next and Previous
// moving the list's selection and the title. What was asked meanwhile is
// carried out once the engine goes on, in order, and the last film asked
// for is the one that plays.
TEST_F(VideoWindow, ClicksAreServedWhileThePlayerOpensOrStopsAFilm)
{
    QStringList films;
    for (const char *nome : {"first.avi", "second.avi", "third.avi"}) {
        films << pasta->filePath(nome);
        QFile::remove(films.back());
        ASSERT_TRUE(QFile::copy(filme, films.back()));
    }
    Linhas({{"First", films[0]}, {"Second", films[1]}, {"Third", films[2]}});
    UseHeldEngine(player());
    HoldEngine(&HeldEngineState::holdOpens, true);
    const auto heldIn = [] { return HeldEngineRead([](auto &e) { return e.heldIn; }); };
    const auto label = [&](const char *nome) {
        return test_support::Control<QLabel>(w(), nome)->text();
    };

    Clicar(test_support::Control(w(), "Botao_Play"));
    ASSERT_TRUE(Esperar([&] { return heldIn() == "open first.avi"; }));
    // The engine is inside its open: the window goes on.
    Clicar(test_support::Tab(w(), 0));
    EXPECT_FALSE(test_support::Control(w(), "Frame_Video")->isVisible()) << "the library tab";
    Clicar(test_support::Tab(w(), 1));
    EXPECT_TRUE(test_support::Control(w(), "Frame_Video")->isVisible()) << "the video tab";
    Clicar(test_support::Control(w(), "Botao_Seguinte"));
    Clicar(test_support::Control(w(), "Botao_Seguinte"));
    Clicar(test_support::Control(w(), "Botao_Anterior"));
    EXPECT_EQ(test_support::ListOf(w())->cells().Row(), 2);
    EXPECT_EQ(label("Label_Faixa"), " (Second)");
    EXPECT_EQ(player().URL(), films[1]);
    EXPECT_EQ(heldIn(), "open first.avi") << "the engine still holds the first film";

    HoldEngine(&HeldEngineState::holdOpens, false);
    const auto opened = [] {
        return HeldEngineRead([](auto &e) { return e.asked.filter(QRegularExpression("^open ")); });
    };
    ASSERT_TRUE(Esperar([&] {
        return opened().size() == 4 &&
               HeldEngineRead([](auto &e) { return e.asked.endsWith("play") && e.playing; });
    }));
    EXPECT_EQ(opened(), (QStringList{"open first.avi", "open second.avi", "open third.avi",
                                     "open second.avi"}));
    EXPECT_EQ(HeldEngineRead([](auto &e) { return e.source; }), films[1]);
    ASSERT_TRUE(Esperar([&] { return player().isPlaying(); }));

    // Next while the engine stops the film, then Pause and a tab switch.
    HoldEngine(&HeldEngineState::holdStops, true);
    Clicar(test_support::Control(w(), "Botao_Seguinte"));
    ASSERT_TRUE(Esperar([&] { return heldIn() == "stop"; }));
    EXPECT_EQ(test_support::ListOf(w())->cells().Row(), 3);
    EXPECT_EQ(label("Label_Faixa"), " (Third)");
    Clicar(test_support::Control(w(), "Botao_Pausa"));
    EXPECT_TRUE(test_support::Control(w(), "Botao_Play")->isVisible());
    Clicar(test_support::Tab(w(), 0));
    EXPECT_FALSE(test_support::Control(w(), "Frame_Video")->isVisible());
    EXPECT_EQ(heldIn(), "stop");
    HoldEngine(&HeldEngineState::holdStops, false);
    ASSERT_TRUE(
        Esperar([&] { return HeldEngineRead([](auto &e) { return e.asked.endsWith("pause"); }); }));
    EXPECT_EQ(HeldEngineRead([](auto &e) { return e.source; }), films[2]);
    EXPECT_FALSE(HeldEngineRead([](auto &e) { return e.playing; }));
    EXPECT_FALSE(player().isPlaying());
}

// Closing the program while the player opens or stops a film (the engine
// holds it there) does not wait for what was asked after: the player
// abandons the engine, which ends what it waits for, asks it nothing more,
// lets it go and ends its thread.
TEST_F(VideoWindow, ClosingWhileThePlayerOpensOrStopsAFilmAsksItNothingMore)
{
    const QString second = pasta->filePath("second.avi");
    QFile::remove(second);
    ASSERT_TRUE(QFile::copy(filme, second));
    for (const bool inStop : {false, true}) {
        SCOPED_TRACE(inStop ? "stopping" : "opening");
        if (!j)
            j = std::make_unique<JanelaPrincipal>(Preferencias_Base);
        Linhas({{"First", filme}, {"Second", second}});
        UseHeldEngine(player());
        HoldEngine(&HeldEngineState::holdOpens, !inStop);
        Clicar(test_support::Control(w(), "Botao_Play"));
        if (inStop) {
            ASSERT_TRUE(Esperar([&] { return HeldEngineRead([](auto &e) { return e.playing; }); }));
            HoldEngine(&HeldEngineState::holdStops, true);
            Clicar(test_support::Control(w(), "Botao_Seguinte"));
        }
        const QString held = inStop ? "stop" : "open film #1.avi";
        ASSERT_TRUE(
            Esperar([&] { return HeldEngineRead([](auto &e) { return e.heldIn; }) == held; }));
        const QStringList before = HeldEngineRead([](auto &e) { return e.asked; });
        // Asked while the engine holds: never carried out.
        Clicar(test_support::Control(w(), "Botao_Seguinte"));
        Clicar(test_support::Control(w(), "Botao_Anterior"));
        {
            const test_support::HangWatchdog watchdog("the window's end waited for the player");
            w().close();
            j.reset();
        }
        EXPECT_EQ(HeldEngineRead([](auto &e) { return e.asked; }), before + QStringList{"gone"});
    }
}

// An engine stuck for good (it never returns from its open, abandoned or
// not: a deadlock inside the media framework) does not keep the program from
// ending: the window's end gives it up once the program clock, which the
// test moves, passes the end's bound, and leaves it behind. Let go later,
// its thread ends by itself.
TEST_F(VideoWindow, AnEngineStuckForGoodDoesNotHoldTheEnd)
{
    platform::ManualClock clock;
    UseHeldEngine(player());
    {
        const std::lock_guard lock(heldEngine.mutex);
        heldEngine.holdOpens = true;
        heldEngine.stuck = true;
    }
    Clicar(test_support::Control(w(), "Botao_Play"));
    ASSERT_TRUE(Esperar(
        [&] { return HeldEngineRead([](auto &e) { return e.heldIn; }) == "open film #1.avi"; }));
    // Once the end has abandoned the engine, time passes far beyond any bound.
    std::thread later([&clock] {
        std::unique_lock lock(heldEngine.mutex);
        if (heldEngine.changed.wait_for(lock, std::chrono::milliseconds(test_support::kHangMs),
                                        [] { return heldEngine.abandoned; })) {
            lock.unlock();
            clock.advance(test_support::kHangMs);
        }
    });
    {
        const test_support::HangWatchdog watchdog("the window's end waited for a stuck engine");
        w().close();
        j.reset();
    }
    later.join();
    EXPECT_EQ(HeldEngineRead([](auto &e) { return e.asked; }), QStringList{"open film #1.avi"});
    HoldEngine(&HeldEngineState::stuck, false);
    EXPECT_TRUE(test_support::waitUntil([] {
        return HeldEngineRead([](auto &e) { return e.asked.endsWith("gone"); });
    })) << "hung: the engine left behind was never let go";
}

// The strip on top of the video page makes the page fill the window; the
// window's layout pass keeps it there, and the strip puts it back between
// the bars. The speaker button opens the volume pop-up above itself.
TEST_F(VideoWindow, PageFillingModeAndVolumePopUp)
{
    Clicar(test_support::Tab(w(), 1));
    ASSERT_TRUE(test_support::Control(w(), "Frame_Video")->isVisible());
    EXPECT_EQ(test_support::Control(w(), "Frame_Video")->geometry(), Faixa());
    EXPECT_EQ(test_support::Control(w(), "Botao_FullScreen")->y(), Faixa().y());

    Clicar(test_support::Control(w(), "Botao_FullScreen"));
    QCoreApplication::processEvents();
    EXPECT_EQ(test_support::Control(w(), "Frame_Video")->geometry(), w().rect());
    w().Desenhar_Formulario();
    EXPECT_EQ(test_support::Control(w(), "Frame_Video")->geometry(), w().rect());
    Clicar(test_support::Control(w(), "Botao_FullScreen"));
    EXPECT_EQ(test_support::Control(w(), "Frame_Video")->geometry(), Faixa());

    Clicar(test_support::Control(w(), "Botao_Mudo"));
    ASSERT_TRUE(test_support::Control(w(), "Barra_Volume")->isVisible());
    const QRect mudo(test_support::Control(w(), "Botao_Mudo")->mapTo(&w(), QPoint()),
                     test_support::Control(w(), "Botao_Mudo")->size());
    EXPECT_EQ(test_support::Control(w(), "Barra_Volume")->geometry().bottom() + 1,
              test_support::Control(w(), "Barra_Botoes")->y());
    EXPECT_NEAR(test_support::Control(w(), "Barra_Volume")->geometry().center().x(),
                mudo.center().x(), 1);
    // Any other tab click closes it, as every pop-up.
    Clicar(test_support::Tab(w(), 0));
    EXPECT_FALSE(test_support::Control(w(), "Barra_Volume")->isVisible());
}

#include "ClubFixture.h"
#include "HostileAnswers.h"

#include "media/Club/Carousel.h"
#include "platform/Grid/FlexGrid.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

using club::ClubView;

namespace {

QByteArray films(int count)
{
    SampleClub sample;
    QList<QStringList> list;
    for (int i = 0; i < count; ++i)
        list.append(sample.film(QStringLiteral("accao"), i));
    return SampleClub::answer(list);
}

TestHttpServer::Reply xml(const QByteArray &body, int status = 200)
{
    return {status, body};
}

struct AnswerCase
{
    const char *name;
    TestHttpServer::Reply reply;
    int rows;
    QStringList pages; // captions of the page buttons shown
    QString firstTitle;
};

} // namespace

// What a genre page shows for each kind of server answer: films in tiles of
// six with a button per page, or the nothing-found text and no button.
TEST_F(ClubFixture, GenrePageShowsEachKindOfAnswer)
{
    const QString title1 = SampleClub().film("accao", 0).at(1);
    TestHttpServer::Reply dropped = xml(films(6));
    dropped.drop = true;
    const QByteArray reordered =
        "<pesquisa><resultado><Extra>x</Extra><Votos>muitos</Votos><Titulo>Primeiro</Titulo>"
        "<Titulo>Segundo</Titulo><Id_Filme>9</Id_Filme></resultado>"
        "<resultado><Imagem_Capa>nenhuma.png</Imagem_Capa></resultado></pesquisa>";
    const QByteArray utf8 =
        QStringLiteral("<pesquisa><resultado><Titulo>Acção – Ñandú 日本</Titulo>"
                       "</resultado></pesquisa>")
            .toUtf8();
    // The error test looks for "HTTP Error" anywhere in the body, so it also
    // turns away a good page whose description mentions those words.
    const QByteArray mentionsError =
        "<pesquisa><resultado><Titulo>A</Titulo><Descricao>HTTP Error 404 is a film"
        "</Descricao></resultado></pesquisa>";
    const QList<AnswerCase> cases = {
        {"13 films", xml(films(13)), 13, {"1", "2", "3"}, title1},
        {"7 films", xml(films(7)), 7, {"1", "2"}, title1},
        {"6 films", xml(films(6)), 6, {"1"}, title1},
        {"false", xml("false"), 0, {}, {}},
        {"False is not the empty answer but no XML", xml("False"), 0, {}, {}},
        {"false and a line break", xml("false\r\n"), 0, {}, {}},
        {"HTTP Error body with status 200", xml("HTTP Error 404 - File not found"), 0, {}, {}},
        {"valid page mentioning HTTP Error", xml(mentionsError), 0, {}, {}},
        {"status 500", xml(films(6), 500), 0, {}, {}},
        {"wrong root element",
         xml("<resultados><resultado><Titulo>A</Titulo></resultado></resultados>"),
         0,
         {},
         {}},
        {"fields reordered or missing", xml(reordered), 2, {"1"}, "Primeiro"},
        {"UTF-8 titles", xml(utf8), 1, {"1"}, QStringLiteral("Acção – Ñandú 日本")},
        {"no answer by the time-out", hostile::neverAnswering(), 0, {}, {}},
        {"dropped connection", dropped, 0, {}, {}},
    };
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.name);
        club.setPageReply("accao", c.reply);
        server.clearRequests();
        if (c.reply.silent)
            clickAndTimeOut(view->Label_Cabecalho_Loja(2));
        else
            clickHeader(2);
        EXPECT_FALSE(view->Frame_Categoria_Selecionada()->isHidden());
        EXPECT_TRUE(view->Frame_Home()->isHidden());
        EXPECT_EQ(view->Label_Categoria_Selecionada(), Lng::Main::Button_Action.name);
        EXPECT_EQ(view->Grelha_Loja().Rows(), c.rows);
        EXPECT_EQ(view->Grelha_Loja().Cols(), club::kColunasRegisto);
        EXPECT_EQ(shownTiles(), std::min(c.rows, 6));
        EXPECT_EQ(pageCaptions(), c.pages);
        EXPECT_EQ(view->Label_Nenhum_Filme(1)->isHidden(), c.rows > 0);
        EXPECT_EQ(view->Label_Resultado_Pesquisa(0), c.firstTitle);
        EXPECT_EQ(view->Pagina_Actual(), 0);
        if (c.reply.silent || c.reply.drop) {
            // No cover is asked for once the server failed.
            EXPECT_TRUE(requestsUnder("/quorlen/videoclub/capas/").isEmpty());
        }
    }
    // Reordered children fill their own columns; the first of two counts;
    // a value that is not a number stays as it is.
    club.setPageReply("accao", xml(reordered));
    clickHeader(2);
    const platform::FlexGrid &grid = view->Grelha_Loja();
    EXPECT_EQ(grid.TextMatrix(0, club::Id_Filme), "9");
    EXPECT_EQ(grid.TextMatrix(0, club::Titulo), "Primeiro");
    EXPECT_EQ(grid.TextMatrix(0, club::Votos), "muitos");
    EXPECT_EQ(grid.TextMatrix(0, club::Descricao), "");
    EXPECT_EQ(grid.TextMatrix(1, club::Imagem_Capa), "nenhuma.png");
    EXPECT_EQ(grid.TextMatrix(1, club::Titulo), "");
}

TEST_F(ClubFixture, RequestsUseTheFixedPathsWithEachPartEncoded)
{
    const club::ClubServer addresses(server.root() + "/");
    EXPECT_EQ(addresses.pageAddress("accao").toString(),
              server.root() + "/quorlen/videoclub/servidor/accao.asp");
    EXPECT_FALSE(club::ClubServer("").pageAddress("accao").isValid());
    EXPECT_FALSE(club::ClubServer("file:///etc").coverAddress("x").isValid());

    QStringList film = club.film("accao", 0);
    film[club::Id_Filme] = QStringLiteral("7&x=1#y");
    film[club::Imagem_Capa] = QStringLiteral("a b#c?d/../e.png");
    film[club::Imagem_Slide] = QStringLiteral("../../servidor/accao.asp");
    club.setPageReply("accao", xml(SampleClub::answer({film})));
    clickHeader(2);
    click(view->Picture_Resultado_Pesquisa(0));
    click(view->Label_Like());
    EXPECT_EQ(
        server.requests(),
        (QList<QByteArray>{"/quorlen/videoclub/servidor/accao.asp",
                           "/quorlen/videoclub/capas/a%20b%23c%3Fd%2F..%2Fe.png",
                           "/quorlen/videoclub/capas/..%2F..%2Fservidor%2Faccao.asp",
                           "/quorlen/videoclub/servidor/eugosto.asp?Id_Filme=7%26x%3D1%23y"}));
}

TEST_F(ClubFixture, PageButtonsShowTheirSixFilmsAndTakeTheAccent)
{
    club.setGenre("accao", 13);
    clickHeader(2);
    ASSERT_EQ(view->pageButtonCount(), 3);
    // Each button one face width and 6 pixels right of the one before.
    for (int k = 1; k < 3; ++k) {
        EXPECT_EQ(view->Botao_Pagina(k)->x(),
                  view->Botao_Pagina(k - 1)->x() + view->Botao_Pagina(0)->width() + 6);
        EXPECT_EQ(view->Botao_Pagina(k)->y(), view->Botao_Pagina(0)->y());
    }
    EXPECT_EQ(view->pageButtonColor(0), accent);
    EXPECT_EQ(view->pageButtonColor(1), club::darkGrey());
    ASSERT_FALSE(view->tileImage(0).isNull()) << "covers load from the covers folder";

    view->Scroll_Frame_Categorias()->setValue(300);
    click(view->Label_Pagina(2));
    EXPECT_EQ(view->Scroll_Frame_Categorias()->value(), 0);
    EXPECT_EQ(view->Pagina_Actual(), 2);
    EXPECT_EQ(shownTiles(), 1);
    EXPECT_EQ(view->Label_Linha_Grelha(0), 12);
    EXPECT_EQ(view->Label_Resultado_Pesquisa(0), club.film("accao", 12).at(1));
    EXPECT_EQ(view->pageButtonColor(2), accent);
    EXPECT_EQ(view->pageButtonColor(0), club::darkGrey());

    // The face and the number both work.
    click(view->Botao_Pagina(1));
    EXPECT_EQ(view->Pagina_Actual(), 1);
    EXPECT_EQ(view->Label_Linha_Grelha(5), 11);

    // Details and back: the same page again, nothing fetched.
    click(view->Picture_Resultado_Pesquisa(1));
    EXPECT_FALSE(view->Frame_Filme_Selecionado()->isHidden());
    EXPECT_FALSE(view->Label_Voltar()->isHidden());
    EXPECT_EQ(view->Label_Filme_Selecionado(), club.film("accao", 7).at(1));
    click(view->Label_Voltar());
    EXPECT_FALSE(view->Frame_Categoria_Selecionada()->isHidden());
    EXPECT_EQ(view->Label_Linha_Grelha(0), 6);
    EXPECT_EQ(view->Pagina_Actual(), 1);
    EXPECT_EQ(requestsUnder("/quorlen/videoclub/servidor/").size(), 1);

    // The same genre again fetches again and starts on page 1.
    clickHeader(2);
    EXPECT_EQ(requestsUnder("/quorlen/videoclub/servidor/").size(), 2);
    EXPECT_EQ(view->Pagina_Actual(), 0);
    EXPECT_EQ(pageCaptions(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(view->Label_Linha_Grelha(0), 0);

    // A genre with fewer films drops the extra buttons.
    clickHeader(4);
    EXPECT_EQ(pageCaptions(), (QStringList{"1", "2"}));
    EXPECT_EQ(view->headerColor(4), accent);
    EXPECT_EQ(view->headerColor(2), QColor(Qt::black));
}

TEST_F(ClubFixture, SeparatorsTakeNoClickAndEveryLinkFetchesItsOwnKey)
{
    clickHeader(3);
    EXPECT_TRUE(server.requests().isEmpty());
    const QStringList keys = SampleClub::genreKeys();
    for (int i = 0; i < keys.size(); ++i) {
        server.clearRequests();
        clickHeader(2 + 2 * i);
        ASSERT_FALSE(server.requests().isEmpty()) << i;
        EXPECT_EQ(server.requests().first(),
                  "/quorlen/videoclub/servidor/" + keys.at(i).toLatin1() + ".asp");
        EXPECT_EQ(view->Cabecalho_Loja_Selecionado(), 2 + 2 * i);
    }
}

TEST_F(ClubFixture, HomePageBuildsTheCarouselOnce)
{
    view->abrirSeparador();
    ASSERT_TRUE(test_support::waitForClubIdle(view.get()))
        << "hung: the club's requests never ended";
    EXPECT_TRUE(view->Loja_Carregada());
    EXPECT_FALSE(view->Frame_Home()->isHidden());
    EXPECT_FALSE(view->carousel().isHidden());
    EXPECT_EQ(view->Grelha_Destaque().Rows(), 5);
    EXPECT_EQ(view->carousel().Label_Nome_Filme_Slide(), club.film("destaque", 0).at(1));
    EXPECT_EQ(requestsUnder("/quorlen/videoclub/capas/slide_").size(), 5);
    EXPECT_EQ(view->headerColor(0), accent);

    // "Inicio" while the home page shows: nothing is fetched, the page scrolls up.
    server.clearRequests();
    view->Scroll_Frame_Categorias()->setValue(200);
    clickHeader(0);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(view->Scroll_Frame_Categorias()->value(), 0);

    // Back from a genre: the list is kept, the pictures load again.
    clickHeader(2);
    server.clearRequests();
    clickHeader(0);
    EXPECT_TRUE(requestsUnder("/quorlen/videoclub/servidor/").isEmpty());
    EXPECT_EQ(requestsUnder("/quorlen/videoclub/capas/").size(), 5);

    // "Saiba mais" opens the featured film's details without a back link.
    view->carousel().Seta_Seguinte_Click();
    click(view->carousel().Label_Saiba_Mais(1));
    EXPECT_FALSE(view->Frame_Filme_Selecionado()->isHidden());
    EXPECT_TRUE(view->Label_Voltar()->isHidden());
    EXPECT_EQ(view->headerColor(0), QColor(Qt::black));
    EXPECT_EQ(view->Label_Filme_Selecionado(), club.film("destaque", 1).at(1));
    // Its picture is decoded away from the window and comes a moment later.
    EXPECT_TRUE(test_support::waitUntil([&] { return !view->detailsImage().isNull(); }))
        << "hung: the picture never came";
}

TEST_F(ClubFixture, HomePageWithoutFeaturedFilmsSaysSoAndTriesAgainLater)
{
    club.setPageReply("destaque", xml("false"));
    view->abrirSeparador();
    ASSERT_TRUE(test_support::waitForClubIdle(view.get()))
        << "hung: the club's requests never ended";
    EXPECT_TRUE(view->Loja_Carregada());
    EXPECT_FALSE(view->Label_Nenhum_Filme(0)->isHidden());
    EXPECT_TRUE(view->carousel().isHidden());

    club.clearPageReplies();
    clickHeader(2);
    clickHeader(0);
    EXPECT_EQ(view->Grelha_Destaque().Rows(), 5);
    EXPECT_TRUE(view->Label_Nenhum_Filme(0)->isHidden());
    EXPECT_FALSE(view->carousel().isHidden());
}

TEST_F(ClubFixture, FeaturedCountsOtherThanFiveShowWhatExists)
{
    for (const int count : {1, 3, 7}) {
        SCOPED_TRACE(count);
        view = nullptr;
        server.clearRequests();
        SetUp();
        club.setFeatured(count);
        view->abrirSeparador();
        ASSERT_TRUE(test_support::waitForClubIdle(view.get()))
            << "hung: the club's requests never ended";
        const club::Carousel &carousel = view->carousel();
        ASSERT_FALSE(carousel.isHidden());
        const int slides = std::min(count, 5);
        EXPECT_EQ(view->Grelha_Destaque().Rows(), count);
        EXPECT_EQ(carousel.filmCount(), slides);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(carousel.Imagem_Bola(i)->isHidden(), i >= slides) << i;
        EXPECT_EQ(carousel.Seta_Seguinte()->isHidden(), slides < 2);
        EXPECT_EQ(requestsUnder("/quorlen/videoclub/capas/slide_").size(), slides);
    }
}

// A choice made while a page is on its way is served at once and takes the
// older request's place: that one is cancelled, and its answer never shows.
TEST_F(ClubFixture, ANewerChoiceCancelsTheRequestOnItsWay)
{
    club.setPageReply("accao", hostile::held(xml(films(7))));
    club.setGenre("animacao", 2);
    QTest::mouseClick(view->Label_Cabecalho_Loja(2), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return server.held() == 1; }))
        << "hung: the request never reached the server";
    // The newer choice while the server holds the older answer.
    clickHeader(4);
    EXPECT_EQ(view->Cabecalho_Loja_Selecionado(), 4);
    EXPECT_EQ(requestsUnder("/quorlen/videoclub/servidor/"),
              (QList<QByteArray>{"/quorlen/videoclub/servidor/accao.asp",
                                 "/quorlen/videoclub/servidor/animacao.asp"}));
    EXPECT_EQ(view->Grelha_Loja().Rows(), 2);
    // The older request was cut off: its connection closed before its
    // answer went, so nothing of it can show.
    EXPECT_TRUE(test_support::waitUntil([&] { return server.held() == 0; }))
        << "hung: the older request's connection stays open";
    server.release();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->Grelha_Loja().Rows(), 2);
    EXPECT_EQ(shownTiles(), 2);
    EXPECT_EQ(view->Cabecalho_Loja_Selecionado(), 4);
    // A second click after the first has ended shows the films again.
    club.setPageReply("accao", xml(films(7)));
    clickHeader(2);
    EXPECT_EQ(view->Grelha_Loja().Rows(), 7);
    EXPECT_EQ(shownTiles(), 6);
}

TEST_F(ClubFixture, SkinChangeRecoloursTheSelectedLinkAndPage)
{
    club.setGenre("accao", 13);
    clickHeader(2);
    click(view->Label_Pagina(1));
    accent = QColor(0x20, 0xA0, 0x40);
    view->setAccent(accent);
    EXPECT_EQ(view->headerColor(2), accent);
    EXPECT_EQ(view->headerColor(0), QColor(Qt::black));
    EXPECT_EQ(view->pageButtonColor(1), accent);
    EXPECT_EQ(view->pageButtonColor(0), club::darkGrey());
}

TEST_F(ClubFixture, PanelsStayCentredAndScrollWithTheBar)
{
    for (const int width : {793, 1200}) {
        view->resize(width, 412);
        EXPECT_EQ(view->Frame_Categorias()->x(), (width - 836) / 2);
        EXPECT_EQ(view->Scroll_Frame_Categorias()->geometry(), QRect(width - 20, 0, 20, 412));
        EXPECT_EQ(view->Scroll_Frame_Categorias()->maximum(), 1050 - 412);
    }
    view->Scroll_Frame_Categorias()->setValue(150);
    EXPECT_EQ(view->Frame_Categorias()->y(), -150);
    // The wheel over the pages moves the bar down (and the pages up).
    QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.get(), &wheel);
    EXPECT_GT(view->Scroll_Frame_Categorias()->value(), 150);
    EXPECT_EQ(view->Frame_Categorias()->y(), -view->Scroll_Frame_Categorias()->value());
}

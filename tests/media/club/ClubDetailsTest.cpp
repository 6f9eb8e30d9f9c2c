/*
 * Tests of a film's details page in the club, run through ClubFixture against the sample club on a
 * local server. Selecting a film fills the details labels and text and fetches its picture. A vote
 * earns thanks only when the server answers exactly "sucesso" with status 200. Watching online
 * opens nothing unless the link is a web address.
 */
#include "ClubFixture.h"
#include "HostileAnswers.h"

#include <QLabel>
#include <QSet>

namespace {

// One server answer to a vote: a name for SCOPED_TRACE, the reply to serve, and whether it should
// earn thanks.
struct VoteCase
{
    const char *name;
    TestHttpServer::Reply reply;
    bool thanked;
};

} // namespace

TEST_F(ClubFixture, DetailsShowTheFilmsFieldsInTheirPlaces)
{
    QStringList film = club.film("accao", 0);
    film[club::Descricao] = QStringLiteral("Linha um.");
    // A vote count that is no number still shows as it stands in the rating sentence below.
    film[club::Votos] = QStringLiteral("doze");
    club.setPageReply("accao", {200, SampleClub::answer({film})});
    clickHeader(2);
    click(view->Picture_Resultado_Pesquisa(0));
    EXPECT_EQ(view->Label_Id_Filme(), film[club::Id_Filme]);
    EXPECT_EQ(view->Label_Filme_Selecionado(), film[club::Titulo]);
    EXPECT_EQ(view->Label_Calendario(0), film[club::Ano]);
    EXPECT_EQ(view->Label_Calendario(1), film[club::Dia]);
    EXPECT_EQ(view->Label_Calendario(2), film[club::Mes]);
    EXPECT_EQ(view->Label_Link_Filme(), film[club::Link_Filme]);
    // Description, release year and rating are joined by blank lines (CRLF twice); language texts
    // read as their keys, so the expected text names them.
    EXPECT_EQ(view->Text_Filme_Selecionado(),
              "Linha um.\r\n\r\nText_Release_Year " + film[club::Lancamento] +
                  "\r\n\r\nText_Rating doze Text_People_Like \"" + film[club::Titulo] + "\"");
    // The picture arrives after the click's idle wait, so the test waits for it.
    EXPECT_TRUE(test_support::waitUntil([&] { return !view->detailsImage().isNull(); }))
        << "hung: the picture never came";
    // The picture is asked for last, under capas, by the film's Imagem_Slide field.
    EXPECT_EQ(server.requests().last(),
              "/quorlen/videoclub/capas/" + film[club::Imagem_Slide].toLatin1());
    // The genre header keeps the accent while the details are shown.
    EXPECT_EQ(view->headerColor(2), accent);

    // A picture that cannot be loaded leaves the picture empty; the rest fills.
    film[club::Imagem_Slide] = QStringLiteral("missing.png");
    club.setPageReply("accao", {200, SampleClub::answer({film})});
    clickHeader(2);
    click(view->Picture_Resultado_Pesquisa(0));
    EXPECT_TRUE(view->detailsImage().isNull());
    EXPECT_EQ(view->Label_Filme_Selecionado(), film[club::Titulo]);
}

TEST_F(ClubFixture, VoteThanksOnlyForACountedVote)
{
    // No film shown: nothing is sent.
    click(view->Label_Like());
    EXPECT_TRUE(server.requests().isEmpty());

    clickHeader(2);
    click(view->Picture_Resultado_Pesquisa(0));
    // A reply that would count, except the connection drops, so no answer reaches the club.
    TestHttpServer::Reply dropped{200, "sucesso"};
    dropped.drop = true;
    const QList<VoteCase> cases = {
        {"sucesso", {200, "sucesso"}, true},
        {"capital S", {200, "Sucesso"}, false},
        {"line break after", {200, "sucesso\r\n"}, false},
        {"status 500", {500, "sucesso"}, false},
        {"error page", {200, "HTTP Error sucesso"}, false},
        {"no answer by the time-out", hostile::neverAnswering(), false},
        {"dropped", dropped, false},
    };
    for (const VoteCase &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        server.clearRequests();
        club.setVoteReply(c.reply);
        // A silent reply never ends by itself: the fixture moves the clock past the time-out,
        // where a plain click would wait for idle forever.
        if (c.reply.silent)
            clickAndTimeOut(view->Label_Like());
        else
            click(view->Label_Like());
        // (The network layer sends a GET once more when the connection drops.)
        const QList<QByteArray> sent = server.requests();
        // Compared as sets, so a repeated GET still matches the one vote address for the shown
        // film's id.
        EXPECT_EQ(QSet<QByteArray>(sent.begin(), sent.end()),
                  QSet<QByteArray>{"/quorlen/videoclub/servidor/eugosto.asp?Id_Filme=" +
                                   view->Label_Id_Filme().toLatin1()});
        if (c.thanked) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages[0].first, "Information");
            EXPECT_EQ(messages[0].second, "Info_Vote_attributed\r\nInfo_Thank_You");
        } else {
            EXPECT_TRUE(messages.isEmpty());
        }
    }
    // Voting again sends again and thanks again.
    messages.clear();
    club.setVoteReply({200, "sucesso"});
    // Two votes in a row each send and each thank; nothing stops the second.
    click(view->Label_Like());
    click(view->Label_Like());
    EXPECT_EQ(messages.size(), 2);
}

// Only web addresses open in the club's browser.
TEST_F(ClubFixture, WatchingOnlineIgnoresLinksThatAreNotWebPages)
{
    // An empty link, a file address, a script address and plain text all leave the browser hidden
    // and its engine unloaded.
    for (const QString &link : {QString(), QStringLiteral("file:///etc/passwd"),
                                QStringLiteral("javascript:alert(1)"), QStringLiteral("no link")}) {
        QStringList film = club.film("accao", 0);
        film[club::Link_Filme] = link;
        club.setPageReply("accao", {200, SampleClub::answer({film})});
        clickHeader(2);
        click(view->Picture_Resultado_Pesquisa(0));
        click(view->Label_Assistir_Online());
        EXPECT_TRUE(view->WebBrowser1()->isHidden()) << link.toStdString();
        EXPECT_FALSE(view->WebBrowser1()->hasView()) << link.toStdString();
        EXPECT_TRUE(view->Label_Video_Stream()->isHidden());
    }
}

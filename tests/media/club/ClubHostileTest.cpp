// The club against a hostile or slow server: no answer crashes it, holds the
// window or swells it, and one click waits no longer than its time budget.
#include "ClubFixture.h"
#include "HostileAnswers.h"
#include "HostilePictures.h"
#include "QtValuePrinters.h"
#include "StallMeter.h"

#include "media/Club/Carousel.h"
#include "media/Club/ClubServer.h"
#include "platform/Pictures/PictureDecoders.h"
#include "platform/Pictures/Pictures.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

struct Hostile
{
    const char *name;
    TestHttpServer::Reply reply;
    int rows;
    int pages;
    int titleLength; // of the first film; -1: no film
    // An answer that never ends (or ends long after the time-out, by the
    // wall clock): the short time-out ends it. Every other answer ends by
    // itself, and a starved processor never cuts it short.
    bool endless = false;
};

// Waits until every picture asked for has been handed over. Only a hang
// ends the wait: however starved the processor, each decode ends by its own
// deadline, so all do within those deadlines in a row.
bool allPicturesDelivered()
{
    using platform::pictures::deliveriesPending;
    return QTest::qWaitFor([] { return deliveriesPending() == 0; },
                           (deliveriesPending() + 1) * platform::pictures::decoders::kDecodeWallMs);
}

} // namespace

// A genre page fed each hostile answer: the films it can take, else the
// nothing-found text, and never more than a bounded time and memory after
// the click, however much the answer holds.
TEST_F(ClubFixture, HostileGenreAnswersStayBounded)
{
    using Stream = TestHttpServer::Stream;
    const int most = club::kMaxFilmesResposta;
    const QList<Hostile> cases = {
        {"100,000 nested elements", {200, hostile::nestedXml(100000)}, 0, 0, -1},
        {"nested one level too deep", {200, hostile::nestedXml(260)}, 0, 0, -1},
        {"150,000 films", {200, hostile::manyFilms(150000)}, most, club::kMaxPaginas, 2},
        {"a 7 MB title",
         {200, hostile::hugeCell(7 * 1024 * 1024)},
         1,
         1,
         club::kMaxCaracteresCampo},
        {"endless chunked answer", hostile::endless(Stream::EndlessChunked), 0, 0, -1, true},
        {"endless headers", hostile::endless(Stream::EndlessHeaders), 0, 0, -1, true},
        {"slow answer", hostile::slowBody(hostile::manyFilms(2000), 256, 20), 0, 0, -1, true},
    };
    constexpr int kTimeout = kShortTimeoutMs;
    for (const Hostile &c : cases) {
        SCOPED_TRACE(c.name);
        useTimeout(c.endless ? kTimeout : kTimeoutMs);
        club.setPageReply("accao", c.reply);
        const hostile::PeakMemory memory;
        const test_support::ThreadClock clock;
        clickHeader(2);
        const qint64 elapsed = clock.elapsed();
        EXPECT_EQ(view->Grelha_Loja().Rows(), c.rows);
        EXPECT_EQ(shownTiles(), std::min(c.rows, 6));
        EXPECT_EQ(pageCaptions().size(), c.pages);
        EXPECT_EQ(view->Label_Nenhum_Filme(1)->isHidden(), c.rows > 0);
        if (c.titleLength >= 0) {
            EXPECT_EQ(view->Label_Resultado_Pesquisa(0).size(), c.titleLength);
        }
        // Bounds, not a race: the faults took a minute and gigabytes (the
        // window thread's own time, which a starved processor does not
        // stretch).
        EXPECT_LT(elapsed, kTimeout + 2000);
        EXPECT_LT(memory.growthMiB(), 96.0);
    }
    // The last page of the films taken is the last button's.
    useTimeout(kTimeoutMs);
    club.setPageReply("accao", {200, hostile::manyFilms(150000)});
    clickHeader(2);
    ASSERT_EQ(view->pageButtonCount(), club::kMaxPaginas);
    click(view->Label_Pagina(club::kMaxPaginas - 1));
    EXPECT_EQ(view->Label_Resultado_Pesquisa(0),
              QStringLiteral("F%1").arg((club::kMaxPaginas - 1) * club::kFilmesPorPagina));
}

// Pictures that each come slowly share the click's one budget: once it is
// spent the rest are skipped, and the window keeps painting meanwhile.
TEST_F(ClubFixture, SlowPicturesStopAtTheClicksTimeBudget)
{
    // The budget is the user's wait, on the wall clock, and includes the
    // page's own making before the first picture is asked for, which a
    // starved processor stretches. So the page's time is seen first, on a
    // click whose pictures come at once, and the budget and the pictures'
    // delay follow it: the budget ends while the third picture is on its
    // way, and a page made up to three times slower still asks for one.
    QElapsedTimer sinceClick;
    qint64 pageMs = -1;
    int pictureDelay = 0;
    server.setHandler([&](const QByteArray &target) {
        TestHttpServer::Reply reply = club.reply(target);
        if (target.contains("/capas/")) {
            if (pageMs < 0)
                pageMs = sinceClick.elapsed();
            reply.delayMs = pictureDelay;
        }
        return reply;
    });
    sinceClick.start();
    clickHeader(4);
    ASSERT_GE(pageMs, 0);
    pictureDelay = int(std::max<qint64>(700, pageMs));
    const int budget = int(pageMs + pictureDelay * 5 / 2);
    view->setServer(club::ClubServer(server.root(), 5 * budget, budget));
    server.clearRequests();
    // Counted in the window thread's own time, so that a starved processor
    // does not stretch the click beyond the budget, nor hide a held window.
    const test_support::StallMeter meter;
    const test_support::ThreadClock clock;
    clickHeader(2);
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(shownTiles(), 6);
    EXPECT_LT(elapsed, budget + 1000);
    const int asked = int(requestsUnder("/quorlen/videoclub/capas/").size());
    EXPECT_GE(asked, 1);
    EXPECT_LT(asked, 6);
    // The box skipped gets no picture (nor keeps the last page's), once
    // what was decoded is handed over.
    ASSERT_TRUE(allPicturesDelivered());
    EXPECT_TRUE(view->tileImage(5).isNull());
    EXPECT_LT(meter.worstMs(), test_support::StallMeter::kAllowedMs);
    // The next click has a budget of its own.
    server.clearRequests();
    clickHeader(4);
    EXPECT_GE(requestsUnder("/quorlen/videoclub/capas/").size(), 1);
}

// Pictures far larger than their boxes, within the pixel bound or above it,
// or a picture that never ends: the carousel, a genre page and the details
// keep each picture at its box's size or keep none, and the memory of the
// pages stays near what the boxes show.
TEST_F(ClubFixture, PicturesAreKeptAtTheSizeTheyAreShown)
{
    struct Case
    {
        const char *name;
        QSize served;
        bool kept;
    };
    club.setFeatured(2);
    club.setGenre("accao", 2);
    server.setHandler([this](const QByteArray &target) {
        return target == "/endless" ? hostile::endless(TestHttpServer::Stream::EndlessBody)
                                    : club.reply(target);
    });
    const TestHttpServer::Reply moved = hostile::movedTo("/endless");
    for (const Case &c :
         {Case{"6000 x 6000", {6000, 6000}, true}, Case{"8000 x 8000", {8000, 8000}, false},
          Case{"moved to an endless body", {}, false}}) {
        SCOPED_TRACE(c.name);
        club.setPictureSize(c.served);
        if (!c.served.isValid())
            club.setPictureReply(moved);
        const hostile::PeakMemory memory;
        // Decoded off the window thread: once every answer is in.
        const auto keeps = [&](const club::PictureBox &box) {
            ASSERT_TRUE(allPicturesDelivered());
            const QImage &image = box.image();
            EXPECT_EQ(image.size(), c.kept ? box.pixelSize() : QSize(0, 0));
        };
        clickHeader(0);
        for (int i = 0; i < 2; ++i)
            keeps(view->carousel().slideBox(i));
        clickHeader(2);
        for (int i = 0; i < 2; ++i)
            keeps(*qobject_cast<club::PictureBox *>(view->Picture_Resultado_Pesquisa(i)));
        click(view->Picture_Resultado_Pesquisa(0));
        ASSERT_FALSE(view->Frame_Filme_Selecionado()->isHidden());
        keeps(*view->findChild<club::PictureBox *>("Picture_Filme_Selecionado"));
        EXPECT_LT(memory.growthMiB(), 64.0);
    }
}

// Every hostile picture of the table as the club's pictures, a genre page
// after another: the window's event loop never stalls more than a tenth of
// a second while they download and decode, and each box ends with its
// picture or none.
TEST_F(ClubFixture, HostilePicturesNeverHoldTheWindow)
{
    club.setGenre("accao", 6);
    const QList<test_support::HostilePicture> &table = test_support::hostilePictures();
    test_support::StallMeter meter;
    for (const test_support::HostilePicture &c : table) {
        // The test's server answers on the window thread: sending the
        // table's few large files (bitmaps of 7000 x 7000, megabytes each)
        // would be its own work, not the program's. The bombs are small.
        if (c.bytes.size() > (1 << 20))
            continue;
        SCOPED_TRACE(c.name);
        TestHttpServer::Reply reply;
        reply.body = c.bytes;
        reply.contentType = "image/png";
        club.setPictureReply(reply);
        clickHeader(2);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(allPicturesDelivered());
    EXPECT_LT(meter.worstMs(), test_support::StallMeter::kAllowedMs);
    for (int i = 0; i < 6; ++i) {
        const auto *box = qobject_cast<club::PictureBox *>(view->Picture_Resultado_Pesquisa(i));
        EXPECT_TRUE(box->image().isNull() || box->image().size() == box->pixelSize());
    }
}

// The club against a hostile or slow server: no answer crashes it, holds the
// window or swells it, and one click waits no longer than its time budget.
#include "ClubFixture.h"
#include "HostileAnswers.h"
#include "HostilePictures.h"
#include "QtValuePrinters.h"
#include "StuckDecoder.h"

#include "media/Club/Carousel.h"
#include "media/Club/ClubServer.h"
#include "platform/Pictures/PictureDecoders.h"
#include "platform/Pictures/Pictures.h"

#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

struct Hostile
{
    const char *name;
    TestHttpServer::Reply reply;
    int rows;
    int pages;
    int titleLength; // of the first film; -1: no film
    // An answer that never ends by itself, and what it does meanwhile: its
    // time-out ends it. Every other answer ends by itself, and the clock,
    // which stands still, never cuts it short.
    std::optional<hostile::Worst> endless;
};

// Waits until every picture asked for has been handed over; false when it
// hung. The clock stands still, so no decode ends by its deadlines: each
// ends with its decoder's answer, or when the decoder has used the
// processor time a picture may take.
bool allPicturesDelivered()
{
    return test_support::waitUntil([] { return platform::pictures::deliveriesPending() == 0; });
}

// What a wait for the pictures that hung says.
std::string picturesHung()
{
    return "hung: " + std::to_string(platform::pictures::deliveriesPending()) +
           " pictures were never handed over";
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
        {"endless chunked answer", hostile::endless(Stream::EndlessChunked), 0, 0, -1,
         hostile::Worst::Floods},
        {"endless headers", hostile::endless(Stream::EndlessHeaders), 0, 0, -1,
         hostile::Worst::Floods},
        {"slow answer", hostile::slowBody(hostile::manyFilms(2000), 256, 20), 0, 0, -1,
         hostile::Worst::Trickles},
    };
    for (const Hostile &c : cases) {
        SCOPED_TRACE(c.name);
        club.setPageReply("accao", c.reply);
        const hostile::PeakMemory memory;
        if (!c.endless) {
            clickHeader(2);
        } else {
            const qint64 before = server.streamedBytes();
            QTest::mouseClick(view->Label_Cabecalho_Loja(2), Qt::LeftButton);
            ASSERT_TRUE(test_support::waitUntil([&] {
                return !view->loading() ||
                       hostile::hasDoneItsWorst(*c.endless, server.streamedBytes() - before,
                                                platform::Http::DefaultMaxBytes);
            })) << "hung: the request neither ended nor went on";
            if (view->loading())
                passTimeOut();
        }
        EXPECT_EQ(view->Grelha_Loja().Rows(), c.rows);
        EXPECT_EQ(shownTiles(), std::min(c.rows, 6));
        EXPECT_EQ(pageCaptions().size(), c.pages);
        EXPECT_EQ(view->Label_Nenhum_Filme(1)->isHidden(), c.rows > 0);
        if (c.titleLength >= 0) {
            EXPECT_EQ(view->Label_Resultado_Pesquisa(0).size(), c.titleLength);
        }
        // The faults took gigabytes.
        EXPECT_LT(memory.growthMiB(), 96.0);
    }
    // The last page of the films taken is the last button's.
    club.setPageReply("accao", {200, hostile::manyFilms(150000)});
    clickHeader(2);
    ASSERT_EQ(view->pageButtonCount(), club::kMaxPaginas);
    click(view->Label_Pagina(club::kMaxPaginas - 1));
    EXPECT_EQ(view->Label_Resultado_Pesquisa(0),
              QStringLiteral("F%1").arg((club::kMaxPaginas - 1) * club::kFilmesPorPagina));
}

// Pictures that each come slowly share the click's one budget: once it is
// spent the rest are skipped, and the page shows meanwhile.
TEST_F(ClubFixture, SlowPicturesStopAtTheClicksTimeBudget)
{
    // A first page whose pictures come at once: its boxes hold pictures
    // that the next page must not keep.
    clickHeader(4);
    ASSERT_TRUE(allPicturesDelivered()) << picturesHung();
    ASSERT_FALSE(view->tileImage(5).isNull());

    // Each picture comes when the test lets it, 4 s after it was asked for:
    // within its own time-out, but the third outlasts the click's budget.
    constexpr qint64 kBudgetMs = 10000;
    constexpr qint64 kEachMs = 4000;
    view->setServer(club::ClubServer(server.root(), platform::Http::DefaultTimeoutMs, kBudgetMs));
    server.setHandler([this](const QByteArray &target) {
        TestHttpServer::Reply reply = club.reply(target);
        reply.held = target.contains("/capas/");
        return reply;
    });
    server.clearRequests();
    const auto pictureAsked = [this] {
        return test_support::waitUntil([this] { return server.held() == 1; });
    };
    QTest::mouseClick(view->Label_Cabecalho_Loja(2), Qt::LeftButton);
    ASSERT_TRUE(pictureAsked()) << "hung: no picture was asked for";
    // The page shows while its first picture is on its way.
    EXPECT_EQ(shownTiles(), 6);
    for (int i = 0; i < 2; ++i) {
        clock.advance(kEachMs);
        server.release();
        ASSERT_TRUE(pictureAsked()) << "hung: the next picture was never asked for";
    }
    // The third was asked with 2 s of the budget left, and ends with it.
    clock.advance(kBudgetMs - 2 * kEachMs - 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->loading()) << "the budget ended before it was spent";
    clock.advance(1);
    ASSERT_TRUE(test_support::waitForClubIdle(view.get()))
        << "hung: the spent budget did not end the picture";
    EXPECT_EQ(requestsUnder("/quorlen/videoclub/capas/").size(), 3);
    // The boxes skipped get no picture (nor keep the last page's), once
    // what was decoded is handed over.
    ASSERT_TRUE(allPicturesDelivered()) << picturesHung();
    for (int i = 0; i < club::ClubView::kTiles; ++i)
        EXPECT_EQ(view->tileImage(i).isNull(), i >= 2) << i;

    // The next click has a budget of its own.
    server.setHandler([this](const QByteArray &target) { return club.reply(target); });
    server.clearRequests();
    clickHeader(4);
    EXPECT_EQ(requestsUnder("/quorlen/videoclub/capas/").size(), 6);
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
            ASSERT_TRUE(allPicturesDelivered()) << picturesHung();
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

namespace {

// A click at `at` in `widget`, handed to the window system's queue as X
// hands over a user's click: delivered when the event loop next takes user
// input, so a window held by a decode holds it.
void userClick(QWidget *widget, QPoint at)
{
    using QWSI = QWindowSystemInterface;
    const QPointF global = widget->mapToGlobal(at);
    QWSI::handleMouseEvent<QWSI::AsynchronousDelivery>(widget->windowHandle(), at, global,
                                                       Qt::LeftButton, Qt::LeftButton,
                                                       QEvent::MouseButtonPress);
    QWSI::handleMouseEvent<QWSI::AsynchronousDelivery>(widget->windowHandle(), at, global,
                                                       Qt::NoButton, Qt::LeftButton,
                                                       QEvent::MouseButtonRelease);
}

} // namespace

// The club's pictures are decoded away from the window: with decoders that
// take a picture and never answer (StuckDecoder), a click is served while
// the page's pictures are still being decoded. Then every hostile picture of the table,
// a genre page after another: each box ends with its picture or none.
TEST_F(ClubFixture, HostilePicturesNeverHoldTheWindow)
{
    namespace decoders = platform::pictures::decoders;
    using platform::pictures::deliveriesPending;
    club.setGenre("accao", 6);
    const QString program = decoders::program();
    const test_support::StuckDecoder stuck;
    decoders::setProgram(stuck.program()); // ends the decoders made ready before
    clickHeader(2);
    ASSERT_TRUE(test_support::waitUntil([] { return deliveriesPending() > 0; }))
        << "hung: no picture was handed to a decoder";
    std::optional<int> pendingAtClick;
    const QMetaObject::Connection acted = QObject::connect(
        view.get(), &club::ClubView::userActed, [&] { pendingAtClick = deliveriesPending(); });
    userClick(view.get(), QPoint(2, 2));
    EXPECT_TRUE(test_support::waitUntil([&] { return pendingAtClick.has_value(); }))
        << "hung: the click was never served";
    EXPECT_GT(pendingAtClick.value_or(0), 0) << "the click waited for the pictures' decoding";
    QObject::disconnect(acted);
    // Ends the test's decoders, those at work included: the pictures they
    // held are refused, and none goes to them afterwards.
    decoders::setProgram(program);
    ASSERT_TRUE(allPicturesDelivered()) << picturesHung();

    for (const test_support::HostilePicture &c : test_support::hostilePictures()) {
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
    ASSERT_TRUE(allPicturesDelivered()) << picturesHung();
    for (int i = 0; i < 6; ++i) {
        const auto *box = qobject_cast<club::PictureBox *>(view->Picture_Resultado_Pesquisa(i));
        EXPECT_TRUE(box->image().isNull() || box->image().size() == box->pixelSize());
    }
}

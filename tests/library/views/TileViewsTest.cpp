#include "ViewFixture.h"

#include "library/Galeria/RedimPicture.h"
#include "library/Icons/TileGeometry.h"
#include "platform/System/ProgramClock.h"
#include "tests/support/Hang.h"
#include "tests/support/HangWatchdog.h"
#include "tests/support/HeldHttpServer.h"

#include <QBuffer>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

using library::GalleryGeometry;
using library::IconGeometry;

namespace {

// A picture whose four quadrants have their own colours, so that a stretch
// (and not a crop or a fit) can be told from the tile's corners.
QImage quadrants(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    p.fillRect(0, 0, w, h, Qt::red);
    p.fillRect(w, 0, size.width() - w, h, Qt::green);
    p.fillRect(0, h, w, size.height() - h, Qt::blue);
    p.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return image;
}

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

} // namespace

// Tile places at two page widths: the wrap rule, rows at R = 127, captions
// 3 under their tile, and both strip heights (fill and re-flow).
TEST(IconGeometryTest, PlacesTilesByTheWrapRuleAtTwoWidths)
{
    const IconGeometry g;
    struct Case
    {
        int width, index;
        QRect tile;
        QRect caption;
    };
    const Case cases[] = {
        {800, 0, {10, 10, 100, 100}, {10, 113, 80, 14}},
        {800, 6, {670, 10, 100, 100}, {670, 113, 80, 14}},
        {800, 7, {10, 137, 100, 100}, {10, 240, 80, 14}},
        {800, 19, {560, 264, 100, 100}, {560, 367, 80, 14}},
        {230, 0, {10, 10, 100, 100}, {10, 113, 80, 14}},
        {230, 1, {10, 137, 100, 100}, {10, 240, 80, 14}},
        {231, 1, {120, 10, 100, 100}, {120, 113, 80, 14}},
        {231, 2, {10, 137, 100, 100}, {10, 240, 80, 14}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " tile " << c.index);
        EXPECT_EQ(g.tileRect(c.index, c.width), c.tile);
        EXPECT_EQ(g.captionRect(c.index, c.width), c.caption);
    }
    EXPECT_EQ(g.columns(800), 7);
    EXPECT_EQ(g.columns(230), 1);
    EXPECT_EQ(g.columns(0), 1);
    // The worked example: 20 films at 800 make 3 rows, 431 pixels.
    EXPECT_EQ(g.stripHeightAfterFill(20, 800), 431);
    EXPECT_EQ(g.stripHeightAfterReflow(20, 800), 404);
    EXPECT_EQ(g.stripHeightAfterFill(1, 800), 177);
    // No cap: 32,767 films in one column are all on the strip.
    EXPECT_EQ(g.stripHeightAfterFill(32767, 230), 127 * 32767 + 50);
}

TEST(GalleryGeometryTest, OneRowOfTilesWithoutACap)
{
    const GalleryGeometry g;
    EXPECT_EQ(g.tileRect(0), QRect(20, 0, 300, 400));
    EXPECT_EQ(g.tileRect(51), QRect(20 + 320 * 51, 0, 300, 400));
    EXPECT_EQ(g.captionRect(3), QRect(980, 410, 250, 14));
    EXPECT_EQ(g.stripWidth(1), 340);
    EXPECT_EQ(g.stripWidth(51), 16340);
    EXPECT_EQ(g.stripWidth(52), 16660);
}

// A fill of the icon view places the strip, the scroll bar and the outline
// on the selected film, and lists the films without a cover; the gallery
// follows with the same indexes.
TEST(TileViewsTest, FillPlacesStripScrollBarAndOutlines)
{
    ViewFixture f(800, 300);
    f.setFilms(20,
               [](int i) { return i % 3 == 0 ? QStringLiteral("/no/such/cover.jpg") : QString(); });
    f.grid.setRow(10); // tile 9: row 1, column 2
    f.fill();

    EXPECT_FALSE(f.iconStrip->isHidden());
    EXPECT_EQ(f.iconStrip->height(), 431);
    EXPECT_FALSE(f.iconScroll->isHidden());
    EXPECT_EQ(f.iconScroll->maximum(), 431 - 300);
    EXPECT_EQ(f.iconScroll->singleStep(), 110);
    EXPECT_TRUE(f.empty[0]->isHidden());
    EXPECT_TRUE(f.clickHere[1]->isHidden());
    EXPECT_EQ(f.iconOutline[0]->pos(), QPoint(230, 137));
    EXPECT_EQ(f.iconOutline[1]->pos(), QPoint(230, 237));
    EXPECT_EQ(f.iconOutline[2]->pos(), QPoint(230, 137));
    EXPECT_EQ(f.iconOutline[3]->pos(), QPoint(330, 137));
    const QList<int> expectedMissing{1, 2, 4, 5, 7, 8, 10, 11, 13, 14, 16, 17, 19};
    EXPECT_EQ(f.views->icons().Lista_Capas_Sem_Imagem(), expectedMissing);

    EXPECT_EQ(f.galleryStrip->width(), 320 * 20 + 20);
    EXPECT_EQ(f.galleryScroll->maximum(), 6420 - 800);
    EXPECT_EQ(f.galleryScroll->singleStep(), 320);
    EXPECT_EQ(f.galleryOutline[0]->pos(), QPoint(20 + 320 * 9, 0));
    EXPECT_EQ(f.galleryOutline[1]->pos(), QPoint(20 + 320 * 9, 400));
    EXPECT_EQ(f.galleryOutline[3]->pos(), QPoint(20 + 320 * 9 + 300, 0));

    // Every fill shows the gallery from its start again.
    f.galleryScroll->setValue(1000);
    ASSERT_EQ(f.galleryStrip->x(), -1000);
    f.fill();
    EXPECT_EQ(f.galleryScroll->value(), 0);
    EXPECT_EQ(f.galleryStrip->x(), 0);

    // Narrower page: the re-flow moves tiles (one per row) without a fill.
    f.iconPage->resize(230, 300);
    f.views->icons().Reposicionar_Icons();
    EXPECT_EQ(f.iconStrip->height(), 127 * 19 + 150);
    EXPECT_EQ(f.iconOutline[0]->pos(), QPoint(10, 10 + 127 * 9));
    EXPECT_EQ(f.views->icons().tiles()->tileRect(19), QRect(10, 10 + 127 * 19, 100, 100));

    // The view empties: the empty texts show and the list of cover-less
    // tiles empties with the tiles (a later skin change must not reach
    // tiles that are gone).
    f.grid.setRows(1);
    f.fill();
    EXPECT_TRUE(f.iconStrip->isHidden());
    EXPECT_TRUE(f.galleryStrip->isHidden());
    EXPECT_TRUE(f.iconScroll->isHidden());
    EXPECT_FALSE(f.empty[0]->isHidden());
    EXPECT_FALSE(f.clickHere[1]->isHidden());
    EXPECT_TRUE(f.iconOutline[0]->isHidden());
    EXPECT_TRUE(f.views->icons().Lista_Capas_Sem_Imagem().isEmpty());
    EXPECT_EQ(f.views->icons().tiles()->count(), 0);
}

// Both scroll bars page by what the page shows: a click in the track beyond
// the handle or Page Down moves the strip by one page, not by a few pixels.
TEST(TileViewsTest, ScrollBarsPageByOneVisiblePage)
{
    ViewFixture f(800, 300);
    f.setFilms(60);
    f.fill();
    f.window.show();
    struct Case
    {
        QScrollBar *bar;
        int page;
        QPoint track; // a point of the track well past the handle at 0
    };
    const QList<Case> cases = {
        {f.iconScroll, 300, QPoint(f.iconScroll->width() / 2, f.iconScroll->height() * 3 / 4)},
        {f.galleryScroll, 800,
         QPoint(f.galleryScroll->width() * 3 / 4, f.galleryScroll->height() / 2)}};
    for (const Case &c : cases) {
        ASSERT_GT(c.bar->maximum(), 2 * c.page) << c.bar->objectName().toStdString();
        EXPECT_EQ(c.bar->pageStep(), c.page);
        c.bar->setValue(0);
        QTest::keyClick(c.bar, Qt::Key_PageDown);
        EXPECT_EQ(c.bar->value(), c.page) << "Page Down";
        c.bar->setValue(0);
        QTest::mouseClick(c.bar, Qt::LeftButton, {}, c.track);
        EXPECT_EQ(c.bar->value(), c.page) << "click in the track";
    }
    EXPECT_EQ(f.iconStrip->y(), -300);
    EXPECT_EQ(f.galleryStrip->x(), -800);
}

// The old strip stopped at 16,380 pixels; here the last of 32,767 films can
// be scrolled into view in both views, and the painted strip shows it.
TEST(TileViewsTest, EveryFilmOfAFullCatalogueIsReachable)
{
    ViewFixture f(800, 600);
    f.setFilms(32767);
    f.fill();
    f.window.show();

    const int last = 32766;
    f.iconScroll->setValue(f.iconScroll->maximum());
    const QRect lastTile = f.views->icons().tiles()->tileRect(last);
    const QRect onPage = lastTile.translated(f.iconStrip->pos());
    EXPECT_TRUE(QRect(0, 0, 800, 600).contains(onPage)) << onPage.y();
    // The click there selects the last film.
    QTest::mouseClick(f.views->icons().tiles(), Qt::LeftButton, {}, lastTile.center());
    EXPECT_EQ(f.grid.Row(), 32767);

    f.galleryScroll->setValue(f.galleryScroll->maximum());
    const QRect lastCover =
        f.views->gallery().tiles()->tileRect(last).translated(f.galleryStrip->pos());
    EXPECT_TRUE(QRect(0, 0, 800, 600).contains(lastCover)) << lastCover.x();

    // The last caption is painted where it stands.
    const QImage page = f.iconPage->grab().toImage();
    EXPECT_EQ(f.views->icons().tiles()->captionText(last), QStringLiteral("Film 32767"));
    bool inked = false;
    const QRect caption =
        f.views->icons().tiles()->captionRect(last).translated(f.iconStrip->pos());
    for (int y = caption.top(); y <= caption.bottom() && !inked; ++y)
        for (int x = caption.left(); x <= caption.right() && !inked; ++x)
            inked = qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(inked);
}

// Covers are decoded stretched to the tile (a 400 x 300 picture fills a
// 100 x 100 icon and a 300 x 400 gallery tile); a missing cover keeps the
// placeholder.
TEST(TileViewsTest, CoversAreStretchedOverTheTilesOnceDecoded)
{
    QTemporaryDir dir;
    const QString cover = dir.filePath("wide.jpg");
    ASSERT_TRUE(quadrants({400, 300}).save(cover, "JPG", 95));
    ViewFixture f(800, 600);
    f.setFilms(2, [&](int i) { return i == 0 ? cover : dir.filePath("missing.jpg"); });
    f.fill();
    f.window.show();
    // A paint asks for the covers it lacks; they arrive through the event
    // loop.
    auto decoded = [&] {
        (void)f.views->icons().tiles()->grab();
        (void)f.views->gallery().tiles()->grab();
        {
            const test_support::HangWatchdog watchdog("the covers' decodes never ended");
            f.views->icons().covers().waitForDecodes();
            f.views->gallery().covers().waitForDecodes();
        }
        return !f.views->icons().covers().find(cover).isNull() &&
               !f.views->gallery().covers().find(cover).isNull();
    };
    ASSERT_TRUE(test_support::waitUntil(decoded)) << "hung: the covers were never decoded";

    const QImage icons = f.views->icons().tiles()->grab().toImage();
    EXPECT_TRUE(near(icons.pixel(12, 12), Qt::red));
    EXPECT_TRUE(near(icons.pixel(107, 12), Qt::green));
    EXPECT_TRUE(near(icons.pixel(12, 107), Qt::blue));
    EXPECT_TRUE(near(icons.pixel(107, 107), Qt::yellow));
    EXPECT_TRUE(f.views->icons().covers().failed(dir.filePath("missing.jpg")));
    EXPECT_FALSE(near(icons.pixel(122, 12), Qt::red));

    const QImage gallery = f.views->gallery().tiles()->grab().toImage();
    EXPECT_TRUE(near(gallery.pixel(22, 2), Qt::red));
    EXPECT_TRUE(near(gallery.pixel(317, 397), Qt::yellow));

    // The cover panel's drawing: the same stretch into a 200 x 200 box,
    // once decoded; a picture that cannot be read leaves the box as it was
    // and says why.
    QLabel panel;
    panel.resize(200, 200);
    library::RedimPicture(&panel, cover);
    ASSERT_TRUE(test_support::waitUntil([&] { return !panel.pixmap().isNull(); })) << "hung";
    EXPECT_TRUE(near(panel.pixmap().toImage().pixel(195, 195), Qt::yellow));
    std::optional<platform::pictures::Refusal> why;
    library::RedimPicture(&panel, dir.filePath("missing.jpg"),
                          [&](platform::pictures::Refusal refusal) { why = refusal; });
    ASSERT_TRUE(test_support::waitUntil([&] { return why.has_value(); })) << "hung";
    EXPECT_EQ(*why, platform::pictures::Refusal::Missing);
    EXPECT_EQ(panel.pixmap().size(), QSize(200, 200));
}

// Covers at web addresses are downloaded a few at a time, apart from the
// decodes; a cover scrolled out of view stops its download, and asked for
// again once back in view it comes; an answer that is no picture keeps the
// placeholder. (The program clock stands still: no download ends by its
// time-out while the server holds it.)
TEST(TileViewsTest, WebCoversComeAFewAtATimeAndOnlyWhileInView)
{
    const platform::ManualClock clock;
    QByteArray picture;
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(quadrants({100, 100}).save(&buffer, "JPG", 95));
    test_support::HeldHttpServer server([&](const QByteArray &target) {
        return target.contains("broken") ? QByteArray("not a picture") : picture;
    });
    ASSERT_TRUE(server.listening());
    const auto address = [&](int i) {
        return i == 12 ? server.url(QStringLiteral("/broken.jpg"))
                       : server.url(QStringLiteral("/cover%1.jpg").arg(i));
    };
    ViewFixture f(800, 300);
    f.setFilms(60, [&](int i) { return i <= 12 ? address(i) : QString(); });
    f.fill();
    f.galleryPage->hide();
    f.window.show();
    library::TileStrip *tiles = f.views->icons().tiles();
    library::CoverCache &covers = f.views->icons().covers();
    ASSERT_TRUE(tiles->tileRect(12).intersects(tiles->visibleRegion().boundingRect()));

    // Thirteen covers in view, four asked for at once.
    ASSERT_TRUE(test_support::waitUntil([&] { return server.held() >= 4; })) << "hung";
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(server.requests().size(), 4);

    // Scrolled away from them: the downloads stop, and no other starts.
    f.iconScroll->setValue(f.iconScroll->maximum());
    (void)tiles->grab();
    ASSERT_TRUE(test_support::waitUntil([&] { return server.held() == 0; }))
        << "hung: the downloads went on out of view";
    EXPECT_EQ(server.requests().size(), 4);

    // Back in view, with a server that answers: every cover comes.
    server.release();
    f.iconScroll->setValue(0);
    const auto allIn = [&] {
        (void)tiles->grab();
        for (int i = 0; i < 12; ++i)
            if (covers.find(address(i)).isNull())
                return false;
        return covers.failed(address(12));
    };
    ASSERT_TRUE(test_support::waitUntil(allIn)) << "hung";
    const QImage shown = tiles->grab().toImage();
    EXPECT_TRUE(near(shown.pixel(12, 12), Qt::red));
    EXPECT_TRUE(near(shown.pixel(107, 107), Qt::yellow));
    const QRect broken = tiles->tileRect(12);
    EXPECT_FALSE(near(shown.pixel(broken.x() + 2, broken.y() + 2), Qt::red));
    EXPECT_GE(server.requests().size(), 4 + 13);
}

// Clicks, double clicks and drops on the painted tiles act on the tile under
// the mouse; every drop is answered as a copy, whatever the source offers.
TEST(TileViewsTest, TilesTakeClicksAndDropsByIndex)
{
    ViewFixture f(800, 600);
    f.setFilms(10);
    f.fill();
    f.window.show();
    int popups = 0;
    int plays = 0;
    int coverTile = -2;
    QStringList films;
    using library::TileViews;
    QObject::connect(f.views.get(), &TileViews::activated, [&] { ++popups; });
    QObject::connect(f.views.get(), &TileViews::playRequested, [&] { ++plays; });
    QObject::connect(f.views.get(), &TileViews::filmsDropped,
                     [&](const QStringList &files) { films = files; });
    QObject::connect(f.views.get(), &TileViews::coverDropped,
                     [&](int index, const QStringList &) { coverTile = index; });

    library::TileStrip *tiles = f.views->gallery().tiles();
    QTest::mouseClick(tiles, Qt::LeftButton, {}, tiles->tileRect(2).center());
    EXPECT_EQ(f.grid.Row(), 3);
    EXPECT_EQ(f.grid.ColSel(), f.grid.Cols() - 1);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(f.iconOutline[0]->pos(), QPoint(230, 10)); // both outlines follow
    QTest::mouseDClick(tiles, Qt::LeftButton, {}, tiles->tileRect(2).center());
    EXPECT_EQ(plays, 1);

    auto drop = [](QWidget *target, QPoint at, Qt::DropActions offered) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/films/a.jpg"), QUrl("https://example.org/x.jpg")});
        // The source proposes a move (its default, as with Shift held).
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropEvent(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        dropEvent.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &dropEvent);
        EXPECT_EQ(enter.isAccepted(), dropEvent.isAccepted());
        if (!dropEvent.isAccepted())
            return Qt::IgnoreAction;
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        return dropEvent.dropAction();
    };
    const Qt::DropActions both = Qt::MoveAction | Qt::CopyAction;
    EXPECT_EQ(drop(tiles, tiles->tileRect(4).center(), both), Qt::CopyAction);
    EXPECT_EQ(coverTile, 4);
    EXPECT_EQ(drop(f.views->icons().tiles(), QPoint(790, 500), both), Qt::CopyAction);
    EXPECT_EQ(films, QStringList{"/films/a.jpg"}); // web addresses are no files
    films.clear();
    // The page itself takes drops too (a view without films hides its strip).
    EXPECT_EQ(drop(f.iconPage, QPoint(5, 5), both), Qt::CopyAction);
    EXPECT_EQ(films, QStringList{"/films/a.jpg"});
    // A source that can only move is refused, and nothing happens.
    films.clear();
    coverTile = -2;
    EXPECT_EQ(drop(tiles, tiles->tileRect(5).center(), Qt::MoveAction), Qt::IgnoreAction);
    EXPECT_EQ(drop(f.iconPage, QPoint(5, 5), Qt::MoveAction), Qt::IgnoreAction);
    EXPECT_EQ(coverTile, -2);
    EXPECT_TRUE(films.isEmpty());
}

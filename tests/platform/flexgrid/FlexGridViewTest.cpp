/*
 * Tests a shown FlexGridView over its grid at 15 twips per pixel, with a 500-film list laid out by
 * the fixture. Checks cover placement of cells in pixels, how clicks, mouse moves and keys become
 * grid signals and cursor moves, how the vertical scroll bar and TopRow stay in step, and painted
 * colours. They also check that Redraw off holds painting, that a moved selection repaints only
 * the rows it touches, drops of local files, and scrolling at the largest row count.
 */
#include "platform/Grid/FlexGridView.h"
#include "tests/support/Hang.h"

#include <QApplication>
#include <QMimeData>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using platform::FlexGrid;
using platform::FlexGridView;

namespace {

// A film list as the main window shows it: the Id column 0 twips wide, a
// header row, whole rows selected.
class GridView : public ::testing::Test
{
protected:
    // At 15 twips per pixel, 1500 twips are 100 px, 750 are 50 px, and the 300-twip header is 20
    // px. The other rows keep 240 twips, or 16 px. The view must be exposed before any test uses
    // cell rectangles or grabs pixels.
    void SetUp() override
    {
        view.setTwipsPerPixel(15);
        view.resize(400, 200);
        FlexGrid &g = *view.grid();
        g.setCols(4);
        g.setRows(1);
        g.setColWidth(0, 0);
        g.setColWidth(1, 1500); // 100 px
        g.setColWidth(2, 1500);
        g.setColWidth(3, 750);
        g.setRowHeight(0, 300); // 20 px; the rest 240 twips = 16 px
        g.setTextMatrix(0, 1, "Name");
        for (int i = 1; i <= films; ++i)
            g.AddItem(QString::number(i) + "\tFilm " + QString::number(i) + "\tDrama\t3");
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, test_support::kHangMs))
            << "hung: the view was never shown";
    }

    // Pixel centre of a cell in viewport coordinates, used as the point for mouse and drop events.
    QPoint centre(int row, int col) const { return view.cellRect(row, col).center(); }

    // A member initialiser, so it is set before SetUp reads it.
    const int films = 500;
    FlexGridView view;
};

TEST_F(GridView, CellsArePlacedByTwips)
{
    // Row 1 starts under the 20 px header, and row 2 at 20 + 16 = 36. Column 3 starts at 100 + 100
    // = 200 and is 50 px wide. x = 390 lies past the last column, which ends at 250, so cellAt
    // returns (-1, -1). 1440 twips / 15 = 96 px.
    EXPECT_EQ(view.cellRect(0, 1), QRect(0, 0, 100, 20)); // column 0 takes no room
    EXPECT_EQ(view.cellRect(1, 2), QRect(100, 20, 100, 16));
    EXPECT_EQ(view.cellRect(2, 3), QRect(200, 36, 50, 16));
    EXPECT_TRUE(view.cellRect(1, 0).isEmpty());
    EXPECT_EQ(view.cellAt(QPoint(150, 40)), QPoint(2, 2)); // (col, row)
    EXPECT_EQ(view.cellAt(QPoint(390, 40)), QPoint(-1, -1));
    EXPECT_EQ(view.toPixels(1440), 96);
}

// In SelectionByRow, clicking cell (3, 2) makes Col 1 and spans columns 1 to 3, since column 0 is
// fixed. Down carries button 1 for the left button. A click on the header row raises only the
// mouse events and leaves the cursor. A double click raises DblClick once and also moves to row 4.
TEST_F(GridView, ClickSelectsTheWholeRowAndRaisesEvents)
{
    FlexGrid &g = *view.grid();
    g.setSelectionMode(FlexGrid::SelectionByRow);
    QStringList events;
    QObject::connect(&g, &FlexGrid::EnterCell, [&] { events << "Enter"; });
    QObject::connect(&g, &FlexGrid::SelChange, [&] { events << "Sel"; });
    QObject::connect(&g, &FlexGrid::MouseDown,
                     [&](int b, int, double, double) { events << QString("Down%1").arg(b); });
    QObject::connect(&g, &FlexGrid::MouseUp, [&](int, int, double, double) { events << "Up"; });
    QObject::connect(&g, &FlexGrid::Click, [&] { events << "Click"; });
    QSignalSpy dbl(&g, &FlexGrid::DblClick);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre(3, 2));
    EXPECT_EQ(std::tuple(g.Row(), g.Col(), g.RowSel(), g.ColSel()), std::tuple(3, 1, 3, 3));
    EXPECT_EQ(events, QStringList({"Down1", "Enter", "Sel", "Up", "Click"}));

    events.clear();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre(0, 1)); // header row
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(events, QStringList({"Down1", "Up", "Click"}));

    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centre(4, 1));
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_EQ(g.Row(), 4);
}

// The fourth MouseMove argument is the y position in twips: the pixel y times 15.
TEST_F(GridView, MouseMoveReportsTheRowUnderTheMouseInTwips)
{
    FlexGrid &g = *view.grid();
    QSignalSpy moves(&g, &FlexGrid::MouseMove);
    QTest::mouseMove(view.viewport(), centre(5, 1));
    ASSERT_GE(moves.count(), 1);
    EXPECT_EQ(g.MouseRow(), 5);
    EXPECT_EQ(g.MouseCol(), 1);
    const QPoint at = centre(5, 1);
    EXPECT_DOUBLE_EQ(moves.last().at(3).toDouble(), at.y() * 15.0);
}

// KeyDown carries the codes 13, 46, 32 and 40 for Return, Delete, Space and Down. Down moves to
// row 2 and keeps the whole-row span. The scroll bar value is TopRow - 1, since row 1 is the first
// scrollable row.
TEST_F(GridView, KeysAreRaisedWithTheirOldCodesAndMoveTheRow)
{
    FlexGrid &g = *view.grid();
    g.setSelectionMode(FlexGrid::SelectionByRow);
    g.select(1, 1, 1, 3);
    QList<int> codes;
    QObject::connect(&g, &FlexGrid::KeyDown, [&](int code, int) { codes << code; });
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Delete);
    QTest::keyClick(&view, Qt::Key_Space);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(codes, QList<int>({13, 46, 32, 40}));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.ColSel(), 3);

    // Going to the end scrolls the last row into view.
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(g.Row(), films);
    EXPECT_FALSE(view.cellRect(films, 1).isEmpty());
    EXPECT_GT(g.TopRow(), 1);
    EXPECT_EQ(view.verticalScrollBar()->value(), g.TopRow() - 1);
}

// Scroll bar value 100 gives TopRow 101, and TopRow 7 gives value 6. At the maximum, the last
// row's bottom lies within the viewport and less than one 16 px row above its edge, so the last
// page holds no empty space.
TEST_F(GridView, ScrollBarAndTopRowMoveTogether)
{
    FlexGrid &g = *view.grid();
    view.verticalScrollBar()->setValue(100);
    EXPECT_EQ(g.TopRow(), 101);
    EXPECT_EQ(view.cellRect(101, 1).top(), 20); // right under the fixed header
    EXPECT_EQ(view.cellRect(0, 1).top(), 0);    // the header stays
    g.setTopRow(7);
    EXPECT_EQ(view.verticalScrollBar()->value(), 6);
    // The last page is full: no scrolling past the last row.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    const QRect last = view.cellRect(films, 1);
    ASSERT_FALSE(last.isEmpty());
    EXPECT_LE(last.bottom(), view.viewport()->height());
    EXPECT_GT(last.bottom() + 16, view.viewport()->height());
}

// OLE colours are 0x00BBGGRR, so 0x00C0C0FF is red FF, green C0, blue C0. The cursor is moved to
// (4, 2) only to give that cell a green back colour, then row 2 is selected again. Pixels are
// sampled 2 px inside each cell to stay off the grid lines.
TEST_F(GridView, PaintsSelectionFixedAndCellColours)
{
    FlexGrid &g = *view.grid();
    g.setBackColor(0x00FFFFFF);
    g.setBackColorFixed(0x00404040);
    g.setBackColorSel(0x00C0C0FF); // blue-green-red: a pink
    g.setSelectionMode(FlexGrid::SelectionByRow);
    g.select(2, 1, 2, 3);
    g.setRow(4);
    g.setCol(2);
    g.setCellBackColor(0x0000FF00);
    g.select(2, 1, 2, 3);
    const QImage image = view.viewport()->grab().toImage();
    const auto colourAt = [&](int row, int col) {
        const QRect r = view.cellRect(row, col);
        return image.pixelColor(r.left() + 2, r.top() + 2);
    };
    EXPECT_EQ(colourAt(2, 2), QColor(0xFF, 0xC0, 0xC0));
    EXPECT_EQ(colourAt(0, 2), QColor(0x40, 0x40, 0x40));
    EXPECT_EQ(colourAt(3, 2), QColor(Qt::white));
    EXPECT_EQ(colourAt(4, 2), QColor(0, 0xFF, 0));

    // With Redraw off nothing is painted until it comes back.
    g.setRedraw(false);
    // Red selection colour, held back from the screen while Redraw is off.
    g.setBackColorSel(0x000000FF);
    const QRect sel = view.cellRect(2, 2);
    EXPECT_EQ(view.viewport()->grab().toImage().pixelColor(sel.left() + 2, sel.top() + 2),
              QColor(0xFF, 0xC0, 0xC0));
    g.setRedraw(true);
    EXPECT_EQ(view.viewport()->grab().toImage().pixelColor(sel.left() + 2, sel.top() + 2),
              QColor(0xFF, 0, 0));
}

// A bulk change (Redraw off, many cells, Redraw on) paints the grid once,
// when it ends: turning Redraw off paints nothing, and while it is off the
// screen keeps the picture it had, also where it is painted again.
TEST_F(GridView, ABulkChangePaintsOnceWhenItEnds)
{
    // Counts paint events reaching the viewport and returns false so each paint still happens.
    struct PaintCount : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } count;
    FlexGrid &g = *view.grid();
    QApplication::processEvents(); // nothing pending from the set-up
    view.viewport()->installEventFilter(&count);
    const QRect cell = view.cellRect(1, 1);
    // Picture of one cell before the bulk change, to compare against while Redraw is off and after
    // it is back on.
    const QImage before = view.viewport()->grab(cell).toImage();
    count.paints = 0;

    g.setRedraw(false);
    EXPECT_EQ(count.paints, 0) << "turning Redraw off paints nothing";
    for (int r = 1; r <= films; ++r)
        g.setTextMatrix(r, 1, "Changed");
    EXPECT_EQ(view.viewport()->grab(cell).toImage(), before) << "the old picture stays";
    count.paints = 0;
    g.setRedraw(true);
    // Delivers the paint that turning Redraw on queued, so exactly one is counted.
    QApplication::processEvents();
    EXPECT_EQ(count.paints, 1);
    EXPECT_NE(view.viewport()->grab(cell).toImage(), before) << "the new texts show";
}

// A selection moved by a click or from code paints again the rows it leaves
// and the rows it selects, not those between or around them, and the screen
// then shows what a whole new paint of the grid shows.
TEST_F(GridView, AMovedSelectionRepaintsItsRowsAlone)
{
    // Collects the union of every region painted on the viewport.
    struct PaintedRegion : QObject
    {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } record;
    FlexGrid &g = *view.grid();
    g.setSelectionMode(FlexGrid::SelectionByRow);
    g.setBackColorSel(0x00C0C0FF);
    g.select(3, 1, 3, 3);
    QApplication::processEvents();
    view.viewport()->installEventFilter(&record);

    // Moving the selection from row 3 to row 8 must repaint those two rows and not the header, row
    // 1, the rows between, or the row after.
    g.select(8, 1, 8, 3);
    QApplication::processEvents();
    const auto rowPainted = [&](int row) {
        return record.painted.intersects(view.cellRect(row, 1).united(view.cellRect(row, 3)));
    };
    EXPECT_TRUE(rowPainted(3));
    EXPECT_TRUE(rowPainted(8));
    for (int row : {0, 1, 5, 9})
        EXPECT_FALSE(rowPainted(row)) << row;

    // What the screen shows, cut to the viewport and converted to RGB32 so it compares pixel by
    // pixel with a full fresh render.
    const QPoint corner = view.viewport()->mapTo(view.window(), QPoint(0, 0));
    const QImage onScreen = view.screen()
                                ->grabWindow(view.window()->winId())
                                .toImage()
                                .copy(QRect(corner, view.viewport()->size()))
                                .convertToFormat(QImage::Format_RGB32);
    const QImage whole = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen, whole);
}

TEST_F(GridView, DroppedFilesAreRaisedWhenDropsAreOn)
{
    FlexGrid &g = *view.grid();
    QSignalSpy drops(&g, &FlexGrid::OLEDragDrop);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/films/a b.mkv"), QUrl("https://example.invalid/x"),
                  QUrl::fromLocalFile("/films/ção.avi")});
    // Sends a drag-enter then a drop at cell (2, 1) straight to the viewport.
    const auto drop = [&] {
        QDragEnterEvent enter(centre(2, 1), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view.viewport(), &enter);
        QDropEvent dropEvent(QPointF(centre(2, 1)), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view.viewport(), &dropEvent);
    };
    // Drops are off by default, so nothing is raised.
    drop();
    EXPECT_EQ(drops.count(), 0);
    view.setAcceptDrops(true);
    drop();
    ASSERT_EQ(drops.count(), 1);
    // Only local files are passed on, as paths: the https URL is left out, and the non-ASCII file
    // name comes through intact.
    EXPECT_EQ(drops.first().at(0).toStringList(),
              QStringList({"/films/a b.mkv", QString::fromUtf8("/films/ção.avi")}));
}

// 32768 rows at the default height. ensureRowVisible on the last row must show it and leave the
// scroll bar at its maximum.
TEST(GridViewScale, CatalogueOfMaximumSizeShowsItsLastRows)
{
    FlexGridView view;
    view.setTwipsPerPixel(15);
    view.resize(300, 200);
    FlexGrid &g = *view.grid();
    g.setCols(3);
    g.setRows(32768);
    g.setTextMatrix(32767, 1, "last");
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, test_support::kHangMs))
        << "hung: the view was never shown";
    view.ensureRowVisible(32767);
    EXPECT_FALSE(view.cellRect(32767, 1).isEmpty());
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    EXPECT_FALSE(view.viewport()->grab().isNull());
}

} // namespace

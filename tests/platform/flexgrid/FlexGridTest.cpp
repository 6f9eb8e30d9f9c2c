#include "platform/FlexGrid.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

using platform::FlexGrid;

namespace {

// Records the cell and selection events in the order they come.
struct EventLog
{
    explicit EventLog(FlexGrid &g)
    {
        QObject::connect(&g, &FlexGrid::LeaveCell, [this] { events << "Leave"; });
        QObject::connect(&g, &FlexGrid::EnterCell, [this] { events << "Enter"; });
        QObject::connect(&g, &FlexGrid::RowColChange, [this] { events << "RowCol"; });
        QObject::connect(&g, &FlexGrid::SelChange, [this] { events << "Sel"; });
    }
    QString take()
    {
        const QString joined = events.join(' ');
        events.clear();
        return joined;
    }
    QStringList events;
};

void makeList(FlexGrid &g, int films)
{
    g.setCols(9);
    g.setRows(films + 1);
    for (int r = 1; r <= films; ++r)
        g.setTextMatrix(r, 0, QString::number(r));
}

TEST(FlexGrid, CodeMovesRaiseTheUsersEvents)
{
    FlexGrid g;
    makeList(g, 5);
    EventLog log(g);
    struct Step
    {
        const char *what;
        std::function<bool()> act;
        QString events;
        std::tuple<int, int, int, int> after; // Row, Col, RowSel, ColSel
    };
    const std::vector<Step> steps = {
        {"Row to a new row", [&] { return g.setRow(3); }, "Leave Enter RowCol Sel", {3, 1, 3, 1}},
        {"Col 0", [&] { return g.setCol(0); }, "Leave Enter RowCol Sel", {3, 0, 3, 0}},
        {"ColSel to the last column", [&] { return g.setColSel(8); }, "Sel", {3, 0, 3, 8}},
        {"same Row again collapses the selection",
         [&] { return g.setRow(3); },
         "Sel",
         {3, 0, 3, 0}},
        {"same Row, nothing to change", [&] { return g.setRow(3); }, "", {3, 0, 3, 0}},
        {"RowSel extends", [&] { return g.setRowSel(5); }, "Sel", {3, 0, 5, 0}},
        {"whole row in one move",
         [&] { return g.select(2, 0, 2, 8); },
         "Leave Enter RowCol Sel",
         {2, 0, 2, 8}},
        {"Row outside the grid fails quietly", [&] { return !g.setRow(6); }, "", {2, 0, 2, 8}},
        {"ColSel outside fails", [&] { return !g.setColSel(9); }, "", {2, 0, 2, 8}},
        {"fixed row may be current",
         [&] { return g.setRow(0); },
         "Leave Enter RowCol Sel",
         {0, 0, 0, 0}},
    };
    for (const Step &s : steps) {
        EXPECT_TRUE(s.act()) << s.what;
        EXPECT_EQ(log.take(), s.events) << s.what;
        EXPECT_EQ(std::tuple(g.Row(), g.Col(), g.RowSel(), g.ColSel()), s.after) << s.what;
    }
}

TEST(FlexGrid, RowsAndColumnsKeepTheirTexts)
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(2);
    EXPECT_TRUE(g.AddItem("a\tb\tc\textra"));
    EXPECT_TRUE(g.AddItem("first\tx", 1));
    EXPECT_TRUE(g.AddItem(""));
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.rowTexts(1), QStringList({"first", "x", ""}));
    EXPECT_EQ(g.rowTexts(3), QStringList({"a", "b", "c"}));
    EXPECT_EQ(g.rowTexts(4), QStringList({"", "", ""}));
    EXPECT_EQ(g.TextArray(3 * 3 + 1), "b");
    EXPECT_TRUE(g.setTextArray(14, "last"));
    EXPECT_EQ(g.TextMatrix(4, 2), "last");
    EXPECT_FALSE(g.setTextArray(15, "x"));
    EXPECT_FALSE(g.setTextMatrix(5, 0, "x"));
    EXPECT_EQ(g.TextMatrix(-1, 0), "");

    g.setCols(2); // shrinking cuts cells off; growing brings empty ones
    g.setCols(3);
    EXPECT_EQ(g.rowTexts(3), QStringList({"a", "b", ""}));

    EXPECT_FALSE(g.RemoveItem(0)); // the header row
    EXPECT_TRUE(g.RemoveItem(1));
    EXPECT_EQ(g.TextMatrix(2, 0), "a");
    while (g.Rows() > 1)
        ASSERT_TRUE(g.RemoveItem(g.Rows() - 1));
    EXPECT_EQ(g.Rows(), 1); // the last film can go: the header stays alone
    EXPECT_EQ(g.Row(), 0);

    EXPECT_FALSE(g.setRows(-1));
    EXPECT_FALSE(g.setRows(FlexGrid::kMaxRows + 1));
    EXPECT_FALSE(g.setCols(FlexGrid::kMaxCols + 1));
    EXPECT_EQ(g.Rows(), 1);
}

TEST(FlexGrid, CursorFollowsRowsAddedAndRemovedAboveIt)
{
    FlexGrid g;
    makeList(g, 5);
    g.setRow(3);
    g.AddItem("new", 1);
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.TextMatrix(4, 0), "3");
    g.RemoveItem(2);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.TextMatrix(3, 0), "3");
    g.setRows(2);
    EXPECT_EQ(g.Row(), 1);
}

// Rows removed at once end as RemoveItem leaves them one by one from the
// last: texts, cursor and selection alike; a row that is not scrollable
// removes nothing.
TEST(FlexGrid, RowsRemovedAtOnceEndAsRemovedOneByOne)
{
    struct Case
    {
        std::vector<int> rows;
        int row, rowSel;
    };
    const std::vector<Case> cases = {
        {{2, 4}, 3, 5}, {{1, 2, 3}, 5, 1}, {{5}, 5, 5}, {{1, 3, 5}, 2, 4}, {{}, 2, 3}};
    for (const Case &c : cases) {
        FlexGrid one, all;
        for (FlexGrid *g : {&one, &all}) {
            makeList(*g, 5);
            g->setRow(c.row);
            g->setRowSel(c.rowSel);
        }
        for (auto it = c.rows.rbegin(); it != c.rows.rend(); ++it)
            one.RemoveItem(*it);
        ASSERT_TRUE(all.removeRows(c.rows));
        EXPECT_EQ(all.Rows(), one.Rows());
        EXPECT_EQ(all.Row(), one.Row());
        EXPECT_EQ(all.RowSel(), one.RowSel());
        EXPECT_EQ(all.TopRow(), one.TopRow());
        for (int r = 0; r < one.Rows(); ++r)
            EXPECT_EQ(all.rowTexts(r), one.rowTexts(r));
    }
    FlexGrid g;
    makeList(g, 5);
    EXPECT_FALSE(g.removeRows({0, 2}));
    EXPECT_FALSE(g.removeRows({3, 2}));
    EXPECT_FALSE(g.removeRows({2, 6}));
    EXPECT_EQ(g.Rows(), 6);
}

// Rows copied from another grid at once end as Rows = first, Rows = first +
// n and each row's texts set one by one would leave them; rows outside
// either grid, the grid itself as its source and a grid too large are
// refused with nothing changed.
TEST(FlexGrid, RowsCopiedFromAnotherGridEndAsCopiedOneByOne)
{
    FlexGrid source;
    makeList(source, 6);
    source.setTextMatrix(2, 8, "last column");
    source.setRows(8); // row 7 never written
    struct Case
    {
        int first;
        std::vector<int> rows;
        int row, rowSel;
    };
    const std::vector<Case> cases = {
        {1, {1, 2, 3, 4, 5, 6, 7}, 4, 6}, {1, {2, 5}, 5, 1}, {1, {}, 3, 3}, {3, {6, 2}, 2, 4}};
    for (const Case &c : cases) {
        FlexGrid oneByOne, atOnce;
        for (FlexGrid *g : {&oneByOne, &atOnce}) {
            makeList(*g, 5);
            g->setRowHeight(4, 600);
            g->setTextMatrix(1, 3, "kept when first > 1");
            g->setRow(c.row);
            g->setRowSel(c.rowSel);
        }
        oneByOne.setRows(c.first);
        oneByOne.setRows(c.first + int(c.rows.size()));
        for (std::size_t k = 0; k < c.rows.size(); ++k)
            oneByOne.setRowTexts(c.first + int(k), source.rowTexts(c.rows[k]));
        QSignalSpy layout(&atOnce, &FlexGrid::layoutChanged);
        ASSERT_TRUE(atOnce.setRowsFrom(c.first, source, c.rows));
        EXPECT_GE(layout.count(), 1);
        EXPECT_EQ(atOnce.Rows(), oneByOne.Rows());
        EXPECT_EQ(atOnce.Row(), oneByOne.Row());
        EXPECT_EQ(atOnce.RowSel(), oneByOne.RowSel());
        EXPECT_EQ(atOnce.TopRow(), oneByOne.TopRow());
        EXPECT_EQ(atOnce.hasCustomRowHeights(), oneByOne.hasCustomRowHeights());
        for (int r = 0; r < oneByOne.Rows(); ++r) {
            EXPECT_EQ(atOnce.rowTexts(r), oneByOne.rowTexts(r)) << r;
            EXPECT_EQ(atOnce.RowHeight(r), oneByOne.RowHeight(r)) << r;
        }
    }
    FlexGrid g;
    makeList(g, 3);
    EXPECT_FALSE(g.setRowsFrom(1, source, std::vector<int>{1, 8}));
    EXPECT_FALSE(g.setRowsFrom(1, g, std::vector<int>{1}));
    EXPECT_FALSE(g.setRowsFrom(5, source, std::vector<int>{1}));
    EXPECT_FALSE(g.setRowsFrom(1, source, std::vector<int>(FlexGrid::kMaxRows, 1)));
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(3, 0), "3");
}

// Rows taken from another grid end as copied, and the other grid keeps the
// rows before those it gave; heights of their own go with the rows.
TEST(FlexGrid, RowsTakenFromAnotherGridEndAsCopied)
{
    FlexGrid source, copied, taken;
    makeList(source, 6);
    source.setTextMatrix(2, 8, "last column");
    source.setRowHeight(5, 600);
    for (FlexGrid *g : {&copied, &taken}) {
        makeList(*g, 3);
        g->setRow(3);
    }
    ASSERT_TRUE(copied.setRowsFrom(1, source, std::vector<int>{2, 3, 4, 5, 6}));
    ASSERT_TRUE(taken.takeRowsFrom(1, source, 2));
    EXPECT_EQ(taken.Rows(), copied.Rows());
    EXPECT_EQ(taken.Row(), copied.Row());
    for (int r = 0; r < copied.Rows(); ++r)
        EXPECT_EQ(taken.rowTexts(r), copied.rowTexts(r)) << r;
    EXPECT_EQ(taken.RowHeight(4), 600);
    EXPECT_TRUE(taken.hasCustomRowHeights());
    EXPECT_EQ(source.Rows(), 2);
    EXPECT_FALSE(source.hasCustomRowHeights());
    EXPECT_EQ(source.TextMatrix(1, 0), "1");

    EXPECT_FALSE(taken.takeRowsFrom(1, taken, 1));
    EXPECT_FALSE(taken.takeRowsFrom(1, source, 3));
    EXPECT_FALSE(taken.takeRowsFrom(9, source, 1));
    EXPECT_EQ(taken.Rows(), 6);
}

// Two grids exchange their cells, shape, cursor and look, but keep their
// names, their connections and their Redraw; the views of both are told.
TEST(FlexGrid, SwappedContentsKeepEachGridsIdentity)
{
    FlexGrid a, b;
    a.setObjectName("a");
    b.setObjectName("b");
    makeList(a, 4);
    a.setRow(3);
    a.setBackColor(0x123456);
    b.setCols(3);
    b.setTextMatrix(1, 2, "b's cell");
    b.setRedraw(false);
    QSignalSpy aLayout(&a, &FlexGrid::layoutChanged);
    a.swapContents(b);
    EXPECT_EQ(aLayout.count(), 1);
    EXPECT_EQ(a.Cols(), 3);
    EXPECT_EQ(a.TextMatrix(1, 2), "b's cell");
    EXPECT_EQ(b.Rows(), 5);
    EXPECT_EQ(b.Row(), 3);
    EXPECT_EQ(b.TextMatrix(4, 0), "4");
    EXPECT_EQ(b.BackColor(), 0x123456u);
    EXPECT_EQ(a.objectName(), "a");
    EXPECT_TRUE(a.Redraw());
    EXPECT_FALSE(b.Redraw());
}

TEST(FlexGrid, LargeCatalogueAppendsAndReadsBack)
{
    FlexGrid g;
    g.setCols(9);
    g.setRows(1);
    for (int i = 1; i <= 32767; ++i)
        ASSERT_TRUE(g.AddItem(QString::number(i) + "\tFilm " + QString::number(i)));
    EXPECT_EQ(g.Rows(), 32768);
    EXPECT_EQ(g.TextMatrix(32767, 1), "Film 32767");
    EXPECT_EQ(g.TextMatrix(16000, 0), "16000");
}

TEST(FlexGrid, SizesInTwipsWithDefaults)
{
    FlexGrid g;
    makeList(g, 3);
    EXPECT_EQ(g.ColWidth(1), FlexGrid::kDefaultColWidth);
    EXPECT_TRUE(g.setColWidth(0, 0));
    EXPECT_TRUE(g.setColWidth(1, 3000));
    EXPECT_EQ(g.ColWidth(0), 0);
    EXPECT_TRUE(g.setColWidth(1, -1));
    EXPECT_EQ(g.ColWidth(1), FlexGrid::kDefaultColWidth);
    EXPECT_FALSE(g.setColWidth(9, 100));

    EXPECT_EQ(g.RowHeight(1), FlexGrid::kDefaultRowHeight);
    EXPECT_FALSE(g.hasCustomRowHeights());
    g.setRowHeight(0, 0); // hidden header, as the drop-down lists have it
    EXPECT_EQ(g.RowHeight(0), 0);
    EXPECT_TRUE(g.hasCustomRowHeights());
    g.setRowHeight(0, -1);
    EXPECT_FALSE(g.hasCustomRowHeights());
    g.setRowHeightMin(300);
    EXPECT_EQ(g.RowHeight(2), 300);
    g.setRowHeight(2, 100);
    EXPECT_EQ(g.RowHeight(2), 300);

    EXPECT_FALSE(g.setColAlignment(1, 10));
    EXPECT_TRUE(g.setColAlignment(1, FlexGrid::AlignRightCenter));
    EXPECT_EQ(g.ColAlignment(1), FlexGrid::AlignRightCenter);
}

TEST(FlexGrid, CellFormatsGoToTheCurrentCellOrTheSelection)
{
    FlexGrid g;
    makeList(g, 4);
    g.setRow(1);
    g.setCol(1);
    g.setCellFontBold(true);
    g.setCellBackColor(0x0000FF);
    EXPECT_TRUE(g.CellFontBold());
    EXPECT_FALSE(g.cellFontBold(1, 2));
    EXPECT_EQ(g.cellBackColor(2, 1), 0u); // no colour of its own reads 0
    EXPECT_EQ(g.cellAlignment(2, 1), 0);
    EXPECT_EQ(g.cellFontName(2, 1), g.Font().name);

    g.setFillStyle(FlexGrid::FillRepeat);
    g.select(2, 1, 3, 2);
    g.setCellFontItalic(true);
    g.setText("same");
    for (int r = 2; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) {
            EXPECT_TRUE(g.cellFontItalic(r, c));
            EXPECT_EQ(g.TextMatrix(r, c), "same");
        }
    EXPECT_FALSE(g.cellFontItalic(4, 1));

    g.Clear();
    EXPECT_FALSE(g.cellFontBold(1, 1));
    EXPECT_EQ(g.TextMatrix(2, 1), "");
    EXPECT_EQ(g.Rows(), 5);
}

TEST(FlexGrid, FontBoldAndWeightFollowEachOther)
{
    FlexGrid g;
    g.setFontWeight(700);
    EXPECT_TRUE(g.Font().bold);
    g.setFontBold(false);
    EXPECT_EQ(g.Font().weight, 400);
    g.setFontSize(-3); // refused
    EXPECT_GT(g.Font().size, 0);
}

TEST(FlexGrid, FormatStringSetsHeadingsAndAlignment)
{
    FlexGrid g;
    g.setFormatString("<Name|^Rating|>Year;|First|Second");
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.rowTexts(0), QStringList({"Name", "Rating", "Year"}));
    EXPECT_EQ(g.ColAlignment(1), FlexGrid::AlignCenterCenter);
    EXPECT_EQ(g.ColAlignment(2), FlexGrid::AlignRightCenter);
    EXPECT_EQ(g.TextMatrix(2, 0), "Second");
    EXPECT_EQ(g.FormatString(), "<Name|^Rating|>Year;|First|Second");
}

TEST(FlexGrid, RedrawOffHoldsViewNoticesUntilItComesBack)
{
    FlexGrid g;
    makeList(g, 3);
    QSignalSpy layout(&g, &FlexGrid::layoutChanged);
    QSignalSpy cells(&g, &FlexGrid::cellsChanged);
    g.setRedraw(false);
    for (int i = 0; i < 100; ++i)
        g.AddItem("x");
    g.setTextMatrix(1, 1, "y");
    EXPECT_EQ(layout.count(), 0);
    EXPECT_EQ(cells.count(), 0);
    g.setRedraw(true);
    EXPECT_EQ(layout.count(), 1);
    g.setTextMatrix(1, 1, "z");
    EXPECT_EQ(cells.count(), 1);
}

} // namespace

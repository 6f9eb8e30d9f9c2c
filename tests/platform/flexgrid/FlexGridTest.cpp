/*
 * Tests for the FlexGrid model, run without a view. Event tests record signal names in the order
 * they fire and compare them step by step. Bulk operations (removeRows, setRowsFrom, takeRowsFrom)
 * are checked by building two grids the same way, changing one with the bulk call and the other
 * with single-row calls, and requiring the same rows, cursor, scroll position, heights and texts.
 * Other tests check that swapContents carries every held setting, the size limits, twip sizes,
 * cell formats, FormatString parsing, and how Redraw holds back the layoutChanged and cellsChanged
 * notices.
 */
#include "platform/Grid/FlexGrid.h"
#include "tests/support/QtValuePrinters.h"

#include <QSignalSpy>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using platform::FlexGrid;

namespace {

// Records the cell and selection events in the order they come.
struct EventLog
{
    // The connections have no receiver object, so they last as long as the grid. Each test keeps
    // the log in the same scope as its grid.
    explicit EventLog(FlexGrid &g)
    {
        QObject::connect(&g, &FlexGrid::LeaveCell, [this] { events << "Leave"; });
        QObject::connect(&g, &FlexGrid::EnterCell, [this] { events << "Enter"; });
        QObject::connect(&g, &FlexGrid::RowColChange, [this] { events << "RowCol"; });
        QObject::connect(&g, &FlexGrid::SelChange, [this] { events << "Sel"; });
    }
    // Returns the recorded names joined by single spaces and clears them, so each step sees only
    // its own events. A step that raised nothing yields an empty string.
    QString take()
    {
        const QString joined = events.join(' ');
        events.clear();
        return joined;
    }
    QStringList events;
};

// Builds a header row 0 plus one row per film over 9 columns, with the row number as text in
// column 0. With films = 5 there are 6 rows, and rows 1 to 5 read "1" to "5".
void makeList(FlexGrid &g, int films)
{
    g.setCols(9);
    g.setRows(films + 1);
    for (int r = 1; r <= films; ++r)
        g.setTextMatrix(r, 0, QString::number(r));
}

// The steps run in order on one grid, so each starts from the cursor the step before left behind.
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
    // The first step shows that setting Row also moves RowSel to the new row and ColSel to Col;
    // the grid starts with Col 1. Setting the row the cursor is already on only collapses a wider
    // selection, raising Sel alone, and raises nothing when there is nothing to collapse. Row 6
    // fails because a 6-row grid ends at row 5. Column 9 fails because 9 columns end at column 8.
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
    // act returns true for a move that should succeed; for a move that should fail it returns the
    // negation of the setter's result.
    for (const Step &s : steps) {
        EXPECT_TRUE(s.act()) << s.what;
        EXPECT_EQ(log.take(), s.events) << s.what;
        EXPECT_EQ(std::tuple(g.Row(), g.Col(), g.RowSel(), g.ColSel()), s.after) << s.what;
    }
}

// AddItem splits its text at tabs into columns from the left, so "extra" beyond the third column
// is dropped. A row index inserts at that row, and an empty string appends a row of empty cells.
// TextArray counts cells row by row as r * Cols + c: 3 * 3 + 1 = 10 is row 3, column 1 ("b"), and
// 14 is row 4, column 2. With 5 rows of 3 cells, index 15 lies past the end.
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

    // The insert at row 1 pushed "a" from row 3 to row 4, and removing row 1 brings it back to row
    // 3, which is why TextMatrix(2, 0) reads "a".
    EXPECT_FALSE(g.RemoveItem(0)); // the header row
    EXPECT_TRUE(g.RemoveItem(1));
    EXPECT_EQ(g.TextMatrix(2, 0), "a");
    while (g.Rows() > 1)
        ASSERT_TRUE(g.RemoveItem(g.Rows() - 1));
    EXPECT_EQ(g.Rows(), 1); // the last film can go: the header stays alone
    EXPECT_EQ(g.Row(), 0);

    // Each refused size leaves Rows at 1.
    EXPECT_FALSE(g.setRows(-1));
    EXPECT_FALSE(g.setRows(FlexGrid::kMaxRows + 1));
    EXPECT_FALSE(g.setCols(FlexGrid::kMaxCols + 1));
    EXPECT_EQ(g.Rows(), 1);
}

// Row 3 becomes row 4 when a row is inserted above it, and still holds the text "3". After
// removing row 2 it becomes row 3 again. setRows(2) cuts the cursor's row away, and Row then reads
// the last row left, 1.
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
    // Each case gives the rows to remove in ascending order, with the cursor Row and RowSel set
    // beforehand. This covers selections that span, straddle or lie wholly inside removed rows,
    // and an empty list.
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
        // The reference grid removes from the highest row down, so rows not yet removed keep their
        // numbers.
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
    // Refused lists: one containing the fixed header row, one not in ascending order, and one
    // naming row 6 in a grid whose last row is 5. Rows still reading 6 afterwards shows that a
    // refused call changes nothing.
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
    // Column 8 is written so the copy must carry all 9 columns. setRows(8) adds row 7, which is
    // never written, so copying it must give empty texts.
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
    // first is the target row where copying begins. Source rows may come in any order or repeat,
    // and the list may be empty. With first = 3, the target's rows 1 and 2 are kept.
    const std::vector<Case> cases = {
        {1, {1, 2, 3, 4, 5, 6, 7}, 4, 6}, {1, {2, 5}, 5, 1}, {1, {}, 3, 3}, {3, {6, 2}, 2, 4}};
    for (const Case &c : cases) {
        FlexGrid oneByOne, atOnce;
        for (FlexGrid *g : {&oneByOne, &atOnce}) {
            makeList(*g, 5);
            // A custom height on row 4 and a text in row 1 show which of the target's own rows
            // survive the copy. Either way, the bulk grid must match whatever the one-by-one grid
            // keeps.
            g->setRowHeight(4, 600);
            g->setTextMatrix(1, 3, "kept when first > 1");
            g->setRow(c.row);
            g->setRowSel(c.rowSel);
        }
        // The reference drops every row from first on, regrows the count with empty rows, then
        // fills each with the texts of its source row.
        oneByOne.setRows(c.first);
        oneByOne.setRows(c.first + int(c.rows.size()));
        for (std::size_t k = 0; k < c.rows.size(); ++k)
            oneByOne.setRowTexts(c.first + int(k), source.rowTexts(c.rows[k]));
        // The spy checks that the bulk call tells views about the new layout at least once.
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
    // Refused calls: source row 8 lies past the source's last row 7; a grid cannot be its own
    // source; first 5 lies beyond the target's 4 rows; and kMaxRows rows from row 1 would exceed
    // kMaxRows. Rows and texts are left unchanged.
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
    // takeRowsFrom(1, source, 2) takes source rows 2 to 6, so its result must equal copying the
    // list {2, 3, 4, 5, 6}. The source keeps only rows 0 and 1. Source row 5 lands at 1 + (5 - 2)
    // = 4 and keeps its 600-twip height, and the source is left with no custom heights.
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

    // Refused calls: taking from itself; starting at source row 3 when the source now has 2 rows;
    // starting at row 9 of a 6-row target. Each leaves the target at 6 rows.
    EXPECT_FALSE(taken.takeRowsFrom(1, taken, 1));
    EXPECT_FALSE(taken.takeRowsFrom(1, source, 3));
    EXPECT_FALSE(taken.takeRowsFrom(9, source, 1));
    EXPECT_EQ(taken.Rows(), 6);
}

// Two grids exchange their cells, shape, cursor and look, but keep their
// names, their connections and their Redraw; the views of both are told.
TEST(FlexGrid, SwappedContentsKeepEachGridsIdentity)
{
    // Only a has Redraw on, so only a is expected to send layoutChanged, once. b's Redraw stays
    // off after the swap and a's stays on.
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

// One thing a grid holds: how to set it, how to read it back, and the value.
struct Held
{
    // Name used to label a failed expectation.
    const char *name;
    // Applies the setting to a grid.
    std::function<void(FlexGrid &)> set;
    // Reads the setting back as a QVariant so every kind of value compares with EXPECT_EQ.
    std::function<QVariant(const FlexGrid &)> get;
    // The value the setter applies and the getter must return.
    QVariant value;
};

// Builds a Held from a setter and getter given as member pointers. The value is captured by copy
// for the setter and stored as a QVariant for comparison, and the setter's result is ignored.
template <typename Set, typename Get, typename T>
Held property(const char *name, Set set, Get get, T value)
{
    return {name, [set, value](FlexGrid &g) { (g.*set)(value); },
            [get](const FlexGrid &g) { return QVariant::fromValue((g.*get)()); },
            QVariant::fromValue(value)};
}

// Builds a Held from free-form lambdas, for values that need a row, a column or several calls to
// set or read.
Held reading(const char *name, std::function<void(FlexGrid &)> set,
             std::function<QVariant(const FlexGrid &)> get, QVariant value)
{
    return {name, std::move(set), std::move(get), std::move(value)};
}

// Everything a grid holds, each set to a value of its own, in an order in
// which no setting undoes an earlier one.
std::vector<Held> everythingHeld()
{
    using G = FlexGrid;
    using platform::OleColor;
    // The grid's font, read once per Font field below.
    const auto font = [](const G &g) { return g.Font(); };
    // FormatString goes first because it reshapes the grid, and Rows 7 follows so the later row
    // and column settings have cells to land on. Every value here differs from a fresh grid's,
    // which the swap test checks.
    return {
        property("FormatString", &G::setFormatString, &G::FormatString, QString("<A|^B|>C|D")),
        property("Rows", &G::setRows, &G::Rows, 7),
        property("FixedRows", &G::setFixedRows, &G::FixedRows, 2),
        property("FixedCols", &G::setFixedCols, &G::FixedCols, 2),
        reading(
            "TextMatrix", [](G &g) { g.setTextMatrix(5, 2, "held"); },
            [](const G &g) { return g.TextMatrix(5, 2); }, "held"),
        reading(
            "ColWidth", [](G &g) { g.setColWidth(1, 1500); },
            [](const G &g) { return g.ColWidth(1); }, 1500),
        reading(
            "ColAlignment", [](G &g) { g.setColAlignment(3, G::AlignRightBottom); },
            [](const G &g) { return g.ColAlignment(3); }, int(G::AlignRightBottom)),
        reading(
            "ColData", [](G &g) { g.setColData(3, 77); }, [](const G &g) { return g.ColData(3); },
            77),
        reading(
            "RowHeight", [](G &g) { g.setRowHeight(2, 500); },
            [](const G &g) { return g.RowHeight(2); }, 500),
        reading(
            "hasCustomRowHeights", [](G &) {}, [](const G &g) { return g.hasCustomRowHeights(); },
            true),
        reading(
            "RowData", [](G &g) { g.setRowData(4, -9); }, [](const G &g) { return g.RowData(4); },
            -9),
        reading(
            "cellBackColor",
            [](G &g) {
                // A one-cell selection makes the cell back colour go to (3, 2) alone. The
                // cellFontName step that follows reuses this selection.
                g.select(3, 2, 3, 2);
                g.setCellBackColor(0x0000FF);
            },
            [](const G &g) { return g.cellBackColor(3, 2); }, 0x0000FFu),
        reading(
            "cellFontName", [](G &g) { g.setCellFontName("Cell Font"); },
            [](const G &g) { return g.cellFontName(3, 2); }, "Cell Font"),
        reading(
            "cursor", [](G &g) { g.select(4, 3, 6, 3); },
            [](const G &g) {
                return QVariant::fromValue(QList<int>{g.Row(), g.Col(), g.RowSel(), g.ColSel()});
            },
            QVariant::fromValue(QList<int>{4, 3, 6, 3})),
        property("TopRow", &G::setTopRow, &G::TopRow, 3),
        property("LeftCol", &G::setLeftCol, &G::LeftCol, 3),
        reading(
            "mouse cell", [](G &g) { g.setMouseCell(2, 1); },
            [](const G &g) {
                return QVariant::fromValue(QList<int>{g.MouseRow(), g.MouseCol()});
            },
            QVariant::fromValue(QList<int>{2, 1})),
        property("AllowBigSelection", &G::setAllowBigSelection, &G::AllowBigSelection, false),
        property("AllowUserResizing", &G::setAllowUserResizing, &G::AllowUserResizing, 2),
        property("Appearance", &G::setAppearance, &G::Appearance, 0),
        property("BackColor", &G::setBackColor, &G::BackColor, OleColor(0x010101)),
        property("BackColorBkg", &G::setBackColorBkg, &G::BackColorBkg, OleColor(0x020202)),
        property("BackColorFixed", &G::setBackColorFixed, &G::BackColorFixed, OleColor(0x030303)),
        property("BackColorSel", &G::setBackColorSel, &G::BackColorSel, OleColor(0x040404)),
        property("BorderStyle", &G::setBorderStyle, &G::BorderStyle, 0),
        property("CausesValidation", &G::setCausesValidation, &G::CausesValidation, false),
        property("DragMode", &G::setDragMode, &G::DragMode, 1),
        property("Enabled", &G::setEnabled, &G::Enabled, false),
        property("FillStyle", &G::setFillStyle, &G::FillStyle, int(G::FillRepeat)),
        property("FocusRect", &G::setFocusRect, &G::FocusRect, 2),
        reading(
            "Font.Name", [](G &g) { g.setFontName("Grid Font"); },
            [font](const G &g) { return font(g).name; }, "Grid Font"),
        reading(
            "Font.Size", [](G &g) { g.setFontSize(11.5); },
            [font](const G &g) { return font(g).size; }, 11.5),
        reading(
            "Font.Weight", [](G &g) { g.setFontWeight(600); },
            [font](const G &g) { return font(g).weight; }, 600),
        reading(
            "Font.Italic", [](G &g) { g.setFontItalic(true); },
            [font](const G &g) { return font(g).italic; }, true),
        reading(
            "Font.Strikethrough", [](G &g) { g.setFontStrikethrough(true); },
            [font](const G &g) { return font(g).strikethrough; }, true),
        reading(
            "Font.Underline", [](G &g) { g.setFontUnderline(true); },
            [font](const G &g) { return font(g).underline; }, true),
        reading(
            "Font.Charset", [](G &g) { g.setFontCharset(2); },
            [font](const G &g) { return font(g).charset; }, 2),
        property("FontWidth", &G::setFontWidth, &G::FontWidth, 3.5),
        property("ForeColor", &G::setForeColor, &G::ForeColor, OleColor(0x050505)),
        property("ForeColorFixed", &G::setForeColorFixed, &G::ForeColorFixed, OleColor(0x060606)),
        property("ForeColorSel", &G::setForeColorSel, &G::ForeColorSel, OleColor(0x070707)),
        property("GridColor", &G::setGridColor, &G::GridColor, OleColor(0x080808)),
        property("GridColorFixed", &G::setGridColorFixed, &G::GridColorFixed, OleColor(0x090909)),
        property("GridLines", &G::setGridLines, &G::GridLines, 3),
        property("GridLinesFixed", &G::setGridLinesFixed, &G::GridLinesFixed, 0),
        property("GridLineWidth", &G::setGridLineWidth, &G::GridLineWidth, 4),
        property("HighLight", &G::setHighLight, &G::HighLight, int(G::HighlightWithFocus)),
        property("MergeCells", &G::setMergeCells, &G::MergeCells, 4),
        property("MousePointer", &G::setMousePointer, &G::MousePointer, 11),
        property("RowHeightMin", &G::setRowHeightMin, &G::RowHeightMin, 300),
        property("ScrollBars", &G::setScrollBars, &G::ScrollBars, int(G::ScrollVertical)),
        property("ScrollTrack", &G::setScrollTrack, &G::ScrollTrack, true),
        property("SelectionMode", &G::setSelectionMode, &G::SelectionMode, int(G::SelectionByRow)),
        property("Tag", &G::setTag, &G::Tag, QString("tagged")),
        property("TextStyle", &G::setTextStyle, &G::TextStyle, 1),
        property("TextStyleFixed", &G::setTextStyleFixed, &G::TextStyleFixed, 2),
        property("WordWrap", &G::setWordWrap, &G::WordWrap, true),
    };
}

// Every property, cell, size and cursor goes with the contents, each read
// back as it was set; the grid given a fresh one's contents reads as fresh.
// The repaint state stays: a grid with Redraw off tells its views of the new
// contents when Redraw comes back.
TEST(FlexGrid, SwappedContentsCarryEverythingTheGridHolds)
{
    // All values are set on a before anything is read, so the order in everythingHeld is what
    // keeps later settings from undoing earlier ones.
    const std::vector<Held> held = everythingHeld();
    FlexGrid fresh, a, b;
    for (const Held &h : held)
        h.set(a);
    for (const Held &h : held) {
        EXPECT_EQ(h.get(a), h.value) << h.name;
        // Each value must differ from a fresh grid's, so the swap checks below cannot pass merely
        // because a value is the default.
        EXPECT_NE(h.get(fresh), h.value) << h.name;
    }

    // b's Redraw is off, so the swap must not send it a layout notice until Redraw is turned on
    // again.
    b.setRedraw(false);
    QSignalSpy bLayout(&b, &FlexGrid::layoutChanged);
    a.swapContents(b);
    for (const Held &h : held) {
        EXPECT_EQ(h.get(b), h.value) << h.name;
        // After the swap a holds fresh contents, so every getter must agree with the fresh grid's.
        EXPECT_EQ(h.get(a), h.get(fresh)) << h.name;
    }
    EXPECT_EQ(bLayout.count(), 0);
    b.setRedraw(true);
    EXPECT_EQ(bLayout.count(), 1);
}

// 32767 rows appended under the header give 32768 rows. Each text fills columns 0 and 1 through
// the tab.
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

// Sizes are in twips. Width 0 is allowed and hides a column, -1 restores the default, and column 9
// is out of range on 9 columns. A row height of -1 likewise restores the default, and
// hasCustomRowHeights turns false once no row has a height of its own. RowHeightMin raises what
// RowHeight reads, even for a height set below it: 100 reads 300. Alignment 10 is refused.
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

// With the default fill style, a cell format goes to the current cell alone, so (1, 1) is bold and
// (1, 2) is not. Unformatted cells read 0 for colour and alignment and the grid's font name. After
// FillRepeat, the italic and the text go to all four selected cells, and row 4, outside the
// selection, is untouched. Clear empties texts and formats but keeps the 5 rows.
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

// Weight and bold are one value: 700 reads as bold, and turning bold off gives weight 400. A
// negative size is refused, and the size stays positive.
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

// "|" separates columns, and a leading "<", "^" or ">" sets left, centre or right alignment. The
// text after ";" lists column-0 headings for rows 1 onwards, so "|First|Second" gives 3 rows. The
// string reads back exactly as set.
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

// With Redraw off, 100 appended rows and a cell change send no notice. Turning Redraw on sends one
// layoutChanged for all of them, and cell changes after that send cellsChanged again.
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

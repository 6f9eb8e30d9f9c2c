#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

// A colour as the old runtime stores it: 0x00BBGGRR for an RGB colour, or a
// system-colour reference with the high bit set (0x80000005 is the window
// background). Persisted as a signed 32-bit number.
using OleColor = std::uint32_t;

// The grid's font. Bold and Weight follow each other as the old font object
// did: setting Bold gives weight 700 or 400, a weight of 550 or more is bold.
struct FlexGridFont
{
    QString name = QStringLiteral("Sans Serif");
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool underline = false;
    int weight = 400;
    int charset = 0;
};

namespace detail {

// The grid's size, the part of its storage that FlexGrid's readers below
// read inline: loops over a catalogue's rows ask for Rows() at every step.
// The rest of the storage derives from it in FlexGridStorage.h, which
// FlexGrid.cpp alone includes; all of it is one object, which swapContents
// exchanges whole.
struct FlexGridShape
{
    int rowCount = 2;
    int colCount = 2;
    int fixedRows = 1;
    int fixedCols = 1;
};
struct FlexGridStorage;
// Deletes a grid's storage as what it is.
struct FlexGridStorageDelete
{
    void operator()(FlexGridShape *storage) const;
};

} // namespace detail

// The data of a grid control with the members and events of the old flex
// grid: a table of texts with fixed rows and columns, a current cell and a
// selection, column widths and row heights in twips, per-cell formats and the
// appearance properties that the catalogue file saves. It works with no
// widget (the hidden master grid); FlexGridView shows one on screen.
//
// Indices start at 0. Members that take a row or column return false (and
// change nothing) for an index outside the grid, where the old control raised
// a run-time error; readers give an empty text or 0 there.
//
// Setting Row, Col, RowSel or ColSel from code raises the events a user's
// click would: EnterCell (after LeaveCell and before RowColChange) when the
// current cell changes, SelChange when the selected range changes. Setting
// Row or Col collapses the selection onto the new current cell, so the usual
// way to select a whole row is Row = r, Col = 0, ColSel = Cols - 1.
class FlexGrid : public QObject
{
    Q_OBJECT

public:
    // Alignment values (ColAlignment, CellAlignment).
    enum Alignment : int {
        AlignLeftTop = 0,
        AlignLeftCenter = 1,
        AlignLeftBottom = 2,
        AlignCenterTop = 3,
        AlignCenterCenter = 4,
        AlignCenterBottom = 5,
        AlignRightTop = 6,
        AlignRightCenter = 7,
        AlignRightBottom = 8,
        AlignGeneral = 9, // texts left, numbers right
    };
    // SelectionMode values.
    enum SelectionModeValue : int { SelectionFree = 0, SelectionByRow = 1, SelectionByColumn = 2 };
    // FillStyle values: cell properties go to the current cell or to the
    // whole selection.
    enum FillStyleValue : int { FillSingle = 0, FillRepeat = 1 };
    // HighLight values.
    enum HighLightValue : int { HighlightNever = 0, HighlightAlways = 1, HighlightWithFocus = 2 };
    // ScrollBars values.
    enum ScrollBarsValue : int {
        ScrollNone = 0,
        ScrollHorizontal = 1,
        ScrollVertical = 2,
        ScrollBoth = 3
    };

    static constexpr int kDefaultColWidth = 960;  // twips
    static constexpr int kDefaultRowHeight = 240; // twips
    // Guards against files that ask for absurd sizes; the catalogue needs at
    // most 32,768 rows of 9 columns.
    static constexpr int kMaxRows = 1 << 20;
    static constexpr int kMaxCols = 4096;
    static constexpr std::int64_t kMaxCells = std::int64_t(1) << 22;

    explicit FlexGrid(QObject *parent = nullptr);
    ~FlexGrid() override;

    // --- Size -----------------------------------------------------------
    int Rows() const { return d_->rowCount; }
    bool setRows(int rows);
    int Cols() const { return d_->colCount; }
    bool setCols(int cols);
    int FixedRows() const { return d_->fixedRows; }
    bool setFixedRows(int fixedRows); // less than Rows
    int FixedCols() const { return d_->fixedCols; }
    bool setFixedCols(int fixedCols); // less than Cols

    // --- Current cell and selection ---------------------------------------
    int Row() const;
    bool setRow(int row);
    int Col() const;
    bool setCol(int col);
    int RowSel() const;
    bool setRowSel(int row);
    int ColSel() const;
    bool setColSel(int col);
    // Moves the current cell and the selection's other corner together, with
    // one round of events, as a click or a key of the user does.
    bool select(int row, int col, int rowSel, int colSel);
    // First visible scrollable row and column.
    int TopRow() const;
    bool setTopRow(int row);
    int LeftCol() const;
    bool setLeftCol(int col);
    // The cell under the mouse, kept up to date by the view (-1 outside).
    int MouseRow() const;
    int MouseCol() const;
    void setMouseCell(int row, int col);

    // --- Texts --------------------------------------------------------------
    QString TextMatrix(int row, int col) const;
    bool setTextMatrix(int row, int col, const QString &text);
    // Cell by index row * Cols + col.
    QString TextArray(int index) const;
    bool setTextArray(int index, const QString &text);
    // Text of the current cell; setting it fills the selection when
    // FillStyle is FillRepeat.
    QString Text() const;
    bool setText(const QString &text);
    // The cell's text without a copy, for bulk readers (an empty text for a
    // cell outside the grid). Valid until the cell is next changed.
    const QString &textRef(int row, int col) const;
    // Copies the texts of a whole row (missing columns read as empty).
    QStringList rowTexts(int row) const;
    bool setRowTexts(int row, const QStringList &texts);
    // The same, moving the texts in (`texts` is left with empty texts, ready
    // for the next row): for loaders that fill every row. The rows filled
    // so share a few large blocks of memory rather than one block each.
    bool takeRowTexts(int row, std::vector<QString> &texts);
    // Rows from `first` on become copies of the texts of `sourceRows` of
    // another grid, in that order, as Rows = first, Rows = first + n and a
    // row's texts set for each would leave them; one notice for the views.
    // The copies share one block of memory. False, and nothing changed,
    // when a row is outside either grid or the grid would grow too large.
    bool setRowsFrom(int first, const FlexGrid &source, std::span<const int> sourceRows);
    // Rows from `first` on become the rows of `source` from `sourceFirst` on,
    // taken whole rather than copied; `source` keeps its rows before
    // `sourceFirst`. One notice for the views of each. False, and nothing
    // changed, as setRowsFrom.
    bool takeRowsFrom(int first, FlexGrid &source, int sourceFirst);
    // Exchanges everything the two grids hold (cells, shape, cursor, look)
    // but not their identity as objects, their connections or their
    // Redraw; both tell their views.
    void swapContents(FlexGrid &other);

    // Adds a row whose cells, from column 0, are the TAB-separated parts of
    // `item`; at the end, or before row `index` when it is given.
    bool AddItem(const QString &item, int index = -1);
    // Removes a row; the last scrollable row cannot be removed (Rows is set
    // to FixedRows for that), nor a fixed row.
    bool RemoveItem(int index);
    // Removes rows (ascending, each a scrollable row) as RemoveItem would one
    // after the other from the last, in one pass over the grid. False, and
    // nothing removed, when one of them is not a scrollable row.
    bool removeRows(const std::vector<int> &rows);
    // Empties every cell's text and format; sizes stay.
    void Clear();

    // --- Column and row layout ---------------------------------------------
    int ColWidth(int col) const;          // twips; the default width when not set
    bool setColWidth(int col, int twips); // -1 gives the default back
    int RowHeight(int row) const;
    bool setRowHeight(int row, int twips); // -1 gives the default back
    int ColAlignment(int col) const;
    bool setColAlignment(int col, int alignment);
    std::int32_t ColData(int col) const;
    bool setColData(int col, std::int32_t value);
    std::int32_t RowData(int row) const;
    bool setRowData(int row, std::int32_t value);
    // True when any row height differs from the default (views use it to
    // keep uniform rows fast).
    bool hasCustomRowHeights() const;

    // --- Cell formats of the current cell (or the selection on write when
    // FillStyle is FillRepeat). A cell without a format of its own reads the
    // grid's value, except CellAlignment, CellBackColor and CellForeColor,
    // which read 0. ------------------------------------------------------
    int CellAlignment() const;
    void setCellAlignment(int value);
    OleColor CellBackColor() const;
    void setCellBackColor(OleColor value);
    OleColor CellForeColor() const;
    void setCellForeColor(OleColor value);
    bool CellFontBold() const;
    void setCellFontBold(bool value);
    bool CellFontItalic() const;
    void setCellFontItalic(bool value);
    QString CellFontName() const;
    void setCellFontName(const QString &value);
    double CellFontSize() const;
    void setCellFontSize(double value);
    int CellTextStyle() const;
    void setCellTextStyle(int value);

    // The same formats by position, without moving the current cell (for
    // painting and saving). Out-of-range cells read the defaults.
    int cellAlignment(int row, int col) const;
    OleColor cellBackColor(int row, int col) const;
    OleColor cellForeColor(int row, int col) const;
    bool cellFontBold(int row, int col) const;
    bool cellFontItalic(int row, int col) const;
    QString cellFontName(int row, int col) const;
    double cellFontSize(int row, int col) const;
    int cellTextStyle(int row, int col) const;
    bool hasCellFormat(int row, int col) const;
    // True when any cell has a format of its own.
    bool hasCellFormats() const;

    // --- General appearance (the properties the catalogue file saves) -----
    bool AllowBigSelection() const;
    void setAllowBigSelection(bool v);
    int AllowUserResizing() const;
    void setAllowUserResizing(int v);
    int Appearance() const;
    void setAppearance(int v);
    OleColor BackColor() const;
    void setBackColor(OleColor v);
    OleColor BackColorBkg() const;
    void setBackColorBkg(OleColor v);
    OleColor BackColorFixed() const;
    void setBackColorFixed(OleColor v);
    OleColor BackColorSel() const;
    void setBackColorSel(OleColor v);
    int BorderStyle() const;
    void setBorderStyle(int v);
    bool CausesValidation() const;
    void setCausesValidation(bool v);
    int DragMode() const;
    void setDragMode(int v);
    bool Enabled() const;
    void setEnabled(bool v);
    int FillStyle() const;
    void setFillStyle(int v);
    int FocusRect() const;
    void setFocusRect(int v);
    const FlexGridFont &Font() const;
    void setFont(const FlexGridFont &font);
    void setFontBold(bool v);
    void setFontCharset(int v);
    void setFontItalic(bool v);
    void setFontName(const QString &v);
    void setFontSize(double v);
    void setFontStrikethrough(bool v);
    void setFontUnderline(bool v);
    void setFontWeight(int v);
    double FontWidth() const;
    void setFontWidth(double v);
    OleColor ForeColor() const;
    void setForeColor(OleColor v);
    OleColor ForeColorFixed() const;
    void setForeColorFixed(OleColor v);
    OleColor ForeColorSel() const;
    void setForeColorSel(OleColor v);
    // "|"-separated column headings, each optionally led by "<", "^" or ">"
    // for its alignment; a part after ";" gives row headings. Setting a
    // non-empty text sets Cols (and Rows for row headings) and the headings.
    QString FormatString() const;
    void setFormatString(const QString &v);
    OleColor GridColor() const;
    void setGridColor(OleColor v);
    OleColor GridColorFixed() const;
    void setGridColorFixed(OleColor v);
    int GridLines() const;
    void setGridLines(int v);
    int GridLinesFixed() const;
    void setGridLinesFixed(int v);
    int GridLineWidth() const;
    void setGridLineWidth(int v);
    int HighLight() const;
    void setHighLight(int v);
    int MergeCells() const;
    void setMergeCells(int v);
    int MousePointer() const;
    void setMousePointer(int v);
    int RowHeightMin() const;
    void setRowHeightMin(int v);
    int ScrollBars() const;
    void setScrollBars(int v);
    bool ScrollTrack() const;
    void setScrollTrack(bool v);
    int SelectionMode() const;
    void setSelectionMode(int v);
    QString Tag() const;
    void setTag(const QString &v);
    int TextStyle() const;
    void setTextStyle(int v);
    int TextStyleFixed() const;
    void setTextStyleFixed(int v);
    bool WordWrap() const;
    void setWordWrap(bool v);

    // While false, views do not repaint; turning it back on repaints once.
    bool Redraw() const { return redraw_; }
    void setRedraw(bool v);

Q_SIGNALS:
    // Cell and selection events (see the class comment).
    void LeaveCell();
    void EnterCell();
    void RowColChange();
    void SelChange();
    // User events, raised by the view. Button: 1 left, 2 right, 4 middle;
    // Shift: 1 Shift, 2 Ctrl, 4 Alt; X and Y in twips from the grid's
    // top-left corner; key codes are the old runtime's (13 Enter, 46 Delete).
    void Click();
    void DblClick();
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    // Files dropped on the grid (local paths, in the order given).
    void OLEDragDrop(const QStringList &files, int button, int shift, double x, double y);
    void Scroll();

    // For views: what changed since the last notice. Texts of a range of
    // cells (inclusive), the row or column structure, or the look.
    void cellsChanged(int firstRow, int firstCol, int lastRow, int lastCol);
    void layoutChanged();
    void appearanceChanged();
    // Redraw was switched; views keep their last picture while it is off.
    void redrawChanged(bool redraw);

private:
    template <typename T> void setLook(T &member, const T &value);
    void notifyAppearance();
    void notifyLayout();
    void notifyCells(int r1, int c1, int r2, int c2);
    inline bool validCell(int row, int col) const;
    void moveCurrentCell(int row, int col, int rowSel, int colSel);
    void clampCursor();
    template <typename Apply> void applyCellFormat(Apply apply);
    void setColumnCount(int cols);

    // The whole storage, for FlexGrid.cpp. Inline there (as is validCell),
    // since a library built position-independent calls rather than inlines
    // a plain member, and cell reads are on every hot path.
    inline detail::FlexGridStorage &d();
    inline const detail::FlexGridStorage &d() const;

    // The contents (a FlexGridStorage), which swapContents exchanges whole.
    // Never null.
    std::unique_ptr<detail::FlexGridShape, detail::FlexGridStorageDelete> d_;
    // The repaint state stays with the object, as its views do.
    bool redraw_ = true;
    bool pendingLayout_ = false;
    bool pendingAppearance_ = false;
};

} // namespace platform

/*
 * Draws a FlexGrid in a scroll area and turns mouse, key and drop input into grid calls and grid
 * signals. The grid holds all state. The view listens to the grid's four change signals and keeps
 * its scroll bars in step with TopRow and LeftCol, using syncingScroll_ to stop each side from
 * feeding changes back to the other. All geometry comes fresh from visibleRows and visibleCols,
 * which list the fixed rows or columns and then the scrolled ones, each with its pixel offset.
 * Painting goes into a kept picture that is copied to the screen one dirty region at a time. While
 * Redraw is off, a frozen copy of that picture is shown instead.
 */
#include "platform/Grid/FlexGridView.h"
#include "platform/Window/FileDrops.h"
#include "platform/Window/InputCodes.h"

#include "platform/System/LargePages.h"
#include "platform/Text/ShownText.h"
#include "platform/Window/Colors.h"
#include "platform/Window/Screen.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// An opaque picture of `pixels` whose memory is made whole at once: the
// list's picture is some 600 pages, which a virtual machine made one fault
// at a time for 15 ms of the window's first paint.
QImage pictureMadeWhole(QSize pixels)
{
    // Format_RGB32 takes four bytes per pixel and the lines have no padding, so an 800x600 picture
    // has lines of 3200 bytes and needs 1,920,000 bytes in all.
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    void *block = allocateBlock(std::size_t(bytesPerLine * pixels.height()));
    // If the block can't be had, Qt allocates the picture's memory itself.
    if (!block)
        return QImage(pixels, QImage::Format_RGB32);
    // The image borrows the block, and the cleanup function frees it with std::free once the last
    // QImage sharing these pixels is gone.
    return QImage(
        static_cast<uchar *>(block), pixels.width(), pixels.height(), bytesPerLine,
        QImage::Format_RGB32, [](void *memory) { std::free(memory); }, block);
}

} // namespace

namespace {

// No number is written with more characters than this: a longer text is
// laid out as text without being read through.
constexpr qsizetype kLongestNumber = 1024;

// Codes 0 to 8 pick the horizontal part by a / 3 and the vertical part by a % 3. For example, 4
// gives HCenter|VCenter. Other values are clamped, so 12 reads as 8 (Right|Bottom) and a negative
// code reads as 0 (Left|Top).
Qt::Alignment qtAlignment(int alignment, const QString &text)
{
    if (alignment == FlexGrid::AlignGeneral) {
        bool number = false;
        // Because of the trim, " 12 " counts as a number. A text longer than the limit is never
        // parsed and is left-aligned.
        if (text.size() <= kLongestNumber)
            text.trimmed().toDouble(&number);
        return Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft);
    }
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    const int a = std::clamp(alignment, 0, 8);
    return horizontal[a / 3] | vertical[a % 3];
}

} // namespace

FlexGridView::FlexGridView(FlexGrid *grid, QWidget *parent) : QAbstractScrollArea(parent)
{
    // A view given no grid makes its own, parented to the view so it is deleted with it.
    grid_ = grid ? grid : new FlexGrid(this);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    // The viewport accepts drops, but the drag handlers test the view's own acceptDrops, which
    // starts false. So drops are refused until that is turned on.
    setAcceptDrops(false); // as the old control: drops only when asked for
    connectGrid();
    // Runs after connectGrid, so the first scroll-bar setup already follows the grid.
    onLayoutChanged();
}

FlexGridView::~FlexGridView() = default;

void FlexGridView::connectGrid()
{
    connect(grid_, &FlexGrid::layoutChanged, this, &FlexGridView::onLayoutChanged);
    connect(grid_, &FlexGrid::cellsChanged, this, &FlexGridView::onCellsChanged);
    connect(grid_, &FlexGrid::appearanceChanged, this, &FlexGridView::onAppearanceChanged);
    connect(grid_, &FlexGrid::redrawChanged, this, &FlexGridView::onRedrawChanged);
}

// --- Units ------------------------------------------------------------------------

double FlexGridView::twipsPerPixel() const
{
    return twipsPerPixel_ > 0 ? twipsPerPixel_ : Screen::twipsPerPixelX();
}

void FlexGridView::setTwipsPerPixel(double twips)
{
    // Zero or a negative value clears the override and falls back to the screen's value. Layout is
    // redone because every pixel size is derived from this value.
    twipsPerPixel_ = twips > 0 ? twips : 0;
    onLayoutChanged();
}

int FlexGridView::toPixels(int twips) const
{
    // Rounds to the nearest pixel: at 15 twips per pixel, 1440 twips gives 96 px and 22 twips
    // gives 1.
    return int(std::nearbyint(twips / twipsPerPixel()));
}

double FlexGridView::toTwips(int pixels) const
{
    return pixels * twipsPerPixel();
}

QColor FlexGridView::toColor(OleColor value)
{
    const QColor colour = toQColor(value);
    // A color that can't be read paints black.
    return colour.isValid() ? colour : QColor(Qt::black);
}

int FlexGridView::rowHeightPx(int row) const
{
    return toPixels(grid_->RowHeight(row));
}

int FlexGridView::colWidthPx(int col) const
{
    return toPixels(grid_->ColWidth(col));
}

// --- Geometry ------------------------------------------------------------------------

std::vector<std::pair<int, int>> FlexGridView::visibleRows() const
{
    // Each entry pairs a row with its top in viewport pixels. Fixed rows start at y = 0, then
    // scrolled rows follow from TopRow until y reaches the viewport height, so the last row may be
    // cut off. Example: rows of 20 px, a viewport of 50, one fixed row and TopRow 5 give (0,0),
    // (5,20), (6,40).
    std::vector<std::pair<int, int>> rows;
    const int height = viewport()->height();
    int y = 0;
    const auto add = [&](int r) {
        const int h = rowHeightPx(r);
        // A row of height 0 is hidden: it is not listed and takes no room.
        if (h > 0)
            rows.emplace_back(r, y);
        y += h;
    };
    const int fixed = std::min(grid_->FixedRows(), grid_->Rows());
    for (int r = 0; r < fixed && y < height; ++r)
        add(r);
    // The max keeps a TopRow inside the fixed rows from listing those rows twice.
    for (int r = std::max(grid_->TopRow(), fixed); r < grid_->Rows() && y < height; ++r)
        add(r);
    return rows;
}

std::vector<std::pair<int, int>> FlexGridView::visibleCols() const
{
    std::vector<std::pair<int, int>> cols;
    const int width = viewport()->width();
    int x = 0;
    const auto add = [&](int c) {
        const int w = colWidthPx(c);
        if (w > 0)
            cols.emplace_back(c, x);
        x += w;
    };
    const int fixed = std::min(grid_->FixedCols(), grid_->Cols());
    for (int c = 0; c < fixed && x < width; ++c)
        add(c);
    // Same as for rows: a LeftCol inside the fixed columns starts at the first scrolled column.
    for (int c = std::max(grid_->LeftCol(), fixed); c < grid_->Cols() && x < width; ++c)
        add(c);
    return cols;
}

// The highest TopRow that still fills the view: walking up from the last row
// costs only the rows that fit on screen.
int FlexGridView::lastTopRow() const
{
    const int fixed = std::min(grid_->FixedRows(), grid_->Rows());
    int room = viewport()->height();
    for (int r = 0; r < fixed; ++r)
        room -= rowHeightPx(r);
    int top = grid_->Rows() - 1;
    int used = 0;
    // Example: a 100 px viewport with a 20 px fixed row leaves 80. With ten rows of 30 px, rows 9
    // and 8 fit in 60 px, but row 7 would make 90, so the result is 8. A last row taller than the
    // room is still returned.
    for (int r = grid_->Rows() - 1; r >= fixed; --r) {
        used += rowHeightPx(r);
        if (used > room)
            break;
        top = r;
    }
    return std::max(top, fixed);
}

int FlexGridView::lastLeftCol() const
{
    const int fixed = std::min(grid_->FixedCols(), grid_->Cols());
    int room = viewport()->width();
    for (int c = 0; c < fixed; ++c)
        room -= colWidthPx(c);
    int left = grid_->Cols() - 1;
    int used = 0;
    for (int c = grid_->Cols() - 1; c >= fixed; --c) {
        used += colWidthPx(c);
        if (used > room)
            break;
        left = c;
    }
    return std::max(left, fixed);
}

QRect FlexGridView::cellRect(int row, int col) const
{
    const auto rows = visibleRows();
    const auto cols = visibleCols();
    const auto r = std::find_if(rows.begin(), rows.end(), [row](auto p) { return p.first == row; });
    const auto c = std::find_if(cols.begin(), cols.end(), [col](auto p) { return p.first == col; });
    // A cell scrolled out of view gives an empty rect. A visible one keeps its full size, even
    // where it runs past the viewport edge.
    if (r == rows.end() || c == cols.end())
        return {};
    return QRect(c->second, r->second, colWidthPx(col), rowHeightPx(row));
}

QPoint FlexGridView::cellAt(const QPoint &pos) const
{
    int row = -1, col = -1;
    for (const auto &[r, top] : visibleRows())
        if (pos.y() >= top && pos.y() < top + rowHeightPx(r))
            row = r;
    for (const auto &[c, left] : visibleCols())
        if (pos.x() >= left && pos.x() < left + colWidthPx(c))
            col = c;
    // The result is (col, row) as x and y, or (-1, -1) when pos misses every visible cell.
    if (row < 0 || col < 0)
        return {-1, -1};
    return {col, row};
}

void FlexGridView::ensureRowVisible(int row)
{
    // Fixed rows and rows out of range leave the scroll position alone.
    if (row < grid_->FixedRows() || row >= grid_->Rows())
        return;
    if (row < grid_->TopRow()) {
        grid_->setTopRow(row);
        return;
    }
    const auto rows = visibleRows();
    const int height = viewport()->height();
    // A row that already fits wholly inside the viewport needs no scroll.
    for (const auto &[r, top] : rows)
        if (r == row && top + rowHeightPx(r) <= height)
            return;
    // Put the row at the bottom: walk up from it while rows still fit.
    int room = height;
    for (int r = 0; r < grid_->FixedRows(); ++r)
        room -= rowHeightPx(r);
    int top = row, used = 0;
    // Example: 100 px of room under the fixed rows and 30 px rows ending at row 20 gives rows 20,
    // 19 and 18 (90 px), so TopRow becomes 18.
    for (int r = row; r >= grid_->FixedRows(); --r) {
        used += rowHeightPx(r);
        if (used > room)
            break;
        top = r;
    }
    grid_->setTopRow(top);
}

// --- Grid notices ----------------------------------------------------------------------

void FlexGridView::onLayoutChanged()
{
    updateScrollBars();
    viewport()->update();
}

void FlexGridView::onCellsChanged(int r1, int c1, int r2, int c2)
{
    // Only the cells that changed are painted again: a click repaints the
    // rows it selects and leaves, not every row on the screen. Merged cells
    // may reach beyond the change, so they repaint everything.
    if (grid_->MergeCells() != 0) {
        viewport()->update();
        return;
    }
    // The bounds are inclusive. The changed visible cells are joined into one rectangle spanning
    // them all.
    QRect dirty;
    const auto cols = visibleCols();
    for (const auto &[r, top] : visibleRows()) {
        if (r < r1 || r > r2)
            continue;
        for (const auto &[c, left] : cols)
            if (c >= c1 && c <= c2)
                dirty |= QRect(left, top, colWidthPx(c), rowHeightPx(r));
    }
    // A change wholly outside the view repaints nothing.
    if (!dirty.isEmpty())
        viewport()->update(dirty);
}

void FlexGridView::onAppearanceChanged()
{
    updateScrollBars();
    viewport()->update();
}

void FlexGridView::onRedrawChanged(bool redraw)
{
    if (redraw) {
        // Dropping the frozen copy and repainting everything shows the grid as it now is.
        frozen_ = QImage();
        viewport()->update();
    } else {
        frozen_ = painted_; // shares the pixels; the next paint detaches them
    }
}

void FlexGridView::updateScrollBars()
{
    // Setting a scroll bar's range or value makes the scroll area call scrollContentsBy. The flag
    // keeps those calls from writing TopRow and LeftCol back while they are being read here.
    syncingScroll_ = true;
    const int fixedRows = std::min(grid_->FixedRows(), grid_->Rows());
    const int fixedCols = std::min(grid_->FixedCols(), grid_->Cols());
    const int sb = grid_->ScrollBars();
    setVerticalScrollBarPolicy(sb & FlexGrid::ScrollVertical ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(sb & FlexGrid::ScrollHorizontal ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
    const int maxTop = lastTopRow();
    // Scroll value 0 means TopRow is the first scrolled row. With one fixed row and lastTopRow 8,
    // the range is 0 to 7.
    verticalScrollBar()->setRange(0, std::max(0, maxTop - fixedRows));
    verticalScrollBar()->setPageStep(std::max(1, int(visibleRows().size()) - fixedRows));
    verticalScrollBar()->setValue(grid_->TopRow() - fixedRows);
    const int maxLeft = lastLeftCol();
    horizontalScrollBar()->setRange(0, std::max(0, maxLeft - fixedCols));
    horizontalScrollBar()->setPageStep(std::max(1, int(visibleCols().size()) - fixedCols));
    horizontalScrollBar()->setValue(grid_->LeftCol() - fixedCols);
    verticalScrollBar()->setTracking(true);
    syncingScroll_ = false;
}

void FlexGridView::scrollContentsBy(int, int)
{
    // Ignores the moves that updateScrollBars makes itself.
    if (syncingScroll_)
        return;
    syncingScroll_ = true;
    // Turns the value back into a row: with one fixed row, a value of 3 sets TopRow to 4.
    grid_->setTopRow(std::min(grid_->FixedRows(), grid_->Rows()) + verticalScrollBar()->value());
    grid_->setLeftCol(std::min(grid_->FixedCols(), grid_->Cols()) + horizontalScrollBar()->value());
    syncingScroll_ = false;
    viewport()->update();
}

void FlexGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new size changes how many rows and columns fit, and so the ranges and page steps.
    updateScrollBars();
}

// --- Painting ---------------------------------------------------------------------------

void FlexGridView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    if (!grid_->Redraw()) {
        // Bulk changes are under way: show the grid as it was.
        if (!frozen_.isNull())
            p.drawImage(0, 0, frozen_);
        return;
    }
    const qreal ratio = viewport()->devicePixelRatioF();
    // The picture is kept in device pixels: on a screen with ratio 2, a 400x300 viewport gets an
    // 800x600 picture. The ratio lets painters keep using logical coordinates.
    const QSize pixels = viewport()->size() * ratio;
    QRegion dirty = event->region();
    if (painted_.size() != pixels) {
        painted_ = pictureMadeWhole(pixels);
        painted_.setDevicePixelRatio(ratio);
        // A new picture starts with undefined pixels, so all of it is painted, not just the
        // event's region.
        dirty = viewport()->rect();
    }
    {
        QPainter picture(&painted_);
        // Only the dirty part of the kept picture is painted again; the rest keeps its earlier
        // pixels. The same region then limits the copy to the screen.
        picture.setClipRegion(dirty);
        paintGrid(picture);
    }
    p.setClipRegion(dirty);
    p.drawImage(0, 0, painted_);
}

void FlexGridView::paintGrid(QPainter &p)
{
    // Clipped like everything else here. This fill is what shows past the last row and column.
    p.fillRect(viewport()->rect(), toColor(grid_->BackColorBkg()));
    // Cells outside what is painted again are not laid out at all.
    const QRect area = p.hasClipping() ? p.clipBoundingRect().toAlignedRect() : viewport()->rect();
    const auto rows = visibleRows();
    const auto cols = visibleCols();
    for (const auto &[r, top] : rows) {
        for (const auto &[c, left] : cols) {
            const QRect cell(left, top, colWidthPx(c), rowHeightPx(r));
            if (cell.intersects(area))
                paintCell(p, r, c, cell);
        }
    }

    // Focus rectangle on the current cell.
    if (hasFocus() && grid_->FocusRect() != 0) {
        const QRect current = cellRect(grid_->Row(), grid_->Col());
        if (!current.isEmpty()) {
            QPen pen(toColor(grid_->ForeColor()));
            // FocusRect 1 draws a dotted 1 px line, 2 a solid 2 px line, and any other nonzero
            // value a solid 1 px line.
            pen.setStyle(grid_->FocusRect() == 1 ? Qt::DotLine : Qt::SolidLine);
            pen.setWidth(grid_->FocusRect() == 2 ? 2 : 1);
            p.setPen(pen);
            // The inset keeps the rectangle inside the grid lines drawn on the cell's right and
            // bottom edges.
            p.drawRect(current.adjusted(1, 1, -2, -2));
        }
    }
}

void FlexGridView::paintCell(QPainter &p, int row, int col, const QRect &rect) const
{
    const FlexGrid &g = *grid_;
    const bool fixed = row < g.FixedRows() || col < g.FixedCols();
    // The selection is the block between the cursor (Row, Col) and (RowSel, ColSel), with either
    // corner first.
    const int r1 = std::min(g.Row(), g.RowSel()), r2 = std::max(g.Row(), g.RowSel());
    const int c1 = std::min(g.Col(), g.ColSel()), c2 = std::max(g.Col(), g.ColSel());
    const bool highlight = g.HighLight() == FlexGrid::HighlightAlways ||
                           (g.HighLight() == FlexGrid::HighlightWithFocus && hasFocus());
    // Fixed cells never show as selected.
    const bool selected = !fixed && highlight && row >= r1 && row <= r2 && col >= c1 && col <= c2;

    QColor back, fore;
    if (fixed) {
        back = toColor(g.BackColorFixed());
        fore = toColor(g.ForeColorFixed());
    } else if (selected) {
        back = toColor(g.BackColorSel());
        fore = toColor(g.ForeColorSel());
    } else {
        const OleColor cellBack = g.cellBackColor(row, col);
        const OleColor cellFore = g.cellForeColor(row, col);
        // A cell color of 0 means "none", so the grid's color is used instead.
        back = toColor(cellBack != 0 ? cellBack : g.BackColor());
        fore = toColor(cellFore != 0 ? cellFore : g.ForeColor());
    }
    p.fillRect(rect, back);

    const int lines = fixed ? g.GridLinesFixed() : g.GridLines();
    if (lines != 0 && g.GridLineWidth() > 0) {
        p.setPen(QPen(toColor(fixed ? g.GridColorFixed() : g.GridColor()), g.GridLineWidth()));
        // Each cell draws only its right and bottom lines; its neighbours supply the left and top
        // ones.
        p.drawLine(rect.topRight(), rect.bottomRight());
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
    }

    const QString &text = g.textRef(row, col);
    // An empty cell needs no font or layout.
    if (text.isEmpty())
        return;
    QFont font = this->font();
    font.setFamily(g.cellFontName(row, col));
    font.setPointSizeF(g.cellFontSize(row, col));
    font.setBold(g.cellFontBold(row, col));
    font.setItalic(g.cellFontItalic(row, col));
    font.setUnderline(g.Font().underline);
    font.setStrikeOut(g.Font().strikethrough);
    p.setFont(font);
    p.setPen(fore);
    const int own = g.cellAlignment(row, col);
    // A cell alignment of 0 falls back to the column's alignment.
    const int alignment = own != 0 ? own : g.ColAlignment(col);
    const int flags = int(qtAlignment(alignment, text)) |
                      (g.WordWrap() ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine));
    const QRect box = rect.adjusted(3, 1, -3, -1);
    p.save();
    // The clip keeps text that overflows inside its own cell. save and restore stop the clip from
    // reaching the next cells.
    p.setClipRect(rect);
    // Laid out in full, a text of millions of characters would hold the
    // window for seconds at every paint of its row.
    p.drawText(box, flags, shown_text::part(text, box.size(), flags, font));
    p.restore();
}

// --- User input -------------------------------------------------------------------------

double FlexGridView::xTwips(const QPointF &pos) const
{
    // Turns logical viewport pixels into twips.
    return pos.x() * twipsPerPixel();
}

double FlexGridView::yTwips(const QPointF &pos) const
{
    return pos.y() * twipsPerPixel();
}

void FlexGridView::selectFromUser(int row, int col, bool extend)
{
    FlexGrid &g = *grid_;
    const int lastCol = g.Cols() - 1, lastRow = g.Rows() - 1;
    switch (g.SelectionMode()) {
    // A row selection runs from the first scrolled column to the last column. When extending, it
    // is anchored at the current Row. The min covers a grid whose fixed columns are all its
    // columns.
    case FlexGrid::SelectionByRow: {
        const int anchor = extend ? g.Row() : row;
        g.select(anchor, std::min(g.FixedCols(), lastCol), row, lastCol);
        break;
    }
    case FlexGrid::SelectionByColumn: {
        const int anchor = extend ? g.Col() : col;
        g.select(std::min(g.FixedRows(), lastRow), anchor, lastRow, col);
        break;
    }
    default:
        // When extending, the cursor stays the anchor. Otherwise the selection is the one cell.
        if (extend)
            g.select(g.Row(), g.Col(), row, col);
        else
            g.select(row, col, row, col);
    }
}

void FlexGridView::mousePressEvent(QMouseEvent *event)
{
    if (!grid_->Enabled())
        return;
    const QPointF pos = event->position();
    // Kept so the release can tell whether press and release make a click.
    pressedButton_ = event->button();
    pressInside_ = true;
    // Raised for any button, before the selection changes.
    Q_EMIT grid_->MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), xTwips(pos),
                            yTwips(pos));
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint cell = cellAt(pos.toPoint());
    // A miss (-1, -1) or a fixed cell fails this test, so it selects nothing.
    if (cell.y() >= grid_->FixedRows() && cell.x() >= grid_->FixedCols())
        selectFromUser(cell.y(), cell.x(), event->modifiers() & Qt::ShiftModifier);
}

void FlexGridView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    const QPoint cell = cellAt(pos.toPoint());
    // Tracked even while disabled; a point outside all cells stores (-1, -1).
    grid_->setMouseCell(cell.y(), cell.x());
    if (!grid_->Enabled())
        return;
    // Dragging with the left button extends the selection.
    if ((event->buttons() & Qt::LeftButton) && pressedButton_ == Qt::LeftButton &&
        cell.y() >= grid_->FixedRows() && cell.x() >= grid_->FixedCols())
        selectFromUser(cell.y(), cell.x(), true);
    // MouseMove reports every held button, while MouseDown and MouseUp report the one that
    // changed.
    Q_EMIT grid_->MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()),
                            xTwips(pos), yTwips(pos));
}

void FlexGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!grid_->Enabled())
        return;
    const QPointF pos = event->position();
    Q_EMIT grid_->MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), xTwips(pos),
                          yTwips(pos));
    // A click needs a left press that this view saw while enabled and a left release inside the
    // viewport.
    const bool click = pressInside_ && event->button() == pressedButton_ &&
                       event->button() == Qt::LeftButton &&
                       viewport()->rect().contains(pos.toPoint());
    // Cleared so that a later release without a press raises no click.
    pressInside_ = false;
    pressedButton_ = Qt::NoButton;
    if (click)
        Q_EMIT grid_->Click();
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click arrives as this event: it selects
    // like any press before the double click is raised.
    mousePressEvent(event);
    if (!grid_->Enabled() || event->button() != Qt::LeftButton)
        return;
    // Raised after the press has already changed the selection.
    Q_EMIT grid_->DblClick();
}

void FlexGridView::moveByKey(int dRow, int dCol, bool extend)
{
    FlexGrid &g = *grid_;
    // With no scrolled rows or columns there is no cell to move to.
    if (g.Rows() <= g.FixedRows() || g.Cols() <= g.FixedCols())
        return;
    // Extending moves the far corner (RowSel, ColSel); a plain move starts from the cursor.
    const int fromRow = extend ? g.RowSel() : g.Row();
    const int fromCol = extend ? g.ColSel() : g.Col();
    // Home and End pass plus or minus Rows, so the clamp puts them on the first scrolled row or
    // the last row.
    const int row = std::clamp(fromRow + dRow, g.FixedRows(), g.Rows() - 1);
    const int col = std::clamp(fromCol + dCol, g.FixedCols(), g.Cols() - 1);
    selectFromUser(row, col, extend);
    // Only the row is brought into view; LeftCol is left as it is.
    ensureRowVisible(row);
}

void FlexGridView::keyPressEvent(QKeyEvent *event)
{
    if (!grid_->Enabled())
        return;
    const int code = oldKeyCode(event->key());
    // KeyDown is raised only for keys that oldKeyCode maps to a nonzero code.
    if (code != 0)
        Q_EMIT grid_->KeyDown(code, shiftCode(event->modifiers()));
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // A page is the visible scrolled rows less one, because the bottom row may be cut off.
    // Example: 12 rows shown with 1 fixed gives 10, and the result is never below 1.
    const int page = std::max(1, int(visibleRows().size()) - grid_->FixedRows() - 1);
    switch (event->key()) {
    case Qt::Key_Up:
        moveByKey(-1, 0, extend);
        break;
    case Qt::Key_Down:
        moveByKey(1, 0, extend);
        break;
    case Qt::Key_Left:
        moveByKey(0, -1, extend);
        break;
    case Qt::Key_Right:
        moveByKey(0, 1, extend);
        break;
    case Qt::Key_PageUp:
        moveByKey(-page, 0, extend);
        break;
    case Qt::Key_PageDown:
        moveByKey(page, 0, extend);
        break;
    case Qt::Key_Home:
        moveByKey(-grid_->Rows(), 0, extend);
        break;
    case Qt::Key_End:
        moveByKey(grid_->Rows(), 0, extend);
        break;
    default: {
        const QString text = event->text();
        // Only a single character with a code from 1 to 255 raises KeyPress.
        if (text.size() == 1 && text[0].unicode() < 256 && text[0].unicode() != 0)
            Q_EMIT grid_->KeyPress(text[0].unicode());
        break;
    }
    }
}

void FlexGridView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The focus rectangle and HighlightWithFocus depend on focus, so the view is repainted.
    viewport()->update();
}

void FlexGridView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// --- Drops --------------------------------------------------------------------------

void FlexGridView::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptDrops() && grid_->Enabled())
        acceptAsCopy(event);
    else
        event->ignore();
}

void FlexGridView::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptDrops() && grid_->Enabled())
        acceptAsCopy(event);
    else
        event->ignore();
}

// Files dropped on the grid are always taken as copies: a drop answered as a
// move lets some file managers delete the user's files.
void FlexGridView::dropEvent(QDropEvent *event)
{
    if (!acceptDrops() || !grid_->Enabled()) {
        event->ignore();
        return;
    }
    const QStringList files = acceptDropAsCopy(event);
    // When no files come back, no event is raised.
    if (files.isEmpty())
        return;
    const QPointF pos = event->position();
    // Reports the buttons and modifiers held at the moment of the drop.
    Q_EMIT grid_->OLEDragDrop(files, buttonCode(event->buttons()), shiftCode(event->modifiers()),
                              xTwips(pos), yTwips(pos));
}

} // namespace platform

/*
 * Keeps a grid's state in one FlexGridStorage reached through d(): row and column counts, per-row
 * text cells and optional per-cell formats, per-column settings, cursor and selection, and the
 * look properties. Each setter checks its input, changes the storage and then tells views through
 * appearanceChanged, layoutChanged or cellsChanged. While Redraw is off those signals are only
 * recorded, and setRedraw sends at most one of them when it comes back on. After any change of
 * size, clampCursor brings the cursor fields back into range. Bulk loaders can take row storage
 * from a shared CellArena, so that many rows share one allocation.
 */
#include "platform/Grid/FlexGrid.h"

#include "platform/Grid/FlexGridStorage.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

using detail::CellAllocator;
using detail::CellArena;
using detail::CellFormat;
using detail::FlexGridStorage;
using detail::RowStore;

namespace {

// The cell's own format, or null when it has none or is outside the grid.
const CellFormat *formatAt(const FlexGridStorage &d, int row, int col)
{
    // The grid's own counts are checked first. A row's format vector can be longer or shorter than
    // colCount, so its size alone cannot decide.
    if (row < 0 || row >= d.rowCount || col < 0 || col >= d.colCount)
        return nullptr;
    const auto &formats = d.rows[std::size_t(row)].formats;
    // A row gets its format vector from applyCellFormat only. Until then, and past the vector's
    // end, a cell has no format.
    if (!formats || col >= int(formats->size()))
        return nullptr;
    return &(*formats)[std::size_t(col)];
}

// The arena for a loader's next row: room for this row and every one after
// it, as a loader fills them. Null (the heap, row by row) when there is no
// memory for it.
std::shared_ptr<CellArena> arenaFor(FlexGridStorage &d, int row)
{
    // The arena is replaced when there is none or when it has no room left for one more row of
    // cols cells. The new one is sized for this row and all below it: with 100 rows, row 40 and 5
    // columns it holds 60 * 5 = 300 cells.
    const auto cols = std::size_t(d.colCount);
    if (!d.arena || d.arena->full(cols)) {
        d.arena = std::make_shared<CellArena>(std::size_t(d.rowCount - row) * cols);
        // A fresh arena that still cannot take one row is dropped, so the row's cells go to the
        // heap.
        if (d.arena->full(cols))
            d.arena.reset();
    }
    return d.arena;
}

} // namespace

void detail::FlexGridStorageDelete::operator()(FlexGridShape *storage) const
{
    // The constructor allocates a FlexGridStorage, so the cast makes delete match that allocation.
    delete static_cast<FlexGridStorage *>(storage);
}

// Every grid's storage is a FlexGridStorage; the header sees its shape alone.
inline FlexGridStorage &FlexGrid::d()
{
    return static_cast<FlexGridStorage &>(*d_);
}

inline const FlexGridStorage &FlexGrid::d() const
{
    return static_cast<const FlexGridStorage &>(*d_);
}

inline bool FlexGrid::validCell(int row, int col) const
{
    // Most cell accessors use this check, so negative or too-large indexes fail the same way
    // everywhere.
    return row >= 0 && row < d().rowCount && col >= 0 && col < d().colCount;
}

FlexGrid::FlexGrid(QObject *parent) : QObject(parent), d_(new FlexGridStorage) {}

FlexGrid::~FlexGrid() = default;

// --- Notifications ----------------------------------------------------------

void FlexGrid::notifyAppearance()
{
    // While Redraw is off the change is only recorded. setRedraw sends it later.
    if (!redraw_) {
        pendingAppearance_ = true;
        return;
    }
    Q_EMIT appearanceChanged();
}

void FlexGrid::notifyLayout()
{
    if (!redraw_) {
        pendingLayout_ = true;
        return;
    }
    Q_EMIT layoutChanged();
}

void FlexGrid::notifyCells(int r1, int c1, int r2, int c2)
{
    if (!redraw_) {
        // A view repaints everything when Redraw comes back on.
        pendingLayout_ = true;
        return;
    }
    Q_EMIT cellsChanged(r1, c1, r2, c2);
}

void FlexGrid::setRedraw(bool v)
{
    // Setting the same value again sends nothing, so redrawChanged fires only on a real change.
    if (redraw_ == v)
        return;
    redraw_ = v;
    Q_EMIT redrawChanged(redraw_);
    if (!redraw_)
        return;
    // A pending layout covers appearance as well, so both flags are cleared and only layoutChanged
    // is sent. An appearance change alone sends appearanceChanged.
    if (pendingLayout_) {
        pendingLayout_ = false;
        pendingAppearance_ = false;
        Q_EMIT layoutChanged();
    } else if (pendingAppearance_) {
        pendingAppearance_ = false;
        Q_EMIT appearanceChanged();
    }
}

// --- Size -------------------------------------------------------------------

bool FlexGrid::setRows(int rows)
{
    // The product is taken in 64 bits so that rows times columns cannot overflow int before it is
    // compared with kMaxCells.
    if (rows < 0 || rows > kMaxRows || std::int64_t(rows) * d().colCount > kMaxCells)
        return false;
    if (rows == d().rowCount)
        return true;
    // Rows about to be dropped give back their custom heights, so that customHeights keeps
    // counting only live rows whose height is 0 or more.
    for (int r = rows; r < d().rowCount; ++r)
        if (d().rows[r].height >= 0)
            --d().customHeights;
    // Growing appends default-constructed RowStores, whose cells stay empty until something writes
    // them.
    d().rows.resize(rows);
    if (rows < d().rowCount)
        d().arena.reset(); // the rows that took from it keep it while they last
    d().rowCount = rows;
    // Fixed rows never outnumber the rows, so shrinking below fixedRows lowers it.
    d().fixedRows = std::min(d().fixedRows, d().rowCount);
    clampCursor();
    notifyLayout();
    return true;
}

void FlexGrid::setColumnCount(int cols)
{
    // Cell and format vectors are only ever cut here, never widened. A shorter row reads as empty
    // in the missing columns.
    if (cols < d().colCount) {
        for (RowStore &row : d().rows) {
            if (int(row.cells.size()) > cols)
                row.cells.resize(cols);
            if (row.formats && int(row.formats->size()) > cols)
                row.formats->resize(cols);
        }
    }
    // New columns start with width -1 (the default width), AlignGeneral and data 0. This does no
    // checking and sends no notification; setCols does both.
    d().colWidths.resize(cols, -1);
    d().colAlignments.resize(cols, AlignGeneral);
    d().colData.resize(cols, 0);
    d().colCount = cols;
    d().fixedCols = std::min(d().fixedCols, d().colCount);
}

bool FlexGrid::setCols(int cols)
{
    if (cols < 0 || cols > kMaxCols || std::int64_t(cols) * d().rowCount > kMaxCells)
        return false;
    if (cols == d().colCount)
        return true;
    setColumnCount(cols);
    clampCursor();
    notifyLayout();
    return true;
}

bool FlexGrid::setFixedRows(int fixedRows)
{
    // fixedRows may equal rowCount, which leaves no scrollable rows.
    if (fixedRows < 0 || fixedRows > d().rowCount)
        return false;
    d().fixedRows = fixedRows;
    // The first scrolled row can never be a fixed row.
    d().topRow = std::max(d().topRow, d().fixedRows);
    clampCursor();
    notifyLayout();
    return true;
}

bool FlexGrid::setFixedCols(int fixedCols)
{
    if (fixedCols < 0 || fixedCols > d().colCount)
        return false;
    d().fixedCols = fixedCols;
    d().leftCol = std::max(d().leftCol, d().fixedCols);
    clampCursor();
    notifyLayout();
    return true;
}

void FlexGrid::clampCursor()
{
    // With zero rows or columns the last index is taken as 0, so the cursor rests at 0 even though
    // no cell exists.
    const int lastRow = std::max(d().rowCount - 1, 0);
    const int lastCol = std::max(d().colCount - 1, 0);
    d().row = std::clamp(d().row, 0, lastRow);
    d().rowSel = std::clamp(d().rowSel, 0, lastRow);
    d().col = std::clamp(d().col, 0, lastCol);
    d().colSel = std::clamp(d().colSel, 0, lastCol);
    // The lowest top row is the first scrollable one, unless every row is fixed. With 5 rows all
    // fixed it is min(5, 4) = 4.
    d().topRow = std::clamp(d().topRow, std::min(d().fixedRows, lastRow), lastRow);
    d().leftCol = std::clamp(d().leftCol, std::min(d().fixedCols, lastCol), lastCol);
    // A mouse cell past the new end becomes -1, meaning no cell.
    if (d().mouseRow >= d().rowCount)
        d().mouseRow = -1;
    if (d().mouseCol >= d().colCount)
        d().mouseCol = -1;
}

// --- Current cell and selection ----------------------------------------------

int FlexGrid::Row() const
{
    return d().row;
}

int FlexGrid::Col() const
{
    return d().col;
}

int FlexGrid::RowSel() const
{
    return d().rowSel;
}

int FlexGrid::ColSel() const
{
    return d().colSel;
}

int FlexGrid::TopRow() const
{
    return d().topRow;
}

int FlexGrid::LeftCol() const
{
    return d().leftCol;
}

int FlexGrid::MouseRow() const
{
    return d().mouseRow;
}

int FlexGrid::MouseCol() const
{
    return d().mouseCol;
}

// Callers have already checked the indexes. LeaveCell fires before the fields change. EnterCell
// and RowColChange fire after them, and SelChange fires last.
void FlexGrid::moveCurrentCell(int row, int col, int rowSel, int colSel)
{
    const bool cellMoves = row != d().row || col != d().col;
    const bool selectionMoves = cellMoves || rowSel != d().rowSel || colSel != d().colSel;
    if (cellMoves)
        Q_EMIT LeaveCell();
    // The old selected row range is taken before it is overwritten, so the rows it covered can be
    // repainted.
    const int oldR1 = std::min(d().row, d().rowSel), oldR2 = std::max(d().row, d().rowSel);
    d().row = row;
    d().col = col;
    d().rowSel = rowSel;
    d().colSel = colSel;
    if (selectionMoves) {
        // The rows left and the rows selected, each told on its own: a jump
        // across the list repaints two rows, not all those between.
        const int lastCol = std::max(d().colCount - 1, 0);
        const int r1 = std::min(d().row, d().rowSel), r2 = std::max(d().row, d().rowSel);
        // Example: old rows 2..3 and new row 10 are more than one row apart (10 > 4), so two
        // notifications are sent. Old 2..3 and new 4..5 touch, so one notification covers 2..5.
        if (r1 > oldR2 + 1 || oldR1 > r2 + 1) {
            notifyCells(oldR1, 0, oldR2, lastCol);
            notifyCells(r1, 0, r2, lastCol);
        } else {
            notifyCells(std::min(oldR1, r1), 0, std::max(oldR2, r2), lastCol);
        }
    }
    if (cellMoves) {
        Q_EMIT EnterCell();
        Q_EMIT RowColChange();
    }
    if (selectionMoves)
        Q_EMIT SelChange();
}

bool FlexGrid::setRow(int row)
{
    if (row < 0 || row >= d().rowCount)
        return false;
    // Moving the current row collapses the selection onto the new current cell.
    moveCurrentCell(row, d().col, row, d().col);
    return true;
}

bool FlexGrid::setCol(int col)
{
    if (col < 0 || col >= d().colCount)
        return false;
    moveCurrentCell(d().row, col, d().row, col);
    return true;
}

bool FlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= d().rowCount)
        return false;
    // Changing RowSel extends the selection and leaves the current cell where it is.
    moveCurrentCell(d().row, d().col, row, d().colSel);
    return true;
}

bool FlexGrid::setColSel(int col)
{
    if (col < 0 || col >= d().colCount)
        return false;
    moveCurrentCell(d().row, d().col, d().rowSel, col);
    return true;
}

bool FlexGrid::select(int row, int col, int rowSel, int colSel)
{
    if (!validCell(row, col) || !validCell(rowSel, colSel))
        return false;
    moveCurrentCell(row, col, rowSel, colSel);
    return true;
}

bool FlexGrid::setTopRow(int row)
{
    if (row < 0 || row >= d().rowCount)
        return false;
    // A fixed row asked for as top row is raised to the first scrollable row. With fixedRows 1,
    // asking for row 0 gives 1.
    row = std::max(row, std::min(d().fixedRows, d().rowCount - 1));
    if (row != d().topRow) {
        d().topRow = row;
        notifyAppearance();
        Q_EMIT Scroll();
    }
    return true;
}

bool FlexGrid::setLeftCol(int col)
{
    if (col < 0 || col >= d().colCount)
        return false;
    col = std::max(col, std::min(d().fixedCols, d().colCount - 1));
    if (col != d().leftCol) {
        d().leftCol = col;
        notifyAppearance();
        Q_EMIT Scroll();
    }
    return true;
}

void FlexGrid::setMouseCell(int row, int col)
{
    // Out-of-range coordinates are stored as -1, and no signal is sent.
    d().mouseRow = (row >= 0 && row < d().rowCount) ? row : -1;
    d().mouseCol = (col >= 0 && col < d().colCount) ? col : -1;
}

// --- Texts --------------------------------------------------------------------

QString FlexGrid::Text() const
{
    return TextMatrix(d().row, d().col);
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    if (!validCell(row, col))
        return {};
    const auto &cells = d().rows[row].cells;
    // Rows that were never written hold no strings, so columns past the vector's end read as
    // empty.
    return col < int(cells.size()) ? cells[col] : QString();
}

const QString &FlexGrid::textRef(int row, int col) const
{
    // Missing cells return this shared empty string. A returned reference into a row stays valid
    // only until that row's cells are resized or replaced.
    static const QString empty;
    if (!validCell(row, col))
        return empty;
    const auto &cells = d().rows[row].cells;
    return col < int(cells.size()) ? cells[col] : empty;
}

bool FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (!validCell(row, col))
        return false;
    auto &cells = d().rows[row].cells;
    if (col >= int(cells.size())) {
        // Writing empty text into a cell with no storage changes nothing, and no notification is
        // sent.
        if (text.isEmpty())
            return true;
        // The first non-empty write sizes the row to the full column count in one step.
        cells.resize(d().colCount);
    }
    cells[col] = text;
    notifyCells(row, col, row, col);
    return true;
}

QString FlexGrid::TextArray(int index) const
{
    if (d().colCount == 0 || index < 0)
        return {};
    // The index counts cells row by row. With 4 columns, index 9 is row 2, column 1. Indexes past
    // the last row read as empty through TextMatrix.
    return TextMatrix(index / d().colCount, index % d().colCount);
}

bool FlexGrid::setTextArray(int index, const QString &text)
{
    if (d().colCount == 0 || index < 0)
        return false;
    return setTextMatrix(index / d().colCount, index % d().colCount, text);
}

bool FlexGrid::setText(const QString &text)
{
    if (!validCell(d().row, d().col))
        return false;
    // Only under FillRepeat does the text go into every cell of the selection rectangle.
    if (d().fillStyle != FillRepeat)
        return setTextMatrix(d().row, d().col, text);
    const int r1 = std::min(d().row, d().rowSel), r2 = std::max(d().row, d().rowSel);
    const int c1 = std::min(d().col, d().colSel), c2 = std::max(d().col, d().colSel);
    const bool redraw = redraw_;
    // redraw_ is cleared directly, without redrawChanged, so each cell's notification only marks a
    // pending layout. One cellsChanged then covers the whole rectangle.
    redraw_ = false;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            setTextMatrix(r, c, text);
    redraw_ = redraw;
    notifyCells(r1, c1, r2, c2);
    return true;
}

QStringList FlexGrid::rowTexts(int row) const
{
    QStringList texts;
    if (row < 0 || row >= d().rowCount)
        return texts;
    // The list always has colCount entries, with blanks where the row holds no string.
    texts.reserve(d().colCount);
    const auto &cells = d().rows[row].cells;
    for (int c = 0; c < d().colCount; ++c)
        texts.append(c < int(cells.size()) ? cells[c] : QString());
    return texts;
}

bool FlexGrid::setRowTexts(int row, const QStringList &texts)
{
    if (row < 0 || row >= d().rowCount)
        return false;
    auto &cells = d().rows[row].cells;
    // The row is refilled completely: texts beyond colCount are ignored and missing ones become
    // empty.
    cells.assign(d().colCount, QString());
    const int n = std::min(int(texts.size()), d().colCount);
    for (int c = 0; c < n; ++c)
        cells[c] = texts[c];
    notifyCells(row, 0, row, std::max(d().colCount - 1, 0));
    return true;
}

// The caller's strings are moved out, so their entries in texts are left moved-from.
bool FlexGrid::takeRowTexts(int row, std::vector<QString> &texts)
{
    if (row < 0 || row >= d().rowCount)
        return false;
    auto &cells = d().rows[row].cells;
    // A row that can already hold every column keeps its storage. Otherwise it gets a vector
    // reserved from the loader arena, so consecutive loaded rows share one block.
    if (cells.capacity() < std::size_t(d().colCount)) {
        RowStore::Cells fresh{CellAllocator(arenaFor(d(), row))};
        fresh.reserve(std::size_t(d().colCount));
        cells = std::move(fresh);
    }
    cells.resize(std::size_t(d().colCount));
    const int n = std::min(int(texts.size()), d().colCount);
    for (int c = 0; c < n; ++c)
        cells[std::size_t(c)] = std::move(texts[std::size_t(c)]);
    // Columns that texts does not reach are blanked, because a kept vector may still hold old
    // strings.
    for (int c = n; c < d().colCount; ++c)
        cells[std::size_t(c)] = QString();
    notifyCells(row, 0, row, std::max(d().colCount - 1, 0));
    return true;
}

bool FlexGrid::setRowsFrom(int first, const FlexGrid &source, std::span<const int> sourceRows)
{
    const std::int64_t total = std::int64_t(first) + std::int64_t(sourceRows.size());
    // Every check, including the source row indexes below, comes before any change, so a false
    // return leaves the grid as it was.
    if (&source == this || first < 0 || first > d().rowCount || total > kMaxRows ||
        total * d().colCount > kMaxCells)
        return false;
    for (const int r : sourceRows)
        if (r < 0 || r >= source.d().rowCount)
            return false;
    // Rows from first on are dropped, which also gives back their custom heights. The copies then
    // take their place in the order sourceRows lists them.
    setRows(first);
    const auto cols = std::size_t(d().colCount);
    // One block for all the copies: a filter of the whole catalogue would
    // otherwise cost an allocation per film.
    auto arena = std::make_shared<CellArena>(std::max<std::size_t>(sourceRows.size() * cols, 1));
    if (arena->full(cols))
        arena.reset();
    // The new rows are default RowStores, so only their texts are copied; heights, formats and
    // data start at their defaults.
    d().rows.resize(std::size_t(total));
    for (std::size_t k = 0; k < sourceRows.size(); ++k) {
        const RowStore::Cells &from = source.d().rows[std::size_t(sourceRows[k])].cells;
        RowStore::Cells cells{CellAllocator(arena)};
        cells.reserve(cols);
        // A source row wider than this grid is cut, and a narrower one is padded with empty
        // strings.
        cells.insert(cells.end(), from.begin(), from.begin() + std::min(from.size(), cols));
        cells.resize(cols);
        d().rows[std::size_t(first) + k].cells = std::move(cells);
    }
    d().rowCount = int(total);
    clampCursor();
    notifyLayout();
    return true;
}

bool FlexGrid::takeRowsFrom(int first, FlexGrid &source, int sourceFirst)
{
    if (&source == this || sourceFirst < 0 || sourceFirst > source.d().rowCount)
        return false;
    // Everything from sourceFirst to the source's end moves. When sourceFirst equals the source's
    // row count nothing moves, and total is just first.
    const std::int64_t total = std::int64_t(first) + source.d().rowCount - sourceFirst;
    if (first < 0 || first > d().rowCount || total > kMaxRows || total * d().colCount > kMaxCells)
        return false;
    // Whole RowStores move, so heights, formats and row data come along with the texts.
    setRows(first);
    const auto from = source.d().rows.begin() + sourceFirst;
    // The source's count of its own heights goes down as it drops the rows.
    for (auto row = from; row != source.d().rows.end(); ++row)
        d().customHeights += row->height >= 0;
    d().rows.insert(d().rows.end(), std::make_move_iterator(from),
                    std::make_move_iterator(source.d().rows.end()));
    // Rows shorter or longer than this grid's columns read as they would
    // after Cols was set.
    for (auto row = d().rows.begin() + first; row != d().rows.end(); ++row) {
        if (int(row->cells.size()) > d().colCount)
            row->cells.resize(std::size_t(d().colCount));
        if (row->formats && int(row->formats->size()) > d().colCount)
            row->formats->resize(std::size_t(d().colCount));
    }
    d().rowCount = int(total);
    clampCursor();
    notifyLayout();
    // Moving a RowStore leaves its int height in place, so the source's setRows still finds the
    // heights it must subtract. It also notifies the source's views.
    source.setRows(sourceFirst);
    return true;
}

void FlexGrid::swapContents(FlexGrid &other)
{
    // Only the storage changes hands. redraw_ and the pending flags are members of each grid and
    // stay with it.
    d_.swap(other.d_);
    notifyLayout();
    other.notifyLayout();
}

bool FlexGrid::AddItem(const QString &item, int index)
{
    // An index of -1 appends after the last row.
    if (index == -1)
        index = d().rowCount;
    if (index < 0 || index > d().rowCount || d().rowCount >= kMaxRows ||
        std::int64_t(d().rowCount + 1) * d().colCount > kMaxCells)
        return false;
    RowStore row;
    const QStringList parts = item.split(QLatin1Char('\t'));
    const int n = std::min(int(parts.size()), d().colCount);
    // An empty item yields a row with no cell storage. Tab-separated parts beyond colCount are
    // dropped.
    if (n > 0 && !(n == 1 && parts[0].isEmpty())) {
        row.cells.resize(d().colCount);
        for (int c = 0; c < n; ++c)
            row.cells[c] = parts[c];
    }
    d().rows.insert(d().rows.begin() + index, std::move(row));
    ++d().rowCount;
    // Inserting among the fixed rows makes the new row fixed too.
    if (index < d().fixedRows)
        ++d().fixedRows;
    // The cursor shifts only when the row is inserted at or above it, the row is not appended at
    // the end, and the cursor is not in a fixed row. Example: with fixedRows 1 and the cursor on
    // row 3, inserting at 2 moves the cursor to 4 and moves rowSel by one as well.
    if (index <= d().row && index < d().rowCount - 1 && d().row >= d().fixedRows) {
        // Rows above the cursor shift it down, as they shift the cells.
        ++d().row;
        ++d().rowSel;
    }
    notifyLayout();
    return true;
}

bool FlexGrid::RemoveItem(int index)
{
    // Fixed rows cannot be removed.
    if (index < d().fixedRows || index >= d().rowCount)
        return false;
    if (d().rows[index].height >= 0)
        --d().customHeights;
    d().rows.erase(d().rows.begin() + index);
    --d().rowCount;
    // A cursor on the removed row keeps its index and so lands on the next row; clampCursor pulls
    // it back if that row was the last.
    if (d().row > index)
        --d().row;
    if (d().rowSel > index)
        --d().rowSel;
    clampCursor();
    notifyLayout();
    return true;
}

bool FlexGrid::removeRows(const std::vector<int> &rows)
{
    // The indexes must be non-fixed, in range and strictly ascending. Any breach returns false
    // before anything changes.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i] < d().fixedRows || rows[i] >= d().rowCount || (i > 0 && rows[i] <= rows[i - 1]))
            return false;
    if (rows.empty())
        return true;
    // The cursor moves as RemoveItem moves it, removal by removal.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (d().rows[*it].height >= 0)
            --d().customHeights;
        --d().rowCount;
        if (d().row > *it)
            --d().row;
        if (d().rowSel > *it)
            --d().rowSel;
        clampCursor();
    }
    // One pass moves the survivors down over the gaps. Example: removing {1, 3} from rows 0..5
    // moves 2 to 1, 4 to 2 and 5 to 3, then resizes the vector to 4.
    std::size_t kept = std::size_t(rows.front());
    auto removed = rows.begin();
    for (std::size_t r = kept; r < d().rows.size(); ++r) {
        if (removed != rows.end() && std::size_t(*removed) == r) {
            ++removed;
            continue;
        }
        d().rows[kept++] = std::move(d().rows[r]);
    }
    d().rows.resize(kept);
    notifyLayout();
    return true;
}

void FlexGrid::Clear()
{
    // Only texts and formats go. Rows, heights, row data, counts and column settings all stay.
    for (RowStore &row : d().rows) {
        row.cells.clear();
        row.formats.reset();
    }
    notifyLayout();
}

// --- Column and row layout -------------------------------------------------------

bool FlexGrid::hasCustomRowHeights() const
{
    return d().customHeights > 0;
}

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= d().colCount)
        return 0;
    // A stored -1 means the column uses kDefaultColWidth.
    return d().colWidths[col] < 0 ? kDefaultColWidth : d().colWidths[col];
}

bool FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= d().colCount || twips < -1)
        return false;
    d().colWidths[col] = twips;
    notifyLayout();
    return true;
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= d().rowCount)
        return 0;
    const int h = d().rows[row].height;
    // A row with no height of its own uses the default, raised to rowHeightMin when that is
    // larger.
    return h < 0 ? std::max(kDefaultRowHeight, d().rowHeightMin) : h;
}

bool FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= d().rowCount || twips < -1)
        return false;
    int &h = d().rows[row].height;
    // The old height is subtracted first and the new one added below, so customHeights stays right
    // when a row moves between its own height and the default.
    if (h >= 0)
        --d().customHeights;
    // A zero height hides the row; any other height respects the minimum. The
    // default height is kept as "no height of its own", so a loaded catalogue
    // keeps uniform rows.
    h = (twips > 0 && twips < d().rowHeightMin) ? d().rowHeightMin : twips;
    // With rowHeightMin above the default, setting exactly the minimum also counts as the default.
    // A hidden row (height 0) still counts as a custom height.
    if (h == std::max(kDefaultRowHeight, d().rowHeightMin))
        h = -1;
    if (h >= 0)
        ++d().customHeights;
    notifyLayout();
    return true;
}

void FlexGrid::setRowHeightMin(int v)
{
    // Heights already stored are not revised. Only rows at the default and later setRowHeight
    // calls follow the new minimum.
    if (v < 0 || v == d().rowHeightMin)
        return;
    d().rowHeightMin = v;
    notifyLayout();
}

int FlexGrid::ColAlignment(int col) const
{
    return (col >= 0 && col < d().colCount) ? d().colAlignments[col] : 0;
}

bool FlexGrid::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= d().colCount || alignment < 0 || alignment > AlignGeneral)
        return false;
    d().colAlignments[col] = alignment;
    notifyAppearance();
    return true;
}

std::int32_t FlexGrid::ColData(int col) const
{
    return (col >= 0 && col < d().colCount) ? d().colData[col] : 0;
}

bool FlexGrid::setColData(int col, std::int32_t value)
{
    if (col < 0 || col >= d().colCount)
        return false;
    // Column data is not drawn, so no notification is sent.
    d().colData[col] = value;
    return true;
}

std::int32_t FlexGrid::RowData(int row) const
{
    return (row >= 0 && row < d().rowCount) ? d().rows[row].data : 0;
}

bool FlexGrid::setRowData(int row, std::int32_t value)
{
    if (row < 0 || row >= d().rowCount)
        return false;
    d().rows[row].data = value;
    return true;
}

// --- Cell formats -------------------------------------------------------------------

int FlexGrid::CellAlignment() const
{
    return cellAlignment(d().row, d().col);
}

OleColor FlexGrid::CellBackColor() const
{
    return cellBackColor(d().row, d().col);
}

OleColor FlexGrid::CellForeColor() const
{
    return cellForeColor(d().row, d().col);
}

bool FlexGrid::CellFontBold() const
{
    return cellFontBold(d().row, d().col);
}

bool FlexGrid::CellFontItalic() const
{
    return cellFontItalic(d().row, d().col);
}

QString FlexGrid::CellFontName() const
{
    return cellFontName(d().row, d().col);
}

double FlexGrid::CellFontSize() const
{
    return cellFontSize(d().row, d().col);
}

int FlexGrid::CellTextStyle() const
{
    return cellTextStyle(d().row, d().col);
}

bool FlexGrid::hasCellFormats() const
{
    // This is true once any row has a format vector, even when no field in it is set.
    // hasCellFormat looks at the fields themselves.
    return std::any_of(d().rows.begin(), d().rows.end(),
                       [](const RowStore &row) { return row.formats != nullptr; });
}

bool FlexGrid::hasCellFormat(int row, int col) const
{
    const CellFormat *f = formatAt(d(), row, col);
    return f && (f->alignment || f->backColor || f->foreColor || f->fontBold || f->fontItalic ||
                 f->fontName || f->fontSize || f->textStyle);
}

template <typename Apply> void FlexGrid::applyCellFormat(Apply apply)
{
    // The target is the current cell, or under FillRepeat the whole selection rectangle.
    if (!validCell(d().row, d().col))
        return;
    int r1 = d().row, r2 = d().row, c1 = d().col, c2 = d().col;
    if (d().fillStyle == FillRepeat) {
        r1 = std::min(d().row, d().rowSel), r2 = std::max(d().row, d().rowSel);
        c1 = std::min(d().col, d().colSel), c2 = std::max(d().col, d().colSel);
    }
    for (int r = r1; r <= r2; ++r) {
        auto &formats = d().rows[r].formats;
        if (!formats)
            formats = std::make_unique<std::vector<CellFormat>>();
        // The vector is widened to the full column count so that every column in the rectangle can
        // be indexed.
        if (int(formats->size()) < d().colCount)
            formats->resize(d().colCount);
        for (int c = c1; c <= c2; ++c)
            apply((*formats)[c]);
    }
    notifyCells(r1, c1, r2, c2);
}

int FlexGrid::cellAlignment(int row, int col) const
{
    const CellFormat *f = formatAt(d(), row, col);
    // Unset alignments and colors read as 0. Font and text style fall back to the grid's own
    // values.
    return f && f->alignment ? *f->alignment : 0;
}

OleColor FlexGrid::cellBackColor(int row, int col) const
{
    const CellFormat *f = formatAt(d(), row, col);
    return f && f->backColor ? *f->backColor : 0;
}

OleColor FlexGrid::cellForeColor(int row, int col) const
{
    const CellFormat *f = formatAt(d(), row, col);
    return f && f->foreColor ? *f->foreColor : 0;
}

bool FlexGrid::cellFontBold(int row, int col) const
{
    const CellFormat *f = formatAt(d(), row, col);
    return f && f->fontBold ? *f->fontBold : d().font.bold;
}

bool FlexGrid::cellFontItalic(int row, int col) const
{
    const CellFormat *f = formatAt(d(), row, col);
    return f && f->fontItalic ? *f->fontItalic : d().font.italic;
}

QString FlexGrid::cellFontName(int row, int col) const
{
    const CellFormat *f = formatAt(d(), row, col);
    return f && f->fontName ? *f->fontName : d().font.name;
}

double FlexGrid::cellFontSize(int row, int col) const
{
    const CellFormat *f = formatAt(d(), row, col);
    return f && f->fontSize ? *f->fontSize : d().font.size;
}

int FlexGrid::cellTextStyle(int row, int col) const
{
    const CellFormat *f = formatAt(d(), row, col);
    return f && f->textStyle ? *f->textStyle : d().textStyle;
}

void FlexGrid::setCellAlignment(int value)
{
    // Alignments out of range are ignored without any signal.
    if (value >= 0 && value <= AlignGeneral)
        applyCellFormat([value](CellFormat &f) { f.alignment = value; });
}

void FlexGrid::setCellBackColor(OleColor value)
{
    applyCellFormat([value](CellFormat &f) { f.backColor = value; });
}

void FlexGrid::setCellForeColor(OleColor value)
{
    applyCellFormat([value](CellFormat &f) { f.foreColor = value; });
}

void FlexGrid::setCellFontBold(bool value)
{
    applyCellFormat([value](CellFormat &f) { f.fontBold = value; });
}

void FlexGrid::setCellFontItalic(bool value)
{
    applyCellFormat([value](CellFormat &f) { f.fontItalic = value; });
}

void FlexGrid::setCellFontName(const QString &value)
{
    applyCellFormat([&value](CellFormat &f) { f.fontName = value; });
}

void FlexGrid::setCellFontSize(double value)
{
    // Sizes outside the open range 0..2048 are ignored, the same range setFontSize accepts.
    if (value > 0 && value < 2048)
        applyCellFormat([value](CellFormat &f) { f.fontSize = value; });
}

void FlexGrid::setCellTextStyle(int value)
{
    applyCellFormat([value](CellFormat &f) { f.textStyle = value; });
}

// --- General appearance ---------------------------------------------------------

// A look property that views draw: they are told when it changes.
template <typename T> void FlexGrid::setLook(T &member, const T &value)
{
    // An unchanged value sends no notification.
    if (member == value)
        return;
    member = value;
    notifyAppearance();
}

bool FlexGrid::AllowBigSelection() const
{
    return d().allowBigSelection;
}

void FlexGrid::setAllowBigSelection(bool v)
{
    // Behavior properties such as this one are stored without telling views. Only setLook
    // properties and layout changes notify.
    d().allowBigSelection = v;
}

int FlexGrid::AllowUserResizing() const
{
    return d().allowUserResizing;
}

void FlexGrid::setAllowUserResizing(int v)
{
    d().allowUserResizing = v;
}

int FlexGrid::Appearance() const
{
    return d().appearance;
}

void FlexGrid::setAppearance(int v)
{
    setLook(d().appearance, v);
}

OleColor FlexGrid::BackColor() const
{
    return d().backColor;
}

void FlexGrid::setBackColor(OleColor v)
{
    setLook(d().backColor, v);
}

OleColor FlexGrid::BackColorBkg() const
{
    return d().backColorBkg;
}

void FlexGrid::setBackColorBkg(OleColor v)
{
    setLook(d().backColorBkg, v);
}

OleColor FlexGrid::BackColorFixed() const
{
    return d().backColorFixed;
}

void FlexGrid::setBackColorFixed(OleColor v)
{
    setLook(d().backColorFixed, v);
}

OleColor FlexGrid::BackColorSel() const
{
    return d().backColorSel;
}

void FlexGrid::setBackColorSel(OleColor v)
{
    setLook(d().backColorSel, v);
}

int FlexGrid::BorderStyle() const
{
    return d().borderStyle;
}

void FlexGrid::setBorderStyle(int v)
{
    setLook(d().borderStyle, v);
}

bool FlexGrid::CausesValidation() const
{
    return d().causesValidation;
}

void FlexGrid::setCausesValidation(bool v)
{
    d().causesValidation = v;
}

int FlexGrid::DragMode() const
{
    return d().dragMode;
}

void FlexGrid::setDragMode(int v)
{
    d().dragMode = v;
}

bool FlexGrid::Enabled() const
{
    return d().enabled;
}

void FlexGrid::setEnabled(bool v)
{
    // Enabled goes through setLook, so a change repaints the grid.
    setLook(d().enabled, v);
}

int FlexGrid::FillStyle() const
{
    return d().fillStyle;
}

void FlexGrid::setFillStyle(int v)
{
    // FillStyle only decides how far setText and applyCellFormat spread, so nothing is repainted.
    d().fillStyle = v;
}

int FlexGrid::FocusRect() const
{
    return d().focusRect;
}

void FlexGrid::setFocusRect(int v)
{
    setLook(d().focusRect, v);
}

const FlexGridFont &FlexGrid::Font() const
{
    return d().font;
}

double FlexGrid::FontWidth() const
{
    return d().fontWidth;
}

void FlexGrid::setFontWidth(double v)
{
    setLook(d().fontWidth, v);
}

OleColor FlexGrid::ForeColor() const
{
    return d().foreColor;
}

void FlexGrid::setForeColor(OleColor v)
{
    setLook(d().foreColor, v);
}

OleColor FlexGrid::ForeColorFixed() const
{
    return d().foreColorFixed;
}

void FlexGrid::setForeColorFixed(OleColor v)
{
    setLook(d().foreColorFixed, v);
}

OleColor FlexGrid::ForeColorSel() const
{
    return d().foreColorSel;
}

void FlexGrid::setForeColorSel(OleColor v)
{
    setLook(d().foreColorSel, v);
}

QString FlexGrid::FormatString() const
{
    // This is the string last given to setFormatString, even when parsing could not apply it.
    return d().formatString;
}

OleColor FlexGrid::GridColor() const
{
    return d().gridColor;
}

void FlexGrid::setGridColor(OleColor v)
{
    setLook(d().gridColor, v);
}

OleColor FlexGrid::GridColorFixed() const
{
    return d().gridColorFixed;
}

void FlexGrid::setGridColorFixed(OleColor v)
{
    setLook(d().gridColorFixed, v);
}

int FlexGrid::GridLines() const
{
    return d().gridLines;
}

void FlexGrid::setGridLines(int v)
{
    setLook(d().gridLines, v);
}

int FlexGrid::GridLinesFixed() const
{
    return d().gridLinesFixed;
}

void FlexGrid::setGridLinesFixed(int v)
{
    setLook(d().gridLinesFixed, v);
}

int FlexGrid::GridLineWidth() const
{
    return d().gridLineWidth;
}

void FlexGrid::setGridLineWidth(int v)
{
    setLook(d().gridLineWidth, v);
}

int FlexGrid::HighLight() const
{
    return d().highLight;
}

void FlexGrid::setHighLight(int v)
{
    setLook(d().highLight, v);
}

int FlexGrid::MergeCells() const
{
    return d().mergeCells;
}

void FlexGrid::setMergeCells(int v)
{
    setLook(d().mergeCells, v);
}

int FlexGrid::MousePointer() const
{
    return d().mousePointer;
}

void FlexGrid::setMousePointer(int v)
{
    setLook(d().mousePointer, v);
}

int FlexGrid::RowHeightMin() const
{
    return d().rowHeightMin;
}

int FlexGrid::ScrollBars() const
{
    return d().scrollBars;
}

void FlexGrid::setScrollBars(int v)
{
    setLook(d().scrollBars, v);
}

bool FlexGrid::ScrollTrack() const
{
    return d().scrollTrack;
}

void FlexGrid::setScrollTrack(bool v)
{
    d().scrollTrack = v;
}

int FlexGrid::SelectionMode() const
{
    return d().selectionMode;
}

void FlexGrid::setSelectionMode(int v)
{
    setLook(d().selectionMode, v);
}

QString FlexGrid::Tag() const
{
    return d().tag;
}

void FlexGrid::setTag(const QString &v)
{
    d().tag = v;
}

int FlexGrid::TextStyle() const
{
    return d().textStyle;
}

void FlexGrid::setTextStyle(int v)
{
    setLook(d().textStyle, v);
}

int FlexGrid::TextStyleFixed() const
{
    return d().textStyleFixed;
}

void FlexGrid::setTextStyleFixed(int v)
{
    setLook(d().textStyleFixed, v);
}

bool FlexGrid::WordWrap() const
{
    return d().wordWrap;
}

void FlexGrid::setWordWrap(bool v)
{
    setLook(d().wordWrap, v);
}

// --- Font ------------------------------------------------------------------------------

void FlexGrid::setFont(const FlexGridFont &font)
{
    // A font change notifies a layout rather than only appearance. Unlike setLook, it sends a
    // notification even when the value is unchanged.
    d().font = font;
    notifyLayout();
}

void FlexGrid::setFontBold(bool v)
{
    d().font.bold = v;
    // Bold and weight are kept in step: bold sets weight 700 and not bold sets 400.
    d().font.weight = v ? 700 : 400;
    notifyLayout();
}

void FlexGrid::setFontCharset(int v)
{
    // The charset is stored without notifying views.
    d().font.charset = v;
}

void FlexGrid::setFontItalic(bool v)
{
    d().font.italic = v;
    notifyLayout();
}

void FlexGrid::setFontName(const QString &v)
{
    d().font.name = v;
    notifyLayout();
}

void FlexGrid::setFontSize(double v)
{
    if (v <= 0 || v >= 2048)
        return;
    d().font.size = v;
    notifyLayout();
}

void FlexGrid::setFontStrikethrough(bool v)
{
    d().font.strikethrough = v;
    notifyLayout();
}

void FlexGrid::setFontUnderline(bool v)
{
    d().font.underline = v;
    notifyLayout();
}

void FlexGrid::setFontWeight(int v)
{
    if (v < 0 || v > 1000)
        return;
    d().font.weight = v;
    // Weights of 550 and above read as bold, so 600 is bold and 500 is not.
    d().font.bold = v >= 550;
    notifyLayout();
}

// --- FormatString ---------------------------------------------------------------------

void FlexGrid::setFormatString(const QString &v)
{
    d().formatString = v;
    if (v.isEmpty())
        return;
    // The text before the first ';' holds the column headings, separated by '|'. The text after it
    // holds the row headings.
    const int semicolon = v.indexOf(QLatin1Char(';'));
    const QString colPart = semicolon < 0 ? v : v.left(semicolon);
    const QStringList headings = colPart.split(QLatin1Char('|'));
    // Example: "<Title|>Year;|A|B" sets the columns to max(2, fixedCols) and puts Title (left) and
    // Year (right) in row 0. The row part gives three rows, with A and B in column 0 of rows 1 and
    // 2. The column and row counts are set to these sizes, so a larger grid shrinks to them. If
    // setCols fails, the column headings are skipped but the row part is still applied.
    if (!colPart.isEmpty() && setCols(std::max(int(headings.size()), d().fixedCols))) {
        // A grid with no rows gets one so that the headings have a row to go into.
        if (d().rowCount == 0)
            setRows(1);
        for (int c = 0; c < int(headings.size()); ++c) {
            QString text = headings[c];
            // A leading '<', '^' or '>' sets the column's alignment and is removed from the text.
            // Headings without a marker leave the column's alignment as it was.
            if (text.startsWith(QLatin1Char('<')))
                setColAlignment(c, AlignLeftCenter), text.remove(0, 1);
            else if (text.startsWith(QLatin1Char('^')))
                setColAlignment(c, AlignCenterCenter), text.remove(0, 1);
            else if (text.startsWith(QLatin1Char('>')))
                setColAlignment(c, AlignRightCenter), text.remove(0, 1);
            setTextMatrix(0, c, text);
        }
    }
    if (semicolon >= 0) {
        const QStringList rowHeadings = v.mid(semicolon + 1).split(QLatin1Char('|'));
        // The first row heading is skipped because the corner cell belongs to the column headings.
        // Row headings are written only when the grid has a column.
        if (setRows(std::max(int(rowHeadings.size()), d().fixedRows)) && d().colCount > 0)
            for (int r = 1; r < int(rowHeadings.size()); ++r)
                setTextMatrix(r, 0, rowHeadings[r]);
    }
}

} // namespace platform

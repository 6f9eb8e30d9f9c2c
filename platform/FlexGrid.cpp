/*
 * Holds a grid control's model: row and column counts, cell texts, per-cell formats, widths,
 * heights, the current cell and selection, and the grid font. It tells views what changed through
 * appearance, layout and cell-range signals. Rows are RowStore values whose cell vectors fill
 * lazily and may take their memory from a shared CellArena when a loader fills many rows at once.
 * While Redraw is off, changes only mark what is pending, and setRedraw(true) sends one signal for
 * all of them. The setters check their indexes and counts and report false, or do nothing, when
 * these are out of range.
 */
#include "platform/FlexGrid.h"

#include "platform/LargePages.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

// Each field stays unset until a cell setter writes it; the cell getters fall back to a default or
// to the grid-wide value for unset fields.
struct detail::FlexGridData::CellFormat
{
    std::optional<int> alignment;
    std::optional<OleColor> backColor;
    std::optional<OleColor> foreColor;
    std::optional<bool> fontBold;
    std::optional<bool> fontItalic;
    std::optional<QString> fontName;
    std::optional<double> fontSize;
    std::optional<int> textStyle;
};

// The cells of many rows in one block of memory, handed out a row at a
// time: a loaded catalogue's tens of thousands of rows then cost a few
// allocations, and the block can ask for large pages. The rows that took
// cells from it share it; the last of them to go frees it.
class detail::FlexGridData::CellArena
{
public:
    // A null block leaves the arena with no room, so every take fails and the allocator falls back
    // to the heap. Cells are not constructed here; the vectors construct them in place.
    explicit CellArena(std::size_t cells)
    {
        block_.reset(allocateBlock(cells * sizeof(QString)));
        size_ = block_ ? cells : 0;
    }

    // Room for `n` cells, or nothing when the block is full.
    QString *take(std::size_t n)
    {
        if (full(n))
            return nullptr;
        // Slices are handed out in order. Space never goes back to the block, even when a row's
        // vector moves to a larger slice, until the whole arena is freed.
        QString *cells = static_cast<QString *>(block_.get()) + used_;
        used_ += n;
        return cells;
    }
    // Lets the allocator tell arena memory from heap memory by address alone.
    bool owns(const QString *cells) const
    {
        const auto *first = static_cast<const QString *>(block_.get());
        return cells >= first && cells < first + size_;
    }
    // Written as n > size_ - used_ so the subtraction cannot go below zero, since used_ never
    // passes size_.
    bool full(std::size_t n) const { return n > size_ - used_; }

private:
    struct Free
    {
        void operator()(void *memory) const { std::free(memory); }
    };
    std::unique_ptr<void, Free> block_;
    std::size_t size_ = 0;
    std::size_t used_ = 0;
};

namespace {

// Cells from an arena when a loader filled the row, from the heap otherwise.
// The arena travels with the row's cells when they move, and lives as long
// as any row holds it. Memory taken from it goes back with the arena.
template <typename Arena> struct CellAllocator
{
    using value_type = QString;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;
    // Only ever for cells.
    template <typename> struct rebind
    {
        using other = CellAllocator;
    };

    CellAllocator() = default;
    explicit CellAllocator(std::shared_ptr<Arena> arena) : arena(std::move(arena)) {}

    // A full or absent arena falls back to std::allocator, so one arena-bound allocator can hand
    // out both kinds of memory.
    QString *allocate(std::size_t n)
    {
        if (arena)
            if (QString *cells = arena->take(n))
                return cells;
        return std::allocator<QString>().allocate(n);
    }
    // Arena memory is freed only with the whole block, when the last allocator holding the arena
    // goes.
    void deallocate(QString *cells, std::size_t n)
    {
        if (!arena || !arena->owns(cells))
            std::allocator<QString>().deallocate(cells, n);
    }
    // A copy of a row's cells is a row of its own.
    CellAllocator select_on_container_copy_construction() const { return {}; }
    // Allocators compare unequal for different arenas. Because moves and swaps carry the allocator
    // along, a row's buffer always stays with an allocator that can free it.
    bool operator==(const CellAllocator &other) const { return arena == other.arena; }

    std::shared_ptr<Arena> arena;
};

} // namespace

// One row. Cells are filled lazily: a row that was never written holds no
// strings, and columns past the end of `cells` read as empty.
struct detail::FlexGridData::RowStore
{
    using Cells = std::vector<QString, CellAllocator<CellArena>>;
    // Empty until written; a read past its end gives an empty text.
    Cells cells;
    // Null until a cell format is set in this row; it is then sized to the column count.
    std::unique_ptr<std::vector<CellFormat>> formats;
    // -1 means the default height; a value of its own, 0 included, is counted in customHeights_.
    int height = -1;
    // The row's RowData value.
    std::int32_t data = 0;
};

namespace detail {

// Compiled here, where RowStore, CellFormat and CellArena are complete types.
FlexGridData::FlexGridData() = default;
FlexGridData::~FlexGridData() = default;
FlexGridData::FlexGridData(FlexGridData &&) noexcept = default;
FlexGridData &FlexGridData::operator=(FlexGridData &&) noexcept = default;

} // namespace detail

// Starts with rowCount_ empty rows and, for each column, the default width (-1), general alignment
// and no data.
FlexGrid::FlexGrid(QObject *parent) : QObject(parent)
{
    fillStyle_ = FillSingle;
    highLight_ = HighlightAlways;
    scrollBars_ = ScrollBoth;
    selectionMode_ = SelectionFree;
    rows_.resize(rowCount_);
    colWidths_.assign(colCount_, -1);
    colAlignments_.assign(colCount_, AlignGeneral);
    colData_.assign(colCount_, 0);
}

FlexGrid::~FlexGrid() = default;

// --- Notifications ----------------------------------------------------------

void FlexGrid::notifyAppearance()
{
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
    if (redraw_ == v)
        return;
    redraw_ = v;
    Q_EMIT redrawChanged(redraw_);
    // Turning Redraw off sends redrawChanged but flushes nothing; only the return to on does.
    if (!redraw_)
        return;
    // A layout change repaints everything, so it also covers a pending appearance change and only
    // one signal goes out.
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
    // The cell count is computed in 64 bits, so rows times columns cannot overflow int before the
    // kMaxCells test.
    if (rows < 0 || rows > kMaxRows || std::int64_t(rows) * colCount_ > kMaxCells)
        return false;
    if (rows == rowCount_)
        return true;
    // Rows dropped with a height of their own leave the count of custom heights.
    for (int r = rows; r < rowCount_; ++r)
        if (rows_[r].height >= 0)
            --customHeights_;
    // New rows are unwritten and take their cells from the heap until a loader fills them.
    rows_.resize(rows);
    // Dropping the grid's hold makes the next loaded row get a new block sized for the rows from
    // there on.
    if (rows < rowCount_)
        arena_.reset(); // the rows that took from it keep it while they last
    rowCount_ = rows;
    // Fixed rows cannot outnumber the rows, and the cursor and scroll position are brought back
    // into range.
    fixedRows_ = std::min(fixedRows_, rowCount_);
    clampCursor();
    notifyLayout();
    return true;
}

void FlexGrid::setColumnCount(int cols)
{
    // Trims rows longer than the new count and gives new columns the default width, alignment and
    // data. It neither checks the count nor notifies; setCols does both. Shorter rows are left as
    // they are, since reads past a row's end are empty.
    if (cols < colCount_) {
        for (RowStore &row : rows_) {
            if (int(row.cells.size()) > cols)
                row.cells.resize(cols);
            if (row.formats && int(row.formats->size()) > cols)
                row.formats->resize(cols);
        }
    }
    colWidths_.resize(cols, -1);
    colAlignments_.resize(cols, AlignGeneral);
    colData_.resize(cols, 0);
    colCount_ = cols;
    fixedCols_ = std::min(fixedCols_, colCount_);
}

bool FlexGrid::setCols(int cols)
{
    // The same 64-bit cell bound as in setRows.
    if (cols < 0 || cols > kMaxCols || std::int64_t(cols) * rowCount_ > kMaxCells)
        return false;
    if (cols == colCount_)
        return true;
    setColumnCount(cols);
    clampCursor();
    notifyLayout();
    return true;
}

bool FlexGrid::setFixedRows(int fixedRows)
{
    if (fixedRows < 0 || fixedRows > rowCount_)
        return false;
    fixedRows_ = fixedRows;
    // The first scrolled row can never be a fixed one.
    topRow_ = std::max(topRow_, fixedRows_);
    clampCursor();
    notifyLayout();
    return true;
}

bool FlexGrid::setFixedCols(int fixedCols)
{
    if (fixedCols < 0 || fixedCols > colCount_)
        return false;
    fixedCols_ = fixedCols;
    leftCol_ = std::max(leftCol_, fixedCols_);
    clampCursor();
    notifyLayout();
    return true;
}

void FlexGrid::clampCursor()
{
    // With no rows or columns the last index is taken as 0, so the cursor sits at 0 rather than
    // -1.
    const int lastRow = std::max(rowCount_ - 1, 0);
    const int lastCol = std::max(colCount_ - 1, 0);
    row_ = std::clamp(row_, 0, lastRow);
    rowSel_ = std::clamp(rowSel_, 0, lastRow);
    col_ = std::clamp(col_, 0, lastCol);
    colSel_ = std::clamp(colSel_, 0, lastCol);
    // When every row is fixed, the lower bound falls to the last row, which keeps the range
    // non-empty for std::clamp.
    topRow_ = std::clamp(topRow_, std::min(fixedRows_, lastRow), lastRow);
    leftCol_ = std::clamp(leftCol_, std::min(fixedCols_, lastCol), lastCol);
    // A hover cell past the new end means no cell.
    if (mouseRow_ >= rowCount_)
        mouseRow_ = -1;
    if (mouseCol_ >= colCount_)
        mouseCol_ = -1;
}

// --- Current cell and selection ----------------------------------------------

void FlexGrid::moveCurrentCell(int row, int col, int rowSel, int colSel)
{
    // Arguments are not checked here; the setters below check them first.
    const bool cellMoves = row != row_ || col != col_;
    const bool selectionMoves = cellMoves || rowSel != rowSel_ || colSel != colSel_;
    // LeaveCell goes out while the old cell is still current, so a handler can still read the cell
    // being left.
    if (cellMoves)
        Q_EMIT LeaveCell();
    // The old selection's rows are taken before they are overwritten.
    const int oldR1 = std::min(row_, rowSel_), oldR2 = std::max(row_, rowSel_);
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    if (selectionMoves) {
        // The rows left and the rows selected, each told on its own: a jump
        // across the list repaints two rows, not all those between.
        const int lastCol = std::max(colCount_ - 1, 0);
        const int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
        // Old rows 2 to 2 and new rows 100 to 100 lie apart (100 > 3), giving two one-row notices.
        // Old rows 2 to 3 and new row 4 give one notice for rows 2 to 4, because 4 > 4 fails.
        if (r1 > oldR2 + 1 || oldR1 > r2 + 1) {
            notifyCells(oldR1, 0, oldR2, lastCol);
            notifyCells(r1, 0, r2, lastCol);
        } else {
            notifyCells(std::min(oldR1, r1), 0, std::max(oldR2, r2), lastCol);
        }
    }
    // EnterCell, then RowColChange, then SelChange follow in that order, once the new cell and
    // selection are in place.
    if (cellMoves) {
        Q_EMIT EnterCell();
        Q_EMIT RowColChange();
    }
    if (selectionMoves)
        Q_EMIT SelChange();
}

bool FlexGrid::setRow(int row)
{
    if (row < 0 || row >= rowCount_)
        return false;
    // Moving the current row collapses the selection onto the new cell.
    moveCurrentCell(row, col_, row, col_);
    return true;
}

bool FlexGrid::setCol(int col)
{
    if (col < 0 || col >= colCount_)
        return false;
    moveCurrentCell(row_, col, row_, col);
    return true;
}

bool FlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= rowCount_)
        return false;
    // The current cell stays; only the far end of the selection moves.
    moveCurrentCell(row_, col_, row, colSel_);
    return true;
}

bool FlexGrid::setColSel(int col)
{
    if (col < 0 || col >= colCount_)
        return false;
    moveCurrentCell(row_, col_, rowSel_, col);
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
    if (row < 0 || row >= rowCount_)
        return false;
    // A fixed row is never the top row: with one fixed row, setTopRow(0) sets the top row to 1.
    // Scroll goes out only when the row actually changes.
    row = std::max(row, std::min(fixedRows_, rowCount_ - 1));
    if (row != topRow_) {
        topRow_ = row;
        notifyAppearance();
        Q_EMIT Scroll();
    }
    return true;
}

bool FlexGrid::setLeftCol(int col)
{
    if (col < 0 || col >= colCount_)
        return false;
    col = std::max(col, std::min(fixedCols_, colCount_ - 1));
    if (col != leftCol_) {
        leftCol_ = col;
        notifyAppearance();
        Q_EMIT Scroll();
    }
    return true;
}

void FlexGrid::setMouseCell(int row, int col)
{
    // Any position outside the grid, -1 included, means the mouse is over no cell.
    mouseRow_ = (row >= 0 && row < rowCount_) ? row : -1;
    mouseCol_ = (col >= 0 && col < colCount_) ? col : -1;
}

// --- Texts --------------------------------------------------------------------

bool FlexGrid::validCell(int row, int col) const
{
    return row >= 0 && row < rowCount_ && col >= 0 && col < colCount_;
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    if (!validCell(row, col))
        return {};
    const auto &cells = rows_[row].cells;
    return col < int(cells.size()) ? cells[col] : QString();
}

const QString &FlexGrid::textRef(int row, int col) const
{
    // The reference stays valid only until the row's cells change. Outside the grid, or past the
    // row's end, it refers to a shared empty string.
    static const QString empty;
    if (!validCell(row, col))
        return empty;
    const auto &cells = rows_[row].cells;
    return col < int(cells.size()) ? cells[col] : empty;
}

bool FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (!validCell(row, col))
        return false;
    auto &cells = rows_[row].cells;
    // Writing an empty text to an unwritten column changes nothing and allocates nothing; any
    // other text sizes the row to every column at once.
    if (col >= int(cells.size())) {
        if (text.isEmpty())
            return true;
        cells.resize(colCount_);
    }
    cells[col] = text;
    notifyCells(row, col, row, col);
    return true;
}

QString FlexGrid::TextArray(int index) const
{
    if (colCount_ == 0 || index < 0)
        return {};
    // Indexes run row by row: with 3 columns, index 7 is row 2, column 1. An index past the last
    // row reads as empty through TextMatrix.
    return TextMatrix(index / colCount_, index % colCount_);
}

bool FlexGrid::setTextArray(int index, const QString &text)
{
    if (colCount_ == 0 || index < 0)
        return false;
    return setTextMatrix(index / colCount_, index % colCount_, text);
}

bool FlexGrid::setText(const QString &text)
{
    if (!validCell(row_, col_))
        return false;
    // Without FillRepeat, only the current cell is written, whatever the selection.
    if (fillStyle_ != FillRepeat)
        return setTextMatrix(row_, col_, text);
    const int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    // Redraw is cleared directly, without setRedraw or redrawChanged, so the cells written one by
    // one notify nothing; the whole block is told once below.
    const bool redraw = redraw_;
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
    if (row < 0 || row >= rowCount_)
        return texts;
    // Always colCount_ entries, empty for columns the row never held.
    texts.reserve(colCount_);
    const auto &cells = rows_[row].cells;
    for (int c = 0; c < colCount_; ++c)
        texts.append(c < int(cells.size()) ? cells[c] : QString());
    return texts;
}

bool FlexGrid::setRowTexts(int row, const QStringList &texts)
{
    if (row < 0 || row >= rowCount_)
        return false;
    auto &cells = rows_[row].cells;
    // The row is rewritten whole and keeps its allocator. Texts past the last column are ignored,
    // and missing ones become empty.
    cells.assign(colCount_, QString());
    const int n = std::min(int(texts.size()), colCount_);
    for (int c = 0; c < n; ++c)
        cells[c] = texts[c];
    notifyCells(row, 0, row, std::max(colCount_ - 1, 0));
    return true;
}

std::shared_ptr<FlexGrid::CellArena> FlexGrid::arenaFor(int row)
{
    const auto cols = std::size_t(colCount_);
    // A fresh block is sized for this row and every row after it. Loading 10,000 rows of 5 columns
    // from row 0 makes one block of 50,000 cells, of which each row takes 5.
    if (!arena_ || arena_->full(cols)) {
        // Room for this row and every one after it, as a loader fills them.
        arena_ = std::make_shared<CellArena>(std::size_t(rowCount_ - row) * cols);
        if (arena_->full(cols))
            arena_.reset(); // no memory for it: the heap, row by row
    }
    return arena_;
}

bool FlexGrid::takeRowTexts(int row, std::vector<QString> &texts)
{
    if (row < 0 || row >= rowCount_)
        return false;
    auto &cells = rows_[row].cells;
    // Only a row without room for a full row gets a new vector. Move assignment carries the arena
    // allocator into the row, and the old buffer is released by the allocator that owned it.
    if (cells.capacity() < std::size_t(colCount_)) {
        RowStore::Cells fresh{CellAllocator<CellArena>(arenaFor(row))};
        fresh.reserve(std::size_t(colCount_));
        cells = std::move(fresh);
    }
    cells.resize(std::size_t(colCount_));
    const int n = std::min(int(texts.size()), colCount_);
    // The caller's strings are moved out, leaving texts holding emptied strings; columns past its
    // end are cleared.
    for (int c = 0; c < n; ++c)
        cells[std::size_t(c)] = std::move(texts[std::size_t(c)]);
    for (int c = n; c < colCount_; ++c)
        cells[std::size_t(c)] = QString();
    notifyCells(row, 0, row, std::max(colCount_ - 1, 0));
    return true;
}

bool FlexGrid::setRowsFrom(int first, const FlexGrid &source, std::span<const int> sourceRows)
{
    // Every check comes before any change, each source row's index included, so a failed call
    // leaves both grids as they were.
    const std::int64_t total = std::int64_t(first) + std::int64_t(sourceRows.size());
    if (&source == this || first < 0 || first > rowCount_ || total > kMaxRows ||
        total * colCount_ > kMaxCells)
        return false;
    for (const int r : sourceRows)
        if (r < 0 || r >= source.rowCount_)
            return false;
    // Rows from first on are dropped; the copies then go in after the rows that remain.
    setRows(first);
    const auto cols = std::size_t(colCount_);
    // One block for all the copies: a filter of the whole catalogue would
    // otherwise cost an allocation per film.
    auto arena = std::make_shared<CellArena>(std::max<std::size_t>(sourceRows.size() * cols, 1));
    // If the block cannot be allocated, every copy goes to the heap. The size is at least 1, so an
    // empty list still asks for a block.
    if (arena->full(cols))
        arena.reset();
    // The new rows are added directly, not through setRows, and get the default height, no formats
    // and no data; only texts are copied. With first 1 and source rows {4, 2}, source row 4 lands
    // at row 1 and source row 2 at row 2.
    rows_.resize(std::size_t(total));
    for (std::size_t k = 0; k < sourceRows.size(); ++k) {
        const RowStore::Cells &from = source.rows_[std::size_t(sourceRows[k])].cells;
        RowStore::Cells cells{CellAllocator<CellArena>(arena)};
        cells.reserve(cols);
        // A source row's texts are cut at this grid's column count and padded with empty texts up
        // to it.
        cells.insert(cells.end(), from.begin(), from.begin() + std::min(from.size(), cols));
        cells.resize(cols);
        rows_[std::size_t(first) + k].cells = std::move(cells);
    }
    rowCount_ = int(total);
    clampCursor();
    notifyLayout();
    return true;
}

bool FlexGrid::takeRowsFrom(int first, FlexGrid &source, int sourceFirst)
{
    if (&source == this || sourceFirst < 0 || sourceFirst > source.rowCount_)
        return false;
    const std::int64_t total = std::int64_t(first) + source.rowCount_ - sourceFirst;
    if (first < 0 || first > rowCount_ || total > kMaxRows || total * colCount_ > kMaxCells)
        return false;
    setRows(first);
    // The source's rows from sourceFirst to its end move over whole, with their heights, formats,
    // data and allocators, so no text is copied.
    const auto from = source.rows_.begin() + sourceFirst;
    // The source's count of its own heights goes down as it drops the rows.
    for (auto row = from; row != source.rows_.end(); ++row)
        customHeights_ += row->height >= 0;
    rows_.insert(rows_.end(), std::make_move_iterator(from),
                 std::make_move_iterator(source.rows_.end()));
    // Rows shorter or longer than this grid's columns read as they would
    // after Cols was set.
    for (auto row = rows_.begin() + first; row != rows_.end(); ++row) {
        if (int(row->cells.size()) > colCount_)
            row->cells.resize(std::size_t(colCount_));
        if (row->formats && int(row->formats->size()) > colCount_)
            row->formats->resize(std::size_t(colCount_));
    }
    rowCount_ = int(total);
    clampCursor();
    notifyLayout();
    // The source sheds the moved-out rows last, after this grid has notified its views.
    source.setRows(sourceFirst);
    return true;
}

void FlexGrid::swapContents(FlexGrid &other)
{
    // All of the shared base's data is swapped, and both grids then repaint wholly.
    std::swap(static_cast<detail::FlexGridData &>(*this),
              static_cast<detail::FlexGridData &>(other));
    notifyLayout();
    other.notifyLayout();
}

bool FlexGrid::AddItem(const QString &item, int index)
{
    // -1 appends after the last row.
    if (index == -1)
        index = rowCount_;
    if (index < 0 || index > rowCount_ || rowCount_ >= kMaxRows ||
        std::int64_t(rowCount_ + 1) * colCount_ > kMaxCells)
        return false;
    RowStore row;
    // Parts are separated by tabs, and parts past the last column are dropped. An empty item
    // leaves the row unwritten rather than making a row of empty strings.
    const QStringList parts = item.split(QLatin1Char('\t'));
    const int n = std::min(int(parts.size()), colCount_);
    if (n > 0 && !(n == 1 && parts[0].isEmpty())) {
        row.cells.resize(colCount_);
        for (int c = 0; c < n; ++c)
            row.cells[c] = parts[c];
    }
    rows_.insert(rows_.begin() + index, std::move(row));
    ++rowCount_;
    // Inserting among the fixed rows makes the new row fixed too.
    if (index < fixedRows_)
        ++fixedRows_;
    // Appending, or a cursor inside the fixed rows, leaves the cursor where it is; otherwise row_
    // and rowSel_ move together. With the cursor on row 5, inserting at 3 puts it on 6.
    if (index <= row_ && index < rowCount_ - 1 && row_ >= fixedRows_) {
        // Rows above the cursor shift it down, as they shift the cells.
        ++row_;
        ++rowSel_;
    }
    notifyLayout();
    return true;
}

bool FlexGrid::RemoveItem(int index)
{
    // Fixed rows cannot be removed.
    if (index < fixedRows_ || index >= rowCount_)
        return false;
    if (rows_[index].height >= 0)
        --customHeights_;
    rows_.erase(rows_.begin() + index);
    --rowCount_;
    // A cursor on the removed row keeps its index, which now names the next row. If the removed
    // row was the last one, clampCursor moves the cursor up.
    if (row_ > index)
        --row_;
    if (rowSel_ > index)
        --rowSel_;
    clampCursor();
    notifyLayout();
    return true;
}

bool FlexGrid::removeRows(const std::vector<int> &rows)
{
    // The list must be strictly ascending, with no fixed rows and no indexes past the end. It is
    // checked whole before anything changes.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i] < fixedRows_ || rows[i] >= rowCount_ || (i > 0 && rows[i] <= rows[i - 1]))
            return false;
    if (rows.empty())
        return true;
    // The cursor moves as RemoveItem moves it, removal by removal.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (rows_[*it].height >= 0)
            --customHeights_;
        --rowCount_;
        // Working from the highest index down keeps each earlier index naming the same row. With
        // rows {2, 5} and the cursor on 6, the cursor moves to 5 and then to 4.
        if (row_ > *it)
            --row_;
        if (rowSel_ > *it)
            --rowSel_;
        clampCursor();
    }
    // One pass packs the kept rows down from the first removed index. For {2, 5}, rows 3 and 4
    // move to 2 and 3, row 6 moves to 4, and so on.
    std::size_t kept = std::size_t(rows.front());
    auto removed = rows.begin();
    for (std::size_t r = kept; r < rows_.size(); ++r) {
        if (removed != rows.end() && std::size_t(*removed) == r) {
            ++removed;
            continue;
        }
        rows_[kept++] = std::move(rows_[r]);
    }
    rows_.resize(kept);
    notifyLayout();
    return true;
}

void FlexGrid::Clear()
{
    // Texts and formats go; the rows themselves, their heights and their data stay.
    for (RowStore &row : rows_) {
        row.cells.clear();
        row.formats.reset();
    }
    notifyLayout();
}

// --- Column and row layout -------------------------------------------------------

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= colCount_)
        return 0;
    // -1 stands for the default width.
    return colWidths_[col] < 0 ? kDefaultColWidth : colWidths_[col];
}

bool FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= colCount_ || twips < -1)
        return false;
    // -1 resets the column to the default width.
    colWidths_[col] = twips;
    notifyLayout();
    return true;
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= rowCount_)
        return 0;
    const int h = rows_[row].height;
    // The default height never falls below the minimum row height.
    return h < 0 ? std::max(kDefaultRowHeight, rowHeightMin_) : h;
}

bool FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= rowCount_ || twips < -1)
        return false;
    int &h = rows_[row].height;
    if (h >= 0)
        --customHeights_;
    // A zero height hides the row; any other height respects the minimum. The
    // default height is kept as "no height of its own", so a loaded catalogue
    // keeps uniform rows.
    h = (twips > 0 && twips < rowHeightMin_) ? rowHeightMin_ : twips;
    // With a minimum of 300, a height of 100 becomes 300. If that equals the default, the row is
    // stored as -1 and no longer counts as custom.
    if (h == std::max(kDefaultRowHeight, rowHeightMin_))
        h = -1;
    if (h >= 0)
        ++customHeights_;
    notifyLayout();
    return true;
}

void FlexGrid::setRowHeightMin(int v)
{
    // Heights already stored are not raised; rows at the default follow the new minimum through
    // RowHeight.
    if (v < 0 || v == rowHeightMin_)
        return;
    rowHeightMin_ = v;
    notifyLayout();
}

int FlexGrid::ColAlignment(int col) const
{
    return (col >= 0 && col < colCount_) ? colAlignments_[col] : 0;
}

bool FlexGrid::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= colCount_ || alignment < 0 || alignment > AlignGeneral)
        return false;
    colAlignments_[col] = alignment;
    notifyAppearance();
    return true;
}

std::int32_t FlexGrid::ColData(int col) const
{
    return (col >= 0 && col < colCount_) ? colData_[col] : 0;
}

bool FlexGrid::setColData(int col, std::int32_t value)
{
    if (col < 0 || col >= colCount_)
        return false;
    colData_[col] = value;
    return true;
}

std::int32_t FlexGrid::RowData(int row) const
{
    return (row >= 0 && row < rowCount_) ? rows_[row].data : 0;
}

bool FlexGrid::setRowData(int row, std::int32_t value)
{
    if (row < 0 || row >= rowCount_)
        return false;
    rows_[row].data = value;
    return true;
}

// --- Cell formats -------------------------------------------------------------------

const FlexGrid::CellFormat *FlexGrid::formatAt(int row, int col) const
{
    // Null when the cell is outside the grid, its row has no formats, or the column lies past
    // them.
    if (!validCell(row, col))
        return nullptr;
    const auto &formats = rows_[row].formats;
    if (!formats || col >= int(formats->size()))
        return nullptr;
    return &(*formats)[col];
}

bool FlexGrid::hasCellFormats() const
{
    // True as soon as any row has a format vector, even one whose fields are all unset.
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const RowStore &row) { return row.formats != nullptr; });
}

bool FlexGrid::hasCellFormat(int row, int col) const
{
    const CellFormat *f = formatAt(row, col);
    return f && (f->alignment || f->backColor || f->foreColor || f->fontBold || f->fontItalic ||
                 f->fontName || f->fontSize || f->textStyle);
}

template <typename Apply> void FlexGrid::applyCellFormat(Apply apply)
{
    // Formats the current cell, or with FillRepeat every cell of the selection. Each touched row's
    // format vector is first grown to the full column count.
    if (!validCell(row_, col_))
        return;
    int r1 = row_, r2 = row_, c1 = col_, c2 = col_;
    if (fillStyle_ == FillRepeat) {
        r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
        c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    }
    for (int r = r1; r <= r2; ++r) {
        auto &formats = rows_[r].formats;
        if (!formats)
            formats = std::make_unique<std::vector<CellFormat>>();
        if (int(formats->size()) < colCount_)
            formats->resize(colCount_);
        for (int c = c1; c <= c2; ++c)
            apply((*formats)[c]);
    }
    notifyCells(r1, c1, r2, c2);
}

// Alignment and both colours read 0 when unset; the font fields and text style fall back to the
// grid's own values.
int FlexGrid::cellAlignment(int row, int col) const
{
    const CellFormat *f = formatAt(row, col);
    return f && f->alignment ? *f->alignment : 0;
}

OleColor FlexGrid::cellBackColor(int row, int col) const
{
    const CellFormat *f = formatAt(row, col);
    return f && f->backColor ? *f->backColor : 0;
}

OleColor FlexGrid::cellForeColor(int row, int col) const
{
    const CellFormat *f = formatAt(row, col);
    return f && f->foreColor ? *f->foreColor : 0;
}

bool FlexGrid::cellFontBold(int row, int col) const
{
    const CellFormat *f = formatAt(row, col);
    return f && f->fontBold ? *f->fontBold : font_.bold;
}

bool FlexGrid::cellFontItalic(int row, int col) const
{
    const CellFormat *f = formatAt(row, col);
    return f && f->fontItalic ? *f->fontItalic : font_.italic;
}

QString FlexGrid::cellFontName(int row, int col) const
{
    const CellFormat *f = formatAt(row, col);
    return f && f->fontName ? *f->fontName : font_.name;
}

double FlexGrid::cellFontSize(int row, int col) const
{
    const CellFormat *f = formatAt(row, col);
    return f && f->fontSize ? *f->fontSize : font_.size;
}

int FlexGrid::cellTextStyle(int row, int col) const
{
    const CellFormat *f = formatAt(row, col);
    return f && f->textStyle ? *f->textStyle : textStyle_;
}

void FlexGrid::setCellAlignment(int value)
{
    // An alignment outside 0 to AlignGeneral is ignored without a notice.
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
    // Capturing by reference holds because applyCellFormat calls the lambda before it returns.
    applyCellFormat([&value](CellFormat &f) { f.fontName = value; });
}

void FlexGrid::setCellFontSize(double value)
{
    // Sizes outside the open range 0 to 2048 are ignored, as in setFontSize.
    if (value > 0 && value < 2048)
        applyCellFormat([value](CellFormat &f) { f.fontSize = value; });
}

void FlexGrid::setCellTextStyle(int value)
{
    applyCellFormat([value](CellFormat &f) { f.textStyle = value; });
}

// --- Font ------------------------------------------------------------------------------

void FlexGrid::setFont(const FlexGridFont &font)
{
    font_ = font;
    notifyLayout();
}

void FlexGrid::setFontBold(bool v)
{
    font_.bold = v;
    // Bold and weight stay in step: bold sets 700 and plain sets 400, while setFontWeight counts
    // 550 and above as bold.
    font_.weight = v ? 700 : 400;
    notifyLayout();
}

void FlexGrid::setFontCharset(int v)
{
    // The charset changes no layout, so no signal goes out.
    font_.charset = v;
}

void FlexGrid::setFontItalic(bool v)
{
    font_.italic = v;
    notifyLayout();
}

void FlexGrid::setFontName(const QString &v)
{
    font_.name = v;
    notifyLayout();
}

void FlexGrid::setFontSize(double v)
{
    if (v <= 0 || v >= 2048)
        return;
    font_.size = v;
    notifyLayout();
}

void FlexGrid::setFontStrikethrough(bool v)
{
    font_.strikethrough = v;
    notifyLayout();
}

void FlexGrid::setFontUnderline(bool v)
{
    font_.underline = v;
    notifyLayout();
}

void FlexGrid::setFontWeight(int v)
{
    if (v < 0 || v > 1000)
        return;
    font_.weight = v;
    font_.bold = v >= 550;
    notifyLayout();
}

// --- FormatString ---------------------------------------------------------------------

void FlexGrid::setFormatString(const QString &v)
{
    // The text is kept even when empty, in which case the grid is left as it is.
    formatString_ = v;
    if (v.isEmpty())
        return;
    // "<Name|^Year|>Size;|One|Two" gives max(3, fixedCols_) columns, headed Name (left), Year
    // (centred) and Size (right) in row 0. It then gives max(3, fixedRows_) rows, with One and Two
    // in column 0 of rows 1 and 2. The row list's first entry falls on the corner cell and is
    // skipped.
    const int semicolon = v.indexOf(QLatin1Char(';'));
    const QString colPart = semicolon < 0 ? v : v.left(semicolon);
    const QStringList headings = colPart.split(QLatin1Char('|'));
    // A column list too large for setCols leaves the headings unwritten; a grid with no rows gets
    // one to hold them.
    if (!colPart.isEmpty() && setCols(std::max(int(headings.size()), fixedCols_))) {
        if (rowCount_ == 0)
            setRows(1);
        for (int c = 0; c < int(headings.size()); ++c) {
            QString text = headings[c];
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
        // The row count is set, not only raised, so rows past the listed ones are dropped.
        if (setRows(std::max(int(rowHeadings.size()), fixedRows_)) && colCount_ > 0)
            for (int r = 1; r < int(rowHeadings.size()); ++r)
                setTextMatrix(r, 0, rowHeadings[r]);
    }
}

} // namespace platform

#pragma once

// What a FlexGrid holds, for FlexGrid.cpp (and tests that look inside) only:
// the rest of the program sees the grid through FlexGrid.h.

#include "platform/Grid/FlexGrid.h"
#include "platform/System/LargePages.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace platform::detail {

// The format a cell has of its own; an empty field reads the grid's value.
struct CellFormat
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
class CellArena
{
public:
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
        QString *cells = static_cast<QString *>(block_.get()) + used_;
        used_ += n;
        return cells;
    }
    bool owns(const QString *cells) const
    {
        const auto *first = static_cast<const QString *>(block_.get());
        return cells >= first && cells < first + size_;
    }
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

// Cells from an arena when a loader filled the row, from the heap otherwise.
// The arena travels with the row's cells when they move, and lives as long
// as any row holds it. Memory taken from it goes back with the arena.
struct CellAllocator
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
    explicit CellAllocator(std::shared_ptr<CellArena> arena) : arena(std::move(arena)) {}

    QString *allocate(std::size_t n)
    {
        if (arena)
            if (QString *cells = arena->take(n))
                return cells;
        return std::allocator<QString>().allocate(n);
    }
    void deallocate(QString *cells, std::size_t n)
    {
        if (!arena || !arena->owns(cells))
            std::allocator<QString>().deallocate(cells, n);
    }
    // A copy of a row's cells is a row of its own.
    CellAllocator select_on_container_copy_construction() const { return {}; }
    bool operator==(const CellAllocator &other) const { return arena == other.arena; }

    std::shared_ptr<CellArena> arena;
};

// One row. Cells are filled lazily: a row that was never written holds no
// strings, and columns past the end of `cells` read as empty.
struct RowStore
{
    using Cells = std::vector<QString, CellAllocator>;
    Cells cells;
    std::unique_ptr<std::vector<CellFormat>> formats;
    int height = -1;
    std::int32_t data = 0;
};

// Everything a grid holds apart from its identity as an object and its
// repaint state: its cells, shape, cursor and look. A grid filled elsewhere
// (the catalogue loads on a thread of its own while the window builds) hands
// all of it over by exchanging this one object.
struct FlexGridStorage : FlexGridShape
{
    FlexGridStorage()
    {
        rows.resize(std::size_t(rowCount));
        colWidths.assign(std::size_t(colCount), -1);
        colAlignments.assign(std::size_t(colCount), FlexGrid::AlignGeneral);
        colData.assign(std::size_t(colCount), 0);
    }

    std::vector<RowStore, LargeBlockAllocator<RowStore>> rows;
    std::shared_ptr<CellArena> arena; // where takeRowTexts puts the next rows
    int row = 1;
    int col = 1;
    int rowSel = 1;
    int colSel = 1;
    int topRow = 1;
    int leftCol = 1;
    int mouseRow = -1;
    int mouseCol = -1;
    std::vector<int> colWidths;
    std::vector<int> colAlignments;
    std::vector<std::int32_t> colData;
    int customHeights = 0; // rows with a height of their own

    bool allowBigSelection = true;
    int allowUserResizing = 0;
    int appearance = 1;
    OleColor backColor = 0x80000005;
    OleColor backColorBkg = 0x8000000C;
    OleColor backColorFixed = 0x8000000F;
    OleColor backColorSel = 0x8000000D;
    int borderStyle = 1;
    bool causesValidation = true;
    int dragMode = 0;
    bool enabled = true;
    int fillStyle = FlexGrid::FillSingle;
    int focusRect = 1;
    FlexGridFont font;
    double fontWidth = 0;
    OleColor foreColor = 0x80000008;
    OleColor foreColorFixed = 0x80000012;
    OleColor foreColorSel = 0x8000000E;
    QString formatString;
    OleColor gridColor = 0x00C0C0C0;
    OleColor gridColorFixed = 0x00000000;
    int gridLines = 1;
    int gridLinesFixed = 2;
    int gridLineWidth = 1;
    int highLight = FlexGrid::HighlightAlways;
    int mergeCells = 0;
    int mousePointer = 0;
    int rowHeightMin = 0;
    int scrollBars = FlexGrid::ScrollBoth;
    bool scrollTrack = false;
    int selectionMode = FlexGrid::SelectionFree;
    QString tag;
    int textStyle = 0;
    int textStyleFixed = 0;
    bool wordWrap = false;
};

} // namespace platform::detail

#include "foundation/Class_Save_Grid.h"

#include "foundation/Class_Ini_Writer.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/System/WorkerThreads.h"
#include "platform/Text/Convert.h"
#include "platform/Text/TextPieces.h"
#include "platform/Text/TextScan.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <limits>
#include <new>
#include <optional>

using platform::FlexGrid;
using platform::OleColor;
using Grid = platform::FlexGrid;
using platform::convert::toBoolean;
using platform::convert::toInteger;
using platform::convert::toLong;

namespace {

const QChar kTab = QLatin1Char('\t');
const QChar kLineSeparator = QChar(0x2028);

// --- Value encodings ------------------------------------------------------------

QString boolText(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

QString colourText(OleColor c)
{
    return QString::number(static_cast<std::int32_t>(c));
}

// A whole number from a font size or width, halves to even (8.5 gives 8).
QString roundedText(double v)
{
    return QString::number(static_cast<std::int64_t>(platform::convert::roundHalfEven(v)));
}

// Keeps a cell text on its line and in its field.
QString cellText(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QString(kLineSeparator));
    out.replace(QLatin1Char('\r'), kLineSeparator);
    out.replace(QLatin1Char('\n'), kLineSeparator);
    out.replace(kTab, QLatin1Char(' '));
    return out;
}

QString cellTextFromFile(QStringView field, bool hasLineSeparator)
{
    QString text = field.toString();
    if (hasLineSeparator)
        text.replace(kLineSeparator, QLatin1Char('\n'));
    return text;
}

// --- The General section ---------------------------------------------------------

struct GeneralKey
{
    const char *key;
    std::function<QString(const FlexGrid &)> write;
    std::function<bool(FlexGrid &, const QString &)> read;
};

template <typename Setter> auto readBool(Setter set)
{
    return [set](FlexGrid &g, const QString &t) {
        const auto v = toBoolean(t);
        return v ? (std::invoke(set, g, *v), true) : false;
    };
}

template <typename Setter> auto readInt16(Setter set)
{
    return [set](FlexGrid &g, const QString &t) {
        const auto v = toInteger(t);
        return v ? (std::invoke(set, g, *v), true) : false;
    };
}

template <typename Setter> auto readInt32(Setter set)
{
    return [set](FlexGrid &g, const QString &t) {
        const auto v = toLong(t);
        return v ? (std::invoke(set, g, *v), true) : false;
    };
}

template <typename Setter> auto readColour(Setter set)
{
    return [set](FlexGrid &g, const QString &t) {
        const auto v = toLong(t);
        return v ? (std::invoke(set, g, static_cast<OleColor>(*v)), true) : false;
    };
}

template <typename Getter> auto writeBool(Getter get)
{
    return [get](const FlexGrid &g) { return boolText(std::invoke(get, g)); };
}

template <typename Getter> auto writeInt(Getter get)
{
    return [get](const FlexGrid &g) { return QString::number(std::invoke(get, g)); };
}

template <typename Getter> auto writeColour(Getter get)
{
    return [get](const FlexGrid &g) { return colourText(std::invoke(get, g)); };
}

const std::vector<GeneralKey> &generalKeys()
{
    using G = FlexGrid;
    static const std::vector<GeneralKey> keys = {
        {"AllowBigSelection", writeBool(&G::AllowBigSelection), readBool(&G::setAllowBigSelection)},
        {"AllowUserResizing", writeInt(&G::AllowUserResizing), readInt16(&G::setAllowUserResizing)},
        {"Appearance", writeInt(&G::Appearance), readInt16(&G::setAppearance)},
        {"BackColor", writeColour(&G::BackColor), readColour(&G::setBackColor)},
        {"BackColorBkg", writeColour(&G::BackColorBkg), readColour(&G::setBackColorBkg)},
        {"BackColorFixed", writeColour(&G::BackColorFixed), readColour(&G::setBackColorFixed)},
        {"BackColorSel", writeColour(&G::BackColorSel), readColour(&G::setBackColorSel)},
        {"BorderStyle", writeInt(&G::BorderStyle), readInt16(&G::setBorderStyle)},
        {"CausesValidation", writeBool(&G::CausesValidation), readBool(&G::setCausesValidation)},
        {"DragMode", writeInt(&G::DragMode), readInt16(&G::setDragMode)},
        {"Enabled", writeBool(&G::Enabled), readBool(&G::setEnabled)},
        {"FillStyle", writeInt(&G::FillStyle), readInt16(&G::setFillStyle)},
        {"FocusRect", writeInt(&G::FocusRect), readInt16(&G::setFocusRect)},
        {"Font.Bold", [](const G &g) { return boolText(g.Font().bold); },
         readBool(&G::setFontBold)},
        {"Font.Charset", [](const G &g) { return QString::number(g.Font().charset); },
         readInt16(&G::setFontCharset)},
        {"Font.Italic", [](const G &g) { return boolText(g.Font().italic); },
         readBool(&G::setFontItalic)},
        {"Font.Name", [](const G &g) { return g.Font().name; },
         [](G &g, const QString &t) {
             g.setFontName(t);
             return true;
         }},
        {"Font.Size", [](const G &g) { return roundedText(g.Font().size); },
         [](G &g, const QString &t) {
             const auto v = toInteger(t);
             return v ? (g.setFontSize(*v), true) : false;
         }},
        {"Font.Strikethrough", [](const G &g) { return boolText(g.Font().strikethrough); },
         readBool(&G::setFontStrikethrough)},
        {"Font.Underline", [](const G &g) { return boolText(g.Font().underline); },
         readBool(&G::setFontUnderline)},
        {"Font.Weight", [](const G &g) { return QString::number(g.Font().weight); },
         readInt16(&G::setFontWeight)},
        {"FontWidth", [](const G &g) { return roundedText(g.FontWidth()); },
         [](G &g, const QString &t) {
             const auto v = toLong(t);
             return v ? (g.setFontWidth(double(*v)), true) : false;
         }},
        {"ForeColor", writeColour(&G::ForeColor), readColour(&G::setForeColor)},
        {"ForeColorFixed", writeColour(&G::ForeColorFixed), readColour(&G::setForeColorFixed)},
        {"ForeColorSel", writeColour(&G::ForeColorSel), readColour(&G::setForeColorSel)},
        {"FormatString", [](const G &g) { return g.FormatString(); },
         [](G &g, const QString &t) {
             g.setFormatString(t);
             return true;
         }},
        {"GridColor", writeColour(&G::GridColor), readColour(&G::setGridColor)},
        {"GridColorFixed", writeColour(&G::GridColorFixed), readColour(&G::setGridColorFixed)},
        {"GridLines", writeInt(&G::GridLines), readInt32(&G::setGridLines)},
        {"GridLinesFixed", writeInt(&G::GridLinesFixed), readInt32(&G::setGridLinesFixed)},
        {"GridLineWidth", writeInt(&G::GridLineWidth), readInt16(&G::setGridLineWidth)},
        {"HighLight", writeInt(&G::HighLight), readInt16(&G::setHighLight)},
        {"MergeCells", writeInt(&G::MergeCells), readInt16(&G::setMergeCells)},
        {"MousePointer", writeInt(&G::MousePointer), readInt16(&G::setMousePointer)},
        {"RowHeightMin", writeInt(&G::RowHeightMin), readInt32(&G::setRowHeightMin)},
        {"ScrollBars", writeInt(&G::ScrollBars), readInt16(&G::setScrollBars)},
        {"ScrollTrack",
         [](const G &g) { return g.ScrollTrack() ? QStringLiteral("-1") : QStringLiteral("0"); },
         [](G &g, const QString &t) {
             const auto v = toInteger(t);
             return v ? (g.setScrollTrack(*v != 0), true) : false;
         }},
        {"SelectionMode", writeInt(&G::SelectionMode), readInt16(&G::setSelectionMode)},
        {"Tag", [](const G &g) { return g.Tag(); },
         [](G &g, const QString &t) {
             g.setTag(t);
             return true;
         }},
        {"TextStyle", writeInt(&G::TextStyle), readInt16(&G::setTextStyle)},
        {"TextStyleFixed", writeInt(&G::TextStyleFixed), readInt16(&G::setTextStyleFixed)},
        {"WordWrap", writeBool(&G::WordWrap), readBool(&G::setWordWrap)},
    };
    return keys;
}

// --- The CellLayout section -------------------------------------------------------

struct CellKey
{
    const char *key;
    // The entry's value text when the cell qualifies.
    std::function<std::optional<QString>(const FlexGrid &, int, int)> write;
    std::function<bool(FlexGrid &, const QString &)> read;
};

const std::vector<CellKey> &cellKeys()
{
    using G = FlexGrid;
    using Text = std::optional<QString>;
    static const std::vector<CellKey> keys = {
        {"Alignment",
         [](const G &g, int r, int c) -> Text {
             const int v = g.cellAlignment(r, c);
             return v != 0 ? Text(QString::number(v)) : std::nullopt;
         },
         [](G &g, const QString &t) {
             const auto v = toInteger(t);
             return v ? (g.setCellAlignment(*v), true) : false;
         }},
        {"BackColor",
         [](const G &g, int r, int c) -> Text {
             const OleColor v = g.cellBackColor(r, c);
             return v != g.BackColor() && v != 0 ? Text(colourText(v)) : std::nullopt;
         },
         readColour(&G::setCellBackColor)},
        {"FontBold",
         [](const G &g, int r, int c) -> Text {
             const bool v = g.cellFontBold(r, c);
             return v != g.Font().bold ? Text(boolText(v)) : std::nullopt;
         },
         readBool(&G::setCellFontBold)},
        {"FontItalic",
         [](const G &g, int r, int c) -> Text {
             const bool v = g.cellFontItalic(r, c);
             return v != g.Font().italic ? Text(boolText(v)) : std::nullopt;
         },
         readBool(&G::setCellFontItalic)},
        {"FontName",
         [](const G &g, int r, int c) -> Text {
             const QString v = g.cellFontName(r, c);
             return v != g.Font().name ? Text(cellText(v)) : std::nullopt;
         },
         [](G &g, const QString &t) {
             g.setCellFontName(t);
             return true;
         }},
        {"FontSize",
         [](const G &g, int r, int c) -> Text {
             const double v = g.cellFontSize(r, c);
             return v != g.Font().size ? Text(QString::number(v, 'g', 7)) : std::nullopt;
         },
         [](G &g, const QString &t) {
             const auto v = toLong(t);
             return v ? (g.setCellFontSize(*v), true) : false;
         }},
        {"ForeColor",
         [](const G &g, int r, int c) -> Text {
             const OleColor v = g.cellForeColor(r, c);
             return v != g.ForeColor() && v != 0 ? Text(colourText(v)) : std::nullopt;
         },
         readColour(&G::setCellForeColor)},
        {"TextStyle",
         [](const G &g, int r, int c) -> Text {
             const int v = g.cellTextStyle(r, c);
             return v != g.TextStyle() ? Text(QString::number(v)) : std::nullopt;
         },
         readInt16(&G::setCellTextStyle)},
    };
    return keys;
}

// Appends the decimal digits of `value` without a text of its own: the
// catalogue's lists and row keys hold tens of thousands of numbers.
void appendNumber(QString &text, std::int64_t value)
{
    char16_t digits[24];
    char16_t *end = digits + std::size(digits);
    char16_t *at = end;
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0 - std::uint64_t(value) : std::uint64_t(value);
    do {
        *--at = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--at = u'-';
    text.append(QStringView(at, end - at));
}

// Data rows [first, last) as items "row:N" with their TAB-separated cells,
// into a FileWriter or an ItemEncoder.
// An ItemEncoder also marks where each row's value starts and ends in
// `marks`, two entries a row.
template <typename Out>
void writeRows(Out &out, const FlexGrid &g, int first, int last,
               std::vector<qsizetype> *marks = nullptr)
{
    QString key = QStringLiteral("row:");
    key.reserve(16);
    for (int r = first; r < last; ++r) {
        key.truncate(4);
        appendNumber(key, r);
        out.beginItem(key);
        if constexpr (std::is_same_v<Out, Class_Ini::ItemEncoder>)
            if (marks)
                marks->push_back(out.size());
        for (int c = 0; c < g.Cols(); ++c) {
            if (c > 0)
                out.appendTab();
            out.appendField(g.textRef(r, c));
        }
        if constexpr (std::is_same_v<Out, Class_Ini::ItemEncoder>)
            if (marks)
                marks->push_back(out.size());
    }
}

// A list of per-column or per-row values, TAB-joined.
template <typename Value> QString joined(int count, Value value)
{
    QString text;
    text.reserve(qsizetype(count) * 4);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += kTab;
        appendNumber(text, value(i));
    }
    return text;
}

// Applies item i of a TAB-joined list while i is below `limit()`; empty and
// unconvertible items are skipped. The items are read in place: the row
// lists of a catalogue have tens of thousands.
template <typename Convert, typename Apply>
void applyList(const QString &list, const std::function<int()> &limit, Convert convert, Apply apply)
{
    if (list.isEmpty())
        return;
    qsizetype start = 0;
    for (int i = 0;; ++i) {
        qsizetype end = list.indexOf(kTab, start);
        if (end < 0)
            end = list.size();
        const QStringView item = QStringView(list).mid(start, end - start);
        if (!item.isEmpty() && i < limit())
            if (const auto v = convert(item))
                apply(i, *v);
        if (end == list.size())
            return;
        start = end + 1;
    }
}

} // namespace

// The Data rows of a large grid, encoded on the program's worker threads,
// one run of rows each. They start as soon as this is made, so they are
// under way while the other sections are written; writeTo then writes the
// runs in order, each as soon as it is done. The grid is only read, and
// nothing changes it until the save returns. A small grid, or a machine with
// one core, is encoded in one run here.
//
// With the rows of an earlier save at hand (SavedRows), every row still as
// the load read it is written as the bytes that save left, and only the
// others are encoded, row by row: no threads are worth starting for them.
// Without any yet, the runs' bytes are left there for the saves to come.
//
// One run per thread, each into one block sized ahead from its texts: blocks
// handed from thread to thread and grown as they fill cost more in memory
// maps and page faults than the encoding they share out.
class Class_Save_Grid::RowBlocks
{
public:
    // `useThreads` false: row by row, as the writer encodes them itself,
    // and nothing is kept.
    RowBlocks(const Grid &g, bool useThreads, SavedRows *saved)
        : source_(g), rows_(g.Rows()), saved_(useThreads ? saved : nullptr)
    {
        if (saved_ && saved_->encoded())
            return; // written from the saved bytes
        if (!useThreads || (rows_ < kRowsWorthThreads && !saved_))
            return;
        platform::WorkerThreads &threads = platform::WorkerThreads::shared();
        const int runs = rows_ < kRowsWorthThreads ? 1 : threads.capacity();
        if (runs < 2 && !saved_)
            return;
        const bool marked = saved_ != nullptr;
        // Runs already handed out are waited for whatever happens (their
        // places are made first, so none is lost on the way); one that cannot
        // be handed out fails the save.
        try {
            if (runs < 2) {
                inline_ = encodeRun(g, 0, rows_, marked, 0);
                return;
            }
            runs_.resize(std::size_t(runs));
            for (int i = 0; i < runs; ++i) {
                const int first = int(std::int64_t(rows_) * i / runs);
                const int last = int(std::int64_t(rows_) * (i + 1) / runs);
                runs_[std::size_t(i)] = threads.run(
                    [&g, first, last, i, marked] { return encodeRun(g, first, last, marked, i); });
            }
        } catch (...) {
            failure_ = failureNumber();
        }
    }

    // The threads read the grid: none may still be at it once the save
    // has returned, whatever way it returns. A run whose result was taken
    // (or whose failure was) is over.
    ~RowBlocks()
    {
        for (const platform::WorkerThreads::Job<Run> &run : runs_)
            if (run.valid())
                run.wait();
    }
    RowBlocks(const RowBlocks &) = delete;
    RowBlocks &operator=(const RowBlocks &) = delete;

    // 0 when every row was written, otherwise the error number of the run
    // that failed; the runs after it are left to the destructor to wait for.
    int writeTo(Class_Ini::FileWriter &out)
    {
        if (failure_ != 0)
            return failure_;
        if (saved_ && saved_->encoded()) {
            writeSaved(out);
            return 0;
        }
        if (inline_) {
            out.appendEncoded(inline_->bytes);
            keep({std::move(*inline_)}, {0});
            return 0;
        }
        if (runs_.empty()) {
            writeRows(out, source_, 0, rows_);
            return 0;
        }
        std::vector<Run> done;
        std::vector<int> firsts;
        const int total = int(runs_.size());
        for (int i = 0; !runs_.empty(); runs_.pop_front(), ++i) {
            try {
                Run run = runs_.front().get();
                out.appendEncoded(run.bytes);
                if (saved_) {
                    firsts.push_back(int(std::int64_t(rows_) * i / total));
                    done.push_back(std::move(run));
                }
            } catch (...) {
                return failureNumber();
            }
        }
        keep(std::move(done), firsts);
        return 0;
    }

    static RowRunHook &rowRunHook()
    {
        static RowRunHook hook;
        return hook;
    }

private:
    // Below this many rows a save is over before the threads would be.
    static constexpr int kRowsWorthThreads = 4096;

    struct Run
    {
        QByteArray bytes;
        std::vector<qsizetype> marks; // each row's value: start, end
    };

    static Run encodeRun(const Grid &g, int first, int last, bool marked, int number)
    {
        Class_Ini::ItemEncoder run;
        run.reserve(expectedBytes(g, first, last));
        Run done;
        if (marked)
            done.marks.reserve(std::size_t(last - first) * 2);
        writeRows(run, g, first, last, marked ? &done.marks : nullptr);
        if (const RowRunHook &hook = rowRunHook())
            hook(number);
        done.bytes = run.take();
        return done;
    }

    // Every row as the saved bytes have it, or encoded when it changed.
    void writeSaved(Class_Ini::FileWriter &out) const
    {
        QString key = QStringLiteral("row:");
        key.reserve(16);
        std::size_t hint = 0;
        for (int r = 0; r < rows_; ++r) {
            const qsizetype found = saved_->match(source_, r, hint);
            const SavedRows::Bytes *bytes =
                found >= 0 ? &saved_->bytes_[std::size_t(found)] : nullptr;
            if (!bytes || bytes->block < 0) {
                writeRows(out, source_, r, r + 1);
                continue;
            }
            key.truncate(4);
            appendNumber(key, r);
            out.beginItem(key);
            out.appendEncoded(QByteArrayView(saved_->blocks_[std::size_t(bytes->block)])
                                  .sliced(bytes->at, bytes->size));
        }
    }

    // The runs' bytes, for each row still as read, into the saved rows.
    void keep(std::vector<Run> done, const std::vector<int> &firsts)
    {
        if (!saved_)
            return;
        std::size_t hint = 0;
        for (std::size_t i = 0; i < done.size(); ++i) {
            const int first = firsts[i];
            const int last = i + 1 < firsts.size() ? firsts[i + 1] : rows_;
            for (int r = first; r < last; ++r) {
                const qsizetype found = saved_->match(source_, r, hint);
                if (found < 0)
                    continue;
                const std::size_t k = std::size_t(r - first) * 2;
                saved_->bytes_[std::size_t(found)] = {int(i), done[i].marks[k],
                                                      done[i].marks[k + 1] - done[i].marks[k]};
            }
        }
        for (Run &run : done)
            saved_->blocks_.push_back(std::move(run.bytes));
    }

    // The error number of the failure being handled.
    static int failureNumber()
    {
        try {
            throw;
        } catch (const std::bad_alloc &) {
            return kOutOfMemory;
        } catch (...) {
            return kInternalError;
        }
    }

    // The bytes rows [first, last) take when their texts are plain ASCII, as
    // most catalogues are; other texts grow the block as they come.
    static qsizetype expectedBytes(const Grid &g, int first, int last)
    {
        qsizetype units = 0;
        for (int r = first; r < last; ++r) {
            units += 16 + g.Cols(); // "\r\nrow:N=" and the TABs
            for (int c = 0; c < g.Cols(); ++c)
                units += g.textRef(r, c).size();
        }
        return units + units / 8;
    }

    const Grid &source_;
    const int rows_;
    SavedRows *const saved_;
    std::deque<platform::WorkerThreads::Job<Run>> runs_;
    std::optional<Run> inline_;
    int failure_ = 0;
};

qsizetype SavedRows::match(const Grid &g, int row, std::size_t &hint) const
{
    if (spans_.empty())
        return -1;
    const QString &first = g.textRef(row, 0);
    if (first.isEmpty())
        return -1;
    const char16_t *const base = reinterpret_cast<const char16_t *>(text_.constData());
    const auto *at = reinterpret_cast<const char16_t *>(first.constData());
    if (at < base || at >= base + text_.size())
        return -1;
    const qsizetype start = at - base;
    std::size_t i = hint;
    if (i >= spans_.size() || spans_[i].start != start) {
        const auto found =
            std::lower_bound(spans_.begin(), spans_.end(), start,
                             [](const Span &span, qsizetype value) { return span.start < value; });
        if (found == spans_.end() || found->start != start)
            return -1;
        i = std::size_t(found - spans_.begin());
    }
    // Each cell where the load cut it, one TAB after the one before; an
    // empty cell is the same text wherever it stands.
    qsizetype pos = start;
    for (int c = 0; c < g.Cols(); ++c) {
        const QString &cell = g.textRef(row, c);
        if (!cell.isEmpty() && reinterpret_cast<const char16_t *>(cell.constData()) != base + pos)
            return -1;
        pos += cell.size() + 1;
    }
    if (pos - 1 != start + spans_[i].size)
        return -1;
    hint = i + 1;
    return qsizetype(i);
}

Class_Save_Grid::Class_Save_Grid() = default;
Class_Save_Grid::~Class_Save_Grid() = default;

bool Class_Save_Grid::FileExists(const QString &path) const
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// --- Save ------------------------------------------------------------------------------

void Class_Save_Grid::setRowRunHook(RowRunHook hook)
{
    RowBlocks::rowRunHook() = std::move(hook);
}

bool Class_Save_Grid::SaveSettings(const QString &sFileName, bool bSaveGeneral, bool bSaveLayout,
                                   bool bSaveData, bool bSaveCellSettings)
{
    saveError_ = 0;
    if (!grid_ || sFileName.isEmpty())
        return false;
    // A file with no section at all is never written.
    if (!bSaveGeneral && !bSaveLayout && !bSaveData && !bSaveCellSettings)
        return true;

    Grid &grid = *grid_;
    const int row = grid.Row(), rowSel = grid.RowSel(), col = grid.Col(), colSel = grid.ColSel();
    const bool redraw = grid.Redraw();
    grid.setRedraw(false);

    // No memory for the file's text is a failed save like a full disk: the
    // temporary file goes and the old file stays as it was.
    try {
        saveError_ = writeFile(sFileName, bSaveGeneral, bSaveLayout, bSaveData, bSaveCellSettings);
    } catch (const std::bad_alloc &) {
        saveError_ = kOutOfMemory;
    }

    // The builders read cells by position and never move the cursor; put it
    // back only if something else did, so no needless cell events are raised.
    if (grid.Row() != row || grid.Col() != col || grid.RowSel() != rowSel ||
        grid.ColSel() != colSel) {
        grid.setRow(row);
        grid.setCol(col);
        grid.setRowSel(rowSel);
        grid.setColSel(colSel);
    }
    grid.setRedraw(redraw);
    return saveError_ == 0;
}

int Class_Save_Grid::writeFile(const QString &sFileName, bool bSaveGeneral, bool bSaveLayout,
                               bool bSaveData, bool bSaveCellSettings)
{
    // The sections go straight from the grid into the file: a catalogue is
    // never held a second time as sections or as one large text.
    Class_Ini::FileWriter out(sFileName, QString());
    out.setWindows1252(windows1252_);
    std::optional<RowBlocks> rows;
    // The worker threads encode UTF-8 only; the older program's code page
    // is written by the writer itself.
    if (bSaveData && out.error() == 0)
        rows.emplace(*grid_, !windows1252_, rows_);
    if (bSaveGeneral)
        SaveGeneral(out);
    if (bSaveLayout)
        SaveLayout(out);
    if (bSaveCellSettings)
        SaveCellLayout(out);
    if (bSaveData)
        if (const int failed = SaveData(out, rows ? &*rows : nullptr))
            return failed; // never committed: the old file is untouched

    // Until the commit the old file is untouched: a save that fails part-way
    // never leaves a file without one of its sections.
    return out.commit();
}

void Class_Save_Grid::SaveGeneral(Class_Ini::FileWriter &out) const
{
    out.beginSection(u"General");
    for (const GeneralKey &key : generalKeys())
        out.item(QString::fromLatin1(key.key), key.write(*grid_));
}

void Class_Save_Grid::SaveLayout(Class_Ini::FileWriter &out) const
{
    const Grid &g = *grid_;
    out.beginSection(u"layout");
    out.item(u"Cols", QString::number(g.Cols()));
    out.item(u"Rows", QString::number(g.Rows()));
    out.item(u"FixedCols", QString::number(g.FixedCols()));
    out.item(u"FixedRows", QString::number(g.FixedRows()));
    out.item(u"LeftCol", QString::number(g.LeftCol()));
    out.item(u"TopRow", QString::number(g.TopRow()));
    out.item(u"ColAlignment", joined(g.Cols(), [&g](int c) { return g.ColAlignment(c); }));
    out.item(u"ColWidth", joined(g.Cols(), [&g](int c) { return g.ColWidth(c); }));
    out.item(u"ColData", joined(g.Cols(), [&g](int c) { return g.ColData(c); }));
    out.item(u"RowData", joined(g.Rows(), [&g](int r) { return g.RowData(r); }));
    out.item(u"RowHeight", joined(g.Rows(), [&g](int r) { return g.RowHeight(r); }));
}

void Class_Save_Grid::SaveCellLayout(Class_Ini::FileWriter &out) const
{
    const Grid &g = *grid_;
    const auto &keys = cellKeys();
    std::vector<QString> lists(keys.size());
    // Most grids, a catalogue among them, have no cell of their own look.
    const int formattedRows = g.hasCellFormats() ? g.Rows() : 0;
    for (int r = 0; r < formattedRows; ++r) {
        for (int c = 0; c < g.Cols(); ++c) {
            // Cells without a format of their own read the grid's values,
            // which qualify for none of the keys.
            if (!g.hasCellFormat(r, c))
                continue;
            for (std::size_t k = 0; k < keys.size(); ++k) {
                if (const auto value = keys[k].write(g, r, c)) {
                    lists[k] += kTab;
                    lists[k] += QString::number(r) + QLatin1Char(':') + QString::number(c) +
                                QLatin1Char(':') + *value;
                }
            }
        }
    }
    out.beginSection(u"CellLayout");
    for (std::size_t k = 0; k < keys.size(); ++k)
        out.item(QString::fromLatin1(keys[k].key), QStringView(lists[k]).mid(1));
}

int Class_Save_Grid::SaveData(Class_Ini::FileWriter &out, RowBlocks *rows) const
{
    const Grid &g = *grid_;
    out.beginSection(u"Data");
    out.item(u"rows", QString::number(g.Rows()));
    out.item(u"cols", QString::number(g.Cols()));
    // Each cell is mended as it is encoded (a TAB becomes a space, a line
    // break U+2028), so a row is never assembled as a text of its own.
    return rows ? rows->writeTo(out) : 0;
}

// --- Load ------------------------------------------------------------------------------

bool Class_Save_Grid::LoadSettings(const QString &sFileName, bool bLoadGeneral, bool bLoadLayout,
                                   bool bLoadData, bool bLoadCellSettings)
{
    skippedRows_ = 0;
    mostSkippedRows_ = 0;
    savedRows_.reset();
    blankRows_ = 0;
    spaceRows_ = 0;
    blanksBeforeText_ = false;
    layoutRows_.reset();
    dataRows_.reset();
    layoutFilms_.reset();
    dataFilms_.reset();
    filmsFound_ = 0;
    lastRowCut_ = false;
    countsAgree_ = false;
    repeatedRows_ = 0;
    mendedRows_ = 0;
    textDamaged_ = false;
    windows1252Read_ = false;
    if (!FileExists(sFileName)) {
        outcome_ = LoadOutcome::Missing;
        return false;
    }
    if (!grid_) {
        outcome_ = LoadOutcome::NoGrid;
        return false;
    }
    document_ = std::make_unique<Class_Ini>();
    document_->setSalvage(true);
    document_->setRowTabs(dataColumns_ > 0 ? dataColumns_ - 1 : 0);
    if (document_->Load(sFileName, false) != 0) {
        outcome_ = LoadOutcome::Unreadable;
        return false;
    }

    // Rows cut from the file's text are remembered for the saves to come.
    savedRows_ = std::make_shared<SavedRows>();
    savedRows_->text_ = document_->text();

    Grid &grid = *grid_;
    const bool redraw = grid.Redraw();
    grid.setRedraw(false);
    if (bLoadGeneral && document_->SectionExists(QStringLiteral("General")))
        LoadGeneral();
    if (bLoadLayout && document_->SectionExists(QStringLiteral("Layout")))
        LoadLayout();
    if (bLoadCellSettings && document_->SectionExists(QStringLiteral("CellLayout")))
        LoadCellLayout();
    bool dataComplete = true;
    if (bLoadData) {
        // The layout tells the rows too, as the file has it (the grid may
        // not have taken the number): the Data section's count is checked
        // against it, and stands in for it when missing.
        dataComplete = LoadData(bLoadLayout);
    }
    grid.setRedraw(redraw);

    textDamaged_ = document_->encoding() == platform::text_encoding::Encoding::DamagedUtf8;
    windows1252Read_ = document_->encoding() == platform::text_encoding::Encoding::Windows1252;
    if (document_->ParseFailed())
        outcome_ = LoadOutcome::ParseFailed;
    else if (!dataComplete)
        outcome_ = LoadOutcome::Incomplete;
    else if (textDamaged_)
        outcome_ = LoadOutcome::TextDamaged;
    else
        outcome_ = LoadOutcome::Loaded;
    // The rows' texts now belong to the grid's cells.
    document_.reset();
    auto &spans = savedRows_->spans_;
    const auto byStart = [](const SavedRows::Span &a, const SavedRows::Span &b) {
        return a.start < b.start;
    };
    if (!std::is_sorted(spans.begin(), spans.end(), byStart))
        std::sort(spans.begin(), spans.end(), byStart);
    savedRows_->bytes_.resize(spans.size());
    if (spans.empty())
        savedRows_.reset();
    return outcome_ == LoadOutcome::Loaded;
}

void Class_Save_Grid::LoadGeneral()
{
    Grid &g = *grid_;
    const auto section = document_->Section(QStringLiteral("General"));
    for (const GeneralKey &key : generalKeys()) {
        const QString name = QLatin1String(key.key);
        const QString value = section->Exists(name) ? section->Item(name) : key.write(g);
        if (!key.read(g, value))
            return;
    }
}

void Class_Save_Grid::LoadLayout()
{
    Grid &g = *grid_;
    const auto section = document_->Section(QStringLiteral("Layout"));
    const auto apply = [&section](const char *key, auto set) {
        const QString name = QLatin1String(key);
        if (!section->Exists(name))
            return;
        if (const auto v = toLong(section->Item(name)))
            set(*v);
    };
    apply("Cols", [&g](int v) { g.setCols(v); });
    apply("Rows", [&g](int v) { g.setRows(v); });
    apply("FixedCols", [&g](int v) { g.setFixedCols(v); });
    apply("FixedRows", [&g](int v) { g.setFixedRows(v); });
    apply("LeftCol", [&g](int v) { g.setLeftCol(v); });
    apply("TopRow", [&g](int v) { g.setTopRow(v); });

    const std::function<int()> cols = [&g] { return g.Cols(); };
    const std::function<int()> rows = [&g] { return g.Rows(); };
    applyList(section->Item(QStringLiteral("ColAlignment")), cols, toInteger,
              [&g](int i, int v) { g.setColAlignment(i, v); });
    applyList(section->Item(QStringLiteral("ColWidth")), cols, toLong,
              [&g](int i, std::int32_t v) { g.setColWidth(i, v); });
    applyList(section->Item(QStringLiteral("ColData")), cols, toLong,
              [&g](int i, std::int32_t v) { g.setColData(i, v); });
    applyList(section->Item(QStringLiteral("RowData")), rows, toLong,
              [&g](int i, std::int32_t v) { g.setRowData(i, v); });
    applyList(section->Item(QStringLiteral("RowHeight")), rows, toLong,
              [&g](int i, std::int32_t v) { g.setRowHeight(i, v); });
}

void Class_Save_Grid::LoadCellLayout()
{
    Grid &g = *grid_;
    const auto section = document_->Section(QStringLiteral("CellLayout"));
    for (const CellKey &key : cellKeys()) {
        const QString list = section->Item(QLatin1String(key.key));
        if (list.isEmpty())
            continue;
        for (const QString &entry : list.split(kTab)) {
            const QStringList parts = entry.split(QLatin1Char(':'));
            if (parts.size() < 3)
                return;
            const auto row = toLong(parts[0]);
            const auto col = toLong(parts[1]);
            if (!row || !col || !g.setRow(*row) || !g.setCol(*col) || !key.read(g, parts[2]))
                return;
        }
    }
}

namespace {

// One "row:N" line found in the file. Lines whose key a later line set again
// are kept too: each may be a film of its own.
struct DataLine
{
    const QString *text;
    int number;
    int line;    // its number in the file, from 0
    int section; // where it stands: the document's section, from 0
    bool replaced;
};

// A line of the Data section that is neither a row nor one of the counts:
// its number in the file and its TABs.
struct OtherLine
{
    int line;
    int tabs;
};

// A key "row:N": N, and whether the key is exactly as the file is written
// ("row:" and 1 to 9 digits without a leading zero).
struct RowKey
{
    int number;
    bool exact;
};

// The row key in `key`, also when it differs from what is written in ways
// that still tell its row (letter case, blanks around it, leading zeros, a
// number past the range, read as the largest); nothing for any other key.
std::optional<RowKey> rowNumber(const QString &key)
{
    QStringView k(key);
    const bool spaced = !k.isEmpty() && (k.front().isSpace() || k.back().isSpace());
    if (spaced)
        k = k.trimmed();
    // No letter beyond ASCII folds to r, o or w, so the case is ignored by
    // a plain comparison of ASCII letters.
    const auto is = [&k](qsizetype i, char16_t lower) { return (k[i].unicode() | 0x20) == lower; };
    if (k.size() < 5 || !is(0, u'r') || !is(1, u'o') || !is(2, u'w') || k[3] != QLatin1Char(':'))
        return std::nullopt;
    qint64 n = 0;
    for (qsizetype i = 4; i < k.size(); ++i) {
        const QChar ch = k[i];
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
        n = std::min<qint64>(n * 10 + (ch.unicode() - '0'), std::numeric_limits<int>::max());
    }
    const bool exact = !spaced && k.startsWith(QLatin1String("row:")) && k.size() <= 13 &&
                       (k.size() == 5 || k[4] != QLatin1Char('0'));
    return RowKey{int(n), exact};
}

// A key of the Data section's counts, in any letter case or with blanks
// around it; exact when written as the file is.
bool countKey(const QString &key, bool &exact)
{
    exact = key == QLatin1String("rows") || key == QLatin1String("cols");
    const QStringView k = QStringView(key).trimmed();
    return exact || k.compare(QLatin1String("rows"), Qt::CaseInsensitive) == 0 ||
           k.compare(QLatin1String("cols"), Qt::CaseInsensitive) == 0;
}

// A count of a section, or nothing when absent or not a sane size.
std::optional<int> sectionCount(const Class_Section &section, const QString &key)
{
    if (!section.Exists(key))
        return std::nullopt;
    const auto v = toLong(section.Item(key));
    return v && *v >= 0 && *v <= Grid::kMaxRows ? v : std::nullopt;
}

int tabsIn(const QString &text)
{
    return int(std::min<qsizetype>(text.count(kTab), std::numeric_limits<int>::max()));
}

// A line dropped as a repeat of a line kept, by its place in the file, and
// that kept line (an index into the lines kept).
struct RepeatedLine
{
    DataLine line;
    std::size_t twin;
};

// Drops each line that repeats an earlier one of its row, key and text
// alike (a section or a block of lines written twice): one row read twice.
// `lines` is sorted by row. Returns the lines dropped: whether each is a
// film that stood twice or a piece of a film's line cut by line breaks is
// told once the pieces are known.
// A file may name one row in any number of lines, so the texts of the row
// being walked are looked up, not compared with each other.
std::vector<RepeatedLine> dropRepeats(std::vector<DataLine> &lines)
{
    std::vector<RepeatedLine> repeats;
    std::size_t kept = 0;
    QHash<QStringView, std::size_t> rowTexts; // the kept texts of the row being walked
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (kept == 0 || lines[kept - 1].number != lines[i].number)
            rowTexts.clear();
        const auto twin = rowTexts.constFind(QStringView(*lines[i].text));
        if (twin != rowTexts.constEnd()) {
            repeats.push_back({lines[i], twin.value()});
            continue;
        }
        rowTexts.insert(QStringView(*lines[i].text), kept);
        lines[kept++] = lines[i];
    }
    lines.resize(kept);
    return repeats;
}

// What a row read whole holds.
enum class RowText {
    Some,   // a text in some cell
    Empty,  // every cell empty: no film, and nothing to lose
    Blanks, // nothing but spaces (no-break ones too): no film, but text
};

RowText rowText(const Grid &g, int r)
{
    RowText found = RowText::Empty;
    for (int c = 0; c < g.Cols(); ++c) {
        const QString &text = g.textRef(r, c);
        if (!std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isSpace(); }))
            return RowText::Some;
        if (!text.isEmpty())
            found = RowText::Blanks;
    }
    return found;
}

// True when a line holds no text but blanks and TABs.
bool onlyBlanks(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isSpace(); });
}

// A line of the file as the search for a film's line cut by line breaks
// sees it.
struct FileLine
{
    enum Kind : std::uint8_t {
        Read,   // a row line read as a row
        Failed, // a row line that could not be read
        Other,  // a line of Data that is no row: no key of a row, or none at all
    };
    // The list it came from, and its index there.
    enum List : std::uint8_t { Rows, Others, Unread, Repeats };
    int line;
    int section;
    int tabs;
    Kind kind;
    List list;
    std::size_t source;
    bool piece = false;
};

// Marks the pieces of film lines cut by line breaks (an LF, a CR, a CR LF
// inside a cell: a file edited by hand or by another program). The cut
// leaves the line's head, with its key and fewer TABs than a row, and
// below it the rest of its text as lines of their own, whichever way they
// start: a piece may look like a row ("row:1=x" when a name held those
// letters), a key and a value, or nothing of the format. Lines that follow
// a head in its section and hold, with it, exactly a row's TABs are its
// pieces; so are the lines of no TAB after a whole row (a cut in its last
// cell). A piece is no film of its own: the film it belongs to is one film,
// read or not. `lines` is in the order of the file.
void markPieces(std::vector<FileLine> &lines, int rowTabs)
{
    const std::size_t n = lines.size();
    const auto together = [&lines](std::size_t a, std::size_t b) {
        return lines[b].kind != FileLine::Read && lines[b].section == lines[a].section;
    };
    // The TABs of a run of lines that are no rows read, summed line by line:
    // a head's pieces end where the sum reaches its row's TABs, found by a
    // search, so that no run of lines is walked once per line in it.
    std::vector<qint64> sums;
    std::size_t i = 0;
    while (i < n) {
        if (lines[i].kind == FileLine::Read) {
            // A whole row: a cut in its last cell leaves lines of no TAB.
            std::size_t k = i + 1;
            while (k < n && together(i, k) && lines[k].tabs == 0)
                lines[k++].piece = true;
            i = k;
            continue;
        }
        std::size_t end = i;
        sums.clear();
        qint64 sum = 0;
        while (end < n && (end == i || together(i, end))) {
            sum += lines[end].tabs;
            sums.push_back(sum);
            ++end;
        }
        std::size_t j = i;
        while (j < end) {
            const FileLine &head = lines[j];
            if (head.kind == FileLine::Failed && head.tabs < rowTabs) {
                const qint64 target = sums[j - i] - head.tabs + rowTabs;
                const auto after = sums.begin() + qsizetype(j - i) + 1;
                const auto found = std::upper_bound(after, sums.end(), target);
                if (found != after && *(found - 1) == target) {
                    const std::size_t last = i + std::size_t(found - sums.begin()) - 1;
                    for (std::size_t k = j + 1; k <= last; ++k)
                        lines[k].piece = true;
                    j = last + 1;
                    continue;
                }
            }
            ++j;
        }
        i = end;
    }
}

} // namespace

bool Class_Save_Grid::LoadData(bool layoutCount)
{
    Grid &g = *grid_;
    const std::optional<int> layoutRows =
        layoutCount && document_->SectionExists(QStringLiteral("Layout"))
            ? sectionCount(*document_->Section(QStringLiteral("Layout")), QStringLiteral("Rows"))
            : std::nullopt;
    const bool hasData = document_->SectionExists(QStringLiteral("Data"));
    const auto data = document_->Section(QStringLiteral("Data"));
    const auto declaredRows = sectionCount(*data, QStringLiteral("rows"));
    const auto declaredCols = sectionCount(*data, QStringLiteral("cols"));
    layoutRows_ = layoutRows;
    dataRows_ = declaredRows;
    const int cols = dataColumns_ > 0 ? dataColumns_ : declaredCols.value_or(g.Cols());
    bool clean = hasData && declaredRows && declaredCols && *declaredCols == cols;

    // Every "row:N" line of the file counts, wherever it stands: a damaged
    // section header must not hide the rows below it. Every other line of
    // Data is a row that could not be read, unless it is one of the counts.
    std::vector<DataLine> lines;
    std::size_t items = document_->Replaced().size();
    for (const auto &section : *document_)
        items += std::size_t(section->Count());
    lines.reserve(items);
    int unreadRows = hasData ? document_->unreadLines(QStringLiteral("Data")) : 0;
    std::vector<OtherLine> others;
    const auto otherInData = [&](const QString &key, const QString &value, int line) {
        bool exact = false;
        if (!countKey(key, exact)) {
            ++unreadRows;
            others.push_back({line, tabsIn(key) + tabsIn(value)});
        }
        clean = clean && exact;
    };
    int sectionIndex = 0;
    int dataIndex = -1;
    QHash<QString, int> sectionIndexes; // by lower-case name, for replaced lines
    for (const auto &section : *document_) {
        const bool inData = section == data;
        if (inData)
            dataIndex = sectionIndex;
        if (!document_->Replaced().empty())
            sectionIndexes.insert(section->Key().toLower(), sectionIndex);
        section->forEachLine([&](const QString &key, const QString &value, int line) {
            if (const auto row = rowNumber(key)) {
                lines.push_back({&value, row->number, line, sectionIndex, false});
                clean = clean && inData && row->exact;
            } else if (inData) {
                otherInData(key, value, line);
            }
        });
        ++sectionIndex;
    }
    for (const Class_Ini::ReplacedItem &item : document_->Replaced()) {
        const bool inData = hasData && item.section.compare(data->Key(), Qt::CaseInsensitive) == 0;
        if (const auto row = rowNumber(item.key)) {
            const int section = sectionIndexes.value(item.section.toLower(), -1);
            lines.push_back({&item.value, row->number, item.line, section, true});
            clean = false;
        } else if (inData) {
            otherInData(item.key, item.value, item.line);
            clean = false; // a line of Data that a later one replaced
        }
    }
    clean = clean && unreadRows == 0;
    // Row N of the file goes to row N of the grid when the file is whole; a
    // gap closes up and a repeated row follows the one that replaced it.
    const auto before = [](const DataLine &a, const DataLine &b) {
        return a.number != b.number ? a.number < b.number : a.replaced < b.replaced;
    };
    // A whole file is in order already: no sort, and no buffer for one.
    if (!std::is_sorted(lines.begin(), lines.end(), before))
        std::stable_sort(lines.begin(), lines.end(), before);
    const std::vector<RepeatedLine> repeats = dropRepeats(lines);
    clean = clean && repeats.empty();
    // Lines that a CR was read in as a line end, or kept in: the rows among
    // them would not be written back as they stand.
    for (const Class_Ini::MendedLine &mended : document_->Mended())
        if (const auto row = rowNumber(mended.key); row && row->number > 0)
            ++mendedRows_;
    clean = clean && document_->Mended().empty();

    // Headings after the first (differing from it) hold no film.
    const auto extraHeadings = std::count_if(lines.begin(), lines.end(), [](const DataLine &line) {
        return line.number == 0 && line.replaced;
    });
    const qsizetype rowLines = qsizetype(lines.size()) - extraHeadings;
    const bool header = !lines.empty() && lines.front().number == 0 && !lines.front().replaced;
    const int expected = declaredRows.value_or(layoutRows.value_or(0));
    for (const DataLine &line : lines)
        if (line.number >= expected)
            clean = false; // past the declared count: read all the same

    const qint64 maxRows = std::min<qint64>(Grid::kMaxRows, Grid::kMaxCells / std::max(cols, 1));
    const qint64 wanted = std::max<qint64>(1, qint64(rowLines) + 1 - (header ? 1 : 0));
    const int rows = int(std::min(wanted, maxRows));
    if (cols != g.Cols() && !g.setCols(cols))
        return false;
    if (rows != g.Rows() && !g.setRows(rows))
        return false;

    // The file's last line when nothing ends it: the writer ends every line,
    // so the file was cut short in it. A row's line so cut is a film whose
    // end is lost: read only when what stands before the cut is a whole row
    // with text (its last cell may be cut short), and never a piece of
    // another film's line. A line cut in its key ("row:12") is a film's
    // line too, of which nothing can be read.
    const int cutLine = document_->cutLine();
    std::size_t cutRow = lines.size(); // none
    bool cutInKey = false;
    if (cutLine >= 0) {
        const auto key = rowNumber(document_->cutLineText().toString());
        cutInKey =
            key && key->number > 0 &&
            std::any_of(document_->unreadLineList().begin(), document_->unreadLineList().end(),
                        [cutLine](const Class_Ini::UnreadLine &l) { return l.line == cutLine; });
    }

    // Reused for every row: a catalogue has tens of thousands of them.
    std::vector<qsizetype> tabs;
    tabs.reserve(std::size_t(std::min(cols, int(Grid::kMaxCols))));
    std::vector<QString> cells;
    // How each line went: read, not read, or beyond the grid's room.
    enum class Applied : std::uint8_t { Read, Failed, NoRoom, Heading };
    std::vector<Applied> applied(lines.size(), Applied::Read);
    // Of the rows read below the heading, those that hold a film's text.
    std::vector<bool> holdsFilm(lines.size(), false);
    bool failures = false;
    // The first row read that holds no text, and the last that holds some:
    // the rows of text after a row of none move up when it is left out.
    int firstBlank = std::numeric_limits<int>::max();
    int lastText = 0;
    int next = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DataLine &line = lines[i];
        if (line.number == 0 && line.replaced) {
            applied[i] = Applied::Heading;
            clean = false; // a second heading: no film
            continue;
        }
        const int r = line.number == 0 ? 0 : next++;
        if (r >= rows) {
            std::fill(applied.begin() + qsizetype(i), applied.end(), Applied::NoRoom);
            clean = false;
            break;
        }
        const bool cut = r > 0 && !line.replaced && line.line == cutLine;
        if (cut)
            cutRow = i;
        if (!applyRow(r, *line.text, cols, tabs, cells)) {
            clean = false;
            // A line of nothing but blanks and TABs, whatever their number,
            // holds no film either: it is left out as a row of blanks.
            if (r > 0 && !cut && onlyBlanks(*line.text)) {
                ++spaceRows_;
                firstBlank = std::min(firstBlank, r);
                continue;
            }
            applied[i] = Applied::Failed;
            failures = true;
        } else if (r > 0) {
            const RowText text = rowText(g, r);
            if (cut && text != RowText::Some) {
                // Nothing of the film before the cut: its row stays blank.
                for (int c = 0; c < cols; ++c)
                    g.setTextMatrix(r, c, QString());
                applied[i] = Applied::Failed;
                failures = true;
                clean = false;
                continue;
            }
            switch (text) {
            case RowText::Empty:
                ++blankRows_;
                firstBlank = std::min(firstBlank, r);
                break;
            case RowText::Blanks:
                ++spaceRows_;
                firstBlank = std::min(firstBlank, r);
                break;
            case RowText::Some:
                holdsFilm[i] = true;
                lastText = r;
                lastRowCut_ = lastRowCut_ || cut;
                clean = clean && !cut;
                break;
            }
        }
    }
    blanksBeforeText_ = firstBlank < lastText;

    // The lines of Data that are no row, for the films whose key was lost:
    // as many TABs as a row. A comment, a line of plain text, a key=value
    // line or the broken-off end of a film's line (a line break inside a
    // cell) is no film, and its line is no film lost. A grid of no set width
    // counts every such line.
    const int rowTabs = dataColumns_ > 0 ? dataColumns_ - 1 : 0;
    std::vector<OtherLine> unread;
    if (hasData)
        for (const Class_Ini::UnreadLine &line : document_->unreadLineList())
            if (line.section.compare(data->Key(), Qt::CaseInsensitive) == 0 &&
                !(cutInKey && line.line == cutLine))
                unread.push_back({line.line, line.tabs});
    std::vector<bool> rowPiece(lines.size(), false);
    std::vector<bool> otherPiece(others.size(), false);
    std::vector<bool> unreadPiece(unread.size(), false);
    std::vector<bool> repeatPiece(repeats.size(), false);
    // Only a file with lines that could not be read has pieces to look for.
    if (rowTabs > 0 && (failures || !others.empty() || !unread.empty())) {
        std::vector<FileLine> inOrder;
        inOrder.reserve(lines.size() + others.size() + unread.size() + repeats.size());
        const auto rowLine = [&](const DataLine &line, Applied how, FileLine::List list,
                                 std::size_t source) {
            if (how == Applied::Heading || how == Applied::NoRoom)
                return;
            const bool failed = how == Applied::Failed;
            inOrder.push_back({line.line, line.section, failed ? tabsIn(*line.text) : rowTabs,
                               failed ? FileLine::Failed : FileLine::Read, list, source});
        };
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (i != cutRow)
                rowLine(lines[i], applied[i], FileLine::Rows, i);
        // A line that repeats one kept stands where it stands in the file,
        // and went as that one went.
        for (std::size_t i = 0; i < repeats.size(); ++i)
            rowLine(repeats[i].line, applied[repeats[i].twin], FileLine::Repeats, i);
        for (std::size_t i = 0; i < others.size(); ++i)
            inOrder.push_back(
                {others[i].line, dataIndex, others[i].tabs, FileLine::Other, FileLine::Others, i});
        for (std::size_t i = 0; i < unread.size(); ++i)
            inOrder.push_back(
                {unread[i].line, dataIndex, unread[i].tabs, FileLine::Other, FileLine::Unread, i});
        std::stable_sort(inOrder.begin(), inOrder.end(),
                         [](const FileLine &a, const FileLine &b) { return a.line < b.line; });
        markPieces(inOrder, rowTabs);
        for (const FileLine &line : inOrder) {
            if (!line.piece)
                continue;
            switch (line.list) {
            case FileLine::Rows:
                rowPiece[line.source] = true;
                break;
            case FileLine::Others:
                otherPiece[line.source] = true;
                break;
            case FileLine::Unread:
                unreadPiece[line.source] = true;
                break;
            case FileLine::Repeats:
                repeatPiece[line.source] = true;
                break;
            }
        }
    }
    // A repeated line is a film that stood twice, unless it is a piece of a
    // film's line (which may hold the same text more than once).
    for (std::size_t i = 0; i < repeats.size(); ++i)
        repeatedRows_ += repeats[i].line.number > 0 && !repeatPiece[i] ? 1 : 0;

    // Films, counted: a row line below the heading is one unless it holds no
    // film (a row of empty cells or of blanks) or is a piece of a film's
    // line; of the lines that are no row, those that hold a row's TABs are
    // films whose key was lost.
    int rowsFound = 0; // the row lines below the heading, films or not
    int readFilms = 0;
    int failedFilms = 0;
    int noRoom = 0;
    // The row numbers of the rows read that hold no film, in order.
    std::vector<int> noFilmRows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].number == 0 || rowPiece[i])
            continue;
        ++rowsFound;
        readFilms += holdsFilm[i] ? 1 : 0;
        if (applied[i] == Applied::Read && !holdsFilm[i])
            noFilmRows.push_back(lines[i].number);
        failedFilms += applied[i] == Applied::Failed ? 1 : 0;
        noRoom += applied[i] == Applied::NoRoom ? 1 : 0;
    }
    int keyLost = 0;
    const auto filmLike = [rowTabs](const OtherLine &line) {
        return rowTabs == 0 || line.tabs >= rowTabs;
    };
    for (std::size_t i = 0; i < others.size(); ++i)
        keyLost += !otherPiece[i] && filmLike(others[i]) ? 1 : 0;
    for (std::size_t i = 0; i < unread.size(); ++i)
        keyLost += !unreadPiece[i] && filmLike(unread[i]) ? 1 : 0;
    // A heading whose key was lost is one of those lines, and no film.
    if (!header)
        keyLost = std::max(0, keyLost - 1);
    keyLost += cutInKey ? 1 : 0;

    // The films each count announces: its rows but the heading and the rows
    // it counts that hold no film (an older program's file may end in one).
    // A row of no film past a count is none of its rows.
    const auto films = [&noFilmRows](std::optional<int> count) -> std::optional<int> {
        if (!count)
            return std::nullopt;
        const auto within =
            std::lower_bound(noFilmRows.begin(), noFilmRows.end(), *count) - noFilmRows.begin();
        return std::max<qint64>(0, qint64(*count) - 1 - within);
    };
    layoutFilms_ = films(layoutRows);
    dataFilms_ = films(declaredRows);

    // Films the file should hold but does not: more than the films read, by
    // a count of the file, or the film lines that could not be read,
    // whichever tells of more. The counts are read from the file too, and
    // may be as damaged as its rows: where they disagree, films are counted
    // lost by the smaller (a file cut short loses lines at its end, never
    // the counts above them), so a count damaged upwards loses no film; and
    // by the larger, for what the file may have lost.
    const int evidence = failedFilms + keyLost + noRoom;
    filmsFound_ = readFilms + evidence;
    const auto lostBy = [&](std::optional<int> announced) {
        return std::max(announced.value_or(0) - readFilms, evidence);
    };
    std::optional<int> smaller = dataFilms_ ? dataFilms_ : layoutFilms_;
    std::optional<int> larger = smaller;
    if (dataFilms_ && layoutFilms_) {
        smaller = std::min(*dataFilms_, *layoutFilms_);
        larger = std::max(*dataFilms_, *layoutFilms_);
    }
    skippedRows_ = lostBy(smaller);
    mostSkippedRows_ = lostBy(larger);
    // A clean file says twice how many rows it holds, and holds them: its
    // films and the heading (whose loss is told as a line that holds no film).
    countsAgree_ = declaredRows && layoutRows && *declaredRows == *layoutRows &&
                   *declaredRows == rowsFound + 1;
    return clean && header && countsAgree_ && !cutInKey;
}

// Splits a row at TAB into its cells; a row of any other number of cells is
// left blank. An empty line is a blank row, which is no damage.
bool Class_Save_Grid::applyRow(int r, const QString &row, int cols, std::vector<qsizetype> &tabs,
                               std::vector<QString> &cells)
{
    Grid &g = *grid_;
    if (row.isEmpty())
        return true;
    bool lineBreaks = false;
    if (!platform::text_scan::scanRow(row, cols - 1, tabs, lineBreaks) ||
        qsizetype(tabs.size()) != cols - 1)
        return false;
    tabs.push_back(row.size());

    cells.resize(std::size_t(cols));
    if (char16_t *const text = document_->charsInPlace(row)) {
        if (savedRows_)
            savedRows_->spans_.push_back(
                {text - reinterpret_cast<const char16_t *>(document_->text().constData()),
                 row.size()});
        // The row is a piece of the file's text, read by nothing else from
        // now on: its cells become pieces of that text too (no copy, no
        // allocation), each ended by a null where its TAB stood, and a line
        // separator turns back into the line break it stands for in place.
        if (lineBreaks)
            std::replace(text, text + row.size(), char16_t(0x2028), u'\n');
        qsizetype start = 0;
        for (int c = 0; c < cols; ++c) {
            const qsizetype end = tabs[std::size_t(c)];
            if (end < row.size())
                text[end] = u'\0';
            cells[std::size_t(c)] = platform::text_pieces::cut(row, start, end - start);
            start = end + 1;
        }
    } else {
        qsizetype start = 0;
        for (int c = 0; c < cols; ++c) {
            const qsizetype end = tabs[std::size_t(c)];
            cells[std::size_t(c)] =
                cellTextFromFile(QStringView(row).mid(start, end - start), lineBreaks);
            start = end + 1;
        }
    }
    if (cols == g.Cols())
        return g.takeRowTexts(r, cells);
    for (int c = 0; c < cols; ++c)
        if (!g.setTextMatrix(r, c, cells[std::size_t(c)]))
            return false;
    return true;
}

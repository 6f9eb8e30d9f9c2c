#include "library/Catalogue.h"

#include "foundation/Class_Ini.h"
#include "foundation/Class_Save_Grid.h"
#include "library/Backup.h"
#include "platform/Grid/FlexGrid.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringMatcher>

#include <algorithm>
#include <cstring>

using platform::FlexGrid;

QStringList Registo_Filme::cells() const
{
    return {Id, Nome, Categoria, Tipo, Classificacao, Actores, Observacoes, Directorio, Capa};
}

Registo_Filme Registo_Filme::fromCells(const QStringList &c)
{
    const auto at = [&c](int i) { return i < c.size() ? c[i] : QString(); };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8)};
}

namespace catalogue {

namespace {

// The Id in a cell (a positive whole number in decimal digits, blanks
// around allowed), and whether the cell holds it in plain digits already;
// read without a copy of the cell.
struct CellId
{
    std::optional<qint64> id;
    bool plain = false;
};

CellId cellId(const QString &text)
{
    // Only a cell that starts or ends with a space needs trimming.
    const QStringView whole(text);
    const bool spaced = !whole.isEmpty() && (whole.front().isSpace() || whole.back().isSpace());
    const QStringView t = spaced ? whole.trimmed() : whole;
    if (t.isEmpty() || t.size() > 18) // kMaxId's digits
        return {};
    qint64 id = 0;
    for (const QChar ch : t) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return {};
        id = id * 10 + (ch.unicode() - u'0');
    }
    if (id <= 0)
        return {};
    return {id, t.size() == text.size() && t.front() != QLatin1Char('0')};
}

} // namespace

std::optional<qint64> parseId(const QString &text)
{
    return cellId(text).id;
}

void shapeGrid(FlexGrid &grid)
{
    if (grid.Cols() != ColumnCount)
        grid.setCols(ColumnCount);
    if (grid.Rows() < 1)
        grid.setRows(1);
    if (grid.FixedRows() != 1 && grid.Rows() > 1)
        grid.setFixedRows(1);
    if (grid.FixedCols() != 1)
        grid.setFixedCols(1);
}

int filmCount(const FlexGrid &grid)
{
    return std::max(grid.Rows() - 1, 0);
}

namespace {

// `count` Ids that no film holds (`taken`), all different: counting on from
// the highest while the Ids read back, then the lowest free ones. The
// lowest are among the first films + count numbers, so the search is short.
template <typename Taken> std::vector<qint64> freshIds(qint64 highest, int count, Taken taken)
{
    std::vector<qint64> ids;
    ids.reserve(std::size_t(std::max(count, 0)));
    for (qint64 id = highest + 1; int(ids.size()) < count && id <= kMaxId; ++id)
        ids.push_back(id);
    // Those counted on stand just above the highest.
    const qint64 counted = qint64(ids.size());
    for (qint64 id = 1; int(ids.size()) < count; ++id)
        if (!taken(id) && (id <= highest || id > highest + counted))
            ids.push_back(id);
    return ids;
}

} // namespace

qint64 nextId(const FlexGrid &master)
{
    return nextIds(master, 1).front();
}

std::vector<qint64> nextIds(const FlexGrid &master, int count)
{
    qint64 highest = 0;
    for (int r = 1; r < master.Rows(); ++r)
        if (const auto id = parseId(master.textRef(r, ColId)))
            highest = std::max(highest, *id);
    if (highest <= kMaxId - count)
        return freshIds(highest, count, [](qint64) { return false; });
    // Rare: the Ids reach the largest. The films' Ids among the numbers the
    // search may look at.
    std::vector<bool> held(std::size_t(filmCount(master)) + std::size_t(count) + 2);
    for (int r = 1; r < master.Rows(); ++r)
        if (const auto id = parseId(master.textRef(r, ColId)); id && std::size_t(*id) < held.size())
            held[std::size_t(*id)] = true;
    return freshIds(highest, count, [&held](qint64 id) {
        return std::size_t(id) < held.size() && held[std::size_t(id)];
    });
}

std::optional<qint64> idOfRow(const FlexGrid &grid, int row)
{
    if (row < 1 || row >= grid.Rows())
        return std::nullopt;
    return parseId(grid.textRef(row, ColId));
}

int masterRowOf(const FlexGrid &master, const FlexGrid &view, int viewRow)
{
    const auto id = idOfRow(view, viewRow);
    return id ? rowOf(master, *id) : -1;
}

int rowOf(const FlexGrid &grid, qint64 id)
{
    // Ids are written in plain digits, so the text compares faster than a
    // parse of every row; a stray form (" 7", "007") falls back to the parse.
    // A loaded catalogue's Ids are unique (tidyIds), and a film stands in the
    // row of its Id unless films before it were deleted, which only moves it
    // up: the search starts there, going up, then takes the rows below. With
    // unique Ids the order finds the same row as a walk from the top, and a
    // selection in a long list no longer walks the whole catalogue.
    const QString text = QString::number(id);
    const int rows = grid.Rows();
    const int start = int(std::clamp<qint64>(id, 1, std::max(1, rows - 1)));
    for (int r = start; r >= 1 && r < rows; --r)
        if (grid.textRef(r, ColId) == text)
            return r;
    for (int r = start + 1; r < rows; ++r)
        if (grid.textRef(r, ColId) == text)
            return r;
    for (int r = 1; r < grid.Rows(); ++r)
        if (parseId(grid.textRef(r, ColId)) == id)
            return r;
    return -1;
}

// --- Texts ------------------------------------------------------------------------------

QString cleanCell(const QString &text, bool multiLine)
{
    QString out = text;
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (multiLine) {
        out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        out.replace(QChar(0x2028), QLatin1Char('\n'));
    } else {
        out.replace(QLatin1String("\r\n"), QLatin1String(" "));
        out.replace(QLatin1Char('\r'), QLatin1Char(' '));
        out.replace(QLatin1Char('\n'), QLatin1Char(' '));
        out.replace(QChar(0x2028), QLatin1Char(' '));
    }
    return out;
}

bool storablePath(const QString &path)
{
    return std::none_of(path.begin(), path.end(), [](QChar ch) {
        return ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r') ||
               ch == QChar(0x2028);
    });
}

Registo_Filme cleanFilm(const Registo_Filme &film)
{
    QStringList c = film.cells();
    for (int i = 0; i < ColumnCount; ++i)
        c[i] = cleanCell(c[i], i == ColComments);
    return Registo_Filme::fromCells(c);
}

// --- Load and save -------------------------------------------------------------------

namespace {

// True when the text is empty or white space alone; it stops at the first
// other character, which in a film's cells is nearly always the first.
bool blank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isSpace(); });
}

bool blankRow(const FlexGrid &grid, int row)
{
    for (int c = 0; c < grid.Cols(); ++c)
        if (!blank(grid.textRef(row, c)))
            return false;
    return true;
}

} // namespace

LoadReport tidyIds(FlexGrid &master)
{
    LoadReport report;
    const bool redraw = master.Redraw();
    master.setRedraw(false);
    std::vector<int> blank;
    for (int r = 1; r < master.Rows(); ++r)
        if (blankRow(master, r))
            blank.push_back(r);
    // Blank rows at the end move nothing; one before a film moves every
    // film after it to another row key.
    report.filmsMoved = !blank.empty() && blank.front() != master.Rows() - int(blank.size());
    // In one pass: one by one, a file of many blank rows would move the
    // rows below each of them again and again.
    if (int(blank.size()) == filmCount(master))
        master.setRows(1);
    else
        master.removeRows(blank);
    report.blankRowsDropped = int(blank.size());
    // Ids are nearly always 1 to the number of films: those are marked in a
    // table, the rare larger one in a set.
    std::vector<bool> seenSmall(std::size_t(master.Rows()) * 2);
    QSet<qint64> seenLarge;
    const auto firstSeen = [&](qint64 id) {
        if (std::uint64_t(id) < seenSmall.size()) {
            const bool first = !seenSmall[std::size_t(id)];
            seenSmall[std::size_t(id)] = true;
            return first;
        }
        const auto before = seenLarge.size();
        seenLarge.insert(id);
        return seenLarge.size() != before;
    };
    std::vector<int> needIds;
    int respelled = 0;
    qint64 highest = 0;
    for (int r = 1; r < master.Rows(); ++r) {
        const CellId cell = cellId(master.textRef(r, ColId));
        if (cell.id)
            highest = std::max(highest, *cell.id);
        if (!cell.id || !firstSeen(*cell.id)) {
            needIds.push_back(r);
            continue;
        }
        // Plain digits, so that a lookup by text finds it.
        if (!cell.plain) {
            master.setTextMatrix(r, ColId, QString::number(*cell.id));
            ++respelled;
        }
    }
    // As nextIds gives them: the Ids kept are every Id seen first.
    const std::vector<qint64> fresh = freshIds(highest, int(needIds.size()), [&](qint64 id) {
        return std::uint64_t(id) < seenSmall.size() ? bool(seenSmall[std::size_t(id)])
                                                    : seenLarge.contains(id);
    });
    for (std::size_t i = 0; i < needIds.size(); ++i)
        master.setTextMatrix(needIds[i], ColId, QString::number(fresh[i]));
    report.idsRenumbered = int(needIds.size()) + respelled;
    master.setRedraw(redraw);
    return report;
}

namespace {

LoadResult classify(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return LoadResult::Empty; // a link to nothing is saved through
    if (!info.isFile())
        return LoadResult::NotAFile;
    if (info.size() > kMaxFileBytes)
        return LoadResult::Unreadable;
    return LoadResult::Loaded;
}

LoadResult fromOutcome(Class_Save_Grid::LoadOutcome outcome)
{
    switch (outcome) {
    case Class_Save_Grid::LoadOutcome::Loaded:
        return LoadResult::Loaded;
    case Class_Save_Grid::LoadOutcome::Missing: // gone since it was looked at
        return LoadResult::Empty;
    case Class_Save_Grid::LoadOutcome::Incomplete:
    case Class_Save_Grid::LoadOutcome::ParseFailed:
    case Class_Save_Grid::LoadOutcome::TextDamaged:
        return LoadResult::Damaged;
    case Class_Save_Grid::LoadOutcome::NoGrid:
    case Class_Save_Grid::LoadOutcome::Unreadable:
        break;
    }
    return LoadResult::Unreadable;
}

} // namespace

LoadReport load(FlexGrid &master, const QString &file)
{
    LoadReport report;
    bool blanksBeforeFilms = false;
    report.result = classify(file);
    // An empty file holds an empty catalogue: nothing in it to read or lose.
    if (report.result == LoadResult::Loaded && QFileInfo(file).size() > 0) {
        Class_Save_Grid saver;
        saver.setFlexGrid(&master);
        saver.setDataColumns(ColumnCount);
        saver.LoadSettings(file, true, true, true, true);
        report.result = fromOutcome(saver.lastLoadOutcome());
        report.filmsNotRead = saver.skippedDataRows();
        report.filmsNotReadAtMost = saver.mostSkippedDataRows();
        report.countsDisagree = !saver.rowCountsAgree();
        report.filmsRepeated = saver.repeatedDataRows();
        report.emptyRows = saver.blankDataRows();
        report.spaceRows = saver.spaceDataRows();
        blanksBeforeFilms = saver.blankRowsBeforeText();
        report.filmsAnnounced = saver.layoutFilmCount();
        report.filmsAnnouncedAgain = saver.dataFilmCount();
        report.filmsFound = saver.filmsFound();
        report.lastFilmCut = saver.lastRowCut();
        report.lineEndsMended = saver.mendedDataRows();
        report.textDamaged = saver.textDamaged();
        report.windows1252 = saver.readAsWindows1252();
        report.savedRows = saver.takeSavedRows();
    }
    if (report.result != LoadResult::Loaded && report.result != LoadResult::Damaged)
        master.setRows(1); // the designed empty grid: its header row alone
    shapeGrid(master);
    const LoadReport tidy = tidyIds(master);
    report.blankRowsDropped = tidy.blankRowsDropped;
    // Rows left blank because they could not be read are told as such: only
    // a row read with no film in it, left out before a film, moves it.
    report.filmsMoved = blanksBeforeFilms;
    report.idsRenumbered = tidy.idsRenumbered;
    report.filmsRead = filmCount(master);
    // A film given another Id would be written back changed; a blank row
    // left out before films moves them to other row keys; a row of spaces
    // left out anywhere holds text that is not written back.
    if (report.result == LoadResult::Loaded &&
        (report.idsRenumbered > 0 || report.filmsMoved || report.spaceRows > 0))
        report.result = LoadResult::Damaged;
    // A damaged file of which not one film could be read could not be read.
    if (report.result == LoadResult::Damaged && filmCount(master) == 0)
        report.result = LoadResult::Unreadable;
    return report;
}

SaveGuard guardAfter(LoadResult result)
{
    switch (result) {
    case LoadResult::Empty:
    case LoadResult::Loaded:
        return SaveGuard::None;
    case LoadResult::Damaged:
    case LoadResult::Unreadable:
        return SaveGuard::KeepOriginal;
    case LoadResult::NotAFile:
        break;
    }
    return SaveGuard::Refuse;
}

SaveGuard guardAfter(const LoadReport &report)
{
    const SaveGuard guard = guardAfter(report.result);
    return guard == SaveGuard::None && report.windows1252 ? SaveGuard::Windows1252 : guard;
}

SaveResult save(FlexGrid &master, const QString &file, SaveGuard &guard,
                const QString &backupsFolder, bool *windows1252Kept, SavedRows *rows)
{
    if (guard == SaveGuard::Refuse || classify(file) == LoadResult::NotAFile)
        return SaveResult::NotLoaded;
    if (guard == SaveGuard::KeepOriginal) {
        const backup::Outcome kept =
            backup::keepDamaged(file, backupsFolder, QDateTime::currentDateTime()).outcome;
        if (kept != backup::Outcome::Copied && kept != backup::Outcome::SourceMissing)
            return SaveResult::OriginalNotKept;
        guard = SaveGuard::None;
    }
    // The folder may have gone since the start, or never been made.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return SaveResult::Failed;
    if (master.Rows() > 1) {
        Class_Save_Grid saver;
        saver.setFlexGrid(&master);
        saver.setWindows1252(guard == SaveGuard::Windows1252);
        saver.setSavedRows(rows);
        if (saver.SaveSettings(file, true, true, true, true))
            return SaveResult::Written;
        if (saver.lastSaveError() != Class_Save_Grid::kNotWindows1252)
            return SaveResult::Failed;
        // A text the older program's letters cannot hold: its file is kept
        // as it is before it is first written in UTF-8.
        const backup::Outcome kept =
            backup::keepWindows1252(file, backupsFolder, QDateTime::currentDateTime()).outcome;
        if (kept != backup::Outcome::Copied && kept != backup::Outcome::SourceMissing)
            return SaveResult::Windows1252NotKept;
        guard = SaveGuard::None;
        if (windows1252Kept)
            *windows1252Kept = kept == backup::Outcome::Copied;
        saver.setWindows1252(false);
        return saver.SaveSettings(file, true, true, true, true) ? SaveResult::Written
                                                                : SaveResult::Failed;
    }
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return SaveResult::Removed;
    return QFile::remove(file) ? SaveResult::Removed : SaveResult::Failed;
}

SaveResult save(FlexGrid &master, const QString &file, bool loaded)
{
    SaveGuard guard = loaded ? SaveGuard::None : SaveGuard::Refuse;
    return save(master, file, guard, QString());
}

// --- Changes ----------------------------------------------------------------------------

namespace {

void appendRow(FlexGrid &grid, const QStringList &cells)
{
    shapeGrid(grid);
    const int row = grid.Rows();
    grid.setRows(row + 1);
    grid.setRowTexts(row, cells);
}

void removeRow(FlexGrid &grid, int row)
{
    if (row < 1 || row >= grid.Rows())
        return;
    if (grid.Rows() == 2)
        grid.setRows(1);
    else
        grid.RemoveItem(row);
}

} // namespace

std::optional<qint64> append(FlexGrid &master, FlexGrid &view, const Registo_Filme &film)
{
    if (filmCount(master) >= kMaxFilms)
        return std::nullopt;
    Registo_Filme row = cleanFilm(film);
    const qint64 id = nextId(master);
    row.Id = QString::number(id);
    const QStringList cells = row.cells();
    appendRow(view, cells);
    appendRow(master, cells);
    return id;
}

bool rewrite(FlexGrid &master, FlexGrid &view, qint64 id, const Registo_Filme &film)
{
    const int m = rowOf(master, id);
    if (m < 0)
        return false;
    Registo_Filme row = cleanFilm(film);
    row.Id = QString::number(id);
    const QStringList cells = row.cells();
    const int v = rowOf(view, id);
    if (v >= 0)
        view.setRowTexts(v, cells);
    master.setRowTexts(m, cells);
    return true;
}

bool setCell(FlexGrid &master, FlexGrid &view, qint64 id, int column, const QString &text)
{
    if (column <= ColId || column >= ColumnCount)
        return false;
    const int m = rowOf(master, id);
    if (m < 0)
        return false;
    const QString cell = cleanCell(text, column == ColComments);
    const int v = rowOf(view, id);
    if (v >= 0)
        view.setTextMatrix(v, column, cell);
    master.setTextMatrix(m, column, cell);
    return true;
}

bool remove(FlexGrid &master, FlexGrid &view, qint64 id)
{
    const int m = rowOf(master, id);
    if (m < 0)
        return false;
    removeRow(view, rowOf(view, id));
    removeRow(master, m);
    return true;
}

void clearAll(FlexGrid &master, FlexGrid &view)
{
    master.setRows(1);
    view.setRows(1);
}

// --- The view --------------------------------------------------------------------------

namespace {

template <typename Keep> void rebuild(const FlexGrid &master, FlexGrid &view, Keep keep)
{
    const bool redraw = view.Redraw();
    view.setRedraw(false);
    shapeGrid(view);
    std::vector<int> rows;
    rows.reserve(master.Rows());
    for (int r = 1; r < master.Rows(); ++r)
        if (keep(r))
            rows.push_back(r);
    view.setRowsFrom(1, master, rows);
    view.setRedraw(redraw);
}

// The needle folded as the case-insensitive matcher folds it, one UTF-16
// unit at a time; nothing when it holds a surrogate pair, which folds as a
// pair.
std::optional<QString> foldedNeedle(const QString &text)
{
    QString folded(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSurrogate())
            return std::nullopt;
        folded[i] = text[i].toCaseFolded();
    }
    return folded;
}

char16_t folded(char16_t ch)
{
    if (ch < 0x80)
        return ch >= u'A' && ch <= u'Z' ? char16_t(ch | 0x20) : ch;
    return QChar(ch).toCaseFolded().unicode();
}

// Whether `name` holds `needle` (folded) when both are case folded: the same
// answer as the case-insensitive matcher, without its table set-up and with
// plain ASCII compared directly. Nothing when the name holds a surrogate
// pair; the matcher decides those.
std::optional<bool> containsFolded(QStringView name, QStringView needle)
{
    const char16_t *h = name.utf16();
    const qsizetype m = name.size();
    const char16_t *n = needle.utf16();
    const qsizetype k = needle.size();
    for (qsizetype i = 0; i < m; ++i)
        if (QChar::isSurrogate(h[i]))
            return std::nullopt;
    for (qsizetype i = 0; i + k <= m; ++i) {
        qsizetype j = 0;
        while (j < k && folded(h[i + j]) == n[j])
            ++j;
        if (j == k)
            return true;
    }
    return false;
}

} // namespace

void showAll(const FlexGrid &master, FlexGrid &view)
{
    rebuild(master, view, [](int) { return true; });
}

void showTaken(FlexGrid &copy, FlexGrid &view)
{
    const bool redraw = view.Redraw();
    view.setRedraw(false);
    shapeGrid(view);
    view.takeRowsFrom(1, copy, 1);
    view.setRedraw(redraw);
}

void filterCategory(const FlexGrid &master, FlexGrid &view, const QString &category)
{
    rebuild(master, view, [&](int r) { return master.textRef(r, ColCategory) == category; });
}

bool searchName(const FlexGrid &master, FlexGrid &view, const QString &text)
{
    if (text.trimmed().isEmpty())
        return false;
    // Case folding compares as lower-casing both would, without a lower-case
    // copy of every name. The names are compared unit by unit, plain ASCII
    // without a look-up; the matcher takes the rare name with a surrogate.
    const QString lower = text.toLower();
    const QStringMatcher wanted(lower, Qt::CaseInsensitive);
    const std::optional<QString> needle = foldedNeedle(lower);
    rebuild(master, view, [&](int r) {
        const QStringView name(master.textRef(r, ColName));
        if (needle)
            if (const auto found = containsFolded(name, *needle))
                return *found;
        return wanted.indexIn(name) >= 0;
    });
    return true;
}

// --- Counts ----------------------------------------------------------------------------

CategoryCounts countCategories(const FlexGrid &master,
                               const std::array<QString, kCategoryCount> &texts)
{
    // A plain walk of the 18 texts in order (the first equal one wins): the
    // length test rejects nearly every text at once, which is cheaper than
    // hashing each film's category. The units of texts of equal length are
    // compared in place: QString's comparison is a call into Qt for every
    // text, which a walk of every film after every save paid many times.
    CategoryCounts counts;
    counts.all = filmCount(master);
    for (int r = 1; r < master.Rows(); ++r) {
        const QString &category = master.textRef(r, ColCategory);
        const qsizetype size = category.size();
        const QChar *const units = category.constData();
        for (int i = 0; i < kCategoryCount; ++i) {
            if (texts[i].size() == size &&
                std::memcmp(texts[i].constData(), units, std::size_t(size) * sizeof(QChar)) == 0) {
                ++counts.perCategory[i];
                break;
            }
        }
    }
    return counts;
}

QString countText(const QString &label, int count)
{
    return label + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

// --- The editor -------------------------------------------------------------------------

MissingField validate(Registo_Filme &film)
{
    film = cleanFilm(film);
    for (QString *text : {&film.Nome, &film.Categoria, &film.Tipo, &film.Actores, &film.Directorio})
        *text = text->trimmed();
    if (film.Nome.isEmpty())
        return MissingField::Name;
    if (film.Categoria.isEmpty())
        return MissingField::Category;
    if (film.Tipo.isEmpty())
        return MissingField::Type;
    return MissingField::None;
}

} // namespace catalogue

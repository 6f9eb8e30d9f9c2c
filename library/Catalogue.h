#pragma once

#include "foundation/Config.h"
#include "foundation/LanguageKeys.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class SavedRows;

namespace platform {
class FlexGrid;
}

// One film: a row of nine text cells of the film grids, in this order.
struct Registo_Filme
{
    QString Id;
    QString Nome;
    QString Categoria;
    QString Tipo;
    QString Classificacao; // "0" to "5"
    QString Actores;
    QString Observacoes;
    QString Directorio; // the video file
    QString Capa;       // the cover picture, "" for none

    QStringList cells() const;
    static Registo_Filme fromCells(const QStringList &cells);
    bool operator==(const Registo_Filme &) const = default;
};

// The film catalogue held in two grids: the hidden master grid (the whole
// catalogue, the one loaded and saved) and the view grid (the films shown:
// all, one category or a name search, copied from the master). Row 0 of both
// is the header; films are rows 1 and up.
//
// A film is found by its Id, never by its row: deleting a film renumbers
// nothing, so row numbers and Ids part ways. Ids are unique within the
// catalogue; the load gives a fresh Id to any row whose Id is missing or
// repeats an earlier one, so files of the older program that hold such rows
// still load and every film stays reachable.
//
// Everything here works on the grids alone and shows nothing: the window
// moves data between these functions and its controls.
namespace catalogue {

enum Column : int {
    ColId = 0,
    ColName,
    ColCategory,
    ColType,
    ColRating,
    ColActors,
    ColComments,
    ColVideo,
    ColCover,
    ColumnCount
};

// Row counters of the catalogue's file format are 16-bit: at most this many
// films.
constexpr int kMaxFilms = 32767;
constexpr int kCategoryCount = 18;

// Language keys (section Main) of the 18 categories, of the four film types
// and of the header cells 1 to 8.
using LanguageKeys::kCategoryKeys;
using LanguageKeys::kTypeKeys;
inline constexpr const auto &kHeaderKeys = LanguageKeys::kColumnHeadingKeys;
static_assert(kCategoryKeys.size() == kCategoryCount);
static_assert(kHeaderKeys.size() == ColumnCount - 1);
static_assert(config::kGridFilmColumns == ColumnCount - 1,
              "every shown column has its width in the preferences file");

// The Id in a cell: a positive whole number of at most 18 decimal digits
// (surrounding blanks allowed), or nothing.
std::optional<qint64> parseId(const QString &text);
// The largest Id a cell holds: one more would have 19 digits and no longer
// read as an Id.
constexpr qint64 kMaxId = 999'999'999'999'999'999;

// Gives a grid the shape of a film grid (9 columns, a fixed header row and
// Id column) without touching its cell texts.
void shapeGrid(platform::FlexGrid &grid);

int filmCount(const platform::FlexGrid &grid);
// The Id of a new film: one more than the highest Id of the master grid (1
// when it holds none) while that is at most kMaxId; past it, the lowest Id
// no film holds. Either way an Id that reads back and that no film holds.
qint64 nextId(const platform::FlexGrid &master);
// `count` such Ids for films added together, all different: counting on
// from the highest while they fit, then the lowest free ones.
std::vector<qint64> nextIds(const platform::FlexGrid &master, int count);
// The row that holds film `id`, or -1.
int rowOf(const platform::FlexGrid &grid, qint64 id);
// The Id of a row of a grid, or nothing (header row, blank Id).
std::optional<qint64> idOfRow(const platform::FlexGrid &grid, int row);
// The master row of the film in row `viewRow` of the view, found by its Id;
// -1 for the header row, a blank Id or a film the master does not hold.
int masterRowOf(const platform::FlexGrid &master, const platform::FlexGrid &view, int viewRow);

// --- Texts entering the catalogue --------------------------------------------

// A cell holds no TAB (the file separates cells with it); a one-line cell
// holds no line break either. Multi-line cells (comments) keep their breaks
// as LF, which the catalogue file carries.
QString cleanCell(const QString &text, bool multiLine = false);
// Every cell of a film cleaned, as above (comments multi-line).
Registo_Filme cleanFilm(const Registo_Filme &film);
// True when a file's path can stand in a cell as it is: it holds no TAB and
// no line break (LF, CR, U+2028), which the catalogue file cannot keep in a
// cell. Cleaned, such a path would name another file, so a path that fails
// this is refused, never stored.
bool storablePath(const QString &path);

// --- Load and save ---------------------------------------------------------------

// A catalogue file far larger than any real one (32,767 films of long
// texts stay well below it) is not read at all.
constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;

enum class LoadResult {
    Empty,      // no file: the normal first run
    Loaded,     // read whole
    Damaged,    // read, but a save would not write every film back as it stands
                // in the file (films missing or changed, lines that could not be
                // read, bytes that are not UTF-8): every film that could be read
                // is there
    Unreadable, // could not be read at all (or far too large, or damaged so that
                // not one film could be read): nothing loaded
    NotAFile,   // a folder, device or pipe stands in its place: nothing loaded
};

// Every count is of films: the heading row is none.
struct LoadReport
{
    LoadResult result = LoadResult::Empty;
    int filmsNotRead = 0;       // films the file should hold that could not be read
                                // (where its two counts differ, by the smaller)
    int filmsNotReadAtMost = 0; // the same by the larger count: the most
                                // that may be missing
    int filmsRead = 0;          // films loaded
    // The films the file says it holds, by each of its two counts of rows
    // (the layout's, then the Data section's; the heading and the rows
    // within the count that hold no film aside): nothing where a count is
    // missing or not a number.
    std::optional<int> filmsAnnounced;
    std::optional<int> filmsAnnouncedAgain;
    // The films whose lines were found: those read and those that could not
    // be. More than the smaller count announces when lines stand past it.
    int filmsFound = 0;
    // The file ends inside the line of a film that was read (no line end
    // after it): its last cell, the cover, may be cut short.
    bool lastFilmCut = false;
    // The two counts differ from each other or from the film lines found,
    // or one is missing: the load is not clean.
    bool countsDisagree = false;
    bool textDamaged = false; // a UTF-8 file with bytes that are not: such a
                              // byte reads as Windows-1252
    int blankRowsDropped = 0; // rows with no cell text but blanks: no film
    int emptyRows = 0;        // of those, rows the file held with no text
    int spaceRows = 0;        // of those, rows the file held with nothing but
                              // spaces and TABs: text a save drops, so the
                              // load is not clean
    bool filmsMoved = false;  // a blank row left out stood before a film, which
                              // is written back under another row key: the
                              // load is not clean
    int idsRenumbered = 0;    // films whose Id was missing, repeated or not in
                              // plain digits, and is written anew
    int filmsRepeated = 0;    // film lines that stood twice, key and text alike:
                              // each is read once
    int lineEndsMended = 0;   // films whose line held a stray CR: read as a line
                              // end, or kept as a line break in a cell
    bool windows1252 = false; // the file is wholly in the older program's
                              // Windows-1252 letters
    // The rows as read, for the saves after the load to write each film
    // that is still as read without encoding it again (pass to save).
    std::shared_ptr<SavedRows> savedRows;
};

// Loads the catalogue file into the master grid (appearance, layout, cell
// formats and texts) and makes every film's Id unique. The header row is the
// caller's to write. Loaded only when a save straight after would write
// every film line back as it stands: any film the reader drops, joins,
// repeats, renumbers or changes, a blank row it leaves out before a film
// (which moves that film to another row key), a row of spaces it leaves out
// anywhere, and counts of rows that disagree with each other or with the
// rows found, makes the load Damaged, so the original is kept before the
// first save.
LoadReport load(platform::FlexGrid &master, const QString &file);

// Blank rows go; rows whose Id is missing, not a number or a repeat get
// Ids of their own, by the rule of nextIds, and an Id not in plain digits
// (" 7", "007") is written in them. Returns the counts (idsRenumbered
// counts both).
LoadReport tidyIds(platform::FlexGrid &master);

// What must happen before the catalogue file is next written, by how the
// load went.
enum class SaveGuard {
    None,         // the file holds what was loaded (or nothing): write it
    KeepOriginal, // damaged or unreadable: first keep it, as it is, in the backups
    Refuse,       // not a file: never write over it
    // A clean file of the older program, wholly in Windows-1252: written
    // back in that code page while every text fits it, so every unchanged
    // line keeps its bytes and the older program still reads it. Before the
    // first save with a text it cannot hold, the file as it is is kept in
    // the backups; from then on the file is written in UTF-8 (None).
    Windows1252,
};
SaveGuard guardAfter(LoadResult result);
// The same, knowing the file's letters.
SaveGuard guardAfter(const LoadReport &report);

enum class SaveResult {
    Written,            // the catalogue was written whole (atomically)
    Removed,            // the catalogue is empty: its file is gone
    NotLoaded,          // the file's place holds no file: nothing written
    OriginalNotKept,    // the damaged file could not be kept first: nothing written
    Windows1252NotKept, // a text needs UTF-8, and the Windows-1252 file could not
                        // be kept first: nothing written
    Failed,             // the write or the removal failed: the file is as it was
};
// True when the file now holds the catalogue (written, or removed as empty).
inline bool saved(SaveResult result)
{
    return result == SaveResult::Written || result == SaveResult::Removed;
}

// Writes the master grid to `file` when it holds a film, removes the file
// when it holds none. With `guard` KeepOriginal, the file as it is is first
// copied into `backupsFolder` under a name of its own (see
// backup::keepDamaged); once that copy is whole the guard becomes None.
// With `guard` Windows1252 the file is written in that code page; when a
// text does not fit it, the file as it is is first copied into
// `backupsFolder` (backup::keepWindows1252), the guard becomes None and the
// file is written in UTF-8.
// `windows1252Kept`, when given, is set true when that copy was made.
// `rows`, the load's savedRows when given, makes the save write every film
// still as read from the bytes an earlier save left there.
SaveResult save(platform::FlexGrid &master, const QString &file, SaveGuard &guard,
                const QString &backupsFolder, bool *windows1252Kept = nullptr,
                SavedRows *rows = nullptr);
// The same for a catalogue that needs no original kept: written when
// `loaded`, refused (NotLoaded) when not.
SaveResult save(platform::FlexGrid &master, const QString &file, bool loaded);

// --- Changes of films (master and view together) ---------------------------------

// Appends the film to both grids with the next Id (its own Id is ignored);
// returns that Id, or nothing when the catalogue is full.
std::optional<qint64> append(platform::FlexGrid &master, platform::FlexGrid &view,
                             const Registo_Filme &film);
// Cells 1 to 8 of film `id` in the master and in the view (when the view
// shows it) take the film's values; the Id stays. False when no master row
// holds the Id.
bool rewrite(platform::FlexGrid &master, platform::FlexGrid &view, qint64 id,
             const Registo_Filme &film);
// One cell of film `id` in both grids.
bool setCell(platform::FlexGrid &master, platform::FlexGrid &view, qint64 id, int column,
             const QString &text);
// Removes film `id` from both grids. False when the master does not hold it.
bool remove(platform::FlexGrid &master, platform::FlexGrid &view, qint64 id);
// Both grids back to their header row.
void clearAll(platform::FlexGrid &master, platform::FlexGrid &view);

// --- The view ----------------------------------------------------------------------

// Rebuilds the view as copies of master rows in master order.
void showAll(const platform::FlexGrid &master, platform::FlexGrid &view);
// The same, taking the rows of `copy`, a grid showAll filled from the
// master as it is now, rather than copying them again.
void showTaken(platform::FlexGrid &copy, platform::FlexGrid &view);
// The films whose category cell equals `category` exactly.
void filterCategory(const platform::FlexGrid &master, platform::FlexGrid &view,
                    const QString &category);
// The films whose name contains `text` (both lower-cased; the text as typed,
// blanks included). A text that is blank once trimmed changes nothing and
// returns false.
bool searchName(const platform::FlexGrid &master, platform::FlexGrid &view, const QString &text);

// --- Category counts -------------------------------------------------------------

struct CategoryCounts
{
    int all = 0;
    std::array<int, kCategoryCount> perCategory{};
};

// Each film counts in the first category whose text equals its category
// cell exactly; a cell equal to none counts only in `all`.
CategoryCounts countCategories(const platform::FlexGrid &master,
                               const std::array<QString, kCategoryCount> &texts);
// "Action (12)".
QString countText(const QString &label, int count);

// --- The editor ---------------------------------------------------------------------

enum class MissingField { None, Name, Category, Type };

// Cleans the film's cells, trims the name, category, type, actors and video
// path (comments, cover and rating as they stand) and names the first
// required field that is empty: the name, then the category, then the type.
MissingField validate(Registo_Filme &film);

} // namespace catalogue

#pragma once

#include "foundation/Class_Ini.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class FlexGrid;
}

// The Data rows of a grid's last full save, kept so that later saves write
// each row that is still as the load read it as those bytes, rather than
// encoding it again (a star click changes one film of tens of thousands).
// A row is still as read only while every cell is the very piece of the
// loaded file's text that the load cut for it: the same place in that text
// and the same size. The text is held here, so no other string can come to
// stand where it is, and a piece is never changed in place (a change of a
// cell gives it another string), so the check cannot be fooled. Rows that
// fail it, and every row of a Windows-1252 save, are encoded as before.
class SavedRows
{
public:
    // The row of `g` that is a loaded row as read, as an index of spans_,
    // or -1. `hint` is where the search starts and, after a find, the index
    // after the one found: rows mostly keep their order.
    qsizetype match(const platform::FlexGrid &g, int row, std::size_t &hint) const;
    // True once a full save has left its bytes here.
    bool encoded() const { return !blocks_.empty(); }

private:
    friend class Class_Save_Grid;
    struct Span
    {
        qsizetype start; // the row's first character in text_
        qsizetype size;  // the row's characters, TABs included
    };
    struct Bytes
    {
        int block = -1; // none yet
        qsizetype at = 0;
        qsizetype size = 0;
    };
    QString text_;
    std::vector<Span> spans_; // in the order of start
    std::vector<Bytes> bytes_;
    std::vector<QByteArray> blocks_;
};

// Copies a grid into the catalogue file and back: appearance (General),
// rows and columns (layout), cell formats that differ from the grid's own
// (CellLayout) and every cell text (Data).
//
// Cell texts are kept on one line of the file: a TAB becomes a space and a
// line break is written as U+2028 (line separator), which reads back as a
// line break. Files of the older program, which hold neither, load as they
// are.
class Class_Save_Grid
{
public:
    // What the last LoadSettings found.
    enum class LoadOutcome {
        Loaded,      // the file was read and every Data row applied
        Missing,     // no such file (or no file name): the grid is untouched
        NoGrid,      // FlexGrid was not set
        Unreadable,  // the file could not be opened or read: nothing applied
        ParseFailed, // a faulty line was skipped: every row that could be read is applied
        Incomplete,  // read, but Data was absent or damaged: rows missing, extra,
                     // repeated or malformed, or lines that are no row; every row
                     // that could be read is applied
        TextDamaged, // read whole, but the file is UTF-8 with bytes that are not:
                     // each such byte was read as Windows-1252
    };

    Class_Save_Grid();
    ~Class_Save_Grid();

    platform::FlexGrid *FlexGrid() const { return grid_.data(); }
    void setFlexGrid(platform::FlexGrid *theGrid) { grid_ = theGrid; }

    // Loads the wanted sections of the file into the grid. True only when the
    // file was read cleanly; see lastLoadOutcome() for the reason otherwise.
    bool LoadSettings(const QString &sFileName, bool bLoadGeneral, bool bLoadLayout, bool bLoadData,
                      bool bLoadCellSettings);
    // Rebuilds the whole file from the grid, straight into a temporary file
    // that replaces the old one only when complete. False without a grid or
    // a file name, or when writing failed (the old file then stays as it
    // was). With no section asked for, nothing is written. A large grid's
    // rows are encoded on worker threads, which only read the grid and are
    // done when the call returns. A save that runs out of memory, on any of
    // them, is a failed save.
    bool SaveSettings(const QString &sFileName, bool bSaveGeneral, bool bSaveLayout, bool bSaveData,
                      bool bSaveCellSettings);

    LoadOutcome lastLoadOutcome() const { return outcome_; }
    // Films below the heading (row 0) that the file should hold and did
    // not, or that could not be read (another number of cells than the row's
    // columns, a line of Data that is no row but holds a row's TABs, a row's
    // line that the end of the file cuts short before it is a whole row),
    // where the file's two counts differ believing the one of fewer films. A
    // row's line cut by line breaks is one row, whatever its pieces look
    // like.
    int skippedDataRows() const { return skippedRows_; }
    // The same, believing the larger: the most that may have been lost.
    int mostSkippedDataRows() const { return mostSkippedRows_; }
    // Data rows below the heading that stood in the file more than once,
    // key and text alike: each was read once. Pieces of a film's line cut
    // by line breaks are no rows, however often one stands.
    int repeatedDataRows() const { return repeatedRows_; }
    // Data rows below the heading that were read whole and hold no text
    // (every cell empty).
    int blankDataRows() const { return blankRows_; }
    // Data rows below the heading that hold nothing but white space and
    // TABs: read whole (the grid keeps them), or of another number of cells
    // (a row that could not be read, left blank, which loses no text).
    int spaceDataRows() const { return spaceRows_; }
    // True when one of those rows, or of the rows with every cell empty,
    // stands before a row that holds text (rows that could not be read
    // aside).
    bool blankRowsBeforeText() const { return blanksBeforeText_; }
    // The file's own counts of its rows, the heading included: the layout's
    // and the Data section's (nothing when missing or not a sane number).
    std::optional<int> layoutRowCount() const { return layoutRows_; }
    std::optional<int> dataRowCount() const { return dataRows_; }
    // The films each of those counts announces: the rows it counts but the
    // heading and the rows read within it that hold no film (a row past a
    // count is none of its rows).
    std::optional<int> layoutFilmCount() const { return layoutFilms_; }
    std::optional<int> dataFilmCount() const { return dataFilms_; }
    // The films whose lines were found below the heading: those read, and
    // those that could not be (skippedDataRows counts them when no count
    // tells of more).
    int filmsFound() const { return filmsFound_; }
    // True when the file ends inside a film's line (no line end after it)
    // that was read: its last cell may be cut short.
    bool lastRowCut() const { return lastRowCut_; }
    // True when both counts are there, equal, and tell the rows found below
    // the heading, with one for the heading (a row's line cut by line breaks
    // is one row).
    bool rowCountsAgree() const { return countsAgree_; }
    // Data rows below the heading whose line held a CR that was read as a
    // line end, or kept in a cell (Class_Ini::Mended).
    int mendedDataRows() const { return mendedRows_; }
    // True when the file is UTF-8 with bytes that are not (whatever the
    // outcome): each such byte was read as Windows-1252, every valid
    // sequence as UTF-8.
    bool textDamaged() const { return textDamaged_; }
    // Reads every Data row as this many cells, whatever the file's own
    // count says; a file that says otherwise has been damaged. 0: the file's.
    void setDataColumns(int cols) { dataColumns_ = cols; }
    // True when the file the last LoadSettings read is wholly in the older
    // program's Windows-1252 letters (no UTF-8 sequence in it).
    bool readAsWindows1252() const { return windows1252Read_; }
    // Saves write Windows-1252 rather than UTF-8; a save with a text that
    // code page cannot hold (or that would read back as UTF-8) writes
    // nothing and fails with kNotWindows1252.
    void setWindows1252(bool windows1252) { windows1252_ = windows1252; }
    static constexpr int kNotWindows1252 = Class_Ini::kNotWindows1252;
    // The rows the last LoadSettings read, for the saves after it (null when
    // its rows are no pieces of the file's text).
    std::shared_ptr<SavedRows> takeSavedRows() { return std::move(savedRows_); }
    // Saves write the rows that are still as read from `rows` and leave
    // their bytes there; null: every row is encoded.
    void setSavedRows(SavedRows *rows) { rows_ = rows; }
    // The error number of the last save's write (0 when it succeeded).
    int lastSaveError() const { return saveError_; }
    // Error numbers of a save that could not build the file's text: no
    // memory for it, or any other failure of a worker thread.
    static constexpr int kOutOfMemory = 7;
    static constexpr int kInternalError = 51;

    // For tests: called on its worker thread as each run of a large grid's
    // rows is encoded, with the run's number from 0; what it throws is that
    // run's failure.
    using RowRunHook = std::function<void(int run)>;
    static void setRowRunHook(RowRunHook hook);

private:
    bool FileExists(const QString &path) const;
    int writeFile(const QString &sFileName, bool bSaveGeneral, bool bSaveLayout, bool bSaveData,
                  bool bSaveCellSettings);
    void SaveGeneral(Class_Ini::FileWriter &out) const;
    void SaveLayout(Class_Ini::FileWriter &out) const;
    void SaveCellLayout(Class_Ini::FileWriter &out) const;
    class RowBlocks;
    int SaveData(Class_Ini::FileWriter &out, RowBlocks *rows) const;
    void LoadGeneral();
    void LoadLayout();
    void LoadCellLayout();
    bool LoadData(bool layoutCount);
    bool applyRow(int r, const QString &row, int cols, std::vector<qsizetype> &tabs,
                  std::vector<QString> &cells);

    QPointer<platform::FlexGrid> grid_;
    std::unique_ptr<Class_Ini> document_;
    LoadOutcome outcome_ = LoadOutcome::Missing;
    int skippedRows_ = 0;
    int mostSkippedRows_ = 0;
    int repeatedRows_ = 0;
    int blankRows_ = 0;
    int spaceRows_ = 0;
    bool blanksBeforeText_ = false;
    std::optional<int> layoutRows_;
    std::optional<int> dataRows_;
    std::optional<int> layoutFilms_;
    std::optional<int> dataFilms_;
    int filmsFound_ = 0;
    bool lastRowCut_ = false;
    bool countsAgree_ = false;
    int mendedRows_ = 0;
    bool textDamaged_ = false;
    bool windows1252Read_ = false;
    bool windows1252_ = false;
    int dataColumns_ = 0;
    int saveError_ = 0;
    std::shared_ptr<SavedRows> savedRows_;
    SavedRows *rows_ = nullptr;
};

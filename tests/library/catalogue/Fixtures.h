/*
 * Helpers that build film grids for the catalogue tests and read results back. Fill writes a
 * heading row and then one row per film, and Cells reads one column of the film rows below that
 * heading. ReadAll and DataFile load files from disk and from the test data folder.
 */
#pragma once

#include "library/Catalogue.h"
#include "platform/Grid/FlexGrid.h"
#include "tests/support/QtValuePrinters.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <ostream>

// Lets gtest print a QStringList in failure messages as "[a, b]".
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

// A film with the cells a test cares about.
inline Registo_Filme Film(const QString &id, const QString &name, const QString &category,
                          const QString &rating = QStringLiteral("0"))
{
    // Type is always "Filme" and the video path comes from the name, so "Alpha" gives
    // "/films/Alpha.avi".
    return {id, name, category, QStringLiteral("Filme"), rating, {}, {}, "/films/" + name + ".avi",
            {}};
}

// A film grid holding exactly these films (header row "Id", "Name"...).
inline void Fill(platform::FlexGrid &grid, std::initializer_list<Registo_Filme> films)
{
    catalogue::shapeGrid(grid);
    grid.setRows(1);
    grid.setRowTexts(
        0, {"Id", "Name", "Category", "Type", "Rating", "Actors", "Comments", "Video", "Cover"});
    for (const Registo_Filme &f : films) {
        // Grows the grid by one row per film, so row r holds the r-th film.
        grid.setRows(grid.Rows() + 1);
        grid.setRowTexts(grid.Rows() - 1, f.cells());
    }
}

// One column of every film row.
inline QStringList Cells(const platform::FlexGrid &grid, int column)
{
    QStringList out;
    // Starts at row 1 to skip the heading; a grid with only its heading gives an empty list.
    for (int r = 1; r < grid.Rows(); ++r)
        out << grid.TextMatrix(r, column);
    return out;
}

inline QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString DataFile(const char *name)
{
    return QStringLiteral(QUORLEN_SOURCE_DIR "/tests/library/catalogue/data/") +
           QString::fromLatin1(name);
}

#pragma once

#include "library/FilmsFromFiles.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class FlexGrid;
}

// Films and covers from dropped files, and the appending of films that the
// drops and the folder import share.
namespace library {

class FilmCatalogue;

// What the drops and the folder import reach of the catalogue: the film
// catalogue (its master grid and the view grid the list shows), which saves
// every change itself, and the main window's steps that follow a change.
struct CatalogueAccess
{
    FilmCatalogue *films = nullptr;
    // Removes and refills the icon and gallery tiles.
    std::function<void()> rebuildTiles;
    // The selection sync (the film list's click).
    std::function<void()> syncSelection;
    // A cover was set at this path: the tiles showing it redraw it.
    std::function<void(const QString &path)> coverChanged;
    // A user message (kind, text).
    std::function<void(const QString &kind, const QString &text)> message;
};

// The view row to select after films were appended at `firstNewRow`: the
// film selected before (`noted`), or the first new film when none was, so
// that Play, Edit and the stars never act on the heading row.
int rowAfterAppend(int noted, int firstNewRow, const AppendedFilms &appended);
// Tells the user that `refused` films did not fit in the catalogue (the
// "catalogue full" message); nothing when none were refused.
void refuseOverflow(const CatalogueAccess &catalogue, int refused);

// True when the file's extension (after its last ".") is bmp or jpg, in any
// letter case.
bool isCoverPicture(const QString &path);

// Files dropped on the list or on a view's background: each becomes a film
// at the end of both grids; the selection stays on the film it was on, the
// tiles are rebuilt and the catalogue saved. Files beyond the catalogue's
// capacity are refused with the "catalogue full" message, after the ones
// that fit were added and saved.
void dropFilms(const CatalogueAccess &catalogue, const QStringList &files);
// Pictures dropped on the cover panel: the cover of the selected film.
void dropCoverOnPanel(const CatalogueAccess &catalogue, const QStringList &files);
// Pictures dropped on tile `index`: the cover of the film in view row
// index + 1, which becomes the selected film (also when no film was
// selected before).
void dropCoverOnTile(const CatalogueAccess &catalogue, int index, const QStringList &files);

} // namespace library

#pragma once

#include "library/FilmsFromFiles.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {
class FlexGrid;
}

// Films and covers from dropped files, and the appending of films that the
// drops and the folder import share.
namespace library {

class FilmCatalogue;

// The view row to select after films were appended at `firstNewRow`: the
// film selected before (`noted`), or the first new film when none was, so
// that Play, Edit and the stars never act on the heading row.
int rowAfterAppend(int noted, int firstNewRow, const AppendedFilms &appended);

// True when the file's extension (after its last ".") is bmp or jpg, in any
// letter case.
bool isCoverPicture(const QString &path);

// Films and covers from dropped files and from the folder import, into the
// film catalogue (which saves every change itself). What followed a change
// it tells by its signals; the window connects them to its views.
class FilmDrops : public QObject
{
    Q_OBJECT
public:
    explicit FilmDrops(FilmCatalogue &films, QObject *parent = nullptr);

    FilmCatalogue &films() const { return films_; }

    // Files dropped on the list or on a view's background: each becomes a
    // film at the end of both grids; the selection stays on the film it was
    // on, and the tiles are rebuilt. Files beyond the catalogue's capacity
    // are refused with the "catalogue full" message, after the ones that fit
    // were added and saved; files whose paths the catalogue cannot store
    // (catalogue::storablePath) are left out with a message naming them.
    // The covers and the folder import refuse such paths alike.
    void dropFilms(const QStringList &files);
    // Pictures dropped on the cover panel: the cover of the selected film.
    void dropCoverOnPanel(const QStringList &files);
    // Pictures dropped on tile `index`: the cover of the film in view row
    // index + 1, which becomes the selected film (also when no film was
    // selected before).
    void dropCoverOnTile(int index, const QStringList &files);
    // The folder import appended `appended` at view row `firstNewRow` while
    // view row `noted` was selected: the selection, the tiles and the
    // selection sync follow, and films that did not fit are refused with the
    // "catalogue full" message.
    void filesImported(const AppendedFilms &appended, int noted, int firstNewRow);

Q_SIGNALS:
    // Films were added: the icon and gallery tiles are to be rebuilt.
    void filmsAdded();
    // The selection moved from code: the window syncs to it as to a click on
    // the film list.
    void selectionMoved();
    // A cover was set at this path: the tiles and the cover panel showing it
    // read it again.
    void coverChanged(const QString &path);
    // A user message (kind, text).
    void message(const QString &kind, const QString &text);

private:
    void refuseCover();
    void refuseUnstorable(const QStringList &paths);
    void refuseOverflow(int refused);
    void coverStored(const QString &path);

    FilmCatalogue &films_;
};

} // namespace library

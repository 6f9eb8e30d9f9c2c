#include "library/Drops/FilmDrops.h"

#include "foundation/LanguageText.h"
#include "foundation/Module_Geral.h"
#include "library/Catalogue.h"
#include "library/FilmCatalogue.h"
#include "library/Textos_Biblioteca.h"
#include "platform/Grid/FlexGrid.h"

#include <algorithm>

namespace library {

using catalogue::masterRowOf;

FilmDrops::FilmDrops(FilmCatalogue &films, QObject *parent) : QObject(parent), films_(films) {}

void FilmDrops::refuseCover()
{
    const QString &file = Module_Geral::Caminho_Idioma;
    Q_EMIT message(QStringLiteral("Error"),
                   languageText(Lng::Message::Error_Could_Not_Load_Image, file) +
                       QStringLiteral("\r\n") +
                       languageText(Lng::Message::Error_Supports_Type, file));
}

// The catalogue saved the cover itself: the views follow.
void FilmDrops::coverStored(const QString &path)
{
    Q_EMIT coverChanged(path);
    Q_EMIT selectionMoved();
}

// Files whose paths the catalogue cannot store as they are: named, and
// left out rather than stored as a path of another file.
void FilmDrops::refuseUnstorable(const QStringList &paths)
{
    if (!paths.isEmpty())
        Q_EMIT message(QStringLiteral("Error"), Textos_Biblioteca::unstorablePathsMessage(paths));
}

void FilmDrops::refuseOverflow(int refused)
{
    if (refused <= 0)
        return;
    Q_EMIT message(
        QStringLiteral("Error"),
        Textos_Biblioteca::Mensagem(Textos_Biblioteca::CatalogueFull, films_.filmCount()));
}

int rowAfterAppend(int noted, int firstNewRow, const AppendedFilms &appended)
{
    return noted >= 1 || appended.added == 0 ? noted : firstNewRow;
}

bool isCoverPicture(const QString &path)
{
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return false;
    const QString extension = path.mid(dot + 1);
    return extension.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0 ||
           extension.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0;
}

void FilmDrops::dropFilms(const QStringList &files)
{
    if (files.isEmpty())
        return;
    platform::FlexGrid &view = films_.shown();
    platform::FlexGrid &master = films_.master();
    const int firstNewRow = view.Rows();
    const AppendedFilms appended = films_.addFiles(files);
    if (appended.added == 0) {
        refuseUnstorable(appended.unstorable);
        refuseOverflow(appended.refused);
        return;
    }
    const int chosen = rowAfterAppend(view.Row(), firstNewRow, appended);
    const int masterRow = chosen >= 1 ? masterRowOf(master, view, chosen) : 0;
    if (masterRow >= 0)
        master.setRow(masterRow);
    // Selecting from code raises the grid's events, which run the selection
    // sync as a user's click would.
    view.select(chosen, catalogue::ColId, chosen, view.Cols() - 1);
    Q_EMIT filmsAdded();
    refuseUnstorable(appended.unstorable);
    refuseOverflow(appended.refused);
}

void FilmDrops::filesImported(const AppendedFilms &appended, int noted, int firstNewRow)
{
    platform::FlexGrid &view = films_.shown();
    const int chosen = rowAfterAppend(noted, firstNewRow, appended);
    view.select(chosen, catalogue::ColId, chosen, view.Cols() - 1);
    Q_EMIT filmsAdded();
    Q_EMIT selectionMoved();
    // The films that fitted are in and saved; the user learns that the rest
    // were not, instead of a window closing as if all were.
    refuseUnstorable(appended.unstorable);
    refuseOverflow(appended.refused);
}

void FilmDrops::dropCoverOnPanel(const QStringList &files)
{
    platform::FlexGrid &view = films_.shown();
    const int row = view.Row();
    if (row < 1 || row >= view.Rows())
        return;
    const int masterRow = masterRowOf(films_.master(), view, row);
    if (masterRow > 0)
        films_.master().setRow(masterRow);
    for (const QString &path : files) {
        if (!isCoverPicture(path)) {
            refuseCover();
            continue;
        }
        if (!catalogue::storablePath(path)) {
            refuseUnstorable({path});
            continue;
        }
        films_.setCover(row, path);
        coverStored(path);
    }
}

void FilmDrops::dropCoverOnTile(int index, const QStringList &files)
{
    platform::FlexGrid &view = films_.shown();
    const int row = index + 1;
    // The tile names its film: a drop on it counts even while no film is
    // selected (right after the first films were dropped into an empty
    // catalogue, the selection is still on the header).
    if (row < 1 || row >= view.Rows())
        return;
    for (const QString &path : files) {
        if (!isCoverPicture(path)) {
            refuseCover();
            continue;
        }
        if (!catalogue::storablePath(path)) {
            refuseUnstorable({path});
            continue;
        }
        const int masterRow = films_.setCover(row, path);
        view.setRow(row);
        if (masterRow > 0)
            films_.master().setRow(masterRow);
        coverStored(path);
    }
    view.setCol(catalogue::ColId);
    view.setColSel(view.Cols() - 1);
    Q_EMIT selectionMoved();
}

} // namespace library

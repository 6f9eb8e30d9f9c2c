#include "library/Drops/FilmDrops.h"

#include "foundation/LanguageText.h"
#include "foundation/Module_Geral.h"
#include "library/Catalogue.h"
#include "library/FilmCatalogue.h"
#include "library/Textos_Biblioteca.h"
#include "platform/Grid/FlexGrid.h"

#include <algorithm>

namespace library {

namespace {

using catalogue::masterRowOf;

void call(const std::function<void()> &step)
{
    if (step)
        step();
}

void refuseCover(const CatalogueAccess &catalogue)
{
    if (!catalogue.message)
        return;
    const QString &file = Module_Geral::Caminho_Idioma;
    catalogue.message(QStringLiteral("Error"),
                      languageText(Lng::Message::Error_Could_Not_Load_Image, file) +
                          QStringLiteral("\r\n") +
                          languageText(Lng::Message::Error_Supports_Type, file));
}

// The catalogue saved the cover itself: the views follow.
void coverStored(const CatalogueAccess &catalogue, const QString &path)
{
    if (catalogue.coverChanged)
        catalogue.coverChanged(path);
    call(catalogue.syncSelection);
}

} // namespace

void refuseOverflow(const CatalogueAccess &catalogue, int refused)
{
    if (refused <= 0 || !catalogue.message)
        return;
    catalogue.message(QStringLiteral("Error"),
                      Textos_Biblioteca::Mensagem(Textos_Biblioteca::CatalogueFull,
                                                  catalogue.films->filmCount()));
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

void dropFilms(const CatalogueAccess &catalogue, const QStringList &files)
{
    if (!catalogue.films || files.isEmpty())
        return;
    platform::FlexGrid &view = catalogue.films->shown();
    platform::FlexGrid &master = catalogue.films->master();
    const int firstNewRow = view.Rows();
    const AppendedFilms appended = catalogue.films->addFiles(files);
    if (appended.added == 0) {
        refuseOverflow(catalogue, appended.refused);
        return;
    }
    const int chosen = rowAfterAppend(view.Row(), firstNewRow, appended);
    const int masterRow = chosen >= 1 ? masterRowOf(master, view, chosen) : 0;
    if (masterRow >= 0)
        master.setRow(masterRow);
    // Selecting from code raises the grid's events, which run the selection
    // sync as a user's click would.
    view.select(chosen, catalogue::ColId, chosen, view.Cols() - 1);
    call(catalogue.rebuildTiles);
    refuseOverflow(catalogue, appended.refused);
}

void dropCoverOnPanel(const CatalogueAccess &catalogue, const QStringList &files)
{
    if (!catalogue.films)
        return;
    platform::FlexGrid &view = catalogue.films->shown();
    const int row = view.Row();
    if (row < 1 || row >= view.Rows())
        return;
    const int masterRow = masterRowOf(catalogue.films->master(), view, row);
    if (masterRow > 0)
        catalogue.films->master().setRow(masterRow);
    for (const QString &path : files) {
        if (!isCoverPicture(path)) {
            refuseCover(catalogue);
            continue;
        }
        catalogue.films->setCover(row, path);
        coverStored(catalogue, path);
    }
}

void dropCoverOnTile(const CatalogueAccess &catalogue, int index, const QStringList &files)
{
    if (!catalogue.films)
        return;
    platform::FlexGrid &view = catalogue.films->shown();
    const int row = index + 1;
    // The tile names its film: a drop on it counts even while no film is
    // selected (right after the first films were dropped into an empty
    // catalogue, the selection is still on the header).
    if (row < 1 || row >= view.Rows())
        return;
    for (const QString &path : files) {
        if (!isCoverPicture(path)) {
            refuseCover(catalogue);
            continue;
        }
        const int masterRow = catalogue.films->setCover(row, path);
        view.setRow(row);
        if (masterRow > 0)
            catalogue.films->master().setRow(masterRow);
        coverStored(catalogue, path);
    }
    view.setCol(catalogue::ColId);
    view.setColSel(view.Cols() - 1);
    call(catalogue.syncSelection);
}

} // namespace library

/*
 * Turns file paths into catalogue film rows and appends a batch of them to a master grid and a
 * view grid together. appendFilms sorts the paths into storable and unstorable, caps the batch at
 * the catalogue's remaining room and takes one block of Ids. It then grows both grids and fills
 * each new row with the cells from filmFromFile, which names the film through filmNameFromPath.
 */
#include "library/FilmsFromFiles.h"

#include "library/Catalogue.h"
#include "platform/Grid/FlexGrid.h"

#include <algorithm>

namespace library {

QString filmNameFromPath(const QString &path)
{
    QString p = path;
    // Trailing separators are dropped, but a lone "/" is kept; "C:/Films/Lost/" becomes
    // "C:/Films/Lost", so the name is "Lost".
    while (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))))
        p.chop(1);
    // Either separator counts, so Windows and Unix paths both split. With no separator lastIndexOf
    // gives -1, and mid(0) keeps the whole string.
    const qsizetype slash =
        std::max(p.lastIndexOf(QLatin1Char('/')), p.lastIndexOf(QLatin1Char('\\')));
    const QString fileName = p.mid(slash + 1);
    // The last dot wins: "clip.v2.avi" has its dot at 7, giving "clip.v2".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A name that is all extension (".hidden") keeps it whole.
    return dot <= 0 ? fileName : fileName.left(dot);
}

QStringList filmFromFile(qint64 id, const QString &path)
{
    Registo_Filme film;
    film.Id = QString::number(id);
    film.Nome = filmNameFromPath(path);
    film.Categoria = QStringLiteral("Another");
    film.Tipo = QStringLiteral("Filme");
    film.Classificacao = QStringLiteral("0");
    film.Directorio = path;
    return catalogue::cleanFilm(film).cells();
}

AppendedFilms appendFilms(platform::FlexGrid &master, platform::FlexGrid &view,
                          const QStringList &given)
{
    QStringList paths;
    QStringList unstorable;
    for (const QString &path : given)
        (catalogue::storablePath(path) ? paths : unstorable).append(path);
    // Room never goes below zero, even past kMaxFilms. With kMaxFilms 100, 98 films and 5 storable
    // paths, room is 2, count is 2 and refused is 3.
    const int room = std::max(0, catalogue::kMaxFilms - catalogue::filmCount(master));
    const int count = std::min<int>(room, static_cast<int>(paths.size()));
    // The result is built before any grid changes, so the early return still reports refused and
    // unstorable paths.
    const AppendedFilms result{count, static_cast<int>(paths.size()) - count, unstorable};
    if (count == 0)
        return result;
    catalogue::shapeGrid(master);
    catalogue::shapeGrid(view);
    // ids[i] goes to paths[i] in both grids, so a master row and its view copy share one Id.
    const std::vector<qint64> ids = catalogue::nextIds(master, count);
    const int masterStart = master.Rows();
    const int viewStart = view.Rows();
    // Each grid's redraw state is saved and put back as it was, not forced on, so a caller that
    // had redraw off keeps it off.
    const bool masterRedraw = master.Redraw();
    const bool viewRedraw = view.Redraw();
    master.setRedraw(false);
    view.setRedraw(false);
    // The new rows are masterStart to masterStart+count-1, after every existing row.
    master.setRows(masterStart + count);
    view.setRows(viewStart + count);
    // A grid that held only its header gets its fixed header row back.
    catalogue::shapeGrid(master);
    catalogue::shapeGrid(view);
    for (int i = 0; i < count; ++i) {
        // The first count storable paths are taken in the given order; the ones after them are the
        // refused ones.
        const QStringList cells = filmFromFile(ids[std::size_t(i)], paths.at(i));
        master.setRowTexts(masterStart + i, cells);
        view.setRowTexts(viewStart + i, cells);
    }
    master.setRedraw(masterRedraw);
    view.setRedraw(viewRedraw);
    return result;
}

} // namespace library

#include "library/FilmCatalogue.h"

#include "platform/AtomicFile.h"

using namespace catalogue;

namespace library {

FilmCatalogue::FilmCatalogue(CatalogueHost host) : host_(std::move(host))
{
    master_.setObjectName(QStringLiteral("MSFlexGrid1"));
    master_.setCols(ColumnCount);
    master_.setRows(1);
    master_.setFixedRows(1);
    master_.setFixedCols(1);
}

platform::FlexGrid &FilmCatalogue::view()
{
    return view_ ? *view_ : noView_;
}

// ---- load

LoadReport FilmCatalogue::load(const platform::ProgramFolder &folder)
{
    folder_ = folder;
    // Only this instance may save into the folder (it holds its lock), so a
    // temporary file found there is what a killed save left behind.
    for (const QString &f : {folder.file(QStringLiteral("Data")), folder.backupsFolder(),
                             folder.file(QStringLiteral("Options"))})
        platform::AtomicFile::removeStaleTemporaries(f);

    const LoadReport report = catalogue::load(master_, folder.libraryFile());
    guard_ = guardAfter(report.result);
    loaded_ = report.result == LoadResult::Empty || report.result == LoadResult::Loaded;
    return report;
}

// ---- save

SaveResult FilmCatalogue::save()
{
    const SaveResult result =
        catalogue::save(master_, folder_.libraryFile(), guard_, folder_.backupsFolder());
    if (result != SaveResult::Written && result != SaveResult::Removed && host_.saveFailed)
        host_.saveFailed(result);
    return result;
}

void FilmCatalogue::commit()
{
    save();
    if (host_.filmsChanged)
        host_.filmsChanged();
}

// ---- changes

std::optional<qint64> FilmCatalogue::add(const Registo_Filme &film)
{
    return catalogue::append(master_, view(), film);
}

bool FilmCatalogue::rewrite(qint64 id, const Registo_Filme &film)
{
    return catalogue::rewrite(master_, view(), id, film);
}

bool FilmCatalogue::remove(qint64 id)
{
    return catalogue::remove(master_, view(), id);
}

bool FilmCatalogue::rate(qint64 id, int rating)
{
    if (!setCell(master_, view(), id, ColRating, QString::number(rating)))
        return false;
    save();
    return true;
}

void FilmCatalogue::clear()
{
    clearAll(master_, view());
    if (host_.cleared)
        host_.cleared();
    // After a damaged load the file is still kept in the backups before the
    // (empty) catalogue replaces it.
    commit();
}

// ---- backup

qint64 FilmCatalogue::backup(const QDate &day)
{
    return copyFile(folder_.libraryFile(), backup::backupPath(folder_.path(), day));
}

qint64 FilmCatalogue::copyFile(const QString &from, const QString &to)
{
    const backup::Result copy = backup::copyFile(
        from, to, [this] { return host_.confirmReplace && host_.confirmReplace(); });
    if (copy.outcome != backup::Outcome::Declined && host_.backupDone)
        host_.backupDone(copy.outcome);
    return copy.bytes;
}

} // namespace library

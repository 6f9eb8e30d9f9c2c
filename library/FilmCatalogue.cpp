#include "library/FilmCatalogue.h"

#include "foundation/Class_Save_Grid.h"

#include "platform/System/AtomicFile.h"
#include "platform/System/WorkerThreads.h"

#include <QFileInfo>
#include <QThread>

#include <system_error>

using namespace catalogue;

namespace library {

namespace {

// The master grid as it is before a load: the header row alone.
void shapeEmpty(platform::FlexGrid &grid)
{
    grid.setCols(ColumnCount);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
}

// Only this instance may save into the folder (it holds its lock), so a
// temporary file found there is what a killed save left behind. A catalogue
// or preferences file that is a link is saved beside the file it names,
// wherever that is: the leftovers of its own saves go there too.
void removeStaleTemporaries(const platform::ProgramFolder &folder)
{
    for (const QString &f : {folder.file(QStringLiteral("Data")), folder.backupsFolder(),
                             folder.file(QStringLiteral("Options"))})
        platform::AtomicFile::removeStaleTemporaries(f);
    for (const QString &f : {folder.libraryFile(), folder.preferencesFile()})
        if (QFileInfo(f).isSymLink())
            platform::AtomicFile::removeStaleTemporariesOf(f);
}

FilmCatalogue::ThreadStartHook &threadStartHook()
{
    static FilmCatalogue::ThreadStartHook hook;
    return hook;
}

} // namespace

FilmCatalogue::FilmCatalogue(QObject *parent) : QObject(parent)
{
    master_.setObjectName(QStringLiteral("MSFlexGrid1"));
    shapeEmpty(master_);
}

FilmCatalogue::~FilmCatalogue() = default;

platform::FlexGrid &FilmCatalogue::view()
{
    return view_ ? *view_ : noView_;
}

// ---- load

void FilmCatalogue::startLoading(const platform::ProgramFolder &folder)
{
    if (loading_.valid())
        return;
    loadingFolder_ = folder.path();
    // Here and not on the thread: the window writes its settings into the
    // folder meanwhile, through temporary files of the same kind.
    removeStaleTemporaries(folder);
    QThread *home = QThread::currentThread();
    waiting_ = std::make_shared<std::atomic<bool>>(false);
    try {
        if (const ThreadStartHook &hook = threadStartHook())
            hook();
        loading_ = startLoadThread(folder, home, waiting_);
    } catch (const std::system_error &) {
        // The system has no thread to give: with nothing started ahead,
        // load() reads the catalogue on the window's thread.
    }
}

void FilmCatalogue::setThreadStartHook(ThreadStartHook hook)
{
    threadStartHook() = std::move(hook);
}

platform::WorkerThreads::Job<FilmCatalogue::Loaded>
FilmCatalogue::startLoadThread(const platform::ProgramFolder &folder, QThread *home,
                               const std::shared_ptr<std::atomic<bool>> &waiting)
{
    const auto load = [folder, home, waiting] {
        Loaded loaded;
        // Made, filled and handed back without ever being shared, so the
        // thread needs no lock; the grid belongs to the window's thread
        // again before it is handed over.
        loaded.grid = std::make_unique<platform::FlexGrid>();
        shapeEmpty(*loaded.grid);
        loaded.report = catalogue::load(*loaded.grid, folder.libraryFile());
        // The copy the list shows first, made here while the window is still
        // building; once the window waits, it makes the copy faster itself.
        if (!*waiting) {
            loaded.shown = std::make_unique<platform::FlexGrid>();
            catalogue::showAll(*loaded.grid, *loaded.shown);
            loaded.shown->moveToThread(home);
        }
        loaded.grid->moveToThread(home);
        return loaded;
    };
    // Waited for: the window takes it in at its place in the load sequence.
    return platform::WorkerThreads::shared().run(load, platform::WorkerThreads::Priority::Waited,
                                                 "catalogue-load");
}

LoadReport FilmCatalogue::load(const platform::ProgramFolder &folder)
{
    folder_ = folder;
    LoadReport report;
    if (loading_.valid() && loadingFolder_ == folder.path()) {
        *waiting_ = true;
        Loaded loaded = loading_.get();
        master_.swapContents(*loaded.grid);
        shownAhead_ = std::move(loaded.shown);
        report = loaded.report;
    } else {
        // Another folder's load ends first: it must not write into this one's.
        loading_ = {};
        shownAhead_.reset();
        removeStaleTemporaries(folder);
        report = catalogue::load(master_, folder.libraryFile());
    }
    guard_ = guardAfter(report);
    savedRows_ = report.savedRows;
    loaded_ = report.result == LoadResult::Empty || report.result == LoadResult::Loaded;
    return report;
}

void FilmCatalogue::showAll(platform::FlexGrid &view)
{
    // The copy is good while the master has the rows it was made from; a
    // change of films drops it before it could be taken.
    if (shownAhead_ && shownAhead_->Rows() == master_.Rows()) {
        const std::unique_ptr<platform::FlexGrid> copy = std::move(shownAhead_);
        catalogue::showTaken(*copy, view);
        return;
    }
    shownAhead_.reset();
    catalogue::showAll(master_, view);
}

// ---- save

SaveResult FilmCatalogue::save()
{
    bool keptInWindows1252 = false;
    const SaveResult result =
        catalogue::save(master_, folder_.libraryFile(), guard_, folder_.backupsFolder(),
                        &keptInWindows1252, savedRows_.get());
    // Once only: the guard then leaves Windows1252 for good.
    if (keptInWindows1252)
        Q_EMIT windows1252Kept();
    if (!saved(result))
        Q_EMIT saveFailed(result);
    return result;
}

SaveResult FilmCatalogue::commit()
{
    const SaveResult result = save();
    Q_EMIT filmsChanged();
    return result;
}

// ---- changes

// Each change commits itself, so no caller can leave one unsaved; a change
// that found nothing to change writes nothing.
std::optional<qint64> FilmCatalogue::add(const Registo_Filme &film)
{
    shownAhead_.reset();
    const std::optional<qint64> id = catalogue::append(master_, view(), film);
    if (id)
        commit();
    return id;
}

bool FilmCatalogue::rewrite(qint64 id, const Registo_Filme &film)
{
    shownAhead_.reset();
    if (!catalogue::rewrite(master_, view(), id, film))
        return false;
    commit();
    return true;
}

bool FilmCatalogue::remove(qint64 id)
{
    shownAhead_.reset();
    if (!catalogue::remove(master_, view(), id))
        return false;
    commit();
    return true;
}

AppendedFilms FilmCatalogue::addFiles(const QStringList &paths)
{
    shownAhead_.reset();
    const AppendedFilms appended = appendFilms(master_, view(), paths);
    if (appended.added > 0)
        commit();
    return appended;
}

int FilmCatalogue::setCover(int viewRow, const QString &path)
{
    shownAhead_.reset();
    platform::FlexGrid &shown = view();
    shown.setTextMatrix(viewRow, ColCover, path);
    const int masterRow = masterRowOf(master_, shown, viewRow);
    if (masterRow > 0)
        master_.setTextMatrix(masterRow, ColCover, path);
    commit();
    return masterRow;
}

bool FilmCatalogue::rate(qint64 id, int rating)
{
    shownAhead_.reset();
    if (!setCell(master_, view(), id, ColRating, QString::number(rating)))
        return false;
    // The count does not move, but the bar is filled again as after every
    // save: its names follow a language picked since the last one.
    commit();
    return true;
}

SaveResult FilmCatalogue::clear()
{
    shownAhead_.reset();
    clearAll(master_, view());
    Q_EMIT cleared();
    // After a damaged load the file is still kept in the backups before the
    // (empty) catalogue replaces it.
    return commit();
}

// ---- backup

qint64 FilmCatalogue::backup(const QDate &day)
{
    return copyFile(folder_.libraryFile(), backup::backupPath(folder_.path(), day));
}

qint64 FilmCatalogue::copyFile(const QString &from, const QString &to)
{
    const backup::Result copy =
        backup::copyFile(from, to, [this] { return confirmReplace_ && confirmReplace_(); });
    if (copy.outcome != backup::Outcome::Declined)
        Q_EMIT backupDone(copy.outcome);
    return copy.bytes;
}

} // namespace library

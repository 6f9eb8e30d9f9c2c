#pragma once

#include "library/Backup.h"
#include "library/Catalogue.h"
#include "library/FilmsFromFiles.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/System/ProgramFolder.h"
#include "platform/System/WorkerThreads.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace library {

// The film catalogue as one object: the master grid (the whole catalogue,
// never shown), how its load went, and the steps that follow every change:
// the save (which, after a damaged load, first keeps the original file in
// the backups), the recount the views are told of, clear-all and the backup
// copy. The grid of the films shown (the list's grid) is the views'; the
// catalogue changes it with the master, so both keep the same Ids.
//
// Shows nothing and reads no language file: it tells outcomes, not texts
// (the words are the window's), so the catalogue works without a window.
class FilmCatalogue : public QObject
{
    Q_OBJECT
public:
    explicit FilmCatalogue(QObject *parent = nullptr);
    ~FilmCatalogue() override;

    // Asked when a backup copy of that name is there already: true replaces
    // it. Left unset, the answer is "no".
    void setReplaceQuestion(std::function<bool()> question)
    {
        confirmReplace_ = std::move(question);
    }
    // The grid of the films shown; additions, rewrites and removals reach
    // it too. May be left unset.
    void setView(platform::FlexGrid *view) { view_ = view; }
    // That grid (an empty stand-in while none is set).
    platform::FlexGrid &shown() { return view(); }

    platform::FlexGrid &master() { return master_; }
    const platform::FlexGrid &master() const { return master_; }
    int filmCount() const { return catalogue::filmCount(master_); }

    // ---- load
    // Removes what killed saves left in the folder and loads its catalogue
    // file into the master grid. The header row is the caller's to write.
    catalogue::LoadReport load(const platform::ProgramFolder &folder);
    // Starts the same steps for `folder` on the program's worker threads,
    // into a grid of their own, so the window can build itself meanwhile; the
    // master grid is not touched until load() takes the result (waiting for
    // it). Only the instance holding the folder's lock may call it. When no
    // thread has taken the load by then, load() does the whole load itself.
    void startLoading(const platform::ProgramFolder &folder);
    // For tests: asked just before the load is handed to a thread; a
    // std::system_error it throws stands for the system refusing a thread.
    using ThreadStartHook = std::function<void()>;
    static void setThreadStartHook(ThreadStartHook hook);
    // True once the catalogue file was read whole (or there was none).
    bool loaded() const { return loaded_; }
    // What the next save must see to first: until the load has run nothing
    // is saved, so a broken start-up cannot write a partial catalogue over
    // the user's file; after a damaged load the file is kept in the backups
    // before it is first written over.
    catalogue::SaveGuard saveGuard() const { return guard_; }

    // True once a load started ahead has ended on its thread (load() then
    // takes it without waiting).
    bool loadingEnded() const { return loading_.ready(); }
    // Shows every film in `view`. Right after a load started ahead, the copy
    // that thread made is taken in rather than made again.
    void showAll(platform::FlexGrid &view);

    // ---- save
    // Writes the catalogue file, telling the host when it cannot.
    catalogue::SaveResult save();
    // The steps after every change of films: the save, then the views are
    // told (filmsChanged), whether the save went through or not. Returns
    // how the save went.
    catalogue::SaveResult commit();

    // ---- changes of films, in the master and the view, each committed (saved,
    // then the views told) as soon as it is made; a failed save is told
    // through the host and the change stays in the grids.
    // Appends the film with the next Id; nothing when the catalogue is full.
    std::optional<qint64> add(const Registo_Filme &film);
    // False (and nothing saved) when no film holds the Id.
    bool rewrite(qint64 id, const Registo_Filme &film);
    bool remove(qint64 id);
    // One film per file at the end of both grids (see appendFilms), in one
    // commit; nothing is saved when none fitted.
    AppendedFilms addFiles(const QStringList &paths);
    // The cover of the film in row `viewRow` of the view, there and in its
    // master row, committed. Returns that master row (-1 when the film is not
    // in the master: the view alone shows the cover).
    int setCover(int viewRow, const QString &path);
    // The film's rating, committed as every change is (the views then show
    // the category bar again, in the current language). False when no film
    // holds the Id.
    bool rate(qint64 id, int rating);
    // Every film goes; the views are told, then the empty catalogue is
    // committed. Returns how its save went: only a saved result means the
    // file no longer holds the films.
    catalogue::SaveResult clear();

    // ---- backup
    // The dated copy of the catalogue file in Data/Backups for `day`.
    qint64 backup(const QDate &day);
    // Copies `from` to `to`, asking before it replaces a copy and telling
    // how it went; the bytes copied.
    qint64 copyFile(const QString &from, const QString &to);

Q_SIGNALS:
    // A save wrote nothing (NotLoaded, OriginalNotKept or Failed).
    void saveFailed(catalogue::SaveResult result);
    // How a backup copy went (Copied, SourceMissing or Failed; Declined is
    // the user's own answer and not told).
    void backupDone(backup::Outcome outcome);
    // Films were added, rewritten or removed and the catalogue saved: the
    // category counts may have moved.
    void filmsChanged();
    // The catalogue file was in the older program's Windows-1252 letters and
    // a text came that they cannot hold: the file was kept in the backups
    // as it was, and the catalogue is written in UTF-8 from now on. Told once.
    void windows1252Kept();
    // Every film is gone (clear-all): the cover panel and the tiles empty
    // themselves before the empty catalogue is saved (a direct connection).
    void cleared();

private:
    // What a load started ahead hands back.
    struct Loaded
    {
        std::unique_ptr<platform::FlexGrid> grid;
        catalogue::LoadReport report;
        // Every film as the views show them, copied on the same thread.
        std::unique_ptr<platform::FlexGrid> shown;
    };
    static platform::WorkerThreads::Job<Loaded>
    startLoadThread(const platform::ProgramFolder &folder, QThread *home,
                    const std::shared_ptr<std::atomic<bool>> &waiting);
    platform::FlexGrid &view();

    std::function<bool()> confirmReplace_;
    platform::FlexGrid master_;
    // Stands in for the view while none is set.
    platform::FlexGrid noView_;
    platform::FlexGrid *view_ = nullptr;
    platform::ProgramFolder folder_;
    bool loaded_ = false;
    catalogue::SaveGuard guard_ = catalogue::SaveGuard::Refuse;
    // The films as the load read them, and the bytes saves left for them.
    std::shared_ptr<SavedRows> savedRows_;
    // The films as the views show them, from a load started ahead, until the
    // first showAll takes them or a change makes them stale.
    std::unique_ptr<platform::FlexGrid> shownAhead_;
    // A load started ahead, and the folder it reads. Dropping it ends it:
    // taken off the queue, or waited for.
    platform::WorkerThreads::Job<Loaded> loading_;
    // Set once the window waits for that load.
    std::shared_ptr<std::atomic<bool>> waiting_;
    QString loadingFolder_;
};

} // namespace library

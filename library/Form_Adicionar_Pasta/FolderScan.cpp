/*
 * Finds the files with a given extension in a folder tree and runs that search off the window
 * thread. walkFolderTree reads each folder with opendir/readdir, sorts entries by their d_type
 * with lstat/stat as a fallback, and queues subfolders breadth-first. FolderScan::start stops and
 * joins any earlier thread, resets the shared progress, and runs the walk on a new std::thread.
 * Progress is passed through the atomic found_ and the mutex-guarded last_. The result list goes
 * back to the object's thread through a queued call that joins the thread, stores files_, clears
 * running_ and emits finished().
 */
#include "library/Form_Adicionar_Pasta/FolderScan.h"

#include "platform/System/WorkerThreads.h"

#include <QFile>
#include <QMetaObject>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <string>
#include <system_error>
#include <vector>

namespace library {

namespace {

// Closes the folder listing however the read of it ends.
struct DirCloser
{
    void operator()(DIR *d) const { ::closedir(d); }
};

bool endsWithExtension(const char *name, const std::string &dotExtension)
{
    // Only ASCII capitals in name are folded, because dotExtension arrives lowercased: "CLIP.AVI"
    // ends in ".AVI", which folds to ".avi" and matches.
    const std::size_t n = std::char_traits<char>::length(name);
    if (n < dotExtension.size())
        return false;
    const char *tail = name + n - dotExtension.size();
    for (std::size_t i = 0; i < dotExtension.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != dotExtension[i])
            return false;
    }
    return true;
}

enum class Kind { Folder, File, Other };

// What an entry is, without following a link to a folder. A link to a file
// counts as a file.
Kind kindOf(const std::string &path, unsigned char type)
{
    // d_type answers most entries with no system call.
    if (type == DT_DIR)
        return Kind::Folder;
    if (type == DT_REG)
        return Kind::File;
    struct stat info
    {
    };
    // Some file systems leave d_type unknown. lstat does not follow links, so a link found this
    // way falls through to the stat below.
    if (type == DT_UNKNOWN) {
        if (::lstat(path.c_str(), &info) != 0)
            return Kind::Other;
        if (S_ISDIR(info.st_mode))
            return Kind::Folder;
        if (S_ISREG(info.st_mode))
            return Kind::File;
        if (!S_ISLNK(info.st_mode))
            return Kind::Other;
    } else if (type != DT_LNK) {
        return Kind::Other;
    }
    // stat follows the link. Only a link to a regular file counts; a link to a folder or a broken
    // link is Other, so it is never queued.
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return Kind::File;
    return Kind::Other;
}

} // namespace

bool hasExtension(const QString &fileName, const QString &extension)
{
    // A trailing dot gives an empty suffix, which never equals a non-empty extension.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || extension.isEmpty())
        return false;
    return QStringView(fileName).mid(dot + 1).compare(extension, Qt::CaseInsensitive) == 0;
}

QStringList walkFolderTree(const QString &start, const QString &extension,
                           const std::function<bool()> &keepGoing,
                           const std::function<void(const QString &)> &found)
{
    QStringList files;
    // An extension containing "/" could never end a file name, so the walk is not started.
    if (start.isEmpty() || extension.isEmpty() || extension.contains(QLatin1Char('/')))
        return files;
    // The extension is lowered once here, so each entry's compare folds only the name.
    const std::string dotExtension = "." + extension.toLower().toStdString();
    // The path is encoded to the file system's 8-bit form; decodeName at the end turns found paths
    // back.
    std::string root = QFile::encodeName(start).toStdString();
    // Trailing slashes are trimmed so the prefix does not double them. A bare "/" is kept, and the
    // prefix below treats it specially.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();

    std::deque<std::string> queue{root};
    std::vector<std::string> names;
    std::vector<std::string> folders;
    while (!queue.empty()) {
        // The check runs once per folder, so a stop takes effect after the current folder is fully
        // read; files already collected stay.
        if (keepGoing && !keepGoing())
            break;
        const std::string folder = std::move(queue.front());
        queue.pop_front();
        // DirCloser closes the listing on every exit from this iteration, including the continue
        // below.
        std::unique_ptr<DIR, DirCloser> listing(::opendir(folder.c_str()));
        if (!listing)
            continue; // unreadable: skipped with all it holds
        const std::string prefix = folder == "/" ? folder : folder + "/";
        // The two vectors are reused across folders, keeping their capacity.
        names.clear();
        folders.clear();
        while (const dirent *entry = ::readdir(listing.get())) {
            const char *name = entry->d_name;
            // "." and ".." are skipped, or the walk would revisit the same folder and its parent
            // without end.
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            const unsigned char type = entry->d_type;
            // Most entries are plain files of another kind: settle them
            // without a system call.
            if (type == DT_REG && !endsWithExtension(name, dotExtension))
                continue;
            const std::string path = prefix + name;
            switch (kindOf(path, type)) {
            case Kind::Folder:
                folders.push_back(path);
                break;
            case Kind::File:
                // Links and unknown entries reach here without the extension check, so it is
                // repeated.
                if (endsWithExtension(name, dotExtension))
                    names.push_back(path);
                break;
            case Kind::Other:
                break;
            }
        }
        // std::string sorts by bytes, so "B.avi" comes before "a.avi".
        std::sort(names.begin(), names.end());
        std::sort(folders.begin(), folders.end());
        for (const std::string &path : names) {
            const QString file = QFile::decodeName(QByteArray::fromStdString(path));
            files.append(file);
            if (found)
                found(file);
        }
        // Subfolders go to the back of the queue only after this folder's files are reported,
        // which gives the breadth-first order.
        for (std::string &path : folders)
            queue.push_back(std::move(path));
    }
    return files;
}

FolderScan::FolderScan(QObject *parent) : QObject(parent) {}

FolderScan::~FolderScan()
{
    // The walk is told to stop and joined, so no thread outlives the object; it still finishes the
    // folder it is reading.
    stop_ = true;
    join();
}

namespace {

std::function<void()> &threadStartHook()
{
    // One hook, held in a function-local static, serves every FolderScan.
    static std::function<void()> hook;
    return hook;
}

} // namespace

void FolderScan::setThreadStartHook(std::function<void()> hook)
{
    threadStartHook() = std::move(hook);
}

void FolderScan::join()
{
    if (thread_.joinable())
        thread_.join();
}

void FolderScan::start(const QString &folder, const QString &extension)
{
    // A walk still running is stopped and joined before the state is reset, so the old thread
    // writes nothing into the new run's found_ or last_.
    stop_ = true;
    join();
    stop_ = false;
    found_ = 0;
    files_.clear();
    {
        const std::lock_guard lock(lastMutex_);
        last_.clear();
    }
    // running_ stays true until the queued finish call clears it, which may be after the thread
    // has ended.
    running_ = true;
    const auto walk = [this, folder, extension] {
        QStringList files = walkFolderTree(
            folder, extension, [this] { return !stop_.load(); },
            [this](const QString &file) {
                {
                    const std::lock_guard lock(lastMutex_);
                    last_ = file;
                }
                ++found_;
            });
        // The call runs on this object's thread. Even when the walk ran inline, finished() comes
        // only from the event loop.
        QMetaObject::invokeMethod(
            this,
            [this, files = std::move(files)]() mutable {
                // The thread may still be unwinding after posting this call; joining waits for it.
                // In the inline case thread_ is not joinable and this does nothing.
                join();
                files_ = std::move(files);
                running_ = false;
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    };
    try {
        if (threadStartHook())
            threadStartHook()();
        // The thread gets its own copy of walk, which holds folder, extension and this.
        thread_ = std::thread([walk] {
            platform::WorkerThreads::nameThisThread("folder-scan");
            walk();
        });
    } catch (const std::system_error &) {
        // No thread to be had: the walk runs here, with the window waiting,
        // rather than the import failing or the program ending.
        walk();
    }
}

QString FolderScan::lastFound() const
{
    // last_ is copied under the lock because the walk thread writes it.
    const std::lock_guard lock(lastMutex_);
    return last_;
}

} // namespace library

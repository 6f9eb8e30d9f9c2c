#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace library {

// True when the file name's extension (the part after its last ".")
// equals `extension`, letter case ignored: "a.AVI" matches "avi", while
// "Navi" and "clip.xavi" do not.
bool hasExtension(const QString &fileName, const QString &extension);

// Walks a folder tree breadth-first: the start folder, then its
// subfolders in name order, then theirs, and collects the files with the
// wanted extension, in name order within each folder. Links to folders are
// never followed (a link back up the tree would make the walk endless);
// folders that cannot be read are skipped with everything below them.
//
// `keepGoing` is asked before each folder; the walk ends when it says no.
// `found` hears of each file as it is found. Returns the files found.
QStringList walkFolderTree(const QString &start, const QString &extension,
                           const std::function<bool()> &keepGoing = {},
                           const std::function<void(const QString &)> &found = {});

// Runs the walk on a thread of its own, so that the window that started it
// stays responsive, and reports the end on the window thread. Not on the
// program's worker threads: a walk lasts as long as the tree and its file
// system take (minutes on a network share), and would hold for that long a
// thread that the covers count on.
class FolderScan : public QObject
{
    Q_OBJECT

public:
    explicit FolderScan(QObject *parent = nullptr);
    // Stops a running walk and waits for its thread.
    ~FolderScan() override;

    // Starts the walk; where the system gives no thread, the walk runs at
    // once on the calling thread, and finished() still comes afterwards.
    void start(const QString &folder, const QString &extension);
    // For tests: called where the walk's thread is started; a throw of
    // std::system_error stands for a system that gives no thread.
    static void setThreadStartHook(std::function<void()> hook);
    // Asks the walk to end before its next folder; what it found stays.
    void stop() { stop_ = true; }
    bool running() const { return running_; }
    // Progress, safe to read while the walk runs.
    int foundCount() const { return found_; }
    QString lastFound() const;
    // The files found, complete once finished() came.
    const QStringList &files() const { return files_; }

Q_SIGNALS:
    void finished();

private:
    void join();

    std::thread thread_;
    std::atomic_bool stop_{false};
    std::atomic_int found_{0};
    bool running_ = false;
    mutable std::mutex lastMutex_;
    QString last_;
    QStringList files_;
};

} // namespace library

#pragma once

#include "platform/Net/Http.h"
#include "platform/Pictures/Pictures.h"
#include "platform/System/WorkerThreads.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <list>
#include <unordered_map>
#include <vector>

namespace library {

// Covers of one tile size, decoded already stretched to that size (the
// aspect ratio is not kept, as the tiles have always drawn them), lazily and
// off the window thread, and kept in a cache bounded in bytes with the least
// recently used covers dropped first. The decodes are background jobs of the
// program's worker threads: a save or a load goes before them.
//
// A view asks for the covers of its visible tiles on every paint: find()
// gives what is ready, request() queues what is not, and ready() tells the
// view to paint again when decodes arrive. Only the latest paint's wishes
// are decoded, so a fast scroll never leaves a backlog of covers nobody
// sees: a decode not started yet and a download whose cover is no longer
// wished are cancelled.
//
// A cover at a web address is downloaded from the window thread without
// waiting for it, a few at a time, apart from the decodes: only the decode
// of bytes that arrived takes a decode's place, so a server that never
// answers holds back no local cover, and no worker thread waits on the
// network.
//
// A cover is known by its path and the stamp (size, modification time) of
// the file it was decoded from: when the file at the path changes, the next
// paint still shows the old cover but asks for the new one, which replaces
// it when decoded. Covers come through the program's picture loader, so a
// tile shows a picture exactly as the cover panel does (rotation flags, the
// same size and decode bounds).
class CoverCache : public QObject
{
    Q_OBJECT

public:
    CoverCache(QSize tileSize, qint64 budgetBytes, QObject *parent = nullptr);
    ~CoverCache() override;

    QSize tileSize() const { return tileSize_; }
    // Changes the size of the covers; everything decoded is dropped.
    void setTileSize(QSize size);

    // The decoded cover, or a null image when it is not ready (yet). A cover
    // whose file changed since it was decoded is still given, marked to be
    // decoded again at the next request().
    QImage find(const QString &path);
    // True when the cover was tried and cannot be read (missing file, not a
    // picture, no answer) and its file has not changed since: the tile keeps
    // its placeholder.
    bool failed(const QString &path) const;

    // Collects the covers a paint is missing; endRequests() makes them the
    // wishes to decode, in order, replacing the previous paint's.
    void beginRequests();
    void request(const QString &path);
    void endRequests();

    // Forgets a cover (a new picture was dropped on its path).
    void invalidate(const QString &path);
    // Lets covers that failed be tried again (a new fill of the views).
    void forgetFailures() { failed_.clear(); }
    // Drops every cover, wish and download.
    void clear();

    qint64 bytesUsed() const { return bytes_; }
    int readyCount() const { return static_cast<int>(images_.size()); }
    // Blocks until every decode started so far has arrived (tests, bench);
    // downloads are not waited for.
    void waitForDecodes();

Q_SIGNALS:
    void ready();

private:
    // What the decode of one cover runs on a worker thread.
    using Decode = std::function<QImage(platform::pictures::Stamp *stamp)>;

    void startWork();
    bool decodeSlotFree() const { return int(inFlight_.size()) < maxInFlight_; }
    bool downloadSlotFree() const
    {
        return int(downloads_.size() + arrived_.size()) < kMaxDownloads;
    }
    // True when `path` is neither wanted nor on its way (anymore).
    bool settled(const QString &path) const;
    void startDecode(const QString &path, Decode decode);
    void startDownload(const QString &path);
    void downloaded(const QString &path, QSize size, const platform::HttpResponse &answer);
    // Cancels the downloads and the decodes not started yet whose covers
    // are no longer wished.
    void dropUnwished(const QSet<QString> &wished);
    void decoded(const QString &path, QSize size, const QImage &image,
                 platform::pictures::Stamp stamp);
    void insert(const QString &path, const QImage &image, platform::pictures::Stamp stamp);
    // True when the file at `path` is no longer the one decoded as `stamp`.
    static bool changed(const QString &path, const platform::pictures::Stamp &stamp);
    // The picture of a local file, or of downloaded bytes, stretched to
    // `size`, ready to paint; null when it cannot be read.
    static QImage decodeFile(const QString &path, QSize size, platform::pictures::Stamp *stamp);
    static QImage decodeBytes(const QByteArray &bytes, QSize size);

    // Downloads under way, and downloaded covers waiting for a decode's
    // place, at most: so many connections, and so many answers of up to
    // the pictures' byte bound in memory.
    static constexpr int kMaxDownloads = 4;

    QSize tileSize_;
    qint64 budget_;
    qint64 bytes_ = 0;
    // Most recently used at the front.
    std::list<QString> order_;
    struct Entry
    {
        QImage image;
        platform::pictures::Stamp stamp;
        std::list<QString>::iterator position;
        // The file changed since the decode: decode again when asked.
        bool stale = false;
    };
    QHash<QString, Entry> images_;
    // Covers that could not be read, with the stamp of the file then.
    QHash<QString, platform::pictures::Stamp> failed_;
    // The decodes queued or running, by path; one ends (or is taken off the
    // queue) when its handle goes.
    std::unordered_map<QString, platform::WorkerThreads::Job<void>> inFlight_;
    // Decodes delivered whose job was still at its last steps: dropped once
    // ended, so the window thread never waits for one.
    std::vector<platform::WorkerThreads::Job<void>> ending_;
    // The downloads under way, by address; dropping a handle cancels it.
    std::unordered_map<QString, platform::HttpRequest> downloads_;
    // Downloaded covers waiting for a decode's place, oldest first.
    struct Arrived
    {
        QString path;
        QByteArray bytes;
    };
    std::deque<Arrived> arrived_;
    QStringList wishes_;
    QStringList collecting_;
    QSet<QString> collectingSet_;
    int maxInFlight_ = 4;
};

} // namespace library

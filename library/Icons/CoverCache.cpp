/*
 * Paints register wishes between beginRequests() and endRequests(), and startWork() turns them
 * into worker-thread decodes or window-thread downloads, each kind under its own cap. Results come
 * back on the window thread through decoded() or downloaded(), which store the image or record the
 * failure and then call startWork() again. Decoded images live in images_, keyed by path, with
 * order_ as the least-recently-used list that insert() trims to the byte budget. Each job carries
 * the tile size it was started for, and a result made for an older size is dropped.
 */
#include "library/Icons/CoverCache.h"

#include "platform/Pictures/Pictures.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <algorithm>

namespace library {

using platform::pictures::Stamp;

// For example, 8 ideal threads give 7, clamped to 4, so 8 decodes may be queued at once; a single
// thread gives 0, raised to 1, so 2.
CoverCache::CoverCache(QSize tileSize, qint64 budgetBytes, QObject *parent)
    : QObject(parent), tileSize_(tileSize), budget_(budgetBytes)
{
    // Enough queued to keep the threads busy, few enough that a paint's
    // wishes are what is decoded next.
    maxInFlight_ = std::clamp(QThread::idealThreadCount() - 1, 1, 4) * 2;
}

CoverCache::~CoverCache()
{
    // Here, while the decodes may still reach this object: those not
    // started never will, the others are waited for. No download answers
    // once its handle has gone.
    downloads_.clear();
    inFlight_.clear();
    ending_.clear();
}

void CoverCache::setTileSize(QSize size)
{
    // Decodes still running are not cancelled here; decoded() discards their results because their
    // size no longer matches tileSize_.
    if (size == tileSize_)
        return;
    tileSize_ = size;
    clear();
}

bool CoverCache::changed(const QString &path, const Stamp &stamp)
{
    // A web address has no stamp to compare: it stays as decoded.
    return !platform::pictures::isWebAddress(path) && platform::pictures::stampOf(path) != stamp;
}

QImage CoverCache::find(const QString &path)
{
    auto it = images_.find(path);
    if (it == images_.end())
        return {};
    // splice moves the node to the front without invalidating the iterator kept in
    // Entry::position, so the entry becomes the most recently used.
    order_.splice(order_.begin(), order_, it->position);
    // Once an entry is stale its file is not stamped again on later finds; the old image is still
    // returned until a new decode replaces it.
    if (!it->stale && changed(path, it->stamp))
        it->stale = true;
    return it->image;
}

bool CoverCache::failed(const QString &path) const
{
    const auto it = failed_.constFind(path);
    // A failure whose file has changed since counts as not failed, so request() queues it again; a
    // web address never counts as changed, so it stays failed until forgetFailures() or
    // invalidate().
    return it != failed_.constEnd() && !changed(path, *it);
}

void CoverCache::beginRequests()
{
    collecting_.clear();
    collectingSet_.clear();
}

void CoverCache::request(const QString &path)
{
    // collectingSet_ drops repeats within one paint, so collecting_ keeps each path at the place
    // of its first request.
    if (path.isEmpty() || collectingSet_.contains(path) || failed(path))
        return;
    const auto it = images_.constFind(path);
    // A stale cover is asked for again even though find() still gives the old image.
    if (it != images_.constEnd() && !it->stale)
        return;
    collectingSet_.insert(path);
    collecting_.append(path);
}

void CoverCache::endRequests()
{
    wishes_ = collecting_;
    // request() does not look at inFlight_, so a cover still decoding is requested again by the
    // next paint and survives this cut while it stays visible.
    dropUnwished(collectingSet_);
    collecting_.clear();
    collectingSet_.clear();
    startWork();
}

bool CoverCache::settled(const QString &path) const
{
    const auto it = images_.constFind(path);
    return (it != images_.constEnd() && !it->stale) || failed(path) || inFlight_.count(path) ||
           downloads_.count(path) ||
           std::any_of(arrived_.begin(), arrived_.end(),
                       [&](const Arrived &a) { return a.path == path; });
}

void CoverCache::startWork()
{
    // Covers downloaded already go first: each holds a download's place.
    while (!arrived_.empty() && decodeSlotFree()) {
        // A waiting download counts against downloadSlotFree(), so taking one out also frees a
        // download's place.
        Arrived next = std::move(arrived_.front());
        arrived_.pop_front();
        const QSize size = tileSize_;
        startDecode(next.path, [bytes = std::move(next.bytes), size](Stamp *) {
            return decodeBytes(bytes, size);
        });
    }
    // Then the wishes in their order; a web address waits only for a
    // download's place, a file only for a decode's.
    for (auto wish = wishes_.begin(); wish != wishes_.end();) {
        // The loop stops only when both kinds of place are taken; with one kind free it still
        // walks the list for wishes of that kind.
        if (!decodeSlotFree() && !downloadSlotFree())
            break;
        const QString path = *wish;
        if (settled(path)) {
            wish = wishes_.erase(wish);
            continue;
        }
        const bool web = platform::pictures::isWebAddress(path);
        // A blocked wish is skipped but kept. For example, with 4 downloads under way and a decode
        // place free, web addresses are passed over and the next local file is started.
        if (!(web ? downloadSlotFree() : decodeSlotFree())) {
            ++wish;
            continue;
        }
        wish = wishes_.erase(wish);
        if (web) {
            startDownload(path);
        } else {
            const QSize size = tileSize_;
            startDecode(path, [path, size](Stamp *stamp) { return decodeFile(path, size, stamp); });
        }
    }
}

void CoverCache::startDecode(const QString &path, Decode decode)
{
    const QSize size = tileSize_;
    // The pointer is checked once on the worker thread before queueing and again on the window
    // thread before delivery.
    QPointer<CoverCache> self(this);
    auto job = [self, path, size, decode = std::move(decode)] {
        Stamp stamp;
        const QImage image = decode(&stamp);
        // Delivered on the window thread; the cache ends its decodes before
        // it goes, so the pointer is still valid when queued.
        if (self)
            QMetaObject::invokeMethod(
                self.data(),
                [self, path, size, image, stamp] {
                    if (self)
                        self->decoded(path, size, image, stamp);
                },
                Qt::QueuedConnection);
    };
    inFlight_.emplace(
        path, platform::WorkerThreads::shared().run(
                  std::move(job), platform::WorkerThreads::Priority::Background, "cover-decode"));
}

void CoverCache::startDownload(const QString &path)
{
    const QUrl url(path);
    // An unreadable address is recorded as failed at once, with a default stamp, and no download
    // is started.
    if (!url.isValid()) {
        failed_.insert(path, {});
        return;
    }
    const QSize size = tileSize_;
    // The default picture limits give the download's timeout and its byte bound.
    const platform::pictures::Limits limits;
    // The answer comes from the window thread's event loop; the handle is
    // this cache's, so it never comes once the cache has gone.
    downloads_.emplace(path, platform::Http::start(
                                 url,
                                 [this, path, size](const platform::HttpResponse &answer) {
                                     downloaded(path, size, answer);
                                 },
                                 limits.timeoutMs, limits.maxBytes));
}

void CoverCache::downloaded(const QString &path, QSize size, const platform::HttpResponse &answer)
{
    // Only a completed answer with a 2xx status and a non-empty body counts as arrived.
    const bool arrived =
        answer.completed() && answer.status >= 200 && answer.status < 300 && !answer.body.isEmpty();
    QByteArray bytes = arrived ? answer.body : QByteArray();
    // Its last call: the handle goes.
    downloads_.erase(path);
    // An answer for an older tile size is dropped, but its place is still freed.
    if (size == tileSize_) {
        if (arrived) {
            arrived_.push_back({path, std::move(bytes)});
        } else {
            invalidate(path);
            failed_.insert(path, {});
        }
    }
    startWork();
    // A successful download emits no ready() yet: ready() comes from decoded() once its bytes are
    // decoded.
    if (!arrived)
        Q_EMIT ready();
}

void CoverCache::dropUnwished(const QSet<QString> &wished)
{
    // Erasing a handle cancels its download.
    std::erase_if(downloads_,
                  [&](const auto &download) { return !wished.contains(download.first); });
    for (auto decode = inFlight_.begin(); decode != inFlight_.end();) {
        // cancel() succeeds only for a decode not started yet; a running decode stays in inFlight_
        // and delivers as usual.
        if (!wished.contains(decode->first) && decode->second.cancel())
            decode = inFlight_.erase(decode);
        else
            ++decode;
    }
}

void CoverCache::decoded(const QString &path, QSize size, const QImage &image, Stamp stamp)
{
    if (const auto decode = inFlight_.find(path); decode != inFlight_.end()) {
        // Jobs that have fully ended are purged first, so ending_ holds only the jobs still
        // finishing.
        std::erase_if(ending_, [](const auto &job) { return job.ready(); });
        // The delivered job may not have returned yet; its handle is parked in ending_ rather than
        // destroyed, so this thread does not wait on it.
        if (!decode->second.ready())
            ending_.push_back(std::move(decode->second));
        inFlight_.erase(decode);
    }
    if (size == tileSize_) {
        if (image.isNull()) {
            // The old cover goes: its file is no longer a picture.
            invalidate(path);
            // A decode from bytes leaves the stamp at its default.
            failed_.insert(path, stamp);
        } else {
            insert(path, image, stamp);
        }
    }
    startWork();
    // ready() is emitted even when the result was dropped for its size, so the view repaints and
    // asks again.
    Q_EMIT ready();
}

void CoverCache::insert(const QString &path, const QImage &image, Stamp stamp)
{
    // Removing the old entry first lets a stale cover be replaced without its bytes being counted
    // twice; it also clears any failure on the path.
    invalidate(path);
    order_.push_front(path);
    images_.insert(path, Entry{image, stamp, order_.begin()});
    bytes_ += image.sizeInBytes();
    // The newest entry is never evicted, even when it alone is over budget. For example, with 48
    // MB and 300 x 400 ARGB32 covers of 480000 bytes each, 104 fit; the 105th drops the oldest.
    while (bytes_ > budget_ && order_.size() > 1) {
        const QString oldest = order_.back();
        invalidate(oldest);
    }
}

void CoverCache::invalidate(const QString &path)
{
    // The failure record is removed even when no image is kept.
    failed_.remove(path);
    auto it = images_.find(path);
    if (it == images_.end())
        return;
    bytes_ -= it->image.sizeInBytes();
    order_.erase(it->position);
    images_.erase(it);
}

void CoverCache::clear()
{
    // inFlight_ and ending_ are left alone: running decodes finish and deliver through decoded().
    images_.clear();
    order_.clear();
    failed_.clear();
    wishes_.clear();
    bytes_ = 0;
    downloads_.clear();
    arrived_.clear();
}

void CoverCache::waitForDecodes()
{
    // Only the jobs are waited for; their results still reach decoded() through queued calls on
    // the window thread.
    for (const auto &[path, decode] : inFlight_)
        decode.wait();
}

QImage CoverCache::decodeFile(const QString &path, QSize size, Stamp *stamp)
{
    const QImage image = platform::pictures::loadStretched(path, size, {}, stamp);
    // Premultiplied ARGB32 is the format QPainter draws fastest, so no paint has to convert the
    // image.
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage CoverCache::decodeBytes(const QByteArray &bytes, QSize size)
{
    const QImage image = platform::pictures::decodeStretched(bytes, size);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace library

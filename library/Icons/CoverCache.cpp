#include "library/Icons/CoverCache.h"

#include "platform/Pictures/Pictures.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace library {

using platform::pictures::Stamp;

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
    // started never will, the others are waited for.
    inFlight_.clear();
    ending_.clear();
}

void CoverCache::setTileSize(QSize size)
{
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
    order_.splice(order_.begin(), order_, it->position);
    if (!it->stale && changed(path, it->stamp))
        it->stale = true;
    return it->image;
}

bool CoverCache::failed(const QString &path) const
{
    const auto it = failed_.constFind(path);
    return it != failed_.constEnd() && !changed(path, *it);
}

void CoverCache::beginRequests()
{
    collecting_.clear();
    collectingSet_.clear();
}

void CoverCache::request(const QString &path)
{
    if (path.isEmpty() || collectingSet_.contains(path) || failed(path))
        return;
    const auto it = images_.constFind(path);
    if (it != images_.constEnd() && !it->stale)
        return;
    collectingSet_.insert(path);
    collecting_.append(path);
}

void CoverCache::endRequests()
{
    wishes_ = collecting_;
    collecting_.clear();
    collectingSet_.clear();
    startDecodes();
}

void CoverCache::startDecodes()
{
    while (!wishes_.isEmpty() && int(inFlight_.size()) < maxInFlight_) {
        const QString path = wishes_.takeFirst();
        const auto it = images_.constFind(path);
        if (inFlight_.count(path) || (it != images_.constEnd() && !it->stale) || failed(path))
            continue;
        const QSize size = tileSize_;
        QPointer<CoverCache> self(this);
        const auto decode = [self, path, size] {
            Stamp stamp;
            const QImage image = decodeStretched(path, size, &stamp);
            // Delivered on the window thread; the cache ends its decodes
            // before it goes, so the pointer is still valid when queued.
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
                      decode, platform::WorkerThreads::Priority::Background, "cover-decode"));
    }
}

void CoverCache::decoded(const QString &path, QSize size, const QImage &image, Stamp stamp)
{
    if (const auto decode = inFlight_.find(path); decode != inFlight_.end()) {
        std::erase_if(ending_, [](const auto &job) { return job.ready(); });
        if (!decode->second.ready())
            ending_.push_back(std::move(decode->second));
        inFlight_.erase(decode);
    }
    if (size == tileSize_) {
        if (image.isNull()) {
            // The old cover goes: its file is no longer a picture.
            invalidate(path);
            failed_.insert(path, stamp);
        } else {
            insert(path, image, stamp);
        }
    }
    startDecodes();
    Q_EMIT ready();
}

void CoverCache::insert(const QString &path, const QImage &image, Stamp stamp)
{
    invalidate(path);
    order_.push_front(path);
    images_.insert(path, Entry{image, stamp, order_.begin()});
    bytes_ += image.sizeInBytes();
    while (bytes_ > budget_ && order_.size() > 1) {
        const QString oldest = order_.back();
        invalidate(oldest);
    }
}

void CoverCache::invalidate(const QString &path)
{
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
    images_.clear();
    order_.clear();
    failed_.clear();
    wishes_.clear();
    bytes_ = 0;
}

void CoverCache::waitForDecodes()
{
    for (const auto &[path, decode] : inFlight_)
        decode.wait();
}

QImage CoverCache::decodeStretched(const QString &path, QSize size, Stamp *stamp)
{
    const QImage image = platform::pictures::loadStretched(path, size, {}, stamp);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace library

#include "library/Icons/CoverCache.h"

#include "platform/Pictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <algorithm>

namespace library {

namespace {

// The same bound the program applies to every picture file it reads.
constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;

} // namespace

CoverCache::CoverCache(QSize tileSize, qint64 budgetBytes, QObject *parent)
    : QObject(parent), tileSize_(tileSize), budget_(budgetBytes)
{
    const int threads = std::clamp(QThread::idealThreadCount() - 1, 1, 4);
    pool_.setMaxThreadCount(threads);
    maxInFlight_ = threads * 2;
}

CoverCache::~CoverCache()
{
    pool_.clear();
    pool_.waitForDone();
}

void CoverCache::setTileSize(QSize size)
{
    if (size == tileSize_)
        return;
    tileSize_ = size;
    clear();
}

QImage CoverCache::find(const QString &path)
{
    auto it = images_.find(path);
    if (it == images_.end())
        return {};
    order_.splice(order_.begin(), order_, it->position);
    return it->image;
}

void CoverCache::beginRequests()
{
    collecting_.clear();
    collectingSet_.clear();
}

void CoverCache::request(const QString &path)
{
    if (path.isEmpty() || images_.contains(path) || failed_.contains(path) ||
        collectingSet_.contains(path))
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
    while (!wishes_.isEmpty() && inFlight_.size() < maxInFlight_) {
        const QString path = wishes_.takeFirst();
        if (inFlight_.contains(path) || images_.contains(path) || failed_.contains(path))
            continue;
        inFlight_.insert(path);
        const QSize size = tileSize_;
        QPointer<CoverCache> self(this);
        pool_.start([self, path, size] {
            const QImage image = decodeStretched(path, size);
            // Delivered on the window thread; the cache waits for its pool
            // before it goes, so the pointer is still valid when queued.
            if (self)
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, path, size, image] {
                        if (self)
                            self->decoded(path, size, image);
                    },
                    Qt::QueuedConnection);
        });
    }
}

void CoverCache::decoded(const QString &path, QSize size, const QImage &image)
{
    inFlight_.remove(path);
    if (size == tileSize_) {
        if (image.isNull())
            failed_.insert(path);
        else
            insert(path, image);
    }
    startDecodes();
    Q_EMIT ready();
}

void CoverCache::insert(const QString &path, const QImage &image)
{
    invalidate(path);
    order_.push_front(path);
    images_.insert(path, Entry{image, order_.begin()});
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
    pool_.waitForDone();
}

QImage CoverCache::decodeStretched(const QString &path, QSize size)
{
    if (path.isEmpty() || size.isEmpty())
        return {};
    QImage image;
    if (platform::Pictures::isWebAddress(path)) {
        image = platform::Pictures::load(path);
    } else {
        const QString local = path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
                                  ? QUrl(path).toLocalFile()
                                  : path;
        const QFileInfo info(local);
        // Only regular files of a sane size: a FIFO or a device would block
        // or never end.
        if (!info.isFile() || info.size() > kMaxFileBytes)
            return {};
        QImageReader reader(local);
        reader.setDecideFormatFromContent(true);
        const QSize full = reader.size();
        // Shrinking in the decoder (JPEG scales by 1/2, 1/4, 1/8 as it
        // reads) is much faster than decoding whole and scaling after.
        if (full.isValid() && full.width() >= size.width() && full.height() >= size.height())
            reader.setScaledSize(size);
        image = reader.read();
    }
    if (image.isNull())
        return {};
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace library

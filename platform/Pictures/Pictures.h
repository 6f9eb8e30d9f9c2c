#pragma once

#include "platform/System/WorkerThreads.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// Pictures from a file path or a web address, bounded in time and size so
// that no source (an unreachable server, a FIFO, /dev/zero, a huge file, a
// small file that claims a huge picture, a picture whose decoder works for
// minutes or unpacks gigabytes) can hang the window thread or exhaust
// memory. The bytes are read here, within Limits; they are decoded in the
// program's decoder processes (PictureDecoders.h), within a time and memory
// bound whatever the format and whatever the file claims. Raster pictures
// only: drawings (SVG) are refused, as what they cost to draw has no bound
// that can be read before drawing them.
namespace platform::pictures {

struct Limits
{
    // Largest encoded picture accepted, in bytes.
    qint64 maxBytes = 32 * 1024 * 1024;
    // Whole time allowed for a download, connecting included, in ms.
    int timeoutMs = 10000;
    // Largest decoded picture, in megabytes of pixels.
    int maxDecodedMegabytes = 256;
    // Most pixels (width x height) of a picture as stored, read from its
    // header before any pixel is decoded. No cover comes near it (a camera of
    // 40 megapixels does); a 3 MB PNG of 30000 x 30000 pixels took seconds to
    // decode even when shown small.
    qint64 maxPixels = 40'000'000;
};

// Why a picture is not shown: each its own cause, so that a message can
// name it.
enum class Refusal {
    None,          // it is shown
    Missing,       // no file at the path (nor at the end of its link)
    NotAFile,      // a folder, a device or a pipe stands at the path
    NotRead,       // the file cannot be opened or read, or the download failed: `reason`
    FileTooLarge,  // more bytes than Limits::maxBytes
    NotAPicture,   // of no kind a decoder reads: empty, text, a drawing
    Damaged,       // of a kind that is read, but its data cannot be decoded
    TooLarge,      // more pixels than Limits::maxPixels
    TooMuchMemory, // decoded, it would take more than Limits::maxDecodedMegabytes
    TooSlow,       // its decode took longer than decoders allow
    NoDecoder,     // the decoder program is missing or cannot be started
    Ended,         // the program is ending
};

// A decoded picture, or why there is none.
struct Decoded
{
    QImage image;
    Refusal refusal = Refusal::NotRead;
    // The system's or the server's own words for a refusal that has them
    // (NotRead); empty otherwise.
    QString reason = {};
};

// What tells one picture file from the next one written under the same path:
// its size and modification time. A web address, or a file that is not
// there, has the empty stamp. Caches of decoded pictures keep the stamp of
// the bytes they decoded and decode again when the file's stamp differs.
struct Stamp
{
    qint64 size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const Stamp &) const = default;
};

// The stamp of the local file at a path or "file:" address, as it is now.
Stamp stampOf(const QString &source);

// True for "http:" and "https:" addresses (the ones read over the network).
bool isWebAddress(const QString &source);

// The picture at a local path or a "file:" address; a null image when
// there is none (missing, not a regular file, too big, too slow, not a
// picture). Never throws. A web address is not read here (it is refused as
// NotRead): its asker downloads it without waiting, with deliverStretched()
// or a request of its own, and has the bytes decoded.
QImage load(const QString &source, const Limits &limits = {});

// The picture at `source` (as load()) stretched to `size`; the aspect ratio
// is not kept, as the covers have always been drawn. A large picture is
// shrunk while it is decoded where its format allows (JPEG decodes at 1/2,
// 1/4, 1/8; PNG keeps only the shrunk rows), which takes much less time or
// memory than decoding it whole; a rotation flag is applied first, so the
// size is that of the picture as it is meant to be seen. When `stamp` is
// given it receives the stamp of the bytes that were decoded (or tried).
QImage loadStretched(const QString &source, QSize size, const Limits &limits = {},
                     Stamp *stamp = nullptr);

// The picture in `bytes` (null when it is not one or is above the limits).
QImage decode(const QByteArray &bytes, const Limits &limits = {});

// The picture in `bytes` stretched to `size`, as loadStretched() reads it.
QImage decodeStretched(const QByteArray &bytes, QSize size, const Limits &limits = {});

// loadStretched() and decodeStretched() with the reason for a refusal. All
// four block until the decoder answers (at most decoders::kDecodeWallMs
// after the bytes are in): they are for the worker threads. The window
// thread asks with deliverStretched().
Decoded loadPictureStretched(const QString &source, QSize size, const Limits &limits = {},
                             Stamp *stamp = nullptr);
Decoded decodePictureStretched(const QByteArray &bytes, QSize size, const Limits &limits = {});

// What a picture asked for from the window thread is handed to.
using Delivery = std::function<void(const Decoded &)>;

// Reads the picture at a local path (as loadStretched()) or downloads the
// one at a web address without waiting for it, within the limits' time and
// size, and decodes it stretched to `size` on the worker threads; `done`
// runs on the window thread afterwards, unless `receiver` is gone by then or
// has asked again since (only the answer to its latest request is handed
// over, so a panel never shows the picture of a film no longer chosen; the
// download of an earlier request is cancelled).
void deliverStretched(const QString &source, QSize size, QObject *receiver, Delivery done,
                      const Limits &limits = {});
// The same for bytes read already (a download).
void deliverDecodedStretched(const QByteArray &bytes, QSize size, QObject *receiver, Delivery done,
                             const Limits &limits = {});

// How many pictures asked for with deliverStretched() or
// deliverDecodedStretched() have not been handed over (or dropped) yet.
int deliveriesPending();

// Starts the decoder processes the covers use (each loads the JPEG and PNG
// decoders as it starts) on the program's worker threads, behind any job
// somebody waits for; the first page of covers then costs its decoding
// alone. The job ends when they are ready; its handle must go before the
// application object does. At the application's end the decoders are
// ended, so that no job waits for a decode.
WorkerThreads::Job<void> prepareDecoders();

} // namespace platform::pictures

#pragma once

#include <QImage>
#include <QString>

// Pictures from a file path or a web address, bounded in time and size so
// that no source (an unreachable server, a FIFO, /dev/zero, a huge file) can
// hang the window thread or exhaust memory.
namespace platform::Pictures {

struct Limits
{
    // Largest encoded picture accepted, in bytes.
    qint64 maxBytes = 32 * 1024 * 1024;
    // Whole time allowed for a download, connecting included, in ms.
    int timeoutMs = 10000;
    // Largest decoded picture, in megabytes of pixels.
    int maxDecodedMegabytes = 256;
};

// True for "http:" and "https:" addresses (the ones read over the network).
bool isWebAddress(const QString &source);

// The picture at a local path, a "file:" address or an "http(s):" address; a
// null image when there is none (missing, not a regular file, too big, too
// slow, not a picture). Never throws. A download runs a local event loop
// until it ends, as the window waits for the picture anyway.
QImage load(const QString &source, const Limits &limits = {});

// The picture in `bytes` (null when it is not one or would decode too big).
QImage decode(const QByteArray &bytes, const Limits &limits = {});

} // namespace platform::Pictures

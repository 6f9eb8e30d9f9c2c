#include "platform/Pictures/PictureDecoder/UnusedParts.h"

#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>

#include <array>
#include <cstdint>
#include <string_view>

namespace platform::pictures::decoder {

namespace {

std::uint32_t big32(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<std::uint32_t>(bytes.constData() + at);
}

std::uint32_t little32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
}

void putBig32(QByteArray &bytes, qsizetype at, std::uint32_t value)
{
    qToBigEndian(value, bytes.data() + at);
}

void putLittle32(QByteArray &bytes, qsizetype at, std::uint32_t value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// PNG, and MNG and JNG, which share its chunks.
bool startsAsChunks(const QByteArray &bytes)
{
    static const std::array<QByteArray, 3> signatures = {QByteArray("\x89PNG\r\n\x1A\n", 8),
                                                         QByteArray("\x8AMNG\r\n\x1A\n", 8),
                                                         QByteArray("\x8BJNG\r\n\x1A\n", 8)};
    for (const QByteArray &signature : signatures)
        if (bytes.startsWith(signature))
            return true;
    return false;
}

bool isChunkType(std::string_view type)
{
    for (const char c : type)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

// Text of every kind, and the colour profile, which the program never
// applies (pixels are drawn as stored).
bool isUnusedChunk(std::string_view type)
{
    return type == "tEXt" || type == "zTXt" || type == "iTXt" || type == "iCCP";
}

QByteArray withoutUnusedChunks(const QByteArray &bytes)
{
    constexpr qsizetype kSignature = 8;
    constexpr qsizetype kFrame = 12; // length, type, checksum
    QByteArray kept;
    kept.reserve(bytes.size());
    kept.append(bytes.constData(), kSignature);
    qsizetype at = kSignature;
    while (bytes.size() - at >= kFrame) {
        const std::uint32_t length = big32(bytes, at);
        const std::string_view type(bytes.constData() + at + 4, 4);
        if (length > 0x7FFFFFFFu || qsizetype(length) > bytes.size() - at - kFrame ||
            !isChunkType(type))
            break;
        const qsizetype whole = kFrame + qsizetype(length);
        if (!isUnusedChunk(type))
            kept.append(bytes.constData() + at, whole);
        at += whole;
        if (type == "IEND" || type == "MEND")
            break;
    }
    kept.append(bytes.constData() + at, bytes.size() - at);
    return kept;
}

bool isJpeg(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArray("\xFF\xD8", 2));
}

// Markers JPEG decoders give to the program and it never reads: colour
// profiles (APP2), comments, and the other applications' blocks, except
// JFIF (APP0) and Adobe's (APP14), which tell the decoder the colours.
// Exif (APP1) holds the turn; only its first block is read.
QByteArray withoutUnusedMarkers(const QByteArray &bytes)
{
    QByteArray kept;
    kept.reserve(bytes.size());
    kept.append(bytes.constData(), 2);
    qsizetype at = 2;
    bool exifKept = false;
    while (at + 4 <= bytes.size() && uchar(bytes[at]) == 0xFF) {
        qsizetype marker = at + 1;
        while (marker < bytes.size() && uchar(bytes[marker]) == 0xFF)
            ++marker;
        if (marker + 3 > bytes.size())
            break;
        const uchar code = uchar(bytes[marker]);
        // The scans and the markers without a length start the pixels: the
        // rest is the decoder's.
        if (code == 0xDA || code == 0x01 || (code >= 0xD0 && code <= 0xD9))
            break;
        const qsizetype length =
            (qsizetype(uchar(bytes[marker + 1])) << 8) | uchar(bytes[marker + 2]);
        if (length < 2 || length > bytes.size() - marker - 1)
            break;
        const qsizetype end = marker + 1 + length;
        bool unused = code == 0xFE || (code >= 0xE2 && code <= 0xEF && code != 0xEE);
        if (code == 0xE1) {
            unused = exifKept;
            exifKept = exifKept || std::string_view(bytes.constData() + marker + 3, length - 2)
                                       .starts_with(std::string_view("Exif\0", 5));
        }
        if (!unused)
            kept.append(bytes.constData() + at, end - at);
        at = end;
    }
    kept.append(bytes.constData() + at, bytes.size() - at);
    return kept;
}

// The pixels a PNG entry's header claims (0 when it has none).
qint64 pixelsClaimed(const QByteArray &png)
{
    if (png.size() < 24 || png.mid(12, 4) != "IHDR")
        return 0;
    return qint64(big32(png, 16)) * qint64(big32(png, 20));
}

// An icon or cursor whose entries may be PNG files: each is rebuilt without
// its unused chunks, the directory told the new offsets and sizes. Entries
// that overlap, or lie outside the file, leave the file as it is.
QByteArray iconWithoutUnusedParts(const QByteArray &bytes, qint64 &heldPixels)
{
    constexpr qsizetype kHead = 6;
    constexpr qsizetype kEntry = 16;
    if (bytes.size() < kHead || bytes[0] != 0 || bytes[1] != 0 || bytes[3] != 0 ||
        (bytes[2] != 1 && bytes[2] != 2))
        return bytes;
    const qsizetype count = qsizetype(uchar(bytes[4])) | (qsizetype(uchar(bytes[5])) << 8);
    const qsizetype directory = kHead + count * kEntry;
    if (count == 0 || directory > bytes.size())
        return bytes;
    QByteArray kept = bytes.left(directory);
    qsizetype taken = directory;
    bool changed = false;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype entry = kHead + i * kEntry;
        const qint64 size = little32(bytes, entry + 8);
        const qint64 offset = little32(bytes, entry + 12);
        taken += size;
        // Offsets past the directory, within the file, and no more bytes in
        // all than the file holds: what is copied stays within its size.
        if (offset < directory || offset + size > bytes.size() || taken > bytes.size())
            return bytes;
        QByteArray data = bytes.mid(offset, size);
        if (startsAsChunks(data)) {
            heldPixels = std::max(heldPixels, pixelsClaimed(data));
            const QByteArray shorter = withoutUnusedChunks(data);
            changed = changed || shorter.size() != data.size();
            data = shorter;
        }
        putLittle32(kept, entry + 8, std::uint32_t(data.size()));
        putLittle32(kept, entry + 12, std::uint32_t(kept.size()));
        kept += data;
    }
    return changed ? kept : bytes;
}

// An Apple icon: a list of typed entries, each of which may be a PNG file.
QByteArray icnsWithoutUnusedParts(const QByteArray &bytes, qint64 &heldPixels)
{
    constexpr qsizetype kFrame = 8; // type and length
    if (bytes.size() < kFrame)
        return bytes;
    QByteArray kept = bytes.left(kFrame);
    qsizetype at = kFrame;
    bool changed = false;
    while (bytes.size() - at >= kFrame) {
        const std::uint32_t length = big32(bytes, at + 4);
        if (length < kFrame || qint64(length) > bytes.size() - at)
            break;
        QByteArray data = bytes.mid(at + kFrame, length - kFrame);
        if (startsAsChunks(data)) {
            heldPixels = std::max(heldPixels, pixelsClaimed(data));
            const QByteArray shorter = withoutUnusedChunks(data);
            changed = changed || shorter.size() != data.size();
            data = shorter;
        }
        const qsizetype entry = kept.size();
        kept.append(bytes.constData() + at, kFrame);
        putBig32(kept, entry + 4, std::uint32_t(data.size() + kFrame));
        kept += data;
        at += length;
    }
    if (!changed)
        return bytes;
    kept.append(bytes.constData() + at, bytes.size() - at);
    putBig32(kept, 4, std::uint32_t(kept.size()));
    return kept;
}

} // namespace

QByteArray withoutUnusedParts(const QByteArray &bytes, qint64 *heldPixels)
{
    qint64 held = 0;
    const auto told = qScopeGuard([&] {
        if (heldPixels)
            *heldPixels = held;
    });
    if (startsAsChunks(bytes))
        return withoutUnusedChunks(bytes);
    if (isJpeg(bytes))
        return withoutUnusedMarkers(bytes);
    if (bytes.startsWith("icns"))
        return icnsWithoutUnusedParts(bytes, held);
    return iconWithoutUnusedParts(bytes, held);
}

} // namespace platform::pictures::decoder

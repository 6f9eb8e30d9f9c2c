#pragma once

#include <QByteArray>

namespace platform::pictures::decoder {

// The picture in `bytes` without the parts the program never uses: text,
// comments and colour profiles (the program draws pixels as they are
// stored and shows no picture's words), in PNG and MNG streams, in the PNG
// entries of icons (ICO, CUR, ICNS) and in JPEG's markers before its first
// scan. A decoder unpacks such parts while it reads the header, and a few
// kilobytes of them may unpack to gigabytes, which costs seconds of
// processor time before a single pixel; dropped here, a small picture
// costs what its pixels do. What a JPEG needs to be read as meant is kept
// (its JFIF and Adobe markers, its first Exif block with the turn).
//
// One walk over the file's structure: lengths are checked against the bytes
// there are, never against checksums, and where the structure is not as
// expected the rest is kept as it stands for the decoder to judge. The
// result is never larger than `bytes`.
//
// `heldPixels`, when given, receives the most pixels that a PNG entry of an
// icon claims in its header: the icon's reader decodes the entry whole with
// a reader of its own, before any size can be checked.
QByteArray withoutUnusedParts(const QByteArray &bytes, qint64 *heldPixels = nullptr);

} // namespace platform::pictures::decoder

#pragma once

#include <QByteArray>
#include <QString>

// Text files of the program are UTF-8. Files written by the older program are
// in Windows-1252; they are recognised by bytes that are not valid UTF-8.
namespace platform::TextEncoding {

// True when `bytes` is valid UTF-8 (an empty array is).
bool isValidUtf8(const QByteArray &bytes);

// Windows-1252 to text; the five bytes that code page leaves undefined map to
// the control characters of the same number, as the system's converter does.
QString fromWindows1252(const QByteArray &bytes);

// UTF-8 (a leading byte-order mark dropped) or, where the bytes are not valid
// UTF-8, Windows-1252.
QString decode(const QByteArray &bytes);

// What we write: UTF-8 without a byte-order mark.
QByteArray encode(const QString &text);

} // namespace platform::TextEncoding

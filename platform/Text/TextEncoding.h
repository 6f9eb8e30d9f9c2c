#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Text files of the program are UTF-8. Files written by the older program are
// in Windows-1252; they are recognised by bytes that are not valid UTF-8.
namespace platform::text_encoding {

// How the bytes of a text are encoded.
enum class Encoding {
    Utf8,        // valid UTF-8 throughout (plain ASCII included)
    Windows1252, // bytes that are not UTF-8 and not one valid multi-byte UTF-8
                 // sequence: a file of the older program
    DamagedUtf8, // valid multi-byte UTF-8 sequences beside bytes that are not
                 // UTF-8: a UTF-8 file that was damaged
};

// True when `bytes` is valid UTF-8 (an empty array is).
bool isValidUtf8(const QByteArray &bytes);

// Windows-1252 to text; the five bytes that code page leaves undefined map to
// the control characters of the same number, as the system's converter does.
QString fromWindows1252(const QByteArray &bytes);
// Text to Windows-1252, or nothing when a character is not in that code page.
std::optional<QByteArray> toWindows1252(QStringView text);

// The text of `bytes` (a leading byte-order mark dropped): each valid UTF-8
// sequence as UTF-8, each other byte as Windows-1252. A text that is all
// UTF-8 or all Windows-1252 so reads in its one encoding, and in a damaged
// UTF-8 file every line that is still valid UTF-8 keeps its text. `found`,
// when given, tells which of the three the bytes are.
QString decode(QByteArrayView bytes, Encoding *found = nullptr);

// What we write: UTF-8 without a byte-order mark.
QByteArray encode(const QString &text);

} // namespace platform::text_encoding

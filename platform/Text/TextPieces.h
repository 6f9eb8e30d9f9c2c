#pragma once

#include <QString>

// Pieces of one large text that share its buffer instead of copying it. The
// catalogue's text has tens of thousands of lines and hundreds of thousands
// of cells; an allocation and a copy for each would cost more than reading
// the whole file. The INI reader cuts its keys and values out of the file's
// text, and the catalogue load cuts its cells out of those values.
//
// The contract:
// - A piece is an ordinary QString for every reader: it compares, copies
//   and converts as any other, and a change made through QString (append,
//   assignment, operator[]) copies it first while its buffer is shared, so
//   pieces and their text never see each other's changes.
// - A piece is followed in the buffer by the text's next character, while a
//   QString is followed by a null (utf16() hands its characters on as a C
//   string). Whoever cuts a piece overwrites the character after it with a
//   null, a separator that nothing reads any more (the '=' or line end of an
//   INI line, the TAB after a cell), through a pointer it may write through.
// - The characters of a text may be changed in place only by the holder of
//   that text, and only once nothing reads them as they were: every piece
//   that covers them shows the change. inPlace() gives that pointer for a
//   piece, and refuses any other string.
//
// Sharing relies on how Qt 6 lays out a string (a counted buffer, a pointer
// to the first character, a size). That is checked where this is built and
// once when the program first cuts a piece; where either check fails, every
// piece is a copy, which inPlace() refuses, so readers take their copying
// paths: slower, never wrong.
namespace platform::text_pieces {

// `size` characters of `text` from `from` (within it), sharing its buffer
// when sharing works here, otherwise as a copy.
QString cut(const QString &text, qsizetype from, qsizetype size);

// The characters of `piece`, to change in place, when it is a piece of
// `text` (cut from it, or from a piece of it) or `text` itself; nullptr for
// any other string, an empty one or a copy.
char16_t *inPlace(const QString &piece, const QString &text);

// Whether cut() shares buffers in this program: both checks passed and no
// test turned sharing off.
bool sharing();

// For tests: false makes every cut a copy, as when the check at the first
// cut fails; true shares again where the checks allow.
void allowSharing(bool allowed);

} // namespace platform::text_pieces

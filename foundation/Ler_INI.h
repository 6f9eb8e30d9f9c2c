#pragma once

#include <QString>

// Profile strings: one key at a time from an INI file on disk, no cached copy.
// Lines end in CR LF, LF or CR, mixed as they may be; the text is UTF-8 (a
// byte-order mark allowed, the older program's Windows-1252 for bytes that
// are not UTF-8) or UTF-16, which is read and never written.
// Section and key names match without regard to case, the first match wins,
// values come back trimmed and without one pair of enclosing quotes. A missing
// file, section or key reads as "". Writes replace in place, append missing
// keys and sections, and leave every other line of the file byte for byte.

// The value cut to its first 254 characters, as every interface text is.
QString Ler_INI(const QString &Seccao, const QString &Chave, const QString &Ficheiro);
// The whole value, for addresses that must never be cut (the updater's URL).
QString readIniInteger(const QString &Seccao, const QString &Chave, const QString &Ficheiro);
// Whether the file is UTF-16 (read, never written: the user is told).
bool isUtf16Ini(const QString &file);
// Writes through a temporary file and a rename, every write checked; a
// failure (missing folder, read-only file, full disk, a UTF-16 file) leaves
// the file as it was and returns false. An added line ends as most lines of
// the file do, in the file's encoding.
bool Escrever_INI(const QString &Seccao, const QString &Chave, const QString &Valor,
                  const QString &Ficheiro);

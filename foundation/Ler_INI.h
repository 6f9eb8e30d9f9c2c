#pragma once

#include <QString>

// Profile strings: one key at a time from an INI file on disk, no cached copy.
// Section and key names match without regard to case, the first match wins,
// values come back trimmed and without one pair of enclosing quotes. A missing
// file, section or key reads as "". Writes replace in place, append missing
// keys and sections, and leave every other line of the file byte for byte.

// The value cut to its first 254 characters, as every interface text is.
QString Ler_INI(const QString &Seccao, const QString &Chave, const QString &Ficheiro);
// The whole value, for addresses that must never be cut (the updater's URL).
QString Ler_INI_Inteiro(const QString &Seccao, const QString &Chave, const QString &Ficheiro);
// Writes through a temporary file and a rename, every write checked; a
// failure (missing folder, read-only file, full disk) leaves the file as it
// was and returns false.
bool Escrever_INI(const QString &Seccao, const QString &Chave, const QString &Valor,
                  const QString &Ficheiro);

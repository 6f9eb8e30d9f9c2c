#pragma once

#include "foundation/LanguageKeys.h"
#include "foundation/Ler_INI.h"

// One interface text from a language file, "" when the file, the section or
// the key is missing. The key is one of the constants of LanguageKeys.h, never
// a name spelt at the call: a key the program reads is then always one the
// language-file test checks.
inline QString languageText(const LanguageKey &chave, const QString &ficheiro)
{
    return Ler_INI(QString::fromLatin1(chave.section), QString::fromLatin1(chave.name), ficheiro);
}

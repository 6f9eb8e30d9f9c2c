#pragma once

#include "foundation/LanguageKeys.h"

#include <QString>

// The text of `chave` in the language the window shows now ("" when missing).
// The window's parts ask for their texts through their hosts; every host is
// handed this one service, so the current language file is named in one
// place and a part never reads the global itself.
QString currentLanguageText(const LanguageKey &chave);

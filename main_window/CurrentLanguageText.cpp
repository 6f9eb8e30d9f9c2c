/*
 * Looks the key up in whatever file Module_Geral::Caminho_Idioma names at call time.
 */
#include "main_window/CurrentLanguageText.h"

#include "foundation/LanguageText.h"
#include "foundation/Module_Geral.h"

QString currentLanguageText(const LanguageKey &chave)
{
    return languageText(chave, Module_Geral::Caminho_Idioma);
}

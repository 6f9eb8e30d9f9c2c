#pragma once

#include <QColor>

// Colours of the main window's design.
namespace Cores {
inline const QColor Fundo_Janela{0xF9, 0xF9, 0xF9};
inline const QColor Barra_Titulo{0x19, 0x19, 0x19};
// The toolbar's colour; also the back colour of the selected tab.
inline const QColor Barra_Menu{0xF2, 0xF1, 0xEF};
inline const QColor Barra_Botoes{0x22, 0x22, 0x22};
inline const QColor Separador_Normal{0x19, 0x19, 0x19};
inline const QColor Separador_Seleccionado{0xF2, 0xF1, 0xEF};
// Resting colour of the full-screen strip and of club page buttons.
inline const QColor Cinza_Escuro{0x40, 0x40, 0x40};
inline const QColor Contorno{0xE0, 0xE0, 0xE0};
inline const QColor Linha{0xD5, 0xD5, 0xD5};
inline const QColor Informacao_Fundo{0xD3, 0xE6, 0xF1};
inline const QColor Informacao_Borda{0x33, 0x99, 0xFF};
inline const QColor Erro_Fundo{0xFB, 0xE3, 0xE1};
inline const QColor Erro_Borda{0xD9, 0x30, 0x25};
inline const QColor Titulo_Pagina{0x80, 0x80, 0x80};
// The four skins' accents, in the order of the theme rows.
inline const QColor Acento_Rosa{0xED, 0x14, 0x49};
inline const QColor Acento_Azul{0x00, 0xB0, 0xDF};
inline const QColor Acento_Verde{0x5B, 0xDD, 0x15};
inline const QColor Acento_Laranja{0xFF, 0x80, 0x00};
} // namespace Cores

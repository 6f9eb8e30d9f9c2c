#pragma once

#include <QColor>

// Colours of the main window's design.
namespace window_colours {
inline const QColor kWindowBack{0xF9, 0xF9, 0xF9};
inline const QColor kTitleBar{0x19, 0x19, 0x19};
// The toolbar's colour; also the back colour of the selected tab.
inline const QColor kMenuBar{0xF2, 0xF1, 0xEF};
inline const QColor kButtonBar{0x22, 0x22, 0x22};
inline const QColor kTabResting{0x19, 0x19, 0x19};
inline const QColor kTabSelected{0xF2, 0xF1, 0xEF};
// Resting colour of the full-screen strip and of club page buttons.
inline const QColor kDarkGrey{0x40, 0x40, 0x40};
inline const QColor kOutline{0xE0, 0xE0, 0xE0};
inline const QColor kLine{0xD5, 0xD5, 0xD5};
inline const QColor kInfoBack{0xD3, 0xE6, 0xF1};
inline const QColor kInfoBorder{0x33, 0x99, 0xFF};
inline const QColor kErrorBack{0xFB, 0xE3, 0xE1};
inline const QColor kErrorBorder{0xD9, 0x30, 0x25};
inline const QColor kPageTitle{0x80, 0x80, 0x80};
// The four skins' accents, in the order of the theme rows.
inline const QColor kPinkAccent{0xED, 0x14, 0x49};
inline const QColor kBlueAccent{0x00, 0xB0, 0xDF};
inline const QColor kGreenAccent{0x5B, 0xDD, 0x15};
inline const QColor kOrangeAccent{0xFF, 0x80, 0x00};
} // namespace window_colours

#pragma once

#include <QSize>

// The fixed geometry of the club's panels, in pixels.
namespace club::layout {

constexpr int kAreaWidth = 836;   // Frame_Categorias
constexpr int kAreaHeight = 1100; // Frame_Categorias
constexpr int kPageTop = 50;      // the three pages inside it
constexpr int kPageWidth = 822;
constexpr int kPageHeight = kAreaHeight - kPageTop;
constexpr int kHeaderTop = 16;
constexpr int kHeaderGap = 7;
constexpr int kContentLeft = 26; // below the page headings
constexpr int kContentTop = 71;
constexpr QSize kWidePicture(770, 277); // carousel window, details picture
constexpr int kScrollWidth = 20;

} // namespace club::layout

#pragma once

#include "library/Icons/TileViewControls.h"

#include <QWidget>
#include <array>

class QLabel;
class QScrollBar;

// The gallery's page (`Frame_Galeria`): the cover strip that scrolls sideways
// over its horizontal scroll bar, the design's first cover and caption, the
// pink outline of the chosen cover and the empty-view texts. The window
// places it; the library's gallery view fills and moves what it owns.
class GalleryFrame : public QWidget
{
    Q_OBJECT
public:
    explicit GalleryFrame(QWidget *parent);

    // The page at `area`; the strip is centred in its height, and the
    // scroll bar shows only when the strip is wider than the page.
    // `hasTiles` says the strip holds at least one cover, so the scroll
    // range follows its width.
    void place(const QRect &area, bool hasTiles);
    // The design's cover and caption places at start-up, the outline around
    // the cover, the strip scrolled to its start.
    void placeTemplates(const QSize &coverSize);
    void setAccent(const QColor &colour);
    // The controls the gallery view works with; the icon view's empty-view
    // texts come from the window.
    library::TileViewControls controls(QWidget *iconsEmpty, QWidget *iconsClickHere) const;
    // The empty-view texts, which the window words and centres.
    QLabel *emptyLabel() const { return Label_Lista_Vazia; }
    QLabel *clickHereLabel() const { return Label_Clique_Aqui; }

Q_SIGNALS:
    // A click on the page's background, the strip or the caption template.
    void clicked();

private:
    QWidget *Frame_Lista_Galeria = nullptr;
    QScrollBar *Scroll_Frame_Galeria = nullptr;
    QLabel *Imagem_Cover_Art_0 = nullptr;
    QLabel *Label_Cover_Art_0 = nullptr;
    std::array<QWidget *, 4> Contorno_Cover_Art{};
    QLabel *Label_Lista_Vazia = nullptr;
    QLabel *Label_Clique_Aqui = nullptr;
};

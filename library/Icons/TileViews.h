#pragma once

#include "library/Galeria/GalleryView.h"
#include "library/Icons/IconView.h"

#include <QObject>

#include <memory>

namespace library {

// The icon view and the gallery together: both show the same rows of the
// view grid with the same tile indexes, and a click on a tile of either
// selects the film in both and in the list. What else the user did on them
// they tell by their signals.
class TileViews : public QObject
{
    Q_OBJECT

public:
    TileViews(const IconViewControls &icons, const GalleryViewControls &gallery,
              platform::FlexGrid &grid, QObject *parent = nullptr);

    IconView &icons() { return *icons_; }
    GalleryView &gallery() { return *gallery_; }

    // Hides every tile and shows the empty texts of both views.
    void Apagar_Objectos_Criados();
    // Puts both outlines on tile i (the selection moved).
    void placeOutlines(int i);
    // A tile's click: the film of row i + 1 becomes the selected one.
    void selectTile(int i);
    // A picture is now at `path`: tiles showing it draw it again.
    void coverChanged(const QString &path);

Q_SIGNALS:
    // A click on a tile or on a view's background: open pop-ups close.
    void activated();
    // A double click or Enter on a tile: the selected film is to be played.
    void playRequested();
    // Files dropped on a view's background or around the tiles.
    void filmsDropped(const QStringList &files);
    // Files dropped on tile `index`.
    void coverDropped(int index, const QStringList &files);

private:
    void connectStrip(TileStrip *strip);

    platform::FlexGrid &grid_;
    std::unique_ptr<IconView> icons_;
    std::unique_ptr<GalleryView> gallery_;
};

} // namespace library

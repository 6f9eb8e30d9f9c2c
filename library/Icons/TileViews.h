#pragma once

#include "library/Galeria/GalleryView.h"
#include "library/Icons/IconView.h"

#include <QObject>

#include <functional>
#include <memory>

namespace library {

// The icon view and the gallery together: both show the same rows of the
// view grid with the same tile indexes, and a click on a tile of either
// selects the film in both and in the list.
class TileViews : public QObject
{
    Q_OBJECT

public:
    // What the main window does for the tiles.
    struct Actions
    {
        std::function<void()> closePopups;                       // Ocultar_Objectos
        std::function<void()> play;                              // the list's double click
        std::function<void(const QStringList &files)> dropFilms; // files on a background
        std::function<void(int index, const QStringList &files)> dropCover; // pictures on a tile
    };

    TileViews(const IconViewControls &icons, const GalleryViewControls &gallery,
              platform::FlexGrid &grid, QObject *parent = nullptr);

    void setActions(Actions actions) { actions_ = std::move(actions); }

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
    // After a skin change: the placeholders of the new skin.
    void refreshPlaceholders();

private:
    void connectStrip(TileStrip *strip);

    platform::FlexGrid &grid_;
    std::unique_ptr<IconView> icons_;
    std::unique_ptr<GalleryView> gallery_;
    Actions actions_;
};

} // namespace library

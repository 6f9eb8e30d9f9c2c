#include "library/Icons/TileViews.h"

#include "library/Drops/DropFiles.h"
#include "platform/Grid/FlexGrid.h"

#include <QScrollBar>

namespace library {

TileViews::TileViews(const IconViewControls &icons, const GalleryViewControls &gallery,
                     platform::FlexGrid &grid, QObject *parent)
    : QObject(parent), grid_(grid), icons_(std::make_unique<IconView>(icons, grid)),
      gallery_(std::make_unique<GalleryView>(gallery, grid))
{
    connectStrip(icons_->tiles());
    connectStrip(gallery_->tiles());
    // The outlines follow the selected film however it was selected (list,
    // keys, tiles, code).
    connect(&grid_, &platform::FlexGrid::RowColChange, this,
            [this] { placeOutlines(grid_.Row() - 1); });
    // Drops on the pages themselves (around the strips, or while a view is
    // empty and its strip hidden) make films too.
    for (QWidget *page : {icons.page, gallery.page})
        FileDropTarget::install(page,
                                [this](const QStringList &files) { Q_EMIT filmsDropped(files); });
}

void TileViews::connectStrip(TileStrip *strip)
{
    connect(strip, &TileStrip::tileClicked, this, &TileViews::selectTile);
    connect(strip, &TileStrip::backgroundClicked, this, &TileViews::activated);
    connect(strip, &TileStrip::tileDoubleClicked, this, &TileViews::playRequested);
    connect(strip, &TileStrip::enterPressed, this, &TileViews::playRequested);
    connect(strip, &TileStrip::filesDropped, this, [this](const QStringList &files, int index) {
        if (index >= 0)
            Q_EMIT coverDropped(index, files);
        else
            Q_EMIT filmsDropped(files);
    });
}

void TileViews::Apagar_Objectos_Criados()
{
    const IconViewControls &i = icons_->controls();
    const GalleryViewControls &g = gallery_->controls();
    for (QWidget *w : i.emptyLabels)
        w->show();
    for (QWidget *w : i.clickHereLabels)
        w->show();
    for (QWidget *w :
         {g.strip, i.strip, i.tileTemplate, i.captionTemplate, g.captionTemplate, g.tileTemplate,
          static_cast<QWidget *>(i.scroll), static_cast<QWidget *>(g.scroll)})
        w->hide();
    setOutlineVisible(i, false);
    setOutlineVisible(g, false);
    icons_->removeTiles();
    gallery_->removeTiles();
}

void TileViews::placeOutlines(int i)
{
    gallery_->Posicionar_Contorno_Galeria(i);
    icons_->Posicionar_Contorno_Icons(i);
}

void TileViews::selectTile(int i)
{
    Q_EMIT activated();
    placeOutlines(i);
    const int row = i + 1;
    if (row >= grid_.Rows())
        return;
    // Selecting from code raises the grid's events, which run the selection
    // sync as a click on the list would.
    grid_.select(row, 0, row, grid_.Cols() - 1);
}

void TileViews::coverChanged(const QString &path)
{
    icons_->covers().invalidate(path);
    gallery_->covers().invalidate(path);
    icons_->tiles()->update();
    gallery_->tiles()->update();
}

} // namespace library

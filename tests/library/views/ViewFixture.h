/*
 * Builds the library page's two tile views (an icon page with a vertical scroll bar and a gallery
 * page with a horizontal one) as bare widgets, without the main window, and sizes them as at
 * start-up. The controls and a shaped grid are handed to one TileViews in the constructor.
 * setFilms rewrites the grid's rows, and fill then asks both views to rebuild themselves.
 */
#pragma once

#include "library/Catalogue.h"
#include "library/Icons/TileViews.h"
#include "platform/Grid/FlexGrid.h"

#include <QLabel>
#include <QScrollBar>
#include <QWidget>

#include <memory>

// The library page's view controls as the main window builds them, without
// the window: an icon page with its strip and scroll bar, a gallery page,
// the design's tile templates and the outline bars, sized as at start-up.
struct ViewFixture
{
    // Declared first, so it is built before the widgets parented to it; views, declared last, is
    // destroyed before any widget it was handed.
    QWidget window;
    QWidget *iconPage = new QWidget(&window);
    QWidget *iconStrip = new QWidget(iconPage);
    QScrollBar *iconScroll = new QScrollBar(Qt::Vertical, iconPage);
    QLabel *iconTile0 = new QLabel(iconStrip);
    QLabel *iconCaption0 = new QLabel(iconStrip);
    // Filled by the constructor's loop, in the order top, bottom, left, right bar around the first
    // tile.
    std::array<QWidget *, 4> iconOutline{};
    QWidget *galleryPage = new QWidget(&window);
    QWidget *galleryStrip = new QWidget(galleryPage);
    QScrollBar *galleryScroll = new QScrollBar(Qt::Horizontal, galleryPage);
    QLabel *galleryTile0 = new QLabel(galleryStrip);
    QLabel *galleryCaption0 = new QLabel(galleryStrip);
    std::array<QWidget *, 4> galleryOutline{};
    // Index 0 lives on the icon page and index 1 on the gallery page; both control sets get the
    // same pair.
    std::array<QWidget *, 2> empty{new QLabel(iconPage), new QLabel(galleryPage)};
    std::array<QWidget *, 2> clickHere{new QLabel(iconPage), new QLabel(galleryPage)};
    platform::FlexGrid grid;
    std::unique_ptr<library::TileViews> views;

    explicit ViewFixture(int pageWidth = 800, int pageHeight = 600)
    {
        // Pages sit at x = 1, so the window is 2 pixels wider: for 800 it is 802, and the page
        // spans 1 to 801.
        window.resize(pageWidth + 2, pageHeight);
        iconPage->setGeometry(1, 0, pageWidth, pageHeight);
        iconScroll->setGeometry(pageWidth - 20, 0, 20, pageHeight);
        // Leaves the 20-pixel scroll bar its column: 800 gives a 780-wide strip.
        iconStrip->setGeometry(0, 0, pageWidth - 20, 100);
        iconTile0->setGeometry(10, 10, 100, 100);
        // 113 puts the caption under the tile (10 + 100) and its 3-pixel bottom bar.
        iconCaption0->setGeometry(10, 113, 80, 14);
        for (int i = 0; i < 4; ++i) {
            iconOutline[i] = new QWidget(iconStrip);
            galleryOutline[i] = new QWidget(galleryStrip);
        }
        iconOutline[0]->setGeometry(10, 10, 100, 3);
        iconOutline[1]->setGeometry(10, 110, 100, 3);
        iconOutline[2]->setGeometry(10, 10, 3, 100);
        iconOutline[3]->setGeometry(110, 10, 3, 100);

        galleryPage->setGeometry(1, 0, pageWidth, pageHeight);
        galleryScroll->setGeometry(0, pageHeight - 20, pageWidth, 20);
        // Centres the 434-high strip: for a height of 600 it starts at (600 - 434) / 2 = 83.
        galleryStrip->setGeometry(0, (pageHeight - 434) / 2, 300, 434);
        galleryTile0->setGeometry(20, 0, 300, 400);
        galleryCaption0->setGeometry(20, 410, 250, 14);
        galleryOutline[0]->setGeometry(20, 0, 300, 3);
        galleryOutline[1]->setGeometry(20, 400, 300, 3);
        galleryOutline[2]->setGeometry(20, 0, 3, 400);
        galleryOutline[3]->setGeometry(320, 0, 3, 400);

        catalogue::shapeGrid(grid);
        library::IconViewControls icons{iconPage,     iconStrip,   iconScroll, iconTile0,
                                        iconCaption0, iconOutline, empty,      clickHere};
        library::GalleryViewControls gallery{galleryPage,  galleryStrip,    galleryScroll,
                                             galleryTile0, galleryCaption0, galleryOutline,
                                             empty,        clickHere};
        views = std::make_unique<library::TileViews>(icons, gallery, grid);
    }

    // Films 1..n named "Film <id>", cover paths from `cover(i)` (i from 0).
    void setFilms(int n, const std::function<QString(int)> &cover = {})
    {
        // Row 0 is the header, so n films take n + 1 rows.
        grid.setRows(n + 1);
        catalogue::shapeGrid(grid);
        // Row i + 1 gets Id i + 1; without a cover function, column 8 stays empty.
        for (int i = 0; i < n; ++i)
            grid.setRowTexts(i + 1, {QString::number(i + 1), QStringLiteral("Film %1").arg(i + 1),
                                     "Another", "Filme", "0", "", "", "/v.avi",
                                     cover ? cover(i) : QString()});
    }

    void fill()
    {
        views->Apagar_Objectos_Criados();
        views->icons().Preenche_Lista_Icons();
        views->gallery().Preenche_Lista_Galeria();
    }
};

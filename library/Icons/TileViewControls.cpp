/*
 * Switches a tile view's controls between the empty state and the strip of tiles, and ties a
 * painted strip to its view's scroll bar.
 */
#include "library/Icons/TileViewControls.h"

#include "library/Icons/TileStrip.h"
#include "platform/Grid/FlexGrid.h"

#include <QScrollBar>

namespace library {

namespace {

void setEmptyTextsVisible(const TileViewControls &c, bool visible)
{
    for (QWidget *w : c.emptyLabels)
        w->setVisible(visible);
    for (QWidget *w : c.clickHereLabels)
        w->setVisible(visible);
}

} // namespace

void attachTiles(TileStrip &tiles, const TileViewControls &c)
{
    tiles.show();
    // The outline lies over the tiles.
    for (QWidget *bar : c.outline)
        if (bar)
            bar->raise();
    QScrollBar *scroll = c.scroll;
    QObject::connect(&tiles, &TileStrip::wheelTurned, scroll, [scroll](double notches) {
        // A positive turn, away from the user, lowers the value: two notches with a single step of
        // 20 move it up by 40, and 0.25 notch gives qRound(5) = 5.
        scroll->setValue(scroll->value() - qRound(notches * scroll->singleStep()));
    });
}

void showEmptyView(const TileViewControls &c)
{
    c.scroll->hide();
    c.strip->hide();
    setEmptyTextsVisible(c, true);
    setOutlineVisible(c, false);
}

void showStrip(const TileViewControls &c)
{
    c.scroll->show();
    c.strip->show();
    setEmptyTextsVisible(c, false);
    // Only this function hides the templates; showEmptyView leaves them as they are, and this one
    // leaves the outline as it is.
    c.tileTemplate->hide();
    c.captionTemplate->hide();
}

void setOutlineVisible(const TileViewControls &c, bool visible)
{
    // Every bar must be non-null here; attachTiles alone checks for null.
    for (QWidget *bar : c.outline)
        bar->setVisible(visible);
}

} // namespace library

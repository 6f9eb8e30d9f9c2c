#include "library/Icons/IconView.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "platform/Grid/FlexGrid.h"

#include <QLabel>
#include <QScrollBar>

namespace library {

namespace {

// Icon covers kept decoded: 40 KB each at 100 x 100, about 800 of them,
// several screens' worth.
constexpr qint64 kIconCacheBytes = 32LL * 1024 * 1024;

int filmCount(const platform::FlexGrid &grid)
{
    // Row 0 is the header; films are rows 1 and up.
    return std::max(0, grid.Rows() - 1);
}

} // namespace

void IconStrip::setGeometryRules(const IconGeometry &geometry, int pageWidth)
{
    geometry_ = geometry;
    pageWidth_ = pageWidth;
    update();
}

void IconStrip::indexesIn(const QRect &area, int &first, int &last) const
{
    geometry_.indexesInBand(area.top(), area.bottom(), count(), pageWidth_, first, last);
}

IconView::IconView(const IconViewControls &controls, platform::FlexGrid &grid, QObject *parent)
    : QObject(parent), c_(controls), grid_(grid), covers_(QSize(100, 100), kIconCacheBytes)
{
    tiles_ = new IconStrip(covers_, c_.strip);
    tiles_->setObjectName(QStringLiteral("Tiles_Icons"));
    tiles_->setGrid(&grid_);
    if (auto *caption = qobject_cast<QLabel *>(c_.captionTemplate))
        tiles_->setCaptionStyle(caption->font(), Qt::black);
    refreshPlaceholder();
    readTemplate();
    attachTiles(*tiles_, c_);
    connect(c_.scroll, &QScrollBar::valueChanged, this, &IconView::followScrollBar);
}

void IconView::readTemplate()
{
    IconGeometry g;
    g.tile = c_.tileTemplate->size();
    g.captionHeight = c_.captionTemplate->height();
    tiles_->setGeometryRules(g, c_.page->width());
    covers_.setTileSize(g.tile);
}

void IconView::refreshPlaceholder()
{
    tiles_->setPlaceholder(Form_Skin::instance().picture(QStringLiteral("Icon_Sem_Capa")));
}

void IconView::setStripHeight(int height)
{
    c_.strip->resize(c_.strip->width(), height);
}

void IconView::updateScrollBar()
{
    const int strip = c_.strip->height();
    const int page = c_.page->height();
    c_.scroll->setRange(0, std::max(0, strip - page));
    c_.scroll->setSingleStep(tiles_->geometry().tile.height() + 10);
    // A click in the track or Page Down moves one visible page.
    c_.scroll->setPageStep(std::max(1, page));
    c_.scroll->setVisible(strip > page);
    // The strip and the scroll bar always agree, also when the range just
    // pulled the value back.
    followScrollBar(c_.scroll->value());
}

void IconView::followScrollBar(int value)
{
    c_.strip->move(c_.strip->x(), -value);
}

void IconView::Preenche_Lista_Icons()
{
    const int n = filmCount(grid_);
    withoutCover_.clear();
    covers_.forgetFailures();
    if (n < 1) {
        removeTiles();
        showEmptyView(c_);
        return;
    }
    showStrip(c_);
    readTemplate();
    for (int i = 0; i < n; ++i)
        if (grid_.textRef(i + 1, 8).isEmpty())
            withoutCover_.append(i);
    tiles_->setCount(n);
    setStripHeight(tiles_->geometry().stripHeightAfterFill(n, tiles_->pageWidth()));
    updateScrollBar();
    Posicionar_Contorno_Icons(grid_.Row() - 1);
    setOutlineVisible(c_, true);
}

void IconView::Reposicionar_Icons()
{
    const int n = tiles_->count();
    if (n < 2)
        return;
    tiles_->setGeometryRules(tiles_->geometry(), c_.page->width());
    setStripHeight(tiles_->geometry().stripHeightAfterReflow(n, tiles_->pageWidth()));
    updateScrollBar();
    Posicionar_Contorno_Icons(grid_.Row() - 1);
    setOutlineVisible(c_, true);
}

void IconView::Posicionar_Contorno_Icons(int i)
{
    if (i < 0)
        return;
    const QRect tile = tiles_->tileRect(i);
    const QSize inner = tiles_->geometry().tile;
    setOutlineVisible(c_, false);
    c_.outline[0]->move(tile.left(), tile.top());
    c_.outline[1]->move(tile.left(), tile.top() + inner.height());
    c_.outline[2]->move(tile.left(), tile.top());
    c_.outline[3]->move(tile.left() + inner.width(), tile.top());
    setOutlineVisible(c_, true);
}

void IconView::removeTiles()
{
    tiles_->setCount(0);
    withoutCover_.clear();
    // The page's layout shows the scroll bar when the strip is taller than
    // the page: an empty view's strip must not keep the last list's height.
    setStripHeight(0);
    c_.scroll->setValue(0);
    followScrollBar(0);
}

} // namespace library

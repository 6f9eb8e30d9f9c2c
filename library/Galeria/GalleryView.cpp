#include "library/Galeria/GalleryView.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "platform/Grid/FlexGrid.h"

#include <QLabel>
#include <QScrollBar>

namespace library {

namespace {

// Gallery covers kept decoded: 480 KB each at 300 x 400, about 100 of
// them, many screens' worth of a one-row strip.
constexpr qint64 kGalleryCacheBytes = 48LL * 1024 * 1024;

} // namespace

void GalleryStrip::setGeometryRules(const GalleryGeometry &geometry)
{
    geometry_ = geometry;
    update();
}

void GalleryStrip::indexesIn(const QRect &area, int &first, int &last) const
{
    geometry_.indexesInBand(area.left(), area.right(), count(), first, last);
}

GalleryView::GalleryView(const GalleryViewControls &controls, platform::FlexGrid &grid,
                         QObject *parent)
    : QObject(parent), c_(controls), grid_(grid),
      covers_(controls.tileTemplate->size(), kGalleryCacheBytes)
{
    tiles_ = new GalleryStrip(covers_, c_.strip);
    tiles_->setObjectName(QStringLiteral("Tiles_Galeria"));
    tiles_->setGrid(&grid_);
    refreshPlaceholder();
    attachTiles(*tiles_, c_);
    connect(c_.scroll, &QScrollBar::valueChanged, this, &GalleryView::Deslocar_Galeria);
}

void GalleryView::refreshPlaceholder()
{
    tiles_->setPlaceholder(Form_Skin::instance().picture(QStringLiteral("Imagem_Cover_Art")));
}

void GalleryView::Preenche_Lista_Galeria(int gap)
{
    const int n = std::max(0, grid_.Rows() - 1);
    covers_.forgetFailures();
    if (n < 1) {
        removeTiles();
        showEmptyView(c_);
        return;
    }
    showStrip(c_);

    GalleryGeometry g;
    g.tile = c_.tileTemplate->size();
    g.firstTile = c_.tileTemplate->pos();
    g.captionTop = c_.captionTemplate->y();
    g.captionWidth = c_.captionTemplate->width();
    g.captionHeight = c_.captionTemplate->height();
    g.gap = gap;
    covers_.setTileSize(g.tile);
    tiles_->setGeometryRules(g);
    QColor colour = Qt::black;
    if (auto *caption = qobject_cast<QLabel *>(c_.captionTemplate)) {
        colour = caption->palette().color(QPalette::WindowText);
        tiles_->setCaptionStyle(caption->font(), colour);
    }
    tiles_->setCount(n);

    c_.strip->resize(g.stripWidth(n), c_.strip->height());
    const int page = c_.page->width();
    c_.scroll->setRange(0, std::max(0, c_.strip->width() - page));
    c_.scroll->setSingleStep(g.pitch());
    // A click in the track or Page Down moves one visible page.
    c_.scroll->setPageStep(std::max(1, page));
    c_.scroll->setVisible(c_.strip->width() > page);
    // Every fill shows the strip from its start again.
    c_.scroll->setValue(0);
    Deslocar_Galeria();
    Posicionar_Contorno_Galeria(grid_.Row() - 1);
    setOutlineVisible(c_, true);
}

void GalleryView::Posicionar_Contorno_Galeria(int i)
{
    if (i < 0)
        return;
    const int left = tiles_->tileRect(i).left();
    setOutlineVisible(c_, false);
    for (int b = 0; b < 3; ++b)
        c_.outline[b]->move(left, c_.outline[b]->y());
    c_.outline[3]->move(left + tiles_->geometry().tile.width(), c_.outline[3]->y());
    setOutlineVisible(c_, true);
}

void GalleryView::Deslocar_Galeria()
{
    // The strip always stands where the scroll bar says.
    c_.strip->move(-c_.scroll->value(), c_.strip->y());
}

void GalleryView::removeTiles()
{
    tiles_->setCount(0);
    // The page's layout shows the scroll bar when the strip is wider than
    // the page: an empty view's strip must not keep the last list's width.
    c_.strip->resize(c_.tileTemplate->width(), c_.strip->height());
    c_.strip->move(0, c_.strip->y());
}

} // namespace library

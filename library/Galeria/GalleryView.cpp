#include "library/Galeria/GalleryView.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "platform/FlexGrid.h"

#include <QEvent>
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
    fitTilesToStrip();
    tiles_->show();
    for (QWidget *bar : c_.outline)
        if (bar)
            bar->raise();
    c_.strip->installEventFilter(this);
    connect(c_.scroll, &QScrollBar::valueChanged, this, &GalleryView::Deslocar_Galeria);
    connect(tiles_, &TileStrip::wheelTurned, this, [this](double notches) {
        c_.scroll->setValue(c_.scroll->value() - qRound(notches * c_.scroll->singleStep()));
    });
}

void GalleryView::refreshPlaceholder()
{
    tiles_->setPlaceholder(Form_Skin::instance().picture(QStringLiteral("Imagem_Cover_Art")));
}

void GalleryView::fitTilesToStrip()
{
    tiles_->setGeometry(0, 0, c_.strip->width(), c_.strip->height());
}

bool GalleryView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == c_.strip && event->type() == QEvent::Resize)
        fitTilesToStrip();
    return QObject::eventFilter(watched, event);
}

void GalleryView::Preenche_Lista_Galeria(int gap)
{
    const int n = std::max(0, grid_.Rows() - 1);
    covers_.forgetFailures();
    if (n < 1) {
        removeTiles();
        c_.strip->resize(c_.tileTemplate->width(), c_.strip->height());
        c_.strip->move(0, c_.strip->y());
        c_.scroll->hide();
        c_.strip->hide();
        for (QWidget *w : c_.emptyLabels)
            w->show();
        for (QWidget *w : c_.clickHereLabels)
            w->show();
        for (QWidget *bar : c_.outline)
            bar->hide();
        return;
    }
    c_.scroll->show();
    c_.strip->show();
    for (QWidget *w : c_.emptyLabels)
        w->hide();
    for (QWidget *w : c_.clickHereLabels)
        w->hide();
    c_.tileTemplate->hide();
    c_.captionTemplate->hide();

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
    c_.scroll->setVisible(c_.strip->width() > page);
    // Every fill shows the strip from its start again.
    c_.scroll->setValue(0);
    Deslocar_Galeria();
    Posicionar_Contorno_Galeria(grid_.Row() - 1);
    for (QWidget *bar : c_.outline)
        bar->show();
}

void GalleryView::Posicionar_Contorno_Galeria(int i)
{
    if (i < 0)
        return;
    const int left = tiles_->tileRect(i).left();
    for (QWidget *bar : c_.outline)
        bar->hide();
    for (int b = 0; b < 3; ++b)
        c_.outline[b]->move(left, c_.outline[b]->y());
    c_.outline[3]->move(left + tiles_->geometry().tile.width(), c_.outline[3]->y());
    for (QWidget *bar : c_.outline)
        bar->show();
}

void GalleryView::Deslocar_Galeria()
{
    // The strip always stands where the scroll bar says.
    c_.strip->move(-c_.scroll->value(), c_.strip->y());
}

void GalleryView::removeTiles()
{
    tiles_->setCount(0);
}

} // namespace library

/*
 * Builds the shared base of the two tile pages: a strip with hidden templates for the tile and
 * caption, a scroll bar, four outline bars and two empty-view captions. A subclass passes the
 * design names through Design and positions the parts with the protected helpers. controls gathers
 * the widgets into the tile view's structure and adds the other page's empty-view captions, so the
 * view can show and hide both pages' texts together.
 */
#include "main_window/Pages/TileFrame.h"

#include "main_window/WidgetColours.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowColours.h"

#include <QScrollBar>

using namespace widget_making;

namespace {

// The design's empty-view texts sit this far below the page's top, the
// second one this far below the first.
constexpr int kEmptyTextTop = 100;
constexpr int kEmptyTextGap = 4;
constexpr int kScrollBarThickness = 20;

// For example, indexed("Label_Lista_Vazia", 1) gives "Label_Lista_Vazia(1)", which keeps the
// captions' names distinct between the two pages.
QString indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace

TileFrame::TileFrame(QWidget *parent, const Design &design) : QWidget(parent), index_(design.index)
{
    setObjectName(QLatin1String(design.page));
    setBackgroundColor(this, window_colours::kWindowBack);
    strip_ = makePanel(this, design.strip, window_colours::kWindowBack);
    scroll_ = named(new QScrollBar(design.scrollDirection, this), design.scroll);
    // Only the bar's thickness across its direction is fixed; its length is left to the page's
    // layout.
    if (design.scrollDirection == Qt::Vertical)
        scroll_->resize(kScrollBarThickness, scroll_->height());
    else
        scroll_->resize(scroll_->width(), kScrollBarThickness);
    scroll_->hide();
    tile_ = makePicture(strip_, design.tile, skinPicture(QLatin1String(design.tilePicture)));
    tile_->setScaledContents(true);
    caption_ = makeCaption(strip_, design.caption);
    // All four outline bars start in the pink accent until setAccent recolours them.
    for (QWidget *&w : outline_)
        w = makePanel(strip_, design.outline, window_colours::kPinkAccent);
    empty_ = makeCaption(this, "Label_Lista_Vazia", QColor(0x80, 0x80, 0x80), 14);
    empty_->setObjectName(indexed("Label_Lista_Vazia", index_));
    clickHere_ = makeCaption(this, "Label_Clique_Aqui", QColor(0x99, 0x99, 0x99));
    clickHere_->setObjectName(indexed("Label_Clique_Aqui", index_));
    // The templates stay hidden until the view fills them with films.
    tile_->hide();
    caption_->hide();
    for (QWidget *w : outline_)
        w->hide();
    hide();
}

void TileFrame::setEmptyTexts(const QString &empty, const QString &clickHere)
{
    setLabelText(empty_, empty);
    setLabelText(clickHere_, clickHere);
    // Only x changes, so the texts keep the rows that placeEmptyTexts gave them.
    empty_->move((width() - empty_->width()) / 2, empty_->y());
    clickHere_->move((width() - clickHere_->width()) / 2, clickHere_->y());
}

void TileFrame::placeEmptyTexts()
{
    empty_->move((width() - empty_->width()) / 2, kEmptyTextTop);
    clickHere_->move((width() - clickHere_->width()) / 2,
                     empty_->y() + empty_->height() + kEmptyTextGap);
}

void TileFrame::placeOutline(const QRect &r)
{
    // The bars are 3 px thick; the top and left ones start on the tile's top-left corner, while
    // the bottom and right ones start just past its bottom and right edges.
    outline_[0]->setGeometry(r.x(), r.y(), r.width(), 3);
    outline_[1]->setGeometry(r.x(), r.y() + r.height(), r.width(), 3);
    outline_[2]->setGeometry(r.x(), r.y(), 3, r.height());
    outline_[3]->setGeometry(r.x() + r.width(), r.y(), 3, r.height());
}

void TileFrame::setAccent(const QColor &colour)
{
    for (QWidget *w : outline_)
        setBackgroundColor(w, colour);
}

library::TileViewControls TileFrame::controls(const TileFrame &other) const
{
    // Own empty-view captions go at this page's index and the other page's at its index, so both
    // slots are filled whichever page asks.
    library::TileViewControls c{
        const_cast<TileFrame *>(this), strip_, scroll_, tile_, caption_, outline_};
    c.emptyLabels[index_] = empty_;
    c.clickHereLabels[index_] = clickHere_;
    c.emptyLabels[other.index_] = other.empty_;
    c.clickHereLabels[other.index_] = other.clickHere_;
    return c;
}

/*
 * Paints a strip of film tiles from the view grid and turns the strip's clicks, double clicks,
 * Enter, wheel turns, tooltips and drops into signals carrying a tile index. Where each tile and
 * caption stands is left to the subclass through tileRect, captionRect and indexesIn. Every paint
 * and hit test first asks indexesIn for a range of candidate indexes and then tests each
 * candidate's rectangle, so the work follows the visible tiles and not the catalogue's size.
 * Covers come from the shared CoverCache: a paint draws what the cache can give, falls back to the
 * placeholder, and then requests the covers of every visible tile; the cache's ready signal
 * repaints the widget. setGrid must be called first, since painting and captions give nothing
 * without a grid.
 */
#include "library/Icons/TileStrip.h"

#include "library/Drops/DropFiles.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/Text/PlainText.h"
#include "platform/Text/ShownText.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

namespace library {

namespace {

// The room a tip takes around its text (frame and margins), and more.
constexpr int kTipMargins = 16;

} // namespace

// The strip starts at its parent's full rectangle and watches the parent so that later resizes
// keep it there; without a parent it keeps its own geometry.
TileStrip::TileStrip(CoverCache &covers, QWidget *parent) : QWidget(parent), covers_(covers)
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    // Left off because paintEvent covers only tiles and captions, not every pixel of the widget.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // qOverload picks the argument-less update(), so each ready signal from the cache repaints the
    // whole widget.
    connect(&covers_, &CoverCache::ready, this, qOverload<>(&QWidget::update));
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

// Only a resize of the parent is acted on, and the event is still passed on, so the parent's own
// handlers see it too.
bool TileStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void TileStrip::setCount(int count)
{
    // A negative count is clamped to zero, which paintEvent treats as nothing to draw.
    count_ = std::max(count, 0);
    update();
}

void TileStrip::setPlaceholder(const QPixmap &picture)
{
    placeholder_ = picture;
    update();
}

void TileStrip::setCaptionStyle(const QFont &font, QColor colour)
{
    captionFont_ = font;
    captionColour_ = colour;
    update();
}

int TileStrip::tileAt(QPoint pos) const
{
    // With last below first, a subclass that reports no index leaves the loop empty and the result
    // is -1; a one-pixel area asks only for the tiles near the point, and each is tested exactly,
    // since the point may fall in a gap.
    int first = 0;
    int last = -1;
    indexesIn(QRect(pos, QSize(1, 1)), first, last);
    for (int i = first; i <= last; ++i)
        if (tileRect(i).contains(pos))
            return i;
    return -1;
}

QString TileStrip::captionText(int index) const
{
    // An index outside 0..count-1 or a missing grid gives an empty caption; tile i reads grid row
    // i + 1, column 1.
    if (!grid_ || index < 0 || index >= count_)
        return {};
    return grid_->textRef(index + 1, 1);
}

QString TileStrip::tipText(const QString &caption) const
{
    // One line, elided where it would pass the screen's width (a tip that
    // does not fit wraps into a block over the window); and a name is shown
    // as written, even one that looks like markup, which a tip would read.
    const QScreen *shown = screen();
    // Without a screen a fixed width is used; kTipMargins is taken off so the line and the tip's
    // frame fit together.
    const int width = (shown ? shown->availableGeometry().width() : 1920) - kTipMargins;
    const QString line =
        platform::shown_text::elidedRight(caption, QFontMetrics(QToolTip::font()), width);
    return platform::plain_text::tip(line, Qt::WhiteSpacePre);
}

QRect TileStrip::visibleArea() const
{
    // The bounding box of the part not clipped or covered, in strip coordinates, so it is smaller
    // than rect() when a parent clips the strip.
    return visibleRegion().boundingRect();
}

void TileStrip::paintEvent(QPaintEvent *event)
{
    // An empty strip or a missing grid draws nothing and requests no covers.
    if (count_ <= 0 || !grid_)
        return;
    QPainter painter(this);
    const QRect area = event->rect();
    int first = 0;
    int last = -1;
    // Tiles and captions are each tested against the damaged area, since a caption can meet it
    // while its tile does not, and the reverse.
    indexesIn(area, first, last);
    painter.setFont(captionFont_);
    painter.setPen(captionColour_);
    const QFontMetrics metrics(captionFont_);
    for (int i = first; i <= last; ++i) {
        const QRect tile = tileRect(i);
        if (tile.intersects(area)) {
            // Column 8 holds the cover path; an empty path skips the cache. A cover is drawn at
            // its own size from the tile's top left, while the placeholder is scaled into the
            // tile's rectangle.
            const QString &path = grid_->textRef(i + 1, 8);
            const QImage cover = path.isEmpty() ? QImage() : covers_.find(path);
            if (!cover.isNull())
                painter.drawImage(tile.topLeft(), cover);
            else
                painter.drawPixmap(tile, placeholder_);
        }
        const QRect caption = captionRect(i);
        if (caption.intersects(area)) {
            const QString text = platform::shown_text::elidedRight(grid_->textRef(i + 1, 1),
                                                                   metrics, caption.width());
            painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        }
    }
    // Ask for the covers of everything that can be seen, not only of the
    // part this paint covers, so that a small repaint never drops a wish.
    const QRect seen = visibleArea();
    indexesIn(seen, first, last);
    // The requests for one paint are made between beginRequests and endRequests, one for each tile
    // whose rectangle meets the visible area.
    covers_.beginRequests();
    for (int i = first; i <= last; ++i)
        if (tileRect(i).intersects(seen))
            covers_.request(grid_->textRef(i + 1, 8));
    covers_.endRequests();
}

void TileStrip::mousePressEvent(QMouseEvent *event)
{
    // Only the left button hits tiles; other buttons get QWidget's own handling.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press off every tile, in a gap between tiles included, counts as a background click.
    const int index = tileAt(event->position().toPoint());
    if (index >= 0)
        Q_EMIT tileClicked(index);
    else
        Q_EMIT backgroundClicked();
}

void TileStrip::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int index = tileAt(event->position().toPoint());
    // Only a left double click on a tile is reported; any other double click is dropped here.
    if (event->button() == Qt::LeftButton && index >= 0)
        Q_EMIT tileDoubleClicked(index);
}

void TileStrip::keyPressEvent(QKeyEvent *event)
{
    // Both the main Return key and the keypad's Enter count, and the event then goes no further.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT enterPressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TileStrip::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // Vertical movement wins, and horizontal movement is used only when there is none. 120 units
    // are one notch: 240 gives 2.0, and a touchpad's 30 gives 0.25.
    const int d = delta.y() != 0 ? delta.y() : delta.x();
    if (d != 0)
        Q_EMIT wheelTurned(d / 120.0);
    // Every wheel event is accepted, even one with no movement, so none reaches a parent scroll
    // area.
    event->accept();
}

bool TileStrip::event(QEvent *event)
{
    // Tooltip events end here: over a tile the tip shows its caption and stays while the pointer
    // is within tileRect; elsewhere any tip is hidden.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = tileAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), tipText(captionText(index)), this,
                               tileRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void TileStrip::dragEnterEvent(QDragEnterEvent *event)
{
    acceptAsCopy(event);
}

void TileStrip::dragMoveEvent(QDragMoveEvent *event)
{
    acceptAsCopy(event);
}

void TileStrip::dropEvent(QDropEvent *event)
{
    // A drop with no files reports nothing; the tile under the drop point, or -1, lets the
    // receiver choose between a cover drop and a film drop.
    const QStringList files = acceptDropAsCopy(event);
    if (!files.isEmpty())
        Q_EMIT filesDropped(files, tileAt(event->position().toPoint()));
}

} // namespace library

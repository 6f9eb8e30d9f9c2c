#include "library/Lista/ColumnResizer.h"

#include "platform/Grid/FlexGridView.h"

#include <QMouseEvent>

#include <cmath>

namespace {
// How far from a heading's edge, in pixels, a press still grabs it.
constexpr int Alcance = 3;
} // namespace

ColumnResizer::ColumnResizer(platform::FlexGridView *view)
    : QObject(view), view_(view), viewport_(view->viewport())
{
    view->viewport()->installEventFilter(this);
    view->viewport()->setMouseTracking(true);
}

bool ColumnResizer::allowsColumns() const
{
    const int modo = view_->grid()->AllowUserResizing();
    return modo == 1 || modo == 3;
}

int ColumnResizer::columnEdgeAt(const QPoint &pos) const
{
    const platform::FlexGrid &g = *view_->grid();
    if (!allowsColumns() || g.FixedRows() < 1)
        return -1;
    const QRect cabecalho =
        view_->cellRect(0, 0).isEmpty() ? view_->cellRect(0, g.LeftCol()) : view_->cellRect(0, 0);
    if (pos.y() < cabecalho.top() || pos.y() > cabecalho.bottom())
        return -1;
    // The last edge within reach wins, so that a column narrowed to nothing
    // can still be pulled open again from its left neighbour's edge.
    int encontrada = -1;
    for (int c = 0; c < g.Cols(); ++c) {
        const QRect r = view_->cellRect(0, c);
        if (r.isEmpty())
            continue;
        if (std::abs(pos.x() - (r.right() + 1)) <= Alcance)
            encontrada = c;
    }
    return encontrada;
}

void ColumnResizer::setWidthFrom(int x)
{
    const int pixels = std::max(0, x - left_);
    view_->grid()->setColWidth(column_, static_cast<int>(std::lround(view_->toTwips(pixels))));
}

bool ColumnResizer::eventFilter(QObject *watched, QEvent *event)
{
    // Only the mouse events below reach into the view, and those come only
    // while the view is whole; the events of its destruction stop here.
    if (watched != viewport_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        const int c = e->button() == Qt::LeftButton ? columnEdgeAt(e->position().toPoint()) : -1;
        if (c < 0)
            return false;
        column_ = c;
        left_ = view_->cellRect(0, c).left();
        return true; // a drag of an edge is not a click on the heading
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint pos = e->position().toPoint();
        if (column_ >= 0) {
            setWidthFrom(pos.x());
            return true;
        }
        const bool sobre = columnEdgeAt(pos) >= 0;
        if (sobre != cursorSet_) {
            cursorSet_ = sobre;
            if (sobre)
                view_->viewport()->setCursor(Qt::SplitHCursor);
            else
                view_->viewport()->unsetCursor();
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (column_ < 0)
            return false;
        setWidthFrom(static_cast<QMouseEvent *>(event)->position().toPoint().x());
        column_ = -1;
        return true;
    }
    case QEvent::MouseButtonDblClick:
        return column_ >= 0 ||
               columnEdgeAt(static_cast<QMouseEvent *>(event)->position().toPoint()) >= 0;
    default:
        return false;
    }
}

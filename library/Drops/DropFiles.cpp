/*
 * Turns a widget into a file drop target through an event filter parented to it: drag enter and
 * move events are accepted as copies, and each drop's files go to the stored handler.
 */
#include "library/Drops/DropFiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QWidget>

namespace library {

FileDropTarget *FileDropTarget::install(QWidget *widget, Handler onDrop)
{
    return new FileDropTarget(widget, std::move(onDrop));
}

FileDropTarget::FileDropTarget(QWidget *widget, Handler onDrop)
    : QObject(widget), onDrop_(std::move(onDrop))
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        acceptAsCopy(static_cast<QDragMoveEvent *>(event));
        return true;
    case QEvent::Drop: {
        const QStringList files = acceptDropAsCopy(static_cast<QDropEvent *>(event));
        // A drop with no files, or with no handler set, is still consumed but calls nothing.
        if (!files.isEmpty() && onDrop_)
            onDrop_(files);
        return true;
    }
    default:
        return false;
    }
}

} // namespace library

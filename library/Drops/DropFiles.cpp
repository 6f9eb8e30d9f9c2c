#include "library/Drops/DropFiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace library {

QStringList droppedFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.append(url.toLocalFile());
    return files;
}

namespace {

// A source that offers no copy (a move only) is refused: accepting its drop
// would be a move.
bool copyable(const QDropEvent *event)
{
    return (event->possibleActions() & Qt::CopyAction) != 0 &&
           !droppedFiles(event->mimeData()).isEmpty();
}

} // namespace

void acceptAsCopy(QDragMoveEvent *event)
{
    if (!copyable(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

QStringList acceptDropAsCopy(QDropEvent *event)
{
    if (!copyable(event)) {
        event->ignore();
        return {};
    }
    const QStringList files = droppedFiles(event->mimeData());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return files;
}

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
        if (!files.isEmpty() && onDrop_)
            onDrop_(files);
        return true;
    }
    default:
        return false;
    }
}

} // namespace library

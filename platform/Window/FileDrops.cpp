/*
 * Reads the local files a drag carries and answers drag and drop events with a copy or a refusal.
 * copyable joins droppedFiles with the actions the source offers, and both accept functions use
 * it, so enter, move and drop are judged alike.
 */
#include "platform/Window/FileDrops.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace platform {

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

} // namespace platform

#pragma once

// Files dropped on a widget as a file manager drops them: the drag enters,
// then the drop, offering `offered` and proposing `proposed` (a copy unless
// told). Returns the action the widget took.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace test_support {

inline Qt::DropAction dropFiles(QWidget *target, QPoint at, const QStringList &files,
                                Qt::DropActions offered = Qt::CopyAction,
                                Qt::DropAction proposed = Qt::CopyAction)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &f : files)
        urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent event(at, offered, &data, Qt::LeftButton, {});
    event.setDropAction(proposed);
    QApplication::sendEvent(target, &event);
    return event.dropAction();
}

} // namespace test_support

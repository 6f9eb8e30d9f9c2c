#pragma once

#include "platform/Window/FileDrops.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

// Dropped files are always taken as copies (see platform/Window/FileDrops.h).
namespace library {

using platform::acceptAsCopy;
using platform::acceptDropAsCopy;
using platform::droppedFiles;

// Makes a widget a drop target for files without subclassing it: the
// widget accepts drags of local files as copies and hands each drop's files
// to `onDrop`. For a scroll area put it on the viewport. The filter belongs
// to the widget and goes with it.
class FileDropTarget : public QObject
{
public:
    using Handler = std::function<void(const QStringList &files)>;
    static FileDropTarget *install(QWidget *widget, Handler onDrop);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FileDropTarget(QWidget *widget, Handler onDrop);
    Handler onDrop_;
};

} // namespace library

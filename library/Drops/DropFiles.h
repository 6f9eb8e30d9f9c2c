#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QWidget;

// Dropped files: which local files a drag carries, and taking every drop as
// a copy. A drop accepted as a move lets some file managers delete the
// user's files once the drop ends, so whatever action the source proposes,
// the answer is always "copy"; a source that offers no copy at all (a move
// only) is refused.
namespace library {

// The local files of the drag, in the order given; web addresses and other
// data are left out.
QStringList droppedFiles(const QMimeData *data);

// Drag enter and move: accepted as a copy when local files are carried,
// ignored otherwise.
void acceptAsCopy(QDragMoveEvent *event);
// A drop: accepted as a copy when it carries local files, whose paths are
// returned; ignored (and nothing returned) otherwise.
QStringList acceptDropAsCopy(QDropEvent *event);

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

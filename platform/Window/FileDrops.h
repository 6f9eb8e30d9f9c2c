#pragma once

#include <QStringList>

class QDragMoveEvent;
class QDropEvent;
class QMimeData;

// Dropped files: which local files a drag carries, and taking every drop as
// a copy. A drop accepted as a move lets some file managers delete the
// user's files once the drop ends, so whatever action the source proposes,
// the answer is always "copy"; a source that offers no copy at all (a move
// only) is refused.
namespace platform {

// The local files of the drag, in the order given; web addresses and other
// data are left out.
QStringList droppedFiles(const QMimeData *data);

// Drag enter and move: accepted as a copy when local files are carried,
// ignored otherwise.
void acceptAsCopy(QDragMoveEvent *event);
// A drop: accepted as a copy when it carries local files, whose paths are
// returned; ignored (and nothing returned) otherwise.
QStringList acceptDropAsCopy(QDropEvent *event);

} // namespace platform

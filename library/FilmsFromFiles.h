#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class FlexGrid;
}

// Films made from video files: what the drops, the folder import and the
// catalogue's own addition of files share.
namespace library {

// The film name of a file path: its last part up to (not including) its
// last "."; the whole last part when it has no "."; a trailing separator is
// ignored, so a dropped folder is named after the folder.
QString filmNameFromPath(const QString &path);
// The nine cells of a film made from a file: Id, name, "Another", "Filme",
// "0", "", "", the path as given, "" (cells cleaned as every catalogue
// text is, so a file name with a TAB or a line break cannot break a row).
QStringList filmFromFile(qint64 id, const QString &path);
// Appends one film per path to the end of both grids, with the same Id in
// both, the catalogue's next Ids (catalogue::nextIds: one more than the
// highest and on, so no Id is given twice after deletions, and the lowest
// free ones once the Ids reach the largest a cell holds). Stops at the
// catalogue's capacity: the films that fit are appended, the rest refused,
// and the caller tells the user (the drops' refuseOverflow). One pass for the
// whole batch: an import of thousands of files costs one Id scan.
// A path the catalogue cannot store as it is (catalogue::storablePath) is
// left out, and named in `unstorable`, for the caller to tell.
struct AppendedFilms
{
    int added = 0;
    int refused = 0;
    QStringList unstorable;
};
AppendedFilms appendFilms(platform::FlexGrid &master, platform::FlexGrid &view,
                          const QStringList &paths);

} // namespace library

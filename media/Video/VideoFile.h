#pragma once

#include <QString>

// Whether a film's video file can be handed to the player, and if not, why:
// the message the user sees names the real cause (a file that is gone is not
// a file the player refused).
namespace video {

struct FileCheck
{
    enum class Problem {
        None,
        Missing,    // nothing at that path (nor at the end of its link)
        NotAFile,   // a folder, a device or a pipe stands there
        Unreadable, // there, but it cannot be opened for reading
    };
    Problem problem = Problem::None;
    // The system's words for an unreadable file ("Permission denied").
    QString reason;
};

FileCheck checkFile(const QString &path);

} // namespace video

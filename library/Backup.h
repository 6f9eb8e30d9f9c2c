#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

// Dated byte copies of the catalogue file.
namespace backup {

// The copy's path for a day: <folder>/Data/Backups/Library(<yyyy-MM-dd>).ini.
// The date form holds no "/" and reads the same in every locale.
QString backupPath(const QString &programFolder, const QDate &day);

enum class Outcome {
    Copied,        // the copy is in place
    Declined,      // a copy was there and the user did not answer "replace"
    SourceMissing, // nothing to copy: the old copy stays
    Failed,        // reading, the folder or the write failed: the old copy stays
};

struct Result
{
    Outcome outcome = Outcome::Failed;
    qint64 bytes = 0; // bytes copied (0 unless Copied)
};

// Copies `from` to `to` byte for byte. When `to` exists, `confirmReplace`
// is asked first and only true goes on. The target's folder is created when
// missing. The copy is written under a temporary name beside the target and
// renamed over it only once complete, so an old copy is never lost to a
// failed one.
Result copyFile(const QString &from, const QString &to,
                const std::function<bool()> &confirmReplace);

// Keeps a damaged catalogue file as it is before anything is written over
// it: a byte copy in `backupsFolder` named "Library(damaged yyyy-MM-dd
// HH-mm-ss).ini" after `when`, with " 2", " 3"... added when that name is
// taken, so an earlier copy is never replaced. The folder is created when
// missing.
Result keepDamaged(const QString &file, const QString &backupsFolder, const QDateTime &when);

// The same for a file in the older program's Windows-1252 letters, before
// it is first written in UTF-8: "Library(Windows-1252 yyyy-MM-dd
// HH-mm-ss).ini".
Result keepWindows1252(const QString &file, const QString &backupsFolder, const QDateTime &when);

} // namespace backup

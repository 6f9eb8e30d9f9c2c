/*
 * Copies a library file byte for byte through an atomic file, checks that every byte the source
 * held at opening was copied, and names backups by day or by reason and time. keepDamaged and
 * keepWindows1252 both go through keepUnder, which tries numbered names in turn so that no earlier
 * copy is replaced.
 */
#include "library/Backup.h"

#include "platform/System/AtomicFile.h"
#include "platform/System/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace backup {

QString backupPath(const QString &programFolder, const QDate &day)
{
    return platform::ProgramFolder(programFolder).backupsFolder() + QStringLiteral("/Library(") +
           day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(").ini");
}

Result copyFile(const QString &from, const QString &to, const std::function<bool()> &confirmReplace)
{
    if (!QFileInfo(from).isFile())
        return {Outcome::SourceMissing, 0};
    const QFileInfo target(to);
    // A symlink counts as a present target even when what it points to is gone; without a
    // confirmReplace, or when it says no, the copy is Declined.
    if (target.exists() || target.isSymLink()) {
        if (!confirmReplace || !confirmReplace())
            return {Outcome::Declined, 0};
        // A folder in the target's place fails, even after confirmation.
        if (target.isDir())
            return {Outcome::Failed, 0};
    }
    if (!QDir().mkpath(target.absolutePath()))
        return {Outcome::Failed, 0};

    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return {Outcome::Failed, 0};
    // The size at opening is what the copied byte count must match below.
    const qint64 expected = source.size();
    platform::AtomicFile copy(to);
    if (!copy.open())
        return {Outcome::Failed, 0};
    qint64 copied = 0;
    std::vector<char> block(64 * 1024);
    for (;;) {
        const qint64 got = source.read(block.data(), qint64(block.size()));
        if (got < 0)
            return {Outcome::Failed, 0};
        if (got == 0)
            break;
        if (!copy.write(block.data(), got))
            return {Outcome::Failed, 0};
        copied += got;
    }
    // A source that changed size while it was read is no faithful copy.
    if (copied != expected || !copy.commit())
        return {Outcome::Failed, 0};
    return {Outcome::Copied, copied};
}

namespace {

// A byte copy of `file` named after why it is kept and when, never over an
// earlier copy.
Result keepUnder(const QString &reason, const QString &file, const QString &backupsFolder,
                 const QDateTime &when)
{
    const QString stem = backupsFolder + QStringLiteral("/Library(") + reason + QLatin1Char(' ') +
                         when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    // Names tried are stem + ").ini", then stem + " 2).ini" up to " 999"; with no confirmReplace
    // an existing name comes back Declined, so the next number is tried.
    for (int n = 1; n < 1000; ++n) {
        const QString suffix = n == 1 ? QString() : QLatin1Char(' ') + QString::number(n);
        const Result copy = copyFile(file, stem + suffix + QStringLiteral(").ini"), nullptr);
        // Copied, SourceMissing or Failed ends the search at once.
        if (copy.outcome != Outcome::Declined)
            return copy;
    }
    // All 999 names were already taken.
    return {Outcome::Failed, 0};
}

} // namespace

Result keepDamaged(const QString &file, const QString &backupsFolder, const QDateTime &when)
{
    return keepUnder(QStringLiteral("damaged"), file, backupsFolder, when);
}

Result keepWindows1252(const QString &file, const QString &backupsFolder, const QDateTime &when)
{
    return keepUnder(QStringLiteral("Windows-1252"), file, backupsFolder, when);
}

} // namespace backup

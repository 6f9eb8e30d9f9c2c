#include "library/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace backup {

QString backupPath(const QString &programFolder, const QDate &day)
{
    return programFolder + QStringLiteral("/Data/Backups/Library(") +
           day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(").ini");
}

Result copyFile(const QString &from, const QString &to, const std::function<bool()> &confirmReplace)
{
    if (!QFileInfo(from).isFile())
        return {Outcome::SourceMissing, 0};
    const QFileInfo target(to);
    if (target.exists() || target.isSymLink()) {
        if (!confirmReplace || !confirmReplace())
            return {Outcome::Declined, 0};
        if (target.isDir())
            return {Outcome::Failed, 0};
    }
    if (!QDir().mkpath(target.absolutePath()))
        return {Outcome::Failed, 0};

    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return {Outcome::Failed, 0};
    QSaveFile copy(to);
    if (!copy.open(QIODevice::WriteOnly))
        return {Outcome::Failed, 0};
    qint64 copied = 0;
    char block[64 * 1024];
    for (;;) {
        const qint64 got = source.read(block, sizeof block);
        if (got < 0) {
            copy.cancelWriting();
            return {Outcome::Failed, 0};
        }
        if (got == 0)
            break;
        if (copy.write(block, got) != got) {
            copy.cancelWriting();
            return {Outcome::Failed, 0};
        }
        copied += got;
    }
    if (!copy.commit())
        return {Outcome::Failed, 0};
    return {Outcome::Copied, copied};
}

} // namespace backup

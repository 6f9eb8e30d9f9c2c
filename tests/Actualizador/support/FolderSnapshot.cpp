/*
 * Walks the folder recursively, hidden and system entries included, and keys each entry by its
 * path relative to the folder, so snapshots of two different folders with the same content compare
 * equal.
 */
#include "FolderSnapshot.h"

#include <QDir>
#include <QDirIterator>

FolderSnapshot FolderSnapshot::of(const QString &folder)
{
    FolderSnapshot snapshot;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        Entry entry;
        entry.permissions = file.permissions();
        // Directories, and files that cannot be opened, keep empty bytes, so only their
        // permissions count.
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            entry.bytes = file.readAll();
        snapshot.entries.insert(base.relativeFilePath(path), entry);
    }
    return snapshot;
}

QString FolderSnapshot::describe() const
{
    QString text;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        text += it.key() + QStringLiteral(" (%1 bytes)\n").arg(it.value().bytes.size());
    return text;
}

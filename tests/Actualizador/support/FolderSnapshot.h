#pragma once

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>

// Every file below a folder (hidden ones too) with its bytes and permissions,
// to tell whether an operation left the folder exactly as it was.
struct FolderSnapshot
{
    struct Entry
    {
        QByteArray bytes;
        QFile::Permissions permissions;
        bool operator==(const Entry &) const = default;
    };
    QMap<QString, Entry> entries;

    static FolderSnapshot of(const QString &folder);
    bool operator==(const FolderSnapshot &) const = default;
    // The names, one a line, for a readable failure message.
    QString describe() const;
};

/*
 * Lays out a test's program folder inside a temporary directory, namely Options, Languages and
 * Data, and copies the shipped .lng files into Languages unless told not to; write and read then
 * work on paths relative to it.
 */
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempProgramFolder::TempProgramFolder(bool withLanguages)
{
    QDir root(dir_.path());
    root.mkpath("Options");
    root.mkpath("Languages");
    root.mkpath("Data");
    if (!withLanguages)
        return;
    const QDir shipped(QStringLiteral(QUORLEN_SOURCE_DIR) + "/foundation/Languages");
    for (const QFileInfo &fi : shipped.entryInfoList({"*.lng"}, QDir::Files))
        QFile::copy(fi.filePath(), root.filePath("Languages/" + fi.fileName()));
}

void TempProgramFolder::write(const QString &relative, const QByteArray &bytes) const
{
    const QString full = file(relative);
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TempProgramFolder::read(const QString &relative) const
{
    QFile f(file(relative));
    // A missing or unreadable file reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/*
 * Turns a folder path into an absolute, cleaned path once, when the object is made, so that file()
 * only has to join it to a relative path.
 */
#include "platform/System/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

ProgramFolder::ProgramFolder(const QString &path)
    : path_(QDir::cleanPath(QDir(path).absolutePath()))
{
}

ProgramFolder ProgramFolder::ofExecutable()
{
    return ProgramFolder(QCoreApplication::applicationDirPath());
}

QString ProgramFolder::file(const QString &relative) const
{
    // The relative part is joined as given and not cleaned, so "Data/Library.ini" becomes the
    // folder's path followed by "/Data/Library.ini".
    return path_ + QLatin1Char('/') + relative;
}

} // namespace platform

#pragma once

#include "platform/System/ProgramFolder.h"

#include <QString>
#include <QStringList>

// Language files: Languages/<name>.lng below the program folder.
namespace Idioma {

// True when `name` can name a file directly inside Languages/: not empty, no
// path separator, not "." or "..", no NUL.
bool isValidName(const QString &name);

// The path of the language file for `name`: Languages/<name>.lng below
// `folder`. A name that could leave Languages/, or that names no file, gives
// English.lng when there is one, else the first language file listed; with
// no language file at all, a path inside Languages/ that names no file.
QString languageFilePath(const platform::ProgramFolder &folder, const QString &name);

// The language names offered to the user, sorted: one per "*.lng" file (exact
// case) in Languages/, each the file name without ".lng", so that every listed
// name opens the file it came from.
QStringList listLanguageFiles(const platform::ProgramFolder &folder);

} // namespace Idioma

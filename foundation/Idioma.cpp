#include "foundation/Idioma.h"

#include <QDir>
#include <QFileInfo>

namespace Idioma {

namespace {

const QString kExtension = QStringLiteral(".lng");

// The path the empty name gives: a file called ".lng" that is never shipped,
// so every text reads "".
QString emptyLanguagePath(const platform::ProgramFolder &folder)
{
    return folder.file(QStringLiteral("Languages/") + kExtension);
}

} // namespace

bool isValidName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

QString languageFilePath(const platform::ProgramFolder &folder, const QString &name)
{
    const auto path = [&folder](const QString &n) {
        return folder.file(QStringLiteral("Languages/") + n + kExtension);
    };
    if (isValidName(name) && QFileInfo(path(name)).isFile())
        return path(name);
    // A missing or damaged setting must not leave every caption blank: the
    // English texts stand in, else the first language there is.
    if (QFileInfo(path(QStringLiteral("English"))).isFile())
        return path(QStringLiteral("English"));
    const QStringList available = listLanguageFiles(folder);
    if (!available.isEmpty())
        return path(available.first());
    return isValidName(name) ? path(name) : emptyLanguagePath(folder);
}

QStringList listLanguageFiles(const platform::ProgramFolder &folder)
{
    // Case-sensitive: "English.LNG" would list a name whose path names no file.
    const QDir languages(folder.languagesFolder());
    const QFileInfoList files = languages.entryInfoList(
        {QStringLiteral("*") + kExtension}, QDir::Files | QDir::Readable | QDir::CaseSensitive,
        QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QFileInfo &file : files) {
        const QString fileName = file.fileName();
        const QString name = fileName.left(fileName.size() - kExtension.size());
        if (isValidName(name))
            names.append(name);
    }
    return names;
}

} // namespace Idioma

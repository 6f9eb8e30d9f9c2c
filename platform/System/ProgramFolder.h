#pragma once

#include <QString>

namespace platform {

// The folder that holds the program file and everything below it (Options/,
// Languages/, Data/). Windows and services take it as a value, so tests can
// point them at a temporary folder.
class ProgramFolder
{
public:
    ProgramFolder() = default;
    explicit ProgramFolder(const QString &path);

    // The folder of the running executable (the updater lives in Options/ and
    // resolves its own folder from the preferences file instead).
    static ProgramFolder ofExecutable();

    bool isEmpty() const { return path_.isEmpty(); }
    // Absolute path, '/' separators, no trailing separator.
    QString path() const { return path_; }
    // `relative` below the folder, e.g. "Options/Properties.ini".
    QString file(const QString &relative) const;

    // The folders below the program folder, each named here only.
    static constexpr const char *kLanguages = "Languages";
    static constexpr const char *kData = "Data";
    static constexpr const char *kBackups = "Data/Backups";
    static constexpr const char *kOptions = "Options";

    QString preferencesFile() const { return file(QStringLiteral("Options/Properties.ini")); }
    QString languagesFolder() const { return file(QLatin1String(kLanguages)); }
    QString libraryFile() const { return file(QStringLiteral("Data/Library.ini")); }
    QString backupsFolder() const { return file(QLatin1String(kBackups)); }
    QString updaterProgram() const { return file(QStringLiteral("Options/Update")); }

private:
    QString path_;
};

} // namespace platform

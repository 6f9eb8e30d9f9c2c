#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away program folder for one test: Options/, Languages/ (with the
// shipped language files copied in) and Data/, removed when it goes.
class TempProgramFolder
{
public:
    explicit TempProgramFolder(bool withLanguages = true);

    QString path() const { return dir_.path(); }
    QString file(const QString &relative) const { return dir_.filePath(relative); }
    // Writes a file below the folder, creating its parent folders.
    void write(const QString &relative, const QByteArray &bytes) const;
    QByteArray read(const QString &relative) const;

private:
    QTemporaryDir dir_;
};

#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace Actualizador {

// The file that receives a download beside the program it will replace.
// The running program file is never written: the work file is completed,
// checked, made executable and then renamed over it in one step, so the
// folder holds either the old program or the new one, never a mixture.
// Until `replace` succeeds, destroying the object removes the work file (and
// the folder, when this object made it and it is still empty). While it
// exists the work file is locked (flock), which marks it as in use.
class WorkFile
{
public:
    WorkFile() = default;
    ~WorkFile();
    WorkFile(const WorkFile &) = delete;
    WorkFile &operator=(const WorkFile &) = delete;

    // Makes the destination's folder when it is missing (one level only) and
    // an empty work file in it. `error` gets the failing operation's text.
    bool create(const QString &destination, QString *error);
    bool append(const char *data, qint64 size, QString *error);
    // Writes out what is buffered and asks the disk to keep it.
    bool finish(QString *error);
    // Reads the finished work file back from its start for the checks, a
    // piece at a time into `piece` (never the whole file in memory, which
    // may be as large as the largest program file); `size` gets the bytes
    // read. False on a read failure (see lastError).
    using Piece = std::function<void(const uchar *data, qint64 size)>;
    bool readBack(const Piece &piece, qint64 *size);
    // Gives the work file the destination's permissions plus the executable
    // bits for whoever may read it, then renames it over the destination.
    bool replace(QString *error);
    // Removes the work file now (cancel and failure paths).
    void discard();

    QString path() const { return path_; }
    // The system's error number of the last operation that failed (ENOSPC:
    // the disk is full), so that the failure can be told by its cause.
    int lastError() const { return lastError_; }
    static QString workFilePrefix(const QString &programName);
    // Removes the work files in `folder` that no running download holds
    // (left by a run that was killed or crashed); those in use stay.
    static void removeLeftovers(const QString &folder, const QString &programName);

private:
    static void removeIfAbandoned(const QByteArray &path);
    bool fail(QString *error);
    bool flushBuffer(QString *error);

    QString destination_;
    QString path_;
    QString createdFolder_;
    int fd_ = -1;
    std::vector<char> buffer_;
    long long written_ = 0;
    bool replaced_ = false;
    int lastError_ = 0;
};

// "Cannot write file to disk." with the failing operation's number and text.
QString writeFailureText(int errorNumber);

} // namespace Actualizador

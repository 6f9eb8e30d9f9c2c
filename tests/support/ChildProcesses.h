#pragma once

// The processes this one started, through any of its threads, as /proc
// shows them: what the tests of the picture decoders look at to see a
// decoder at work, stopped, or ended and not yet reaped.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace test_support {

struct ChildProcess
{
    int pid = 0;
    QByteArray name;
    char state = '?'; // R ready to run, S asleep, T stopped, Z ended, not reaped
};

inline QList<ChildProcess> childProcesses()
{
    QList<ChildProcess> found;
    for (const QFileInfo &task :
         QDir(QStringLiteral("/proc/self/task")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(task.filePath() + QStringLiteral("/children"));
        if (!list.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &pid : list.readAll().split(' ')) {
            if (pid.trimmed().isEmpty())
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid.trimmed().constData()));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // The name is in parentheses and may hold any character: the
            // state follows the last ')'.
            const QByteArray line = stat.readAll();
            const qsizetype open = line.indexOf('(');
            const qsizetype close = line.lastIndexOf(')');
            if (open < 0 || close < 0 || close + 2 >= line.size())
                continue;
            found.push_back(
                {pid.trimmed().toInt(), line.mid(open + 1, close - open - 1), line[close + 2]});
        }
    }
    return found;
}

} // namespace test_support

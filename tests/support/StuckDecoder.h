#pragma once

// A picture decoder program whose decodes can never end by themselves: it
// takes a picture's request and never answers it, its processor busy for
// as long as the program that started it lives (so no clock of a stopped or
// blocked decoder ends it). A test points the program at it
// (platform::pictures::decoders::setProgram) to prove by order that
// something happens while a decode is under way; the program's own end of
// its decoders (decoders::endAll) is what ends them.

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/types.h>

namespace test_support {

class StuckDecoder
{
public:
    StuckDecoder()
    {
        QFile script(program());
        if (script.open(QIODevice::WriteOnly)) {
            // Each decoder that took a request leaves a file named after its
            // process id, then works until its parent (the test) has gone.
            script.write("#!/bin/sh\n"
                         "[ \"$(head -c 1 | wc -c)\" = 1 ] || exit 0\n"
                         ": > \"" +
                         QFile::encodeName(dir_.path()) +
                         "/taken.$$\"\n"
                         "while kill -0 $PPID 2>/dev/null; do :; done\n");
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        }
    }
    StuckDecoder(const StuckDecoder &) = delete;
    StuckDecoder &operator=(const StuckDecoder &) = delete;

    QString program() const { return dir_.filePath(QStringLiteral("decoder")); }

    // The decoders that took a picture, by process id.
    QList<pid_t> takers() const
    {
        QList<pid_t> pids;
        for (const QString &name :
             QDir(dir_.path()).entryList({QStringLiteral("taken.*")}, QDir::Files))
            pids << pid_t(name.section(QLatin1Char('.'), 1).toLongLong());
        return pids;
    }
    // How many of them still work on their picture (not ended, or ended and
    // not yet reaped).
    int working() const
    {
        int alive = 0;
        for (const pid_t pid : takers())
            alive += ::kill(pid, 0) == 0 && !ended(pid);
        return alive;
    }

private:
    // True when the process has ended and waits to be reaped.
    static bool ended(pid_t pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close < 0 || line.mid(close + 2, 1) == "Z";
    }

    QTemporaryDir dir_;
};

} // namespace test_support

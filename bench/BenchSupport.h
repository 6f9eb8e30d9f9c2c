#pragma once

// What every benchmark program shares: the figure line and the durable
// folder flush that an atomic write ends with.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace bench {

// One figure against its baseline from the same run, e.g.
// "load: 1.84x (41.20 ms vs 22.40 ms baseline)".
inline void report(const char *name, double value, double baseline, const char *unit = "ms")
{
    std::printf("%s: %.2fx (%.2f %s vs %.2f %s baseline)\n", name, value / baseline, value, unit,
                baseline, unit);
    std::fflush(stdout);
}

// As every durable atomic write does after its rename.
inline void syncFolder(const QString &file)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace bench

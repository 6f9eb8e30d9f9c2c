#include "platform/System/HeldClock.h"

#include "platform/System/ProgramClock.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace platform {

HeldClock::HeldClock(pid_t pid)
    : path_("/proc/" + QByteArray::number(qint64(pid)) + "/task"), clock_(ClockSource::current()),
      lastMs_(clock_.nowMs())
{
}

namespace {

// Whether the thread whose stat file is `path` is running or ready to run.
// The state is the field after the command's name, which is in parentheses
// and may hold any character: read after the last ')'.
bool threadReady(const QByteArray &path)
{
    const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    char line[512] = {};
    const ssize_t got = ::read(file, line, sizeof line - 1);
    ::close(file);
    const char *end = got > 0 ? std::strrchr(line, ')') : nullptr;
    return end && end[1] == ' ' && end[2] == 'R';
}

// Whether any thread of the process whose task folder is `tasks` is running
// or ready to run: a process may do its work on one thread while another
// (its first one, which the process's own state shows) waits for it. Only
// the first threads are looked at, so that a process cannot make the look
// long; ours have a few.
bool anyThreadReady(const QByteArray &tasks)
{
    constexpr int kMostThreads = 64;
    DIR *folder = ::opendir(tasks.constData());
    if (!folder)
        return false;
    bool ready = false;
    int looked = 0;
    while (const dirent *entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        if (++looked > kMostThreads)
            break;
        if (threadReady(tasks + '/' + entry->d_name + "/stat")) {
            ready = true;
            break;
        }
    }
    ::closedir(folder);
    return ready;
}

} // namespace

qint64 HeldClock::look(bool waitedForCaller)
{
    const qint64 now = clock_.nowMs();
    // A process that is gone, or unreadable, counts as held.
    if (!waitedForCaller && !anyThreadReady(path_))
        heldMs_ += std::max<qint64>(0, now - lastMs_);
    lastMs_ = now;
    return heldMs_;
}

} // namespace platform

#include "platform/System/OwnClock.h"

#include "platform/System/ProgramClock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

qint64 monotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

OwnClock::OwnClock(QByteArray path) : path_(std::move(path))
{
    start_ = mark();
}

OwnClock OwnClock::ofThisThread()
{
    return OwnClock("/proc/self/task/" + QByteArray::number(qint64(::syscall(SYS_gettid))) +
                    "/schedstat");
}

qint64 OwnClock::elapsedMs() const
{
    const Mark now = mark();
    return std::max<qint64>(0, (now.wallNs - start_.wallNs) - (now.waitedNs - start_.waitedNs)) /
           1000000;
}

qint64 OwnClock::restartMs()
{
    const Mark now = mark();
    const qint64 ms =
        std::max<qint64>(0, (now.wallNs - start_.wallNs) - (now.waitedNs - start_.waitedNs)) /
        1000000;
    start_ = now;
    return ms;
}

qint64 OwnClock::wallElapsedMs() const
{
    return (monotonicNs() - start_.wallNs) / 1000000;
}

bool OwnClock::accounted() const
{
    return waitedNs() >= 0;
}

OwnClock::Mark OwnClock::mark() const
{
    // The wall clock is read between two reads of the account that agree:
    // a thread put off between the two clocks would count that wait at one
    // mark and not at the other (on a starved processor, a fifth of a
    // second). Unreadable (no account, or the thread has ended): no waiting
    // counted since the start.
    Mark m;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const qint64 before = waitedNs();
        m.wallNs = monotonicNs();
        const qint64 waited = waitedNs();
        m.waitedNs = waited >= 0 ? waited : start_.waitedNs;
        if (waited == before)
            break;
    }
    return m;
}

// The second field of schedstat: ns spent ready but waiting to run; -1
// when it cannot be read.
qint64 OwnClock::waitedNs() const
{
    const int file = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
    char line[128] = {};
    const ssize_t got = ::read(file, line, sizeof line - 1);
    ::close(file);
    long long onProcessor = 0;
    long long waited = 0;
    if (got <= 0 || std::sscanf(line, "%lld %lld", &onProcessor, &waited) != 2)
        return -1;
    return waited;
}

HeldClock::HeldClock(pid_t pid)
    : path_("/proc/" + QByteArray::number(qint64(pid)) + "/task"), lastMs_(program_clock::nowMs())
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
    const qint64 now = program_clock::nowMs();
    // A process that is gone, or unreadable, counts as held.
    if (!waitedForCaller && !anyThreadReady(path_))
        heldMs_ += std::max<qint64>(0, now - lastMs_);
    lastMs_ = now;
    return heldMs_;
}

} // namespace platform

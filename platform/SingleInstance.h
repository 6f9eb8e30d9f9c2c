#pragma once

#include <QString>

namespace platform {

// One running instance per program folder. The first instance holds a lock
// (flock) on `Data/.Quorlen.lock`, beside the catalogue it protects, for as
// long as it runs; a later start finds it held, whatever its environment
// (another session, user or runtime folder). The kernel lets the lock go
// when its holder ends, however it ends, so a copy that died never blocks a
// start, whatever it left in the file: its content means nothing.
//
// A missing Data/ is made again. Only when nothing can be written in Data/
// (and so no catalogue can be saved) does the user's runtime folder hold the
// lock instead. Checking writes nothing when another instance runs.
class SingleInstance
{
public:
    // `programPath`: the program file (or its folder) that identifies the
    // program; two paths name the same program when they resolve alike.
    explicit SingleInstance(const QString &programPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when another instance of the program runs; false when this one now
    // holds the lock (or the lock cannot be made at all: the program then runs
    // rather than refuse to start).
    bool anotherInstanceRuns();
    // Keeps the lock until the process ends, whatever becomes of this
    // object: what the program does after its event loop (its windows
    // going, their jobs ending) still counts as running, and a second start
    // meanwhile would find a catalogue still being written.
    void holdUntilExit();

    // Where the lock of `programPath` lives (for tests and diagnostics), and
    // where it lives when nothing can be written in Data/.
    static QString lockPathFor(const QString &programPath);
    static QString fallbackLockPathFor(const QString &programPath);

private:
    enum class Claim { Held, HeldByAnother, Impossible };
    Claim claim(const QString &path);

    QString programPath_;
    int fd_ = -1; // the open lock file while this instance holds the lock
};

} // namespace platform

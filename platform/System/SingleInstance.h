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
// lock instead: that folder differs per session, so a lock there would let
// two copies save one catalogue. Any other lock that cannot be taken (a
// file this user may not open, or anything but a regular file: a link,
// whatever it names, a folder, a socket, a pipe, a device) ends the start.
// Checking writes nothing when another instance runs.
class SingleInstance
{
public:
    // `programPath`: the program file (or its folder) that identifies the
    // program; two paths name the same program when they resolve alike.
    explicit SingleInstance(const QString &programPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    enum class Start {
        Alone,       // this instance now holds the lock (asking again keeps it)
        AnotherRuns, // another instance holds it
        LockRefused, // the lock cannot be taken where it must be: refusal() says why
    };
    Start claimProgram();

    // True when this start must end: another instance runs, or the lock
    // cannot be taken (refusal() then says why).
    bool anotherInstanceRuns() { return claimProgram() != Start::Alone; }

    // Why the lock could not be taken, after LockRefused.
    struct Refusal
    {
        QString path;   // the lock file
        QString reason; // the system's reason, and what stands at the path
    };
    const Refusal &refusal() const { return refusal_; }

    // Ends this instance's claim for a start that wrote nothing (a cancelled
    // first run): the lock file goes too when this instance made it, and
    // the Data folder when this instance made it and it is empty. Only
    // the holder removes it, and only while holding it: a start that opened
    // the file just before finds it gone once it has the lock and tries
    // again (see claim), so no two instances ever hold two files.
    void releaseLeavingNothing();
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
    enum class Claim { Held, HeldByAnother, Failed };
    Claim claim(const QString &path);

    QString programPath_;
    QString heldPath_;
    int fd_ = -1;           // the open lock file while this instance holds the lock
    bool made_ = false;     // this instance made the lock file it holds
    bool madeData_ = false; // this instance made the Data folder
    int error_ = 0;         // the system's error of the last failed claim
    Refusal refusal_;
};

} // namespace platform

#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace platform {

// One running instance per program folder: the first instance holds a lock
// file in the program folder, beside the catalogue and the settings it
// protects, for as long as it runs; a later start finds it held, whatever
// its environment (another session, user or runtime folder). Only when the
// program folder cannot take the lock (read-only) does the user's runtime
// folder hold it. A lock left by an instance that died is taken over.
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

    // True when another instance of the program runs; false when this one now
    // holds the lock (or the lock cannot be made at all: the program then runs
    // rather than refuse to start).
    bool anotherInstanceRuns();

    // Where the lock of `programPath` lives (for tests and diagnostics), and
    // where it lives when the program folder is read-only.
    static QString lockPathFor(const QString &programPath);
    static QString fallbackLockPathFor(const QString &programPath);

private:
    QString programPath_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace platform

#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace platform {

// One running instance per program file: the first instance holds a lock
// named after the program's path in the user's runtime folder for as long as
// it runs; a later start finds it held. A lock left by an instance that died
// is taken over. Checking writes nothing when another instance runs.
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

    // Where the lock of `programPath` lives (for tests and diagnostics).
    static QString lockPathFor(const QString &programPath);

private:
    std::unique_ptr<QLockFile> lock_;
};

} // namespace platform

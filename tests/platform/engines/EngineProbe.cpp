// Looks up both engines the way the program does, from the "lib" folder
// beside this program, and prints for each what became of it: one line of
// library, problem, file looked for, file the entry point came from and the
// loader's words, separated by tabs. The engine test runs copies of it in
// program folders it lays out.
#include "platform/System/Engines.h"

#include <QCoreApplication>

#include <cstdio>
#include <dlfcn.h>

namespace {

const char *problemName(platform::engines::Engine::Problem problem)
{
    using P = platform::engines::Engine::Problem;
    switch (problem) {
    case P::None:
        return "found";
    case P::Missing:
        return "missing";
    case P::Unloadable:
        return "unloadable";
    case P::NoEntry:
        return "no-entry";
    }
    return "?";
}

void probe(const char *library, const char *entry)
{
    const platform::engines::Engine found = platform::engines::resolve(library, entry);
    Dl_info info = {};
    const char *from = "";
    if (found.entry && ::dladdr(reinterpret_cast<void *>(found.entry), &info) && info.dli_fname)
        from = info.dli_fname;
    std::printf("%s\t%s\t%s\t%s\t%s\n", library, problemName(found.problem), qPrintable(found.file),
                from, qPrintable(found.reason.simplified()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    probe(platform::engines::kWebLibrary, platform::engines::kWebEntry);
    probe(platform::engines::kPlayerLibrary, platform::engines::kPlayerEntry);
    return 0;
}

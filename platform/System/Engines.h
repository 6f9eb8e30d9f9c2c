#pragma once

#include <QString>
#include <QtGlobal>

// The web engine and the media engine cost start-up time merely by being
// linked (the dynamic loader maps and relocates them, with the Quick and QML
// libraries the web engine needs, before main runs). So the program keeps
// them in libraries of their own in the "lib" folder beside it and loads one
// only when it is first needed. Programs that link an engine library
// directly (tests) are served from the process itself.
namespace platform::engines {

// The engine libraries and their one entry point each.
inline constexpr const char *kWebLibrary = "quorlen_web_engine";
inline constexpr const char *kWebEntry = "quorlen_create_web_view";
inline constexpr const char *kPlayerLibrary = "quorlen_player_engine";
inline constexpr const char *kPlayerEntry = "quorlen_create_player";

// The folder the program looks in: "lib" beside the program.
QString folder();

// What became of looking up an engine: its entry point, or why there is
// none. The window tells the user which file of the installation is missing
// or damaged, so the file and the loader's own words travel with it.
struct Engine
{
    enum class Problem {
        None,
        Missing,    // no such file in the folder
        Unloadable, // the file is there but cannot be loaded (damaged, wrong machine...)
        NoEntry,    // it loads, but lacks the entry point: not the library we need
    };
    QFunctionPointer entry = nullptr;
    Problem problem = Problem::None;
    QString file;   // the library file looked for
    QString reason; // the loader's words, when it failed

    explicit operator bool() const { return entry != nullptr; }
};

// The entry point `entry` of the library `library` (named without "lib" and
// ".so") in `folder()`, else of this program when it links the engine. A
// library is loaded once and stays loaded.
Engine resolve(const char *library, const char *entry);

// The same from the library in `libraryFolder` alone.
Engine resolveIn(const QString &libraryFolder, const char *library, const char *entry);

} // namespace platform::engines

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

// The entry point `entry` of the library `library` (named without "lib" and
// ".so"), or null with the reason in `error`. A library is loaded once and
// stays loaded.
QFunctionPointer resolve(const char *library, const char *entry, QString *error = nullptr);

} // namespace platform::engines

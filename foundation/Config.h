#pragma once

#include <QString>

#include <span>

// Every key of the preferences file (Options/Properties.ini), named once.
// The program and the updater both read and write the file through this
// table, so a key's section, spelling and the way its value is read (cut to
// 254 characters as every interface text, or whole for addresses and
// folders) live in one place.
namespace config {

enum class Key {
    // [Settings]
    InstalledProgram,
    FullScreen,
    FormTop,
    FormLeft,
    FormHeight,
    FormWidth,
    Skin,
    Visualization,
    GridFilmCol1,
    GridFilmCol2,
    GridFilmCol3,
    GridFilmCol4,
    GridFilmCol5,
    GridFilmCol6,
    GridFilmCol7,
    GridFilmCol8,
    // [Preferences]
    Language,
    PositionSidebar,
    CheckForUpdates,
    // [Information]
    Program,
    Server,
    Website,
    // [Path]
    LocationOfProgram,
    // [Download]
    ExecutableProgram,
    PublicKey,
    Count
};

// How a value comes back from the file.
enum class Read {
    Cut,  // its first 254 characters, as every interface text
    Whole // never cut: a cut address, key or folder would be a wrong one
};

struct Entry
{
    Key key;
    const char *section;
    const char *name;
    // What the program takes when the file holds no usable value ("" when
    // the key has no fallback of its own).
    const char *defaultValue;
    Read read;
};

// All keys, in the order of Key.
std::span<const Entry> entries();
const Entry &entry(Key key);

// The film list's columns whose widths are kept: every column but the
// hidden Id (the catalogue checks that its columns agree).
inline constexpr int kGridFilmColumns =
    static_cast<int>(Key::GridFilmCol8) - static_cast<int>(Key::GridFilmCol1) + 1;

// The key of a width of the film list's columns 1 to kGridFilmColumns.
Key gridFilmColumn(int column);

// The value of `key` in `file`, read as its entry says; "" when missing.
QString text(Key key, const QString &file);
// The table's fallback of `key`.
QString defaultText(Key key);
// Writes `value` to `file` through a temporary file; false when it did not
// reach the file (the file is then as it was).
bool setText(Key key, const QString &value, const QString &file);

} // namespace config

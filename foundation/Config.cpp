/*
 * Holds every preferences key in one compile-time table laid out in Key order, so entry() finds a
 * key's section, name, fallback and read mode by indexing with the enum. text() reads the value
 * either through readIniInteger (Whole) or Ler_INI (Cut). setText writes through Escrever_INI.
 * gridFilmColumn maps a 1-based film column to its width key.
 */
#include "foundation/Config.h"

#include "foundation/Ler_INI.h"

#include <array>

namespace config {

namespace {

using enum Key;
using enum Read;

// Sized by Key::Count. A missing trailing entry is value-initialised with key 0 and so fails the
// order check below, while an extra one fails to compile.
constexpr std::array<Entry, static_cast<int>(Key::Count)> kEntries = {{
    {InstalledProgram, "Settings", "Installed_Program", "True", Cut},
    {FullScreen, "Settings", "FullScreen", "", Cut},
    {FormTop, "Settings", "Form_Top", "", Cut},
    {FormLeft, "Settings", "Form_Left", "", Cut},
    {FormHeight, "Settings", "Form_Height", "", Cut},
    {FormWidth, "Settings", "Form_Width", "", Cut},
    {Skin, "Settings", "Skin", "Pink", Cut},
    {Visualization, "Settings", "Visualization", "0", Cut},
    {GridFilmCol1, "Settings", "Grid_Film_Col_1", "1500", Cut},
    {GridFilmCol2, "Settings", "Grid_Film_Col_2", "1500", Cut},
    {GridFilmCol3, "Settings", "Grid_Film_Col_3", "1500", Cut},
    {GridFilmCol4, "Settings", "Grid_Film_Col_4", "1500", Cut},
    {GridFilmCol5, "Settings", "Grid_Film_Col_5", "1500", Cut},
    {GridFilmCol6, "Settings", "Grid_Film_Col_6", "1500", Cut},
    {GridFilmCol7, "Settings", "Grid_Film_Col_7", "1500", Cut},
    {GridFilmCol8, "Settings", "Grid_Film_Col_8", "1500", Cut},
    {Language, "Preferences", "Language", "English", Cut},
    {PositionSidebar, "Preferences", "Position_Sidebar", "Right", Cut},
    {CheckForUpdates, "Preferences", "Check_For_Updates", "", Cut},
    {Program, "Information", "Program", "", Cut},
    {Server, "Information", "Server", "", Whole},
    {Website, "Information", "Website", "", Whole},
    {LocationOfProgram, "Path", "Location_Of_Program", "", Whole},
    {ExecutableProgram, "Download", "Executable_Program", "", Whole},
    {PublicKey, "Download", "Public_Key", "", Whole},
}};

// The table is in the order of the enum, so a key is its own index.
constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        if (static_cast<std::size_t>(kEntries[i].key) != i)
            return false;
    return true;
}
static_assert(inEnumOrder());

} // namespace

std::span<const Entry> entries()
{
    return kEntries;
}

const Entry &entry(Key key)
{
    // No range check, so Key::Count itself would read past the table.
    return kEntries[static_cast<std::size_t>(key)];
}

Key gridFilmColumn(int column)
{
    Q_ASSERT(column >= 1 && column <= kGridFilmColumns);
    // qBound keeps the key in range when Q_ASSERT is compiled out; for example, column 3 gives
    // GridFilmCol3 and column 0 falls back to GridFilmCol1.
    return static_cast<Key>(static_cast<int>(GridFilmCol1) + qBound(1, column, kGridFilmColumns) -
                            1);
}

QString text(Key key, const QString &file)
{
    const Entry &e = entry(key);
    const QString section = QString::fromLatin1(e.section);
    const QString name = QString::fromLatin1(e.name);
    // Whole entries go through readIniInteger and Cut entries through Ler_INI, with section and
    // name converted from the table's Latin-1 strings.
    return e.read == Whole ? readIniInteger(section, name, file) : Ler_INI(section, name, file);
}

QString defaultText(Key key)
{
    return QString::fromLatin1(entry(key).defaultValue);
}

bool setText(Key key, const QString &value, const QString &file)
{
    const Entry &e = entry(key);
    return Escrever_INI(QString::fromLatin1(e.section), QString::fromLatin1(e.name), value, file);
}

} // namespace config

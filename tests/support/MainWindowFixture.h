#pragma once

// Opening the real main window in a throw-away program folder, the way the
// window tests, the picture tools and the benchmarks all need it. Kept free
// of GoogleTest so that programs which are not tests can use it too.

#include "main_window/Form_Principal.h"
#include "main_window/GridControl.h"

#include <QLabel>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class LibraryPage;
class ProgramUpdates;
class VideoScreen;
namespace club {
class ClubView;
}
namespace controls {
class Q_Shape;
}
namespace library {
class FilmCatalogue;
class TileStrip;
} // namespace library
namespace platform {
class FlexGrid;
}

namespace test_support {

// What a message box of the window would have shown: its kind ("Question",
// "Error", ...) and its text.
using WindowMessages = std::function<void(const QString &kind, const QString &text)>;

// Points the program at `folder`, its Options/Properties.ini the preferences
// file, as the start routine does, so that the next window reads from there.
void UseProgramFolder(const QString &folder);

// Opens the main window on `folder`: closing it leaves the program running,
// its message boxes go to `messages` (the window's own boxes when that is
// empty), a valid `size` is given before it shows, and the show has been
// processed on return.
std::unique_ptr<Form_Principal>
OpenMainWindow(const QString &folder, const WindowMessages &messages = {}, QSize size = {});

// Preferences for the picture tools: a window of the given size in twips at
// the top-left corner, in English, sidebar on the left, no update check.
QByteArray PicturePreferences(int heightTwips, int widthTwips);

// Records every message box as "kind: text" in `log`, which must outlive the
// window.
WindowMessages RecordMessagesIn(QStringList &log);

// A control of the window by its design name (its objectName); null when
// there is none.
template <class T = QWidget> T *Control(const QWidget &window, const QString &name)
{
    return window.findChild<T *>(name);
}

// A button of the window (a toolbar button, `Botao_Stream(0)`, ...) by its
// design name; null when there is none.
controls::Q_Shape *Button(const QWidget &window, const QString &name);

// The library page's film list (`Lista_Filmes`); null when there is none.
GridControl *ListOf(const QWidget &window);

// The window's tab strips in their order (library, video, club,
// preferences, about), their captions and their icons.
QWidget *Tab(const QWidget &window, int index);
QLabel *TabCaption(const QWidget &window, int index);
QLabel *TabIcon(const QWidget &window, int index);

// A left click in the middle of `widget` (a tab strip, a toolbar button...).
void Click(QWidget *widget);

// The parts of the window that a test reads or drives through their own
// small interfaces, each found among the window's children by its type.
LibraryPage &LibraryOf(const QWidget &window);
library::FilmCatalogue &CatalogueOf(const QWidget &window);
// The catalogue's master grid (`MSFlexGrid1`): every film, never shown.
platform::FlexGrid &MasterOf(const QWidget &window);
// The painted tiles of the icon view (`Tiles_Icons`) and of the gallery
// (`Tiles_Galeria`), with the cover cache each paints from (`covers()`).
// Never null: a test that needs them cannot go on without them.
library::TileStrip *IconTiles(const QWidget &window);
library::TileStrip *GalleryTiles(const QWidget &window);
club::ClubView &ClubOf(const QWidget &window);
VideoScreen &VideoOf(const QWidget &window);
// The version check, the updater's start and the web site's address.
ProgramUpdates &UpdatesOf(const QWidget &window);
// The accent of the skin in use, as the category bar shows it.
QColor AccentOf(const QWidget &window);
// The work area of the screen that holds the window (where it maximises).
QRect WorkAreaOf(const QWidget &window);
// Whether the window is maximised: its title bar offers the restore button
// in place of the maximise button.
bool Maximised(const QWidget &window);

// The library's view icons (list, icons, gallery), `Icon_Visao(index)`.
inline QLabel *ViewIcon(const QWidget &window, int index)
{
    return Control<QLabel>(window, QStringLiteral("Icon_Visao(%1)").arg(index));
}

} // namespace test_support

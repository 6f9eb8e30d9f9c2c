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

namespace controls {
class Q_Shape;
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

// The library's view icons (list, icons, gallery), `Icon_Visao(index)`.
inline QLabel *ViewIcon(const QWidget &window, int index)
{
    return Control<QLabel>(window, QStringLiteral("Icon_Visao(%1)").arg(index));
}

} // namespace test_support

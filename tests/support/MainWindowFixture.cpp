/*
 * Opens the real main window for tests and tools, and finds its parts among the window's children.
 * UseProgramFolder sets the shared program folder and preferences path that a window reads when it
 * is made, so OpenMainWindow calls it before constructing the window, then sizes, shows and
 * processes events. The finders look children up by objectName or by type. Button, ListOf and the
 * tab lookups return null when nothing matches, while the part getters throw so that a test stops
 * at once.
 */
#include "tests/support/MainWindowFixture.h"

#include "controls/Q_Shape/q_shape.h"
#include "library/FilmCatalogue.h"
#include "library/Icons/TileStrip.h"
#include "main_window/GridControl.h"
#include "main_window/Pages/CategoryBar.h"
#include "main_window/Pages/LibraryPage.h"
#include "main_window/ProgramUpdates.h"
#include "media/Club/ClubView.h"
#include "media/Video/VideoScreen.h"
#include "platform/Pictures/PictureDecoders.h"

#include "foundation/Module_Geral.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <stdexcept>

namespace test_support {

void UseProgramFolder(const QString &folder)
{
    // Both are shared settings rather than per-window ones, so they must be set before the window
    // is constructed for it to read the given folder.
    Module_Geral::programFolder() = platform::ProgramFolder(folder);
    Module_Geral::Caminho_Preferencias = folder + QStringLiteral("/Options/Properties.ini");
}

std::unique_ptr<Form_Principal> OpenMainWindow(const QString &folder,
                                               const WindowMessages &messages, QSize size)
{
    UseProgramFolder(folder);
    // The program folder of the tools and tests has no decoder program.
    platform::pictures::decoders::setProgram(QStringLiteral(QUORLEN_PICTURE_DECODER));
    auto window = std::make_unique<Form_Principal>(
        MainWindowOptions{.messages = messages, .quitOnClose = false});
    // A default QSize is invalid and leaves the window's own size; resizing before show means the
    // first show already has the requested size.
    if (size.isValid())
        window->resize(size);
    window->show();
    // Runs the events that showing posted, so the caller gets a window whose show has been
    // handled.
    QCoreApplication::processEvents();
    return window;
}

QByteArray PicturePreferences(int heightTwips, int widthTwips)
{
    // For example, PicturePreferences(9000, 12000) writes Form_Height=9000 and Form_Width=12000
    // between the fixed settings.
    return "[Settings]\nInstalled_Program=True\nFullScreen=False\nForm_Top=0\nForm_Left=0\n"
           "Form_Height=" +
           QByteArray::number(heightTwips) + "\nForm_Width=" + QByteArray::number(widthTwips) +
           "\n[Preferences]\nLanguage=English\nCheck_For_Updates=0\nPosition_Sidebar=Left\n";
}

WindowMessages RecordMessagesIn(QStringList &log)
{
    // The lambda holds a reference to `log`, so the list must outlive every box the window shows.
    return [&log](const QString &kind, const QString &text) { log << kind + ": " + text; };
}

namespace {
// The order sets the meaning of the index: for example, index 2 with the prefix "Label_" looks for
// the child named "Label_Loja".
const char *const kTabNames[5] = {"Biblioteca", "Video", "Loja", "Preferencias", "Sobre"};
template <class T> T *tabPart(const QWidget &window, const char *part, int index)
{
    // An index outside 0 to 4 returns null instead of reading past the array.
    if (index < 0 || index >= 5)
        return nullptr;
    return window.findChild<T *>(QString::fromLatin1(part) + QLatin1String(kTabNames[index]));
}
} // namespace

controls::Q_Shape *Button(const QWidget &window, const QString &name)
{
    return window.findChild<controls::Q_Shape *>(name);
}

GridControl *ListOf(const QWidget &window)
{
    return window.findChild<GridControl *>(QStringLiteral("Lista_Filmes"));
}

QWidget *Tab(const QWidget &window, int index)
{
    return tabPart<QWidget>(window, "Separador_", index);
}

QLabel *TabCaption(const QWidget &window, int index)
{
    return tabPart<QLabel>(window, "Label_", index);
}

QLabel *TabIcon(const QWidget &window, int index)
{
    return tabPart<QLabel>(window, "Icon_", index);
}

void Click(QWidget *widget)
{
    // Clicks with no modifiers at the centre of the widget's own rect, which is in the widget's
    // local coordinates.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

namespace {
// The window's one part of type T (named `name` when a name is given); a
// test that needs it cannot go on without it.
template <class T> T &partOf(const QWidget &window, const QString &name = {})
{
    // An empty name matches any objectName, so the first child of type T that is found is
    // returned.
    T *part = window.findChild<T *>(name);
    if (!part)
        throw std::logic_error("the main window has no such part");
    return *part;
}
} // namespace

LibraryPage &LibraryOf(const QWidget &window)
{
    return partOf<LibraryPage>(window);
}

library::FilmCatalogue &CatalogueOf(const QWidget &window)
{
    return partOf<library::FilmCatalogue>(window);
}

platform::FlexGrid &MasterOf(const QWidget &window)
{
    return CatalogueOf(window).master();
}

library::TileStrip *IconTiles(const QWidget &window)
{
    // partOf throws rather than yielding null, so the returned pointer is never null.
    return &partOf<library::TileStrip>(window, QStringLiteral("Tiles_Icons"));
}

library::TileStrip *GalleryTiles(const QWidget &window)
{
    return &partOf<library::TileStrip>(window, QStringLiteral("Tiles_Galeria"));
}

club::ClubView &ClubOf(const QWidget &window)
{
    return partOf<club::ClubView>(window);
}

VideoScreen &VideoOf(const QWidget &window)
{
    return partOf<VideoScreen>(window);
}

ProgramUpdates &UpdatesOf(const QWidget &window)
{
    return partOf<ProgramUpdates>(window);
}

QColor AccentOf(const QWidget &window)
{
    return partOf<CategoryBar>(window).accent();
}

QRect WorkAreaOf(const QWidget &window)
{
    // A window not yet on a screen falls back to the primary screen; with no screen at all, a
    // fixed 1280 x 984 area is returned.
    QScreen *screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 984);
}

bool Maximised(const QWidget &window)
{
    const QWidget *restore = window.findChild<QWidget *>(QStringLiteral("Botao_Restaurar"));
    const QWidget *maximise = window.findChild<QWidget *>(QStringLiteral("Botao_Maximizar"));
    // If either button is missing, the window counts as not maximised.
    return restore && maximise && !restore->isHidden() && maximise->isHidden();
}

} // namespace test_support

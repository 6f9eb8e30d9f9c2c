#include "tests/support/MainWindowFixture.h"

#include "controls/Q_Shape/q_shape.h"
#include "main_window/GridControl.h"
#include "platform/Pictures/PictureDecoders.h"

#include "foundation/Module_Geral.h"

#include <QCoreApplication>

namespace test_support {

void UseProgramFolder(const QString &folder)
{
    Module_Geral::programFolder() = platform::ProgramFolder(folder);
    Module_Geral::Caminho_Preferencias = folder + QStringLiteral("/Options/Properties.ini");
}

std::unique_ptr<Form_Principal> OpenMainWindow(const QString &folder,
                                               const WindowMessages &messages, QSize size)
{
    UseProgramFolder(folder);
    // The program folder of the tools and tests has no decoder program.
    platform::pictures::decoders::setProgram(QStringLiteral(QUORLEN_PICTURE_DECODER));
    auto window = std::make_unique<Form_Principal>();
    window->setQuitOnClose(false);
    if (messages)
        window->routeMessagesTo(messages);
    if (size.isValid())
        window->resize(size);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

QByteArray PicturePreferences(int heightTwips, int widthTwips)
{
    return "[Settings]\nInstalled_Program=True\nFullScreen=False\nForm_Top=0\nForm_Left=0\n"
           "Form_Height=" +
           QByteArray::number(heightTwips) + "\nForm_Width=" + QByteArray::number(widthTwips) +
           "\n[Preferences]\nLanguage=English\nCheck_For_Updates=0\nPosition_Sidebar=Left\n";
}

WindowMessages RecordMessagesIn(QStringList &log)
{
    return [&log](const QString &kind, const QString &text) { log << kind + ": " + text; };
}

namespace {
const char *const kTabNames[5] = {"Biblioteca", "Video", "Loja", "Preferencias", "Sobre"};
template <class T> T *tabPart(const QWidget &window, const char *part, int index)
{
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

} // namespace test_support

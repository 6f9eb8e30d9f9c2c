// The window itself: it makes its controls by area and places the
// Preferences and About pages (the video page and the club page are made in
// Form_Principal_Video.cpp and Form_Principal_Loja.cpp).
#include "main_window/Chrome/ThemePopup.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/AboutPage.h"
#include "main_window/Pages/LibraryPage.h"
#include "main_window/Pages/PreferencesPage.h"
#include "main_window/WidgetMaking.h"

#include "foundation/Module_Geral.h"
#include "media/Video/VideoScreen.h"
#include "platform/Pictures/Pictures.h"
#include "platform/Text/PlainText.h"
#include "platform/Window/Events.h"
#include "platform/Window/ScrollBarStyle.h"

#include <QTimer>

using namespace widget_making;

namespace {
// Long enough for the display to have drawn the window's first paint.
constexpr int kDecodersAfterFirstPaintMs = 1000;

} // namespace

Form_Principal::Form_Principal(QWidget *parent) : QWidget(parent), MSFlexGrid1(Catalogo_.master())
{
    // The catalogue reads itself on the program's worker threads while the
    // window builds; Carrega_Base_Dados takes it in at its place in the load.
    Catalogo_.startLoading(Module_Geral::programFolder());
    // The cover decoders get ready a moment after the window is first
    // painted: four processes loading the picture libraries held up both the
    // window's building and the display's drawing of its first paint (an
    // empty start from 150 to 230 ms on X). A cover wanted before then
    // starts a decoder of its own.
    platform::whenFirstPainted(this, [this] {
        QTimer::singleShot(kDecodersAfterFirstPaintMs, this,
                           [this] { coverDecoders_ = platform::pictures::prepareDecoders(); });
    });
    // Before any control is made, so that none is polished twice.
    platform::ScrollBarStyle::useForApplication();
    setObjectName("Form_Principal");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    platform::plain_text::setWindowTitle(this, QStringLiteral("Quorlen"));
    // The design size and place: 24000 by 13500 twips at (0, 45).
    setGeometry(0, 3, 1600, 900);
    createUpdates();
    createLibrary();
    connectEditor(libraryPage_->hostEditor());
    createClub();
    preferencesPage_ = new PreferencesPage(this);
    aboutPage_ = new AboutPage(this);
    createPlayerBar();
    createToolBar();
    createTitleBar();
    // The video screen puts its seek bar and captions on the player bar and
    // takes the toolbar's stretch and full-screen buttons.
    createVideo();
    // The pop-ups stand over everything else.
    Frame_Tema->raise();
    Video->raiseVolumeBar();
    connectEvents();
    Form_Load();
}

Form_Principal::~Form_Principal() = default;

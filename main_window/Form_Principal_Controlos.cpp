// The window itself, and the creation of its frame controls with their design
// state: title bar, tabs, toolbar, player bar and the library page. The
// constructor makes the parts and pages in their order (the video page and the
// club page are made in Form_Principal_Video.cpp and Form_Principal_Loja.cpp,
// the editor's page by the library page).
#include "main_window/Chrome/PlayerBar.h"
#include "main_window/Chrome/ResizeGrip.h"
#include "main_window/Chrome/ThemePopup.h"
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/AboutPage.h"
#include "main_window/Pages/LibraryPage.h"
#include "main_window/Pages/PreferencesPage.h"
#include "main_window/Pages/SearchBox.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowColours.h"

#include "foundation/Module_Geral.h"
#include "media/Club/ClubView.h"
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

Form_Principal::Form_Principal(MainWindowOptions options)
    : QWidget(nullptr), MSFlexGrid1(catalogue_.master()),
      messageHandler_(std::move(options.messages)), quitOnClose_(options.quitOnClose)
{
    // The catalogue reads itself on the program's worker threads while the
    // window builds; Carrega_Base_Dados takes it in at its place in the load.
    catalogue_.startLoading(Module_Geral::programFolder());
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
    libraryPage_->hostEditor();
    connectEditor();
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

void Form_Principal::createTitleBar()
{
    Linha_Lateral_Esquerda = makePanel(this, "Linha_Lateral_Esquerda", window_colours::kLine);
    Linha_Lateral_Direita = makePanel(this, "Linha_Lateral_Direita", window_colours::kLine);

    titleBar_ = new TitleBar(this);
    Barra_Pesquisa = new SearchBox(titleBar_);
    // On a narrow window with long captions (Portuguese at the minimum
    // width) the last tab strip reaches under the search box; it stays in
    // front, above the view icons too, so it is whole and takes its own
    // clicks.
    Barra_Pesquisa->raise();
}

void Form_Principal::createToolBar()
{
    Barra_Menu = new ToolBar(this);
    // The club's browser buttons (close, reload) live in the toolbar.
    Barra_Menu->hostStreamButtons(Clube->Botao_Stream(0), Clube->Botao_Stream(1));

    Frame_Tema = new ThemePopup(this);
}

void Form_Principal::createPlayerBar()
{
    Barra_Botoes = new PlayerBar(this, window_colours::kButtonBar);
    resizeGrip_ = new ResizeGrip(Barra_Botoes);
    // The seek bar and the time captions come with the video screen.
    Barra_Botoes->createTransport();
    // The club browser's status line.
    Clube->moveStatusLineTo(Barra_Botoes);
    Barra_Botoes->createRating();
}

void Form_Principal::createLibrary()
{
    // The page shows the catalogue's films and answers what the catalogue
    // tells; what the page tells, the window does.
    libraryPage_ = new LibraryPage(catalogue_, this);
    connect(libraryPage_, &LibraryPage::message, this,
            [this](const QString &tipo, const QString &texto) { showMessage(tipo, texto); });
    libraryPage_->setQuestion(
        [this](const QString &pergunta) { return askMainQuestion(pergunta); });
    connect(libraryPage_, &LibraryPage::activated, this, [this] { Ocultar_Objectos(); });
    connect(libraryPage_, &LibraryPage::hovered, this, [this] { Repor_Imagens(); });
    connect(libraryPage_, &LibraryPage::filmShown, this,
            [this](const QString &estrelas) { Barra_Botoes->showRating(estrelas); });
    connect(libraryPage_, &LibraryPage::playRequested, this,
            [this](int linha) { playFilmOfRow(linha); });
    connect(libraryPage_, &LibraryPage::searchReset, this, [this] { Barra_Pesquisa->clear(); });
}

#pragma once

#include "library/FilmCatalogue.h"
#include "main_window/Verificacao_Versao.h"
#include "platform/System/WorkerThreads.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class AboutPage;
class LibraryPage;
class PlayerBar;
class PreferencesPage;
class ProgramUpdates;
class ResizeGrip;
class SearchBox;
class ThemePopup;
class TitleBar;
class ToolBar;
class VideoScreen;
namespace club {
class ClubView;
}
namespace platform {
class FlexGrid;
}

// What a program that hosts the main window for itself (a test, a picture
// tool, a benchmark) changes: the window's messages go to `messages` instead
// of its modal message box (the default, when empty), and closing the window
// does not end the program.
struct MainWindowOptions
{
    std::function<void(const QString &kind, const QString &text)> messages;
    bool quitOnClose = true;
};

// The main window: a borderless window that draws its own title bar, tabs,
// toolbar and player bar and lays out every control in pixels. Its members
// are defined by area in the Form_Principal_*.cpp files.
//
// Controls carry their design names both as members and as objectName, so
// the library and video code and the tests find them by name. Families of
// the design (indexed controls) are arrays.
class Form_Principal : public QWidget
{
    // The film catalogue: its master grid, load outcome and saves. First of
    // the members, so MSFlexGrid1 can refer into it. A child of the window
    // as well (found by type), deleted before it.
    library::FilmCatalogue catalogue_{this};
    // The cover decoders, readied once the window is first painted.
    platform::WorkerThreads::Job<void> coverDecoders_;

public:
    explicit Form_Principal(MainWindowOptions options = {});
    ~Form_Principal() override;

    // ---- start-up and shutdown
    void Verificar_Opcoes_Programa();
    void Ver_Opcoes();
    void Capturar_Dimensoes_e_Posicoes_Form();

    // ---- texts, layout
    void Carregar_Idioma();
    void Desenhar_Formulario();
    void Iniciando_Programa();

    // ---- chrome
    // Puts `janela` over the work area of its screen (the maximise). The
    // design's name speaks of the task bar; no task bar is involved: the
    // screen's work area already leaves out whatever the desktop keeps.
    void PosFormRelativeTaskBar(QWidget *janela);
    void Botao_Fechar_Click();

    // ---- tabs and pages. The start-up probe shows the library's views
    // and the video page through the first two tabs and the view switch.
    void Label_Biblioteca_Click();
    void Label_Video_Click();
    void Icon_Visao_Click(int Index);
    void Ocultar_Frames();
    // The category bar (with the cover panel) at the side the Preferences
    // page holds; the design's name for placing the library's frames.
    void Posicionar_Frames();
    void Ocultar_Objectos();
    void Repor_Imagens();

    // ---- skins
    void Aplicar_Skin(const QString &skin_escolhido);

    // ---- video screen
    void Verificar_Volume();
    void Botao_Play_Click();

    // The language of the Preferences page's box (a language file's name):
    // the setup window hands its choice on.
    void setLanguage(const QString &name);

protected:
    void resizeEvent(QResizeEvent *) override;
    void closeEvent(QCloseEvent *) override;

private:
    // The window's load: the whole start-up sequence. The constructor runs it.
    void Form_Load();

    // What the title bar's buttons and the tabs do.
    void Botao_Maximizar_Click();
    void Botao_Restaurar_Click();
    void Botao_Minimizar_Click();
    // The work area of the screen that holds the window.
    QRect workArea() const;
    void Label_Loja_Click();
    void Label_Preferencias_Click();
    void Label_Sobre_Click();
    void Botao_Tema_Click();
    // The accent of the current skin (the category grid's selection colour).
    QColor Cor_Tema() const;
    void Verificar_Actualizacoes();

    // The library's play command (double click, Enter) plays the film of
    // list row `row`; Space pauses while the seek bar's timer runs (a film
    // is loaded) and plays otherwise.
    void playFilmOfRow(int row);
    void Botao_Pausa_Click();
    bool seekTimerRunning() const;
    // The toolbar's Add Folder (the library page's folder import).
    void Botao_Adicionar_Pasta_Click();

    // Every message of the window (kind, text), the library's, the video
    // screen's and the club's too, goes through here to where the window's
    // messages go.
    void showMessage(const QString &kind, const QString &text);

    // The video page with its player, seek bar, captions and volume pop-up.
    // A child of the window as well (found by type), deleted before the
    // window's widgets.
    std::unique_ptr<VideoScreen> Video;
    // The club tab's page (Frame_Loja) with its embedded browser.
    club::ClubView *Clube = nullptr;
    // The player's values (Faixa_em_Reproducao, Mudo, VideoDuration,
    // Em_Reproducao, Timer_Slider_Video) are the video screen's members, the
    // club's paging and carousel state the club page's.
    bool Maximizado = false;
    // The whole catalogue, never shown: the catalogue object's master grid.
    platform::FlexGrid &MSFlexGrid1;
    // Writes the window state that is kept between runs (14 keys).
    void saveWindowState();
    // What the window's own controls do: a skin's swatch, Apply, the web
    // site's button, the update button.
    void Pic_Frame_Tema_Click(int Index);
    void Botao_Aplicar_Click();
    void Botao_Web_Click();
    void Botao_Actualizar_Click();
    // The player and the club's browser stopped as the window closes.
    void stopMedia();
    void stopBrowser();
    // Every question of the window: asked in the message box (in tests
    // too), true only when that box was answered yes.
    bool askMainQuestion(const QString &question);

    // Control creation by area (Form_Principal_Controlos*.cpp; the editor,
    // the video screen and the club in their own files).
    void createTitleBar();
    void createToolBar();
    void createPlayerBar();
    void createLibrary();
    void connectEditor();
    void createVideo();
    void connectVideo(VideoScreen &screen);
    void createClub();
    // The player bar's picture buttons and the video screen in the accent.
    void paintVideoButtons(const QColor &acento);
    void connectEvents();
    void connectWindowEvents();
    void connectPageEvents();

    // Layout by region (Form_Principal_Desenho*.cpp).
    void layOutTitleBar(int W);
    void layOutTabs();
    void layOutPlayerBar(int W, int H);
    void layOutVideo(int W);
    void layOutClub(int W);
    int pagesTop() const;
    int pagesHeight() const;

    // Chrome helpers.
    void applyGeometryTwips(int topo, int esquerda, int altura, int largura);
    // Whether the title bar of a window at `janela` can be taken with the mouse.
    bool titleBarReachable(const QRect &janela) const;
    void endResize();
    // The steps every tab click starts with; false when the tab was already
    // the selected one (its page stays as it is).
    bool openTab(int indice);
    void showLibraryPlayer();
    void showUpdaterFailure();
    void createUpdates();
    void showVersionCheck(Verificacao_Versao::Resultado resultado);

    // The window's own parts wired to the library page, once, just before
    // the catalogue's load.
    void connectLibraryEvents();
    std::function<void(const QString &kind, const QString &text)> messageHandler_;
    bool quitOnClose_;
    bool libraryEventsConnected_ = false;
    bool loaded_ = false;
    bool layingOut_ = false;
    // The window's size when a drag of the resize grip began.
    QSize sizeAtResizeStart_;
    QString appliedSkin_;
    // The title bar with the window's buttons and the tabs.
    TitleBar *titleBar_ = nullptr;
    // The player bar (tests reach it by objectName). The seek bar, the time
    // captions and the volume pop-up are the video screen's widgets (Video),
    // the status line the club's (Clube): each lays out its own in the
    // window's layout pass; they are reached by objectName.
    PlayerBar *Barra_Botoes = nullptr;
    // The resize grip on the player bar.
    ResizeGrip *resizeGrip_ = nullptr;
    // The version check, the updater's start and the web site's address.
    ProgramUpdates *updates_ = nullptr;
    // The toolbar with each page's buttons, the theme and update buttons.
    ToolBar *Barra_Menu = nullptr;
    // The theme pop-up under the toolbar's theme button.
    ThemePopup *Frame_Tema = nullptr;
    // The About tab's page.
    AboutPage *aboutPage_ = nullptr;
    // The Preferences tab's page.
    PreferencesPage *preferencesPage_ = nullptr;
    // The library tab's page: category bar, film list, cover panel, the
    // icon view's and the gallery's frames, and the record editor's page
    // (Form_Principal_Editor.cpp), where a film is written or changed; the
    // toolbar's record buttons forward to it.
    LibraryPage *libraryPage_ = nullptr;
    // The library's search box, on the title bar.
    SearchBox *Barra_Pesquisa = nullptr;

    // Controls that only the window's own members reach: outlines, lines,
    // captions and pictures that are made, laid out and given their texts
    // here and that nothing outside the window needs.
    QWidget *Linha_Lateral_Esquerda = nullptr;
    QWidget *Linha_Lateral_Direita = nullptr;
};

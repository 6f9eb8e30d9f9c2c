#pragma once

#include "foundation/LanguageKeys.h"
#include "media/Club/ClubServer.h"
#include "media/Club/Registo_Filme_Loja.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/System/ProgramClock.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QScrollBar;

namespace platform {
class WebBrowser;
}
namespace controls {
class Q_Shape;
}

namespace club {

class Carousel;
class ClickLabel;
class PictureBox;

// What the club asks of the main window; what it tells the window goes by
// its signals. Every member may be left empty: the club then takes a
// default (texts read as ""). The accent colour is not asked: the window
// pushes it (setAccent) as it does to its pages.
struct ClubHost
{
    // A text of the current language file.
    std::function<QString(const LanguageKey &key)> texto;
    // The current skin's picture of a name the club asks for: "Bola" (the
    // carousel marker), "Image_Like", "Image_Assistir_Online" and
    // "Separador_Categoria_Selecionada" (the pages' title strip). A null
    // pixmap: the club draws its own in the accent colour.
    std::function<QPixmap(const QString &name)> skinPictureOf;
};

// The video club tab's page (Frame_Loja): the header links, the home page with
// the featured carousel, the genre result pages with their page buttons, the
// film details with the vote, and the embedded browser for watching a film
// online. The club's panels have fixed sizes and sit centred in the page; the
// scroll bar at the right edge scrolls them.
//
// The main window places this widget where Frame_Loja goes, moves the two
// browser buttons and the status line into its toolbar and player bar, and
// forwards the tab's events (abrirSeparador, fecharSeparador, setAccent,
// Carregar_Idioma, pararNavegador).
class ClubView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeaderLinks = 25;
    static constexpr int kTiles = 6;

    // The server's address comes later, with the other settings (setServer).
    ClubView(QWidget *parent, ClubHost host);
    ~ClubView() override;

    void setServer(const ClubServer &server) { server_ = server; }
    const ClubServer &server() const { return server_; }

    // --- What the main window calls ---------------------------------------
    // The club tab was selected: shows the browser's buttons again when the
    // browser is open, and builds the home page on the first opening.
    void abrirSeparador();
    // Another tab was selected: the browser's buttons and status line hide.
    void fecharSeparador();
    // Texts from [Main] of the language file.
    void Carregar_Idioma();
    // The skin's accent colour: the club recolours its links, strips, plates
    // and dots with it (Aplicar_Skin). Until it is set, the accent is pink.
    void setAccent(const QColor &accent);
    // The accent colour or the skin's pictures changed.
    void Aplicar_Skin();
    // Program end: stop whatever the browser plays.
    void pararNavegador();
    // The toolbar buttons (close, reload) and the player bar's status line;
    // the main window reparents them into its bars and places them.
    controls::Q_Shape *Botao_Stream(int index) const
    {
        return streamButtons_.at(static_cast<size_t>(index));
    }
    QLabel *Label_Video_Stream() const { return videoStream_; }
    // The status line goes onto the window's player bar `bar`, hidden; it
    // stacks where the bar's children then stand.
    void moveStatusLineTo(QWidget *bar);
    // The status line at the player bar's left, centred in the bar below
    // `controlsTop` (the seek bar's bottom).
    void placeStatusLine(int controlsTop);

    // --- Header, home and result pages ------------------------------------
    void Label_Cabecalho_Loja_Click(int index);
    void Carregar_Filmes_por_Categoria(int index, const QString &categoria_selecionada);
    // Asks the server for a page of films without waiting; the grid is
    // filled when the answer comes, and `then` runs after (also when there
    // is no answer). A newer page asked for cancels it.
    void Carregar_Lista_do_Servidor(const QString &pagina, platform::FlexGrid &nome_grelha,
                                    std::function<void()> then = {});
    void Repor_Objectos_Da_Frame_Lista_Categoria();
    void Mostrar_Pagina_Resultados(platform::FlexGrid &nome_grelha, int linha_inicial);
    void Label_Pagina_Click(int index);
    void Ocultar_Frames_Loja();
    void Repor_Cabecalho_Loja();

    // --- Details, vote, watching online -----------------------------------
    void Mostrar_Detalhes_do_Filme(platform::FlexGrid &nome_grelha, int linha);
    void Picture_Resultado_Pesquisa_Click(int index);
    void Label_Saiba_Mais_Click(int index);
    void Label_Voltar_Click();
    void Label_Like_Click();
    void Label_Assistir_Online_Click();
    void Botao_Stream_Click(int index);
    void WebBrowser1_StatusTextChange(const QString &text);

    // --- State and parts, for the main window and for tests ---------------
    platform::FlexGrid &Grelha_Destaque() { return grelhaDestaque_; }
    platform::FlexGrid &Grelha_Loja() { return grelhaLoja_; }
    int Cabecalho_Loja_Selecionado() const { return cabecalhoSelecionado_; }
    int Pagina_Actual() const { return paginaActual_; }
    bool Loja_Carregada() const { return lojaCarregada_; }
    int pageButtonCount() const { return static_cast<int>(pageButtons_.size()); }
    QWidget *Botao_Pagina(int index) const;
    QWidget *Label_Pagina(int index) const;
    QColor pageButtonColor(int index) const;
    QWidget *Label_Cabecalho_Loja(int index) const;
    QColor headerColor(int index) const;
    QWidget *Frame_Categorias() const { return frameCategorias_; }
    QWidget *Frame_Home() const { return frameHome_; }
    QWidget *Frame_Categoria_Selecionada() const { return frameCategoria_; }
    QWidget *Frame_Filme_Selecionado() const { return frameFilme_; }
    QWidget *Label_Nenhum_Filme(int index) const;
    QString Label_Categoria_Selecionada() const;
    Carousel &carousel() const { return *carousel_; }
    QWidget *Picture_Resultado_Pesquisa(int index) const;
    QString Label_Resultado_Pesquisa(int index) const;
    bool tileShown(int index) const;
    int Label_Linha_Grelha(int index) const { return tiles_.at(static_cast<size_t>(index)).linha; }
    QImage tileImage(int index) const;
    QString Label_Id_Filme() const { return idFilme_; }
    QString Label_Link_Filme() const { return linkFilme_; }
    QString Label_Filme_Selecionado() const;
    QString Text_Filme_Selecionado() const { return textoDetalhes_; }
    QString Label_Calendario(int index) const;
    QImage detailsImage() const;
    QWidget *Label_Voltar() const;
    QWidget *Label_Like() const;
    QWidget *Label_Assistir_Online() const;
    QScrollBar *Scroll_Frame_Categorias() const { return scroll_; }
    platform::WebBrowser *WebBrowser1() const { return browser_; }
    // True while a page, a picture or a vote of the club is on its way.
    bool loading() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

Q_SIGNALS:
    // The user clicked the page or used one of its links or buttons: the
    // window closes its drop-downs and pop-ups.
    void userActed();
    // A message for the user: kind ("Information", "Error") and text.
    void userMessage(const QString &kind, const QString &text);

private:
    struct Tile
    {
        QFrame *shape = nullptr;
        PictureBox *picture = nullptr;
        QLabel *title = nullptr;
        int linha = -1;
    };
    struct PageButton
    {
        std::unique_ptr<ClickLabel> face;
        std::unique_ptr<ClickLabel> number;
    };

    void buildHeader();
    void buildHomePage();
    void buildResultPage();
    void buildDetailsPage();
    // Sizes the details page's back link and its two plates to their
    // captions and places them again.
    void layoutDetailCaptions();
    void buildBrowser();
    void browserTexts();
    QWidget *newPage(const QString &name, QLabel *&heading);
    void layoutPage();
    void scrollToTop();
    void onScroll(int value);

    void emptyTiles();
    void addPageButton(int k);
    void removePageButtons();
    void colourPageButton(int k, const QColor &colour);
    void fillCarousel();

    QColor accent() const;
    QPixmap skinPicture(const QString &name) const;
    QString text(const LanguageKey &key) const;
    // The message of a web engine that cannot be loaded.
    void tellEngineProblem();
    void closePopups();
    // Shows the club picture `file` in `box` at the size the box shows it:
    // the box is empty until the picture is decoded (off the window
    // thread), and stays empty when it cannot be.
    // The pictures of a page are asked for one after another, in the order
    // shown, as one would after the other before; `first` puts the picture
    // ahead of those still waiting (the details page's).
    void showPicture(const QString &file, PictureBox &box, bool first = false);
    // Starts the next waiting picture when none is on its way.
    void nextPicture();
    // The box's picture is not wanted any more.
    void forgetPicture(const PictureBox &box);
    // The page and picture requests end: leaving the tab is a newer choice.
    // Returning to it runs the interrupted action again.
    void cancelPageRequests();
    // A user action's start: the server gets a new chance and the action,
    // with every request it leads to (its page, then the page's pictures),
    // its time budget. `again` runs the action anew when it was interrupted
    // by leaving the tab.
    void startAction(std::function<void()> again);

    ClubHost host_;
    QColor accent_{0xE0, 0x30, 0x80};
    ClubServer server_;
    platform::FlexGrid grelhaDestaque_;
    platform::FlexGrid grelhaLoja_;

    int cabecalhoSelecionado_ = 0;
    int paginaActual_ = 0;
    bool lojaCarregada_ = false;
    // The page asked for, each picture box's picture and the vote, while
    // they are on their way: a newer one of the same kind takes the place of
    // the older, which is cancelled.
    platform::HttpRequest pageRequest_;
    struct WantedPicture
    {
        QPointer<PictureBox> box;
        QString file;
    };
    std::deque<WantedPicture> waitingPictures_;
    QPointer<PictureBox> pictureFor_; // the box of pictureRequest_
    platform::HttpRequest pictureRequest_;
    platform::HttpRequest voteRequest_;
    // The latest action, and whether leaving the tab interrupted it.
    std::function<void()> lastAction_;
    bool interrupted_ = false;
    bool rerunning_ = false; // while the interrupted action runs again
    // Set when a request of the running action found the server dead or too
    // slow; the action's further picture loads are skipped instead of waiting
    // out the time-out again each.
    bool serverDown_ = false;
    // One time budget for everything a user action fetches (its page and
    // all its pictures): when it is spent, the action's remaining pictures
    // are skipped rather than each waiting out its own time-out.
    platform::Deadline actionDeadline_;

    QWidget *frameCategorias_ = nullptr;
    std::array<ClickLabel *, kHeaderLinks> header_{};
    QWidget *frameHome_ = nullptr;
    QWidget *frameCategoria_ = nullptr;
    QWidget *frameFilme_ = nullptr;
    QLabel *labelHome_ = nullptr;
    QLabel *labelCategoria_ = nullptr;
    QLabel *labelFilme_ = nullptr;
    std::vector<QLabel *> separators_;
    std::array<QLabel *, 2> nenhumFilme_{};
    Carousel *carousel_ = nullptr;
    std::array<Tile, kTiles> tiles_{};
    std::vector<PageButton> pageButtons_;

    PictureBox *detailsPicture_ = nullptr;
    QWidget *calendarTop_ = nullptr;
    std::array<QLabel *, 3> calendar_{};
    QPlainTextEdit *detailsText_ = nullptr;
    ClickLabel *voltar_ = nullptr;
    QWidget *watchPlate_ = nullptr;
    ClickLabel *watchLabel_ = nullptr;
    QLabel *watchIcon_ = nullptr;
    QWidget *likePlate_ = nullptr;
    ClickLabel *likeLabel_ = nullptr;
    QLabel *likeIcon_ = nullptr;
    QString idFilme_;
    QString linkFilme_;
    QString textoDetalhes_;

    QScrollBar *scroll_ = nullptr;
    platform::WebBrowser *browser_ = nullptr;
    std::array<controls::Q_Shape *, 2> streamButtons_{};
    QLabel *videoStream_ = nullptr;
};

} // namespace club

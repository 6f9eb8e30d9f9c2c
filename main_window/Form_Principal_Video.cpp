// The video page in the main window: the video screen is created on the
// window and its player bar (it lays out, shows and hides its own widgets
// when the window's layout pass, tabs and pop-up handling ask it), and the
// player bar's buttons and the window's calls are handed to it.
#include "main_window/Chrome/PlayerBar.h"
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/FilmListPanel.h"
#include "main_window/Pages/LibraryPage.h"

#include "main_window/CurrentLanguageText.h"
#include "media/Video/Imagens_Video.h"
#include "media/Video/VideoScreen.h"
#include "media/Wmp/Wmp.h"

void Form_Principal::connectVideo(VideoScreen &screen)
{
    connect(&screen, &VideoScreen::userActed, this, [this] { Ocultar_Objectos(); });
    connect(&screen, &VideoScreen::playingOffPage, this, [this] { Label_Video_Click(); });
    connect(&screen, &VideoScreen::rowStepped, this, [this](int r) { libraryPage_->selectRow(r); });
    connect(&screen, &VideoScreen::userMessage, this,
            [this](const QString &k, const QString &t) { showMessage(k, t); });
    connect(&screen, &VideoScreen::trackChanged, this,
            [this](const QString &t) { titleBar_->showTrack(t); });
    connect(&screen, &VideoScreen::fillingWindow, this, [this] { Botao_Maximizar_Click(); });
    // The player bar shows play or pause as the film plays or stops.
    connect(&screen, &VideoScreen::playingShown, Barra_Botoes, &PlayerBar::showPlaying);
}

void Form_Principal::createVideo()
{
    VideoHost h;
    h.languageTextOf = currentLanguageText;
    h.pageBand = [this] { return QRect(0, pagesTop(), width(), pagesHeight()); };
    // The transport buttons belong to the video tab and to the library's
    // list views; a film ending under another tab must not show them there.
    h.transportShown = [this] {
        return titleBar_->tabSelected(1) ||
               (titleBar_->tabSelected(0) && !libraryPage_->isEditing());
    };
    Video =
        std::make_unique<VideoScreen>(libraryPage_->shownFilms(), std::move(h), this, Barra_Botoes);
    // Among the window's children, so that whoever hosts the window finds
    // the screen by type as it finds the pages; the pointer still deletes it,
    // before the window's widgets that it uses.
    Video->setParent(this);
    connectVideo(*Video);

    connect(Barra_Botoes, &PlayerBar::playClicked, this, [this] { Botao_Play_Click(); });
    connect(Barra_Botoes, &PlayerBar::pauseClicked, this, [this] { Botao_Pausa_Click(); });
    connect(Barra_Botoes, &PlayerBar::previousClicked, Video.get(),
            &VideoScreen::Botao_Anterior_Click);
    connect(Barra_Botoes, &PlayerBar::nextClicked, Video.get(), &VideoScreen::Botao_Seguinte_Click);
    connect(Barra_Botoes, &PlayerBar::muteClicked, Video.get(), &VideoScreen::Botao_Mudo_Click);
    connect(Barra_Menu, &ToolBar::stretchClicked, Video.get(), &VideoScreen::Botao_Ajustar_Click);
    connect(Barra_Menu, &ToolBar::fullScreenClicked, Video.get(),
            &VideoScreen::Botao_Ampliar_Click);
}

void Form_Principal::paintVideoButtons(const QColor &acento)
{
    Barra_Botoes->paintTransport(acento);
    Video->setThemeColor(acento);
}

void Form_Principal::playFilmOfRow(int row)
{
    Video->playRow(row);
}

void Form_Principal::Botao_Play_Click()
{
    Video->Botao_Play_Click();
}

void Form_Principal::Botao_Pausa_Click()
{
    Video->Botao_Pausa_Click();
}

bool Form_Principal::seekTimerRunning() const
{
    return Video->Timer_Slider_Video.isActive();
}

void Form_Principal::Verificar_Volume()
{
    Video->Verificar_Volume();
}

void Form_Principal::stopMedia()
{
    Video->Player()->stop();
}

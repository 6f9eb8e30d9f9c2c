// The video page in the main window: the video screen is created on the
// window and its player bar, the window's control members point at the
// screen's widgets (so the layout pass, the tabs and the pop-up handling act
// on them as on any control), and the player bar's buttons and the window's
// calls are handed to it.
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Form_Principal.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/LanguageText.h"
#include "foundation/Module_Geral.h"
#include "media/Video/Barra_Progresso.h"
#include "media/Video/Barra_Volume.h"
#include "media/Video/Frame_Video.h"
#include "media/Video/Imagens_Video.h"
#include "media/Video/VideoScreen.h"
#include "media/Wmp/Wmp.h"

void Form_Principal::connectVideo(VideoScreen &screen)
{
    connect(&screen, &VideoScreen::userActed, this, [this] { Ocultar_Objectos(); });
    connect(&screen, &VideoScreen::pointerMoved, this, [this] { Repor_Imagens(); });
    connect(&screen, &VideoScreen::playingOffPage, this, [this] { Label_Video_Click(); });
    connect(&screen, &VideoScreen::rowStepped, this, [this](int r) {
        platform::FlexGrid &g = libraryPage_->filmList()->cells();
        g.setRow(r);
        g.setCol(catalogue::ColId);
        g.setColSel(g.Cols() - 1);
        libraryPage_->Lista_Filmes_Click();
    });
    connect(&screen, &VideoScreen::userMessage, this,
            [this](const QString &k, const QString &t) { showMainMessage(k, t); });
    connect(&screen, &VideoScreen::trackChanged, this,
            [this](const QString &t) { titleBar_->showTrack(t); });
    connect(&screen, &VideoScreen::fillingWindow, this, [this] { Botao_Maximizar_Click(); });
}

void Form_Principal::createVideo()
{
    VideoHost h;
    h.Rows = [this] { return libraryPage_->filmList()->cells().Rows(); };
    h.Row = [this] { return libraryPage_->filmList()->cells().Row(); };
    h.TextMatrix = [this](int r, int c) {
        return libraryPage_->filmList()->cells().TextMatrix(r, c);
    };
    h.languageTextOf = [](const LanguageKey &chave) {
        return languageText(chave, Module_Geral::Caminho_Idioma);
    };
    h.pageBand = [this] { return QRect(0, pagesTop(), width(), pagesHeight()); };
    // The screen shows play or pause as the film plays or stops.
    h.Botao_Play = Barra_Botoes->findChild<QWidget *>(QStringLiteral("Botao_Play"));
    // The transport buttons belong to the video tab and to the library's
    // list views; a film ending under another tab must not show them there.
    h.transportShown = [this] {
        return titleBar_->tabSelected(1) ||
               (titleBar_->tabSelected(0) && !libraryPage_->editor()->isEditing());
    };
    h.Botao_Pausa = Barra_Botoes->findChild<QWidget *>(QStringLiteral("Botao_Pausa"));
    Video = std::make_unique<VideoScreen>(std::move(h), this, Barra_Botoes);
    connectVideo(*Video);

    auto nomear = [](QWidget *w, const char *nome) {
        w->setObjectName(QString::fromLatin1(nome));
        return w;
    };
    Frame_Video = nomear(Video->Frame_Video_(), "Frame_Video");
    Wmp = nomear(Video->Player(), "Wmp");
    Imagem_Logo = Video->Frame_Video_()->Imagem_Logo();
    nomear(Imagem_Logo, "Imagem_Logo");
    Botao_FullScreen = nomear(Video->Botao_FullScreen_(), "Botao_FullScreen");
    Barra_Progresso = nomear(Video->Barra_Progresso_(), "Barra_Progresso");
    nomear(Video->Barra_Progresso_()->Slide(), "Slide");
    nomear(Video->Barra_Progresso_()->Image_Progresso(), "Image_Progresso");
    Tempo_Estimado = Video->Tempo_Estimado();
    nomear(Tempo_Estimado, "Tempo_Estimado");
    Label_Duracao = Video->Label_Duracao();
    nomear(Label_Duracao, "Label_Duracao");
    ::Barra_Volume *v = Video->Barra_Volume_();
    Barra_Volume = nomear(v, "Barra_Volume");
    nomear(v->Label_Slide_Som(), "Label_Slide_Som");
    nomear(v->Picture_Slide_Som(), "Picture_Slide_Som");
    nomear(v->Slide_Som(), "Slide_Som");
    nomear(v->Fundo_Slide_Som(), "Fundo_Slide_Som");
    nomear(v->Fundo_Percentagem_Som(), "Fundo_Percentagem_Som");
    Barra_Volume->hide();

    connect(Barra_Botoes, &PlayerBar::playClicked, this, [this] { Botao_Play_Click(); });
    connect(Barra_Botoes, &PlayerBar::pauseClicked, this, [this] { Botao_Pausa_Click(); });
    connect(Barra_Botoes, &PlayerBar::previousClicked, Video.get(),
            &VideoScreen::Botao_Anterior_Click);
    connect(Barra_Botoes, &PlayerBar::nextClicked, Video.get(), &VideoScreen::Botao_Seguinte_Click);
    connect(Barra_Botoes, &PlayerBar::muteClicked, Video.get(), &VideoScreen::Botao_Mudo_Click);
    connect(Botao_Ajustar, &controls::Q_Shape::Click, Video.get(),
            &VideoScreen::Botao_Ajustar_Click);
    connect(Botao_Ampliar, &controls::Q_Shape::Click, Video.get(),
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

bool Form_Principal::filmLoaded() const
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

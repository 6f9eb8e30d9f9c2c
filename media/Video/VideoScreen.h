#pragma once

#include "foundation/LanguageKeys.h"

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>

class QLabel;
class QShortcut;
class QWidget;
class Barra_Progresso;
class Barra_Volume;
class Botao_FullScreen;
class Frame_Video;
class Wmp;
struct PlayerFailure;
namespace platform {
class FlexGrid;
}
namespace video {
struct FileCheck;
}

// What the video screen asks of the main window; what it tells the window
// goes by its signals. The screen cannot work without the first two, and
// its constructor refuses a host that leaves either empty.
struct VideoHost
{
    // A text of the current language file.
    std::function<QString(const LanguageKey &chave)> languageTextOf;
    // The video page's place between the toolbar and the player bar, in the
    // coordinates of the page's parent.
    std::function<QRect()> pageBand;
    // Whether the selected tab shows the player bar's transport (the video
    // tab, and the library tab outside the editor). Elsewhere a film's end or
    // a player error only changes the playing state (no playingShown); the
    // tab shows the right button when it is selected again. Left empty:
    // always shown.
    std::function<bool()> transportShown;
};

// The video screen of the main window: the player on the video page, the
// transport, the seek bar with its time captions and two one-second timers,
// the volume pop-up, stretch, and the page-filling and full-screen modes.
// It creates its own widgets on the given parents; the window places them.
class VideoScreen : public QObject
{
    Q_OBJECT

public:
    // `filmList`: the visible film list (a heading row, then a film a row),
    // whose selected row the screen plays and steps through, and which
    // outlives it; `janela`: the window's client area, parent of the video
    // page, its full-screen strip and the volume pop-up; `barraBotoes`: the
    // player bar, parent of the seek bar and the time captions.
    VideoScreen(const platform::FlexGrid &filmList, VideoHost host, QWidget *janela,
                QWidget *barraBotoes);
    ~VideoScreen() override;

    // Widgets for the window's layout pass.
    Frame_Video *Frame_Video_() const { return frame_; }
    Wmp *Player() const { return wmp_; }
    Botao_FullScreen *Botao_FullScreen_() const { return strip_; }
    Barra_Progresso *Barra_Progresso_() const { return barra_; }
    QLabel *Tempo_Estimado() const { return tempoEstimado_; }
    QLabel *Label_Duracao() const { return labelDuracao_; }
    Barra_Volume *Barra_Volume_() const { return volume_; }

    // Public values of the main window.
    QString Faixa_em_Reproducao;
    bool Mudo = false;
    double VideoDuration = 0;
    bool Em_Reproducao() const { return emReproducao_; }
    bool Video_Tela_Cheia() const { return telaCheia_; }

    // The two one-second timers: the seek bar's and the captions'.
    QTimer Timer_Slider_Video;
    QTimer Timer_Duracao;

    // Start state: idle player, empty captions, knob at the start, the
    // volume knob at its middle with the player's volume matching it.
    void Iniciar();

    // Transport.
    void Botao_Play_Click();
    void Botao_Pausa_Click();
    void Botao_Anterior_Click();
    void Botao_Seguinte_Click();
    void Tocar_Media();
    // The library's play command for the list row `row`.
    void playRow(int row);
    // Back to the idle screen (end of the film, or a film that cannot play).
    void filmEnded();

    // Timer ticks, callable directly.
    void Timer_Slider_Video_Timer();
    void Timer_Duracao_Timer();

    // Volume.
    void Botao_Mudo_Click();
    void Verificar_Volume();

    // Screen modes.
    void Botao_FullScreen_Click();
    void Botao_FullScreen_MouseMove();
    void Botao_Ajustar_Click();
    void Botao_Ampliar_Click();
    // The hover reset of the strip, for the window's `Repor_Imagens`: a lit
    // strip goes back to its resting grey.
    void resetFullScreenButton();
    // The strip lit in the accent (a new skin lights it until the pointer
    // moves elsewhere).
    void lightFullScreenButton();
    // The layout pass places the video page through this: between the bars
    // (`faixa`), or over the whole window while the page fills it.
    void placeVideoFrame(const QRect &faixa);
    // The layout pass lays out the screen's parts on the player bar of size
    // `bar`: the seek bar along its top edge, the time captions at the left
    // below it. Gives the seek bar's bottom, where the bar's controls start.
    int layOutSeekBar(const QSize &bar);
    // The volume pop-up centred over `speaker` (the speaker button's place,
    // in the window's x), standing on the player bar's top edge `barTop`.
    void placeVolumeBar(const QRect &speaker, int barTop);

    // The tabs: the video page with its strip and seek bar shown or hidden,
    // the time captions (shown on the video tab and the library's views).
    void showPage();
    void hidePage();
    void showTimeCaptions();
    // The volume pop-up closes with the window's other pop-ups; it stands in
    // front of the window's other children.
    void closeVolumeBar();
    void raiseVolumeBar();

    // Skin accent: the knob, the played part, the volume fill, the strip.
    void setThemeColor(const QColor &cor);
    // Re-reads the strip's tooltip after a language change.
    void Carregar_Idioma();

Q_SIGNALS:
    // The user clicked the page, the player or the seek bar, or used the
    // transport: the window closes its drop-downs and pop-ups.
    void userActed();
    // A film starts while the video page is hidden: the window shows it.
    void playingOffPage();
    // Previous or Next went to list row `row`: the window selects it (the
    // whole row, with the list's own selection handling).
    void rowStepped(int row);
    // A message for the user: kind ("Information", "Error") and text.
    void userMessage(const QString &kind, const QString &text);
    // A film was opened: its caption for the title bar, " (name)".
    void trackChanged(const QString &caption);
    // The page began to fill the window: the window maximises itself.
    void fillingWindow();
    // The player bar shows Pause (`playing`) or Play, exactly one of them.
    // Said only while the selected tab shows the transport (transportShown).
    void playingShown(bool playing);

private:
    void setEmptyCaptions();
    void placeDurationLabel();
    void showPlayButton(bool play);
    void noFileMessage(const QString &tipo = QStringLiteral("Information"));
    void playerError(const PlayerFailure &failure);
    void openFailed(const QString &texto);
    QString text(const LanguageKey &key) const;
    QString failureText(const PlayerFailure &failure) const;
    QString failureText(const QString &path, const video::FileCheck &check) const;
    void filmReachedEnd();
    void Seek(float fracao);
    void Mover(int passo);
    void Ocultar();
    QString pathOfRow(int row) const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    const platform::FlexGrid &filmList_;
    VideoHost host_;
    QWidget *janela_;
    Frame_Video *frame_;
    Wmp *wmp_;
    Botao_FullScreen *strip_;
    Barra_Progresso *barra_;
    QLabel *tempoEstimado_;
    QLabel *labelDuracao_;
    Barra_Volume *volume_;
    QShortcut *sair_; // Esc while the page fills the window
    QColor corTema_{0xE9, 0x1E, 0x63};
    bool emReproducao_ = false;
    bool telaCheia_ = false;
};

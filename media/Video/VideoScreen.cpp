#include "media/Video/VideoScreen.h"

#include "foundation/MessageText.h"
#include "media/Video/Barra_Progresso.h"
#include "media/Video/Barra_Volume.h"
#include "media/Video/Frame_Video.h"
#include "media/Video/Module_Video.h"
#include "media/Video/VideoFile.h"
#include "media/Wmp/Wmp.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/Text/PlainText.h"

#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>

#include <stdexcept>

namespace {

constexpr int Coluna_Nome = 1;
constexpr int Coluna_Video = 7;
const QString Legenda_Vazia = QStringLiteral("__:__");
const QString Separador_Tempo = QStringLiteral("  /  ");
// Both time captions read as one line, "00:42  /  01:30": one grey.
const QColor kTimeColor(128, 128, 128);

QLabel *Legenda(QWidget *parent, const QColor &cor)
{
    auto *label = new platform::PlainLabel(parent);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(6.75);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, cor);
    label->setPalette(p);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// The host's answers that the screen cannot do without, checked once here
// rather than at each use.
VideoHost complete(VideoHost host)
{
    if (!host.languageTextOf || !host.pageBand)
        throw std::invalid_argument(
            "the video screen needs the language's texts and its page band");
    return host;
}

} // namespace

VideoScreen::VideoScreen(const platform::FlexGrid &filmList, VideoHost host, QWidget *janela,
                         QWidget *barraBotoes)
    : filmList_(filmList), host_(complete(std::move(host))), janela_(janela),
      frame_(new Frame_Video(janela)), wmp_(frame_->Player()), strip_(new Botao_FullScreen(janela)),
      barra_(new Barra_Progresso(barraBotoes)), tempoEstimado_(Legenda(barraBotoes, kTimeColor)),
      labelDuracao_(Legenda(barraBotoes, kTimeColor)), volume_(new Barra_Volume(janela)),
      sair_(new QShortcut(QKeySequence(Qt::Key_Escape), janela))
{
    // The design names, by which the window's tests and skins find them.
    const std::pair<QWidget *, const char *> nomes[] = {
        {frame_, "Frame_Video"},
        {wmp_, "Wmp"},
        {frame_->Imagem_Logo(), "Imagem_Logo"},
        {strip_, "Botao_FullScreen"},
        {barra_, "Barra_Progresso"},
        {barra_->Slide(), "Slide"},
        {barra_->Image_Progresso(), "Image_Progresso"},
        {tempoEstimado_, "Tempo_Estimado"},
        {labelDuracao_, "Label_Duracao"},
        {volume_, "Barra_Volume"},
        {volume_->Label_Slide_Som(), "Label_Slide_Som"},
        {volume_->Picture_Slide_Som(), "Picture_Slide_Som"},
        {volume_->Slide_Som(), "Slide_Som"},
        {volume_->Fundo_Slide_Som(), "Fundo_Slide_Som"},
        {volume_->Fundo_Percentagem_Som(), "Fundo_Percentagem_Som"},
    };
    for (const auto &[w, nome] : nomes)
        w->setObjectName(QString::fromLatin1(nome));
    frame_->hide();
    strip_->hide();
    // The strip and the volume pop-up lie in front of the video page.
    strip_->raise();
    volume_->raise();

    // The timers work on the window's widgets: they end with the window.
    connect(janela, &QObject::destroyed, this, [this] {
        Timer_Slider_Video.stop();
        Timer_Duracao.stop();
    });
    Timer_Slider_Video.setInterval(1000);
    Timer_Duracao.setInterval(1000);
    connect(&Timer_Slider_Video, &QTimer::timeout, this, &VideoScreen::Timer_Slider_Video_Timer);
    connect(&Timer_Duracao, &QTimer::timeout, this, &VideoScreen::Timer_Duracao_Timer);

    connect(barra_, &Barra_Progresso::seekRequested, this, &VideoScreen::Seek);
    connect(barra_, &Barra_Progresso::Click, this, &VideoScreen::Ocultar);
    connect(volume_, &Barra_Volume::Verificar, this, &VideoScreen::Verificar_Volume);
    // The caption always shows what the player plays at.
    connect(wmp_, &Wmp::volumeChanged, this,
            [this](int v) { volume_->Label_Slide_Som()->setText(QString::number(v)); });

    connect(frame_, &Frame_Video::Click, this, &VideoScreen::Ocultar);
    connect(wmp_, &Wmp::Click, this, &VideoScreen::Ocultar);
    connect(wmp_, &Wmp::endOfMedia, this, &VideoScreen::filmReachedEnd);
    connect(wmp_, &Wmp::mediaError, this, &VideoScreen::playerError);
    // The film's length, for callers that want it; opening a film and the
    // list ends reset it to 0 until the player knows the new one.
    connect(wmp_, &Wmp::durationChanged, this,
            [this](qint64 ms) { VideoDuration = wmp_->URL().isEmpty() ? 0 : ms / 1000.0; });

    connect(strip_, &Botao_FullScreen::Click, this, &VideoScreen::Botao_FullScreen_Click);
    connect(strip_, &Botao_FullScreen::MouseMove, this, &VideoScreen::Botao_FullScreen_MouseMove);
    // Ways back from the page-filling mode besides the strip.
    sair_->setEnabled(false);
    connect(sair_, &QShortcut::activated, this, [this] {
        if (telaCheia_)
            Botao_FullScreen_Click();
    });
    auto sairComDuploClique = [this] {
        if (telaCheia_)
            Botao_FullScreen_Click();
    };
    connect(frame_, &Frame_Video::DoubleClick, this, sairComDuploClique);
    connect(wmp_, &Wmp::DoubleClick, this, sairComDuploClique);

    tempoEstimado_->installEventFilter(this);
    labelDuracao_->installEventFilter(this);
    setThemeColor(corTema_);
    setEmptyCaptions();
}

VideoScreen::~VideoScreen()
{
    Timer_Slider_Video.stop();
    Timer_Duracao.stop();
}

void VideoScreen::Ocultar()
{
    Q_EMIT userActed();
}

QString VideoScreen::pathOfRow(int row) const
{
    return filmList_.TextMatrix(row, Coluna_Video);
}

// The captions' clicks only close the pop-ups.
bool VideoScreen::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == tempoEstimado_ || watched == labelDuracao_) &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        Ocultar();
    return QObject::eventFilter(watched, event);
}

void VideoScreen::Iniciar()
{
    Mudo = false;
    VideoDuration = 0;
    emReproducao_ = false;
    Timer_Slider_Video.stop();
    Timer_Duracao.stop();
    setEmptyCaptions();
    barra_->setKnobLeft(0);
    barra_->showKnob(false);
    showPlayButton(true);
    volume_->setVolumeKnobTop(50);
    Verificar_Volume();
    Carregar_Idioma();
}

void VideoScreen::setEmptyCaptions()
{
    tempoEstimado_->setText(Legenda_Vazia + Separador_Tempo);
    labelDuracao_->setText(Legenda_Vazia);
    tempoEstimado_->adjustSize();
    labelDuracao_->adjustSize();
    placeDurationLabel();
}

void VideoScreen::placeDurationLabel()
{
    labelDuracao_->move(tempoEstimado_->x() + tempoEstimado_->width(), tempoEstimado_->y());
}

void VideoScreen::showPlayButton(bool play)
{
    emReproducao_ = !play;
    // The club, preferences and about tabs, and the editor, keep their player
    // bar free of the transport.
    if (host_.transportShown && !host_.transportShown())
        return;
    Q_EMIT playingShown(!play);
}

QString VideoScreen::text(const LanguageKey &key) const
{
    return host_.languageTextOf(key);
}

// The message of a row without a video file, as `tipo`: the record is what
// the user must mend. It is never said of a file that is there.
void VideoScreen::noFileMessage(const QString &tipo)
{
    Q_EMIT userMessage(tipo, text(Lng::Message::Error_Record_Not_Location));
}

// Why the film's file cannot be handed to the player.
QString VideoScreen::failureText(const QString &path, const video::FileCheck &check) const
{
    using Problem = video::FileCheck::Problem;
    const LanguageKey &key = check.problem == Problem::Missing ? Lng::Message::Error_Video_Missing
                             : check.problem == Problem::NotAFile
                                 ? Lng::Message::Error_Video_Not_A_File
                                 : Lng::Message::Error_Video_Unreadable;
    return message_text::fill(text(key),
                              {message_text::bounded(path), message_text::bounded(check.reason)});
}

// Why the player could not play the film: the installation, the system's
// media elements, or the engine's verdict on the file, with the loader's,
// the engine's or the decoder's words below.
QString VideoScreen::failureText(const PlayerFailure &failure) const
{
    using Cause = PlayerFailure::Cause;
    using message_text::bounded;
    // These name what is missing in the sentence itself.
    if (failure.cause == Cause::ElementsMissing)
        return message_text::fill(text(Lng::Message::Error_Player_Elements_Missing),
                                  {bounded(failure.reason)});
    if (failure.cause == Cause::NoDecoder)
        return message_text::fill(text(Lng::Message::Error_Video_No_Decoder),
                                  {bounded(failure.file), bounded(failure.reason)});
    const LanguageKey &key =
        failure.cause == Cause::EngineMissing   ? Lng::Message::Error_Player_Missing
        : failure.cause == Cause::EngineDamaged ? Lng::Message::Error_Player_Damaged
        : failure.cause == Cause::Stopped       ? Lng::Message::Error_Video_Stopped
        : failure.cause == Cause::Damaged       ? Lng::Message::Error_Video_Damaged
                                                : Lng::Message::Error_Video_Refused;
    return message_text::withDetails(message_text::fill(text(key), {bounded(failure.file)}),
                                     text(Lng::Message::Error_Details), failure.reason);
}

// A film that cannot be opened or decoded goes back to the idle screen and
// says why, instead of leaving a "playing" screen with running timers.
void VideoScreen::playerError(const PlayerFailure &failure)
{
    if (!wmp_->URL().isEmpty())
        openFailed(failureText(failure));
}

void VideoScreen::openFailed(const QString &texto)
{
    filmEnded();
    Q_EMIT userMessage(QStringLiteral("Error"), texto);
}

void VideoScreen::Botao_Play_Click()
{
    Ocultar();
    if (filmList_.Rows() <= 1)
        return;
    const int row = filmList_.Row();
    if (Faixa_em_Reproducao.isEmpty()) {
        const QString caminho = pathOfRow(row);
        if (caminho.isEmpty()) {
            noFileMessage();
            Timer_Duracao.stop();
            showPlayButton(true);
            barra_->Slide()->setVisible(true);
            return;
        }
        Faixa_em_Reproducao = caminho;
    }
    if (!wmp_->URL().isEmpty()) {
        if (!frame_->isVisible())
            Q_EMIT playingOffPage();
        frame_->Imagem_Logo()->hide();
        wmp_->show();
        barra_->showKnob(true);
    } else {
        // Nothing loaded: open the selected row, but never an empty path.
        const QString caminho = pathOfRow(row);
        if (caminho.isEmpty()) {
            Faixa_em_Reproducao.clear();
            noFileMessage();
            Timer_Duracao.stop();
            showPlayButton(true);
            return;
        }
        Faixa_em_Reproducao = caminho;
        Tocar_Media();
        if (wmp_->URL().isEmpty())
            return; // the film could not be opened
    }
    wmp_->play();
    Timer_Duracao.start();
    showPlayButton(false);
}

void VideoScreen::Tocar_Media()
{
    if (!frame_->isVisible())
        Q_EMIT playingOffPage();
    frame_->Imagem_Logo()->hide();
    wmp_->show();
    barra_->Image_Progresso()->show();
    barra_->setKnobLeft(0);
    barra_->setProgress(0, 1);
    VideoDuration = 0;
    wmp_->stop();
    setEmptyCaptions();
    // A file that is gone, is not a file or cannot be read is said to be
    // so; the player is not asked to open it.
    if (const video::FileCheck ficheiro = video::checkFile(Faixa_em_Reproducao);
        ficheiro.problem != video::FileCheck::Problem::None) {
        openFailed(failureText(Faixa_em_Reproducao, ficheiro));
        return;
    }
    wmp_->setURL(Faixa_em_Reproducao);
    Timer_Slider_Video.start();
    Timer_Duracao.start();
    wmp_->play();
    barra_->showKnob(true);
    const QString nome = filmList_.TextMatrix(filmList_.Row(), Coluna_Nome);
    Q_EMIT trackChanged(QStringLiteral(" (") + nome + QStringLiteral(")"));
    showPlayButton(false);
    wmp_->setMute(Mudo);
    placeDurationLabel();
}

void VideoScreen::playRow(int row)
{
    const QString caminho = pathOfRow(row);
    if (caminho.isEmpty()) {
        noFileMessage();
        return;
    }
    // Opening a film from the list replaces whatever the player holds.
    Faixa_em_Reproducao = caminho;
    Tocar_Media();
    if (!wmp_->URL().isEmpty())
        Botao_Play_Click();
}

void VideoScreen::Botao_Pausa_Click()
{
    Ocultar();
    wmp_->pause();
    // The seek-bar timer keeps running, so the knob stays where the film halted.
    Timer_Duracao.stop();
    showPlayButton(true);
}

void VideoScreen::Botao_Anterior_Click()
{
    Mover(-1);
}

void VideoScreen::Botao_Seguinte_Click()
{
    Mover(+1);
}

// Previous and Next: stop the film and open the neighbouring row; at either
// end of the list (which does not wrap) the film stays loaded, stopped.
void VideoScreen::Mover(int passo)
{
    Ocultar();
    const int rows = filmList_.Rows();
    if (rows <= 1)
        return;
    wmp_->stop();
    Timer_Duracao.stop();
    showPlayButton(true);
    const int row = filmList_.Row();
    const bool noFim = passo < 0 ? row <= 1 : row + 1 >= rows;
    if (noFim) {
        wmp_->stop();
        barra_->setKnobLeft(0);
        barra_->setProgress(0, 1);
        VideoDuration = 0;
        setEmptyCaptions();
        return;
    }
    Q_EMIT rowStepped(row + passo);
    Faixa_em_Reproducao = pathOfRow(row + passo);
    if (Faixa_em_Reproducao.isEmpty()) {
        noFileMessage();
        return;
    }
    Tocar_Media();
}

void VideoScreen::filmEnded()
{
    wmp_->stop();
    setEmptyCaptions();
    VideoDuration = 0;
    barra_->setKnobLeft(0);
    barra_->setProgress(0, 0);
    barra_->showKnob(false);
    showPlayButton(true);
    frame_->Imagem_Logo()->show();
    // An empty player has nothing to show over the whole screen.
    wmp_->setFullScreen(false);
    wmp_->setURL(QString());
    Faixa_em_Reproducao.clear();
    Timer_Duracao.stop();
    Timer_Slider_Video.stop();
}

// The film played to its end: the captions read its length (the caption
// timer's last tick may have come up to a second before), painted before
// the idle screen takes their place.
void VideoScreen::filmReachedEnd()
{
    if (const double length = wmp_->duration(); length > 0) {
        labelDuracao_->setText(Module_Video::positionText(length, length));
        labelDuracao_->adjustSize();
        tempoEstimado_->setText(wmp_->durationString() + Separador_Tempo);
        tempoEstimado_->adjustSize();
        placeDurationLabel();
        tempoEstimado_->repaint();
        labelDuracao_->repaint();
    }
    filmEnded();
}

void VideoScreen::Seek(float fracao)
{
    wmp_->setCurrentPosition(Module_Video::seekTarget(fracao, wmp_->duration()));
}

void VideoScreen::Timer_Slider_Video_Timer()
{
    const Module_Video::BarGeometry g = barra_->Geometria();
    if (Module_Video::atEnd(g, barra_->knobLeft())) {
        filmReachedEnd();
    } else if (!barra_->A_Arrastar_Slide()) {
        const int left = Module_Video::timerPosition(g, wmp_->currentPosition(), wmp_->duration());
        barra_->setKnobLeft(left);
        barra_->setProgress(barra_->Image_Progresso()->x(), left);
    }
    placeDurationLabel();
}

void VideoScreen::Timer_Duracao_Timer()
{
    // The line reads "length  /  position"; the position never reads past
    // the length.
    labelDuracao_->setText(Module_Video::positionText(wmp_->currentPosition(), wmp_->duration()));
    labelDuracao_->adjustSize();
    tempoEstimado_->setText(wmp_->durationString() + Separador_Tempo);
    tempoEstimado_->adjustSize();
    placeDurationLabel();
}

void VideoScreen::Botao_Mudo_Click()
{
    volume_->setVisible(!volume_->isVisible());
    if (volume_->isVisible())
        volume_->raise();
}

void VideoScreen::Verificar_Volume()
{
    if (Mudo)
        wmp_->setMute(true);
    const int t = volume_->volumeKnobTop();
    wmp_->setVolume(Module_Video::volumeOfPosition(t));
    volume_->setBackgroundHeight(t);
    volume_->Label_Slide_Som()->setText(QString::number(wmp_->volume()));
}

void VideoScreen::Botao_FullScreen_Click()
{
    if (!telaCheia_) {
        telaCheia_ = true;
        Q_EMIT fillingWindow();
    } else {
        telaCheia_ = false;
    }
    sair_->setEnabled(telaCheia_);
    placeVideoFrame(host_.pageBand());
    // The strip's tip says what the next click does.
    Carregar_Idioma();
}

void VideoScreen::placeVideoFrame(const QRect &faixa)
{
    const QRect alvo = telaCheia_ && janela_ ? janela_->rect() : faixa;
    frame_->setGeometry(alvo);
    // Over the whole window the page lies in front of the bars.
    frame_->raise();
    strip_->setGeometry(alvo.x() + (alvo.width() - Botao_FullScreen::Largura) / 2, alvo.y(),
                        Botao_FullScreen::Largura, Botao_FullScreen::Altura);
    // The strip and the volume pop-up stay in front of the page.
    strip_->raise();
    volume_->raise();
}

int VideoScreen::layOutSeekBar(const QSize &bar)
{
    barra_->setGeometry(0, 0, bar.width(), Barra_Progresso::Altura);
    const int controlos = barra_->y() + barra_->height();
    tempoEstimado_->move(26, controlos + (bar.height() - controlos - tempoEstimado_->height()) / 2);
    placeDurationLabel();
    return controlos;
}

void VideoScreen::placeVolumeBar(const QRect &speaker, int barTop)
{
    // The pop-up lays out its own inside.
    volume_->move(speaker.x() + (speaker.width() - volume_->width()) / 2,
                  barTop - volume_->height());
}

void VideoScreen::showPage()
{
    for (QWidget *w : std::initializer_list<QWidget *>{frame_, strip_, barra_})
        w->show();
}

void VideoScreen::hidePage()
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{tempoEstimado_, labelDuracao_, frame_, strip_, barra_})
        w->hide();
}

void VideoScreen::showTimeCaptions()
{
    tempoEstimado_->show();
    labelDuracao_->show();
}

void VideoScreen::closeVolumeBar()
{
    volume_->hide();
}

void VideoScreen::raiseVolumeBar()
{
    volume_->raise();
}

void VideoScreen::Botao_FullScreen_MouseMove()
{
    if (strip_->Cor() != corTema_)
        strip_->setStripColor(corTema_);
}

void VideoScreen::resetFullScreenButton()
{
    if (strip_->Cor() != Botao_FullScreen::restColor())
        strip_->setStripColor(Botao_FullScreen::restColor());
}

void VideoScreen::lightFullScreenButton()
{
    strip_->setStripColor(corTema_);
}

void VideoScreen::Botao_Ajustar_Click()
{
    Ocultar();
    wmp_->setStretchToFit(!wmp_->stretchToFit());
}

void VideoScreen::Botao_Ampliar_Click()
{
    Ocultar();
    wmp_->setFullScreen(true);
}

void VideoScreen::setThemeColor(const QColor &cor)
{
    corTema_ = cor;
    barra_->setThemeColor(cor);
    volume_->setThemeColor(cor);
}

void VideoScreen::Carregar_Idioma()
{
    platform::plain_text::setTip(
        strip_, text(telaCheia_ ? Lng::Main::Button_FullScreen_2 : Lng::Main::Button_FullScreen_1));
}

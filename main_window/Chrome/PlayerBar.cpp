/*
 * Builds the player bar's transport buttons and rating stars, lays them out and turns clicks on
 * them into the bar's signals. createTransport and createRating fill the button and star pointers
 * that every other method dereferences, so they must run first. The buttons start with one plain
 * picture each; paintTransport swaps in three-state accent pictures and resizes each button to
 * them, and placement reads those sizes, so placing after painting centres the final sizes. Play
 * and pause share one spot, and showPlaying keeps exactly one of them visible. placeRating reads
 * the speaker's x, so it must follow placeTransport.
 */
#include "main_window/Chrome/PlayerBar.h"

#include "main_window/MouseHooks.h"
#include "main_window/WidgetMaking.h"

#include "main_window/WindowPictures.h"

#include "controls/Q_Image/q_image.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "media/Video/Imagens_Video.h"

#include <QLabel>

using namespace widget_making;

namespace {
const char kStarOff[] = "Estrela_Normal_2";
const char kStarOn[] = "Estrela_Over_2";

// Normal, hover and down all get the same picture, so the button shows no pressed or hover change
// until paintTransport replaces the three states. The character picks which drawing
// Desenhos::playerButtonPicture returns.
controls::Q_Image *transportButton(QWidget *parent, const char *name, char picture)
{
    auto *b = named(new controls::Q_Image(parent), name);
    const QPixmap normal = Desenhos::playerButtonPicture(picture);
    b->setPicture(normal);
    b->setPictureHover(normal);
    b->setPictureDown(normal);
    return b;
}
} // namespace

PlayerBar::PlayerBar(QWidget *parent, const QColor &back) : QWidget(parent)
{
    setObjectName(QStringLiteral("Barra_Botoes"));
    setBackgroundColor(this, back);
}

void PlayerBar::createTransport()
{
    Botao_Play = transportButton(this, "Botao_Play", 'p');
    Botao_Pausa = transportButton(this, "Botao_Pausa", 'P');
    // Pause starts hidden because it stands exactly on play's spot and only one of them is shown
    // at a time.
    Botao_Pausa->hide();
    Botao_Anterior = transportButton(this, "Botao_Anterior", '<');
    Botao_Seguinte = transportButton(this, "Botao_Seguinte", '>');
    Botao_Mudo = transportButton(this, "Botao_Mudo", 'm');
    connect(Botao_Play, &controls::Q_Image::Click, this, &PlayerBar::playClicked);
    connect(Botao_Pausa, &controls::Q_Image::Click, this, &PlayerBar::pauseClicked);
    connect(Botao_Anterior, &controls::Q_Image::Click, this, &PlayerBar::previousClicked);
    connect(Botao_Seguinte, &controls::Q_Image::Click, this, &PlayerBar::nextClicked);
    connect(Botao_Mudo, &controls::Q_Image::Click, this, &PlayerBar::muteClicked);
}

void PlayerBar::placeTransport(int controlsTop)
{
    // The top that centres `w` vertically in the strip between `controlsTop` and the bar's bottom:
    // with a bar 60 high, controlsTop 20 and a button 24 high, 20 + (60 - 20 - 24) / 2 = 28.
    auto centrar = [&](QWidget *w) {
        return controlsTop + (height() - controlsTop - w->height()) / 2;
    };
    // Play is centred first because previous, pause and next are all placed from its x; previous
    // and next stand 6 pixels either side of it.
    Botao_Play->move((width() - Botao_Play->width()) / 2, centrar(Botao_Play));
    Botao_Anterior->move(Botao_Play->x() - Botao_Anterior->width() - 6, centrar(Botao_Anterior));
    // Pause takes play's exact place, so switching between them moves nothing.
    Botao_Pausa->move(Botao_Play->x(), Botao_Play->y());
    Botao_Seguinte->move(Botao_Play->x() + Botao_Play->width() + 6, centrar(Botao_Seguinte));
    // The speaker is placed independently of play, 26 pixels in from the bar's right edge.
    Botao_Mudo->move(width() - Botao_Mudo->width() - 26, centrar(Botao_Mudo));
}

QRect PlayerBar::muteGeometry() const
{
    return Botao_Mudo->geometry();
}

void PlayerBar::paintTransport(const QColor &accent)
{
    // Each name selects a drawing in Imagens_Video::Botao, which returns normal, over and pressed
    // pictures tinted with `accent`.
    const std::pair<controls::Q_Image *, const char *> botoes[] = {
        {Botao_Play, "play"},     {Botao_Pausa, "pause"},  {Botao_Anterior, "previous"},
        {Botao_Seguinte, "next"}, {Botao_Mudo, "speaker"},
    };
    for (const auto &[botao, imagem] : botoes) {
        const Imagens_Video::Estados e = Imagens_Video::Botao(QString::fromLatin1(imagem), accent);
        botao->setPicture(e.normal);
        botao->setPictureHover(e.over);
        botao->setPictureDown(e.pressed);
        // The button takes its new picture's size, which can change its width, so placeTransport
        // must run again afterwards for the buttons to stay centred.
        botao->resize(e.normal.size());
    }
}

void PlayerBar::hideControls()
{
    // Frame_Estrelas is in the list, so createRating must have run before this is called.
    for (QWidget *w : std::initializer_list<QWidget *>{Botao_Mudo, Botao_Anterior, Botao_Seguinte,
                                                       Botao_Play, Botao_Pausa, Frame_Estrelas})
        w->hide();
}

void PlayerBar::showLibraryControls()
{
    Botao_Mudo->show();
    Frame_Estrelas->show();
}

void PlayerBar::showPlayer(bool playing)
{
    for (QWidget *w : std::initializer_list<QWidget *>{Frame_Estrelas, Botao_Mudo, Botao_Anterior,
                                                       Botao_Seguinte})
        w->show();
    // showPlayer does not show play or pause itself; showPlaying decides which of the two appears.
    showPlaying(playing);
}

void PlayerBar::showPlaying(bool playing)
{
    Botao_Pausa->setVisible(playing);
    Botao_Play->setVisible(!playing);
}

void PlayerBar::createRating()
{
    Frame_Estrelas = named(new QWidget(this), "Frame_Estrelas");
    const QPixmap apagada = skinPicture(QString::fromLatin1(kStarOff));
    // Stars stand side by side, each its picture's width plus 6 pixels apart: with a 20-pixel star
    // they sit at x 0, 26, 52, 78 and 104.
    for (int i = 0; i < int(Image_Star.size()); ++i) {
        Image_Star[i] = makePicture(Frame_Estrelas, "Image_Star", apagada);
        Image_Star[i]->setObjectName(QStringLiteral("Image_Star(%1)").arg(i));
        Image_Star[i]->move(i * (apagada.width() + 6), 0);
        // The star's index is 0-based, so the signal carries 1 to 5.
        onMouse(Image_Star[i], MouseEvent::Clicked, [this, i] { Q_EMIT ratingChosen(i + 1); });
    }
}

void PlayerBar::placeRating(int controlsTop)
{
    const Form_Skin &skins = Form_Skin::instance();
    // The frame's width comes from the skin's frame background picture, its height from the star
    // picture.
    Frame_Estrelas->resize(skins.width("Fundo_Frame_Estrelas"),
                           skins.height(QString::fromLatin1(kStarOff)));
    // The frame's right edge stands 16 pixels left of the speaker, which must already be placed.
    Frame_Estrelas->move(Botao_Mudo->x() - 16 - Frame_Estrelas->width(),
                         controlsTop + (height() - controlsTop - Frame_Estrelas->height()) / 2);
}

void PlayerBar::showRating(const QString &rating)
{
    bool numero = false;
    const int n = rating.toInt(&numero);
    // A single character is required, so text such as "05" or "+3" is rejected even though toInt
    // reads it; a value above the number of stars is rejected too. With "3", stars 0 to 2 are lit
    // and 3 and 4 are turned off.
    if (!numero || n < 0 || n > int(Image_Star.size()) || rating.size() != 1)
        return;
    const Form_Skin &skins = Form_Skin::instance();
    const QPixmap ligada = skins.picture(QString::fromLatin1(kStarOn));
    const QPixmap desligada = skins.picture(QString::fromLatin1(kStarOff));
    for (int i = 0; i < int(Image_Star.size()); ++i)
        Image_Star[i]->setPixmap(i < n ? ligada : desligada);
}

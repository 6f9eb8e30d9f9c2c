#pragma once

#include <QWidget>

#include <array>

class QLabel;
namespace controls {
class Q_Image;
}

// The player bar along the bottom of the window. It owns the transport
// buttons (play, pause, previous, next, speaker) and the film's rating stars
// and says with signals what the user did with them; the window lays the bar
// out and decides what a click means.
class PlayerBar : public QWidget
{
    Q_OBJECT
public:
    PlayerBar(QWidget *parent, const QColor &back);

    // Makes the transport buttons; like `createRating`, called where they
    // stand in the order of the bar's children.
    void createTransport();
    // Centres play (and pause in its place) with previous and next beside
    // it, and puts the speaker at the right end, all below `controlsTop`.
    void placeTransport(int controlsTop);
    // The speaker button's place on the bar (the volume pop-up stands over
    // it).
    QRect muteGeometry() const;
    // The buttons' pictures in the accent colour.
    void paintTransport(const QColor &accent);
    // Every control of the bar hidden (another tab or the editor takes the
    // window).
    void hideControls();
    // The speaker and the stars shown (the library's list is back).
    void showLibraryControls();
    // Every transport button shown, play or pause as `playing` says.
    void showPlayer(bool playing);
    // Pause shown while `playing`, Play otherwise: exactly one of them.
    void showPlaying(bool playing);

    // Makes the five rating stars. The window calls it where the stars
    // stand in the order of the bar's children, so that they stack as
    // before.
    void createRating();
    // The stars end 16 pixels left of the speaker button; they are
    // centred in the bar below `controlsTop` (the seek bar's bottom).
    void placeRating(int controlsTop);
    // Lights the first `rating` stars; any other text than "0" to "5"
    // leaves them as they are.
    void showRating(const QString &rating);

Q_SIGNALS:
    void playClicked();
    void pauseClicked();
    void previousClicked();
    void nextClicked();
    void muteClicked();
    // A click on a star: `stars` is 1 to 5.
    void ratingChosen(int stars);

private:
    controls::Q_Image *Botao_Play = nullptr;
    controls::Q_Image *Botao_Pausa = nullptr;
    controls::Q_Image *Botao_Anterior = nullptr;
    controls::Q_Image *Botao_Seguinte = nullptr;
    controls::Q_Image *Botao_Mudo = nullptr;
    QWidget *Frame_Estrelas = nullptr;
    std::array<QLabel *, 5> Image_Star{};
};

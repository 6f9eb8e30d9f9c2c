#pragma once

#include <QWidget>

#include <array>

class QLabel;

// The player bar along the bottom of the window. It owns the film's rating
// stars and says with signals what the user did with them; the window lays
// the bar out and decides what a choice means.
class PlayerBar : public QWidget
{
    Q_OBJECT
public:
    PlayerBar(QWidget *parent, const QColor &back);

    // Makes the five rating stars. The window calls it where the stars
    // stand in the order of the bar's children, so that they stack as
    // before.
    void createRating();
    // The stars end `right` pixels from the bar's left; they are centred
    // in the bar below `controlsTop` (the seek bar's bottom).
    void placeRating(int right, int controlsTop);
    // Lights the first `rating` stars; any other text than "0" to "5"
    // leaves them as they are.
    void showRating(const QString &rating);
    void setRatingShown(bool shown);

Q_SIGNALS:
    // A click on a star: `stars` is 1 to 5.
    void ratingChosen(int stars);

private:
    QWidget *Frame_Estrelas = nullptr;
    std::array<QLabel *, 5> Image_Star{};
};

#pragma once

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>

namespace club {

class ClickLabel;
class PictureBox;

// The featured carousel of the club's home page: a window (Frame_Intro_Slide)
// in which one slide per featured film is in view, a name bar with the two
// arrows under it and a row of dots with a marker on the film in view. An
// arrow slides the picture in view out and the neighbour in, 40 pixels every
// 60 ms; there is no automatic rotation and no wrap-around.
//
// The widget spans the page's width from the top of the window to the
// bottom of the dots; the window sits `viewportLeft` in from the left.
class Carousel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSlides = 5;
    static constexpr int kStep = 40;
    static constexpr int kTickMs = 60;

    Carousel(QWidget *parent, int pageWidth, const QSize &viewport, int viewportLeft);
    ~Carousel() override;

    // The featured titles, in grid order; only the first five have a slide.
    // The marker, the name bar and the slide in view stay where they were
    // while the film count allows it.
    void setFilms(const QStringList &titles);
    int filmCount() const { return films_; }
    // The box that shows slide `index`'s picture.
    const PictureBox &slideBox(int index) const { return *slides_.at(index).picture; }
    PictureBox &slideBox(int index) { return *slides_.at(index).picture; }
    // The marker is the skin's dot picture, or one drawn in the accent.
    void setAccent(const QColor &accent, const QPixmap &marker = {});
    void setLearnMoreText(const QString &text);

    void Seta_Seguinte_Click();
    void Seta_Anterior_Click();
    // One animation step each; the timers call them every 60 ms.
    void Timer_Left_Timer();
    void Timer_Right_Timer();

    int Slide_Actual() const { return slideActual_; }
    bool moving() const { return timerLeft_.isActive() || timerRight_.isActive(); }
    QTimer &Timer_Left() { return timerLeft_; }
    QTimer &Timer_Right() { return timerRight_; }

    QWidget *Frame_Intro_Slide() const { return viewport_; }
    QWidget *Frame_Slide(int index) const { return slides_.at(index).frame; }
    QWidget *Imagem_Bola(int index) const;
    QWidget *Imagem_Bola_Over() const;
    QWidget *Seta_Anterior() const;
    QWidget *Seta_Seguinte() const;
    QWidget *Label_Saiba_Mais(int index) const;
    QString Label_Nome_Filme_Slide() const;

Q_SIGNALS:
    // "Saiba mais" on slide `index`.
    void saibaMais(int index);
    // A click on a part that only closes the pop-ups.
    void backgroundClicked();

private:
    struct Slide
    {
        QWidget *frame = nullptr;
        PictureBox *picture = nullptr;
        QWidget *band = nullptr;
        ClickLabel *learnMore = nullptr;
    };

    void layoutDots();
    void showAtRest();
    void showArrows();
    void setName(int row);
    int slideWidth() const;

    int films_ = 0;
    int slideActual_ = 0;
    QStringList titles_;
    QColor accent_;
    QWidget *viewport_ = nullptr;
    std::array<Slide, kSlides> slides_{};
    QWidget *nameBar_ = nullptr;
    ClickLabel *nameLabel_ = nullptr;
    ClickLabel *previous_ = nullptr;
    ClickLabel *next_ = nullptr;
    std::array<ClickLabel *, kSlides> dots_{};
    ClickLabel *marker_ = nullptr;
    QTimer timerLeft_;
    QTimer timerRight_;
};

} // namespace club

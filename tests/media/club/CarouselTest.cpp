#include "media/Club/Carousel.h"
#include "tests/support/Hang.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using club::Carousel;

namespace {

QStringList titles(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("Filme %1").arg(i));
    return list;
}

// Runs the ticks of one motion; returns how many it took.
int finishMotion(Carousel &carousel)
{
    int ticks = 0;
    while (carousel.moving() && ticks < 1000) {
        if (carousel.Timer_Left().isActive())
            carousel.Timer_Left_Timer();
        else
            carousel.Timer_Right_Timer();
        ++ticks;
    }
    return ticks;
}

} // namespace

// Slides move 40 pixels a tick, edge to edge, and end exactly in place also
// when the window's width is not a multiple of 40.
TEST(Carousel, SlidesMoveEdgeToEdgeAndEndInPlace)
{
    for (const int w : {600, 770}) {
        SCOPED_TRACE(w);
        Carousel carousel(nullptr, 822, QSize(w, 277), 26);
        carousel.setFilms(titles(5));
        EXPECT_EQ(carousel.Timer_Left().interval(), 60);

        carousel.Seta_Seguinte_Click();
        EXPECT_EQ(carousel.Frame_Slide(1)->x(), w);
        EXPECT_FALSE(carousel.Frame_Slide(1)->isHidden());
        EXPECT_EQ(carousel.Imagem_Bola_Over()->pos(), carousel.Imagem_Bola(1)->pos());
        EXPECT_EQ(carousel.Label_Nome_Filme_Slide(), "Filme 1");
        EXPECT_EQ(carousel.Slide_Actual(), 0);
        carousel.Timer_Left_Timer();
        EXPECT_EQ(carousel.Frame_Slide(0)->x(), -40);
        EXPECT_EQ(carousel.Frame_Slide(1)->x(), w - 40);
        const int ticks = 1 + finishMotion(carousel);
        EXPECT_EQ(ticks, static_cast<int>(std::ceil(w / 40.0)) + 1);
        EXPECT_EQ(carousel.Frame_Slide(0)->x(), -w);
        EXPECT_TRUE(carousel.Frame_Slide(0)->isHidden());
        EXPECT_EQ(carousel.Frame_Slide(1)->x(), 0);
        EXPECT_EQ(carousel.Slide_Actual(), 1);

        carousel.Seta_Anterior_Click();
        EXPECT_EQ(carousel.Frame_Slide(0)->x(), -w);
        carousel.Timer_Right_Timer();
        EXPECT_EQ(carousel.Frame_Slide(1)->x(), 40);
        EXPECT_EQ(carousel.Frame_Slide(0)->x(), 40 - w);
        finishMotion(carousel);
        EXPECT_EQ(carousel.Frame_Slide(1)->x(), w);
        EXPECT_TRUE(carousel.Frame_Slide(1)->isHidden());
        EXPECT_EQ(carousel.Frame_Slide(0)->x(), 0);
        EXPECT_EQ(carousel.Slide_Actual(), 0);
        EXPECT_EQ(carousel.Label_Nome_Filme_Slide(), "Filme 0");
    }
}

// The arrows stop at the first and the last film there is, whatever the count.
// With fewer than five films an arrow shows only where it leads to a film;
// with five both stay, the one at an end doing nothing.
TEST(Carousel, ArrowsStopAtTheEnds)
{
    const auto arrows = [](const Carousel &c) {
        return std::pair{!c.Seta_Anterior()->isHidden(), !c.Seta_Seguinte()->isHidden()};
    };
    for (const int w : {600, 770}) {
        for (const int films : {3, 5, 7}) {
            SCOPED_TRACE(QStringLiteral("width %1, %2 films").arg(w).arg(films).toStdString());
            Carousel carousel(nullptr, 822, QSize(w, 277), 26);
            carousel.setFilms(titles(films));
            const int last = std::min(films, 5) - 1;
            const bool full = films >= 5;
            EXPECT_EQ(arrows(carousel), std::pair(full, true));
            carousel.Seta_Anterior_Click();
            EXPECT_FALSE(carousel.moving());
            carousel.Seta_Seguinte_Click();
            finishMotion(carousel);
            EXPECT_EQ(arrows(carousel), std::pair(true, true));
            for (int i = 0; i < 5; ++i) {
                carousel.Seta_Seguinte_Click();
                finishMotion(carousel);
            }
            EXPECT_EQ(arrows(carousel), std::pair(true, full));
            EXPECT_EQ(carousel.Slide_Actual(), last);
            EXPECT_EQ(carousel.Label_Nome_Filme_Slide(), QStringLiteral("Filme %1").arg(last));
            EXPECT_EQ(carousel.Imagem_Bola_Over()->pos(), carousel.Imagem_Bola(last)->pos());
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(carousel.Frame_Slide(i)->isHidden(), i != last) << i;
                if (i == last) {
                    EXPECT_EQ(carousel.Frame_Slide(i)->x(), 0);
                }
            }
            for (int i = 0; i < 6; ++i) {
                carousel.Seta_Anterior_Click();
                finishMotion(carousel);
            }
            EXPECT_EQ(carousel.Slide_Actual(), 0);
            EXPECT_EQ(carousel.Frame_Slide(0)->x(), 0);
            EXPECT_EQ(arrows(carousel), std::pair(full, true));
        }
    }
    // One film leads nowhere.
    Carousel single(nullptr, 822, QSize(770, 277), 26);
    single.setFilms(titles(1));
    EXPECT_EQ(arrows(single), std::pair(false, false));
}

// Dots: five centred 10 pixels apart (dot 2 in the middle of the page);
// fewer films, fewer dots, still centred.
TEST(Carousel, DotsAreCentredOnThePage)
{
    Carousel carousel(nullptr, 822, QSize(770, 277), 26);
    carousel.setFilms(titles(5));
    const QWidget *middle = carousel.Imagem_Bola(2);
    EXPECT_EQ(middle->x(), (822 - middle->width()) / 2);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(carousel.Imagem_Bola(i)->x() - carousel.Imagem_Bola(i - 1)->x(),
                  middle->width() + 10);
    carousel.setFilms(titles(2));
    const int left = carousel.Imagem_Bola(0)->x();
    const int right = carousel.Imagem_Bola(1)->x() + carousel.Imagem_Bola(1)->width();
    EXPECT_EQ(left, 822 - right);
}

// A click during a motion would leave the incoming slide half-way; it is
// ignored, and the motion ends on the slide it was going to.
TEST(Carousel, ClicksDuringAMotionAreIgnored)
{
    Carousel carousel(nullptr, 822, QSize(770, 277), 26);
    carousel.setFilms(titles(5));
    carousel.Seta_Seguinte_Click();
    carousel.Timer_Left_Timer();
    carousel.Seta_Anterior_Click();
    carousel.Seta_Seguinte_Click();
    EXPECT_TRUE(carousel.Timer_Left().isActive());
    EXPECT_FALSE(carousel.Timer_Right().isActive());
    EXPECT_EQ(carousel.Label_Nome_Filme_Slide(), "Filme 1");
    finishMotion(carousel);
    EXPECT_EQ(carousel.Slide_Actual(), 1);
    EXPECT_TRUE(carousel.Frame_Slide(2)->isHidden());
    EXPECT_EQ(carousel.Frame_Slide(1)->x(), 0);
}

// The real timers drive the same motion (arrow clicked with the mouse).
TEST(Carousel, TimersRunTheMotion)
{
    Carousel carousel(nullptr, 822, QSize(200, 100), 26);
    carousel.setFilms(titles(2));
    carousel.show();
    QTest::mouseClick(carousel.Seta_Seguinte(), Qt::LeftButton);
    EXPECT_TRUE(carousel.moving());
    EXPECT_TRUE(test_support::waitUntil([&] { return !carousel.moving(); }))
        << "hung: the motion never ended";
    EXPECT_EQ(carousel.Slide_Actual(), 1);
    EXPECT_EQ(carousel.Frame_Slide(1)->x(), 0);
}

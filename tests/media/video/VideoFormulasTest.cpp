#include "media/Video/Module_Video.h"

#include <gtest/gtest.h>

using namespace Module_Video;

TEST(VideoFormulas, PositionCaptionFormat)
{
    const struct
    {
        double seconds;
        const char *text;
    } cases[] = {
        {0, "00:00"},
        {0.5, "00:00"},
        {1.5, "00:02"},
        {59.5, "01:00"},
        {61, "01:01"},
        {3599, "59:59"},
        {3600, "1:00:00"},
        {3661, "1:01:01"},
        {86399, "23:59:59"},
        {86400, "1 day, 00:00"},
        {90000, "1 day, 1:00:00"},
        {90061, "1 day, 1:01:01"},
        {172800, "2 days, 00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Formatar_Duracao(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(VideoFormulas, LengthTextKeepsCountingHours)
{
    EXPECT_EQ(durationText(0), "00:00");
    EXPECT_EQ(durationText(3725), "1:02:05");
    EXPECT_EQ(durationText(90000), "25:00:00");
}

// The line reads "length  /  position": the position caption never reads
// past the length, and reads the length itself at the film's end. Both
// round alike, and the position is held within the length.
TEST(VideoFormulas, ThePositionNeverReadsPastTheLength)
{
    const struct
    {
        double position;
        double length;
        const char *positionText;
        const char *lengthText;
    } cases[] = {
        {3.9, 3.9, "00:04", "00:04"},  // the end of a film of 3.9 s
        {5.5, 5.7, "00:06", "00:06"},  // half a second rounds up, in both
        {2.5, 2.5, "00:02", "00:02"},  // a tie goes to the even second, in both
        {6.04, 6.0, "00:06", "00:06"}, // the player's position past its length
        {3599.7, 3599.6, "1:00:00", "1:00:00"},
        {86400.2, 86400.1, "1 day, 00:00", "24:00:00"},
        {3.2, 0, "00:03", "00:00"}, // the length not known yet
        {-1, 6, "00:00", "00:06"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(positionText(c.position, c.length), QString::fromLatin1(c.positionText));
        EXPECT_EQ(durationText(c.length), QString::fromLatin1(c.lengthText));
    }
}

TEST(VideoFormulas, VolumeBands)
{
    const struct
    {
        int top;
        int volume;
    } cases[] = {{0, 100}, {10, 100}, {11, 80}, {20, 80}, {21, 70}, {30, 70}, {31, 60},
                 {40, 60}, {41, 50},  {50, 50}, {51, 40}, {60, 40}, {61, 30}, {70, 30},
                 {71, 10}, {80, 10},  {81, 5},  {83, 5},  {90, 5},  {100, 0}, {120, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(volumeOfPosition(c.top), c.volume) << "top " << c.top;
}

// A bar 800 pixels wide with the 8-pixel knob, as on a 800-pixel window.
constexpr BarGeometry Barra{0, 800, 8};

TEST(VideoFormulas, KnobDragStaysBetweenItsClamps)
{
    const struct
    {
        int knob;
        double x;
        int pressedAt;
        int expected;
    } cases[] = {
        {100, 4, 4, 100},    // no movement
        {100, 14.5, 4, 110}, // 110.5 rounds half to even
        {100, -500, 4, 5},   // left clamp L + 5
        {700, 500, 4, 784},  // right clamp L + W - 8 - w
    };
    for (const auto &c : cases)
        EXPECT_EQ(dragPosition(Barra, c.knob, c.x, c.pressedAt), c.expected) << c.x;
    // The right clamp lies short of the end zone: a drag alone never ends a film.
    EXPECT_FALSE(atEnd(Barra, 784));
}

TEST(VideoFormulas, SeekTargetFromKnobIsHeldWithinTheFilm)
{
    const double length = 782; // one second per pixel of the usable track
    const struct
    {
        int knob;
        double target;
    } cases[] = {
        {3, 0},     // the start of the track
        {394, 391}, // the middle
        {784, 781}, // release at the right clamp: (W - 11 - w) / (W - 10 - w)
        {-4, 0},    // a press near the left edge: negative fraction, held at 0
        {792, 782}, // a press at the right edge: past the end, held at the length
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(seekTarget(seekFraction(Barra, c.knob), length), c.target) << c.knob;
    EXPECT_EQ(clickPosition(Barra, 4), -4);              // the knob's right edge goes to the press
    EXPECT_DOUBLE_EQ(seekTarget(0.5f, 0), 0);            // nothing loaded
    EXPECT_FLOAT_EQ(seekFraction({0, 18, 8}, 10), 0.0f); // a track too short to divide by
}

TEST(VideoFormulas, TimerKnobFollowsThePosition)
{
    const struct
    {
        double position;
        double length;
        int knob;
    } cases[] = {
        {0, 100, 3},          {50, 100, 396}, {100, 100, 790},
        {99.9, 100, 3 + 779}, {10, 0, 3}, // unknown length
        {40000, 50000, 3},                // beyond what the bar can follow
    };
    for (const auto &c : cases)
        EXPECT_EQ(timerPosition(Barra, c.position, c.length), c.knob) << c.position;
    EXPECT_TRUE(atEnd(Barra, 787));
    EXPECT_FALSE(atEnd(Barra, 786));
}

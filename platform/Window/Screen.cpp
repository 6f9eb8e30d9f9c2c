/*
 * Converts between twips and pixels at the primary screen's logical resolution. It falls back to
 * 15 twips per pixel when there is no screen or the scale given is not positive.
 */
#include "platform/Window/Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform::Screen {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr int kDefaultTwipsPerPixel = 15;

} // namespace

int twipsPerPixelForDpi(double dpi)
{
    // Written as !(dpi > 0) so a NaN dpi also takes the default, which dpi <= 0 would let through.
    if (!(dpi > 0))
        return kDefaultTwipsPerPixel;
    // For example, 1440/96 gives 15 exactly. Above 2880 dpi the quotient rounds to 0, hence the
    // floor of 1.
    const int twips = static_cast<int>(std::nearbyint(kTwipsPerInch / dpi));
    return twips > 0 ? twips : 1;
}

int twipsPerPixelX()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return twipsPerPixelForDpi(screen ? screen->logicalDotsPerInchX() : 0);
}

int twipsPerPixelY()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return twipsPerPixelForDpi(screen ? screen->logicalDotsPerInchY() : 0);
}

int pixelsFromTwips(double twips, int twipsPerPixel)
{
    if (twipsPerPixel <= 0)
        twipsPerPixel = kDefaultTwipsPerPixel;
    // With the default rounding mode, 37.5 twips at 15 gives 2.5, which rounds to 2, and 22.5
    // gives 1.5, which rounds to 2.
    return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
}

int twipsFromPixels(int pixels, int twipsPerPixel)
{
    if (twipsPerPixel <= 0)
        twipsPerPixel = kDefaultTwipsPerPixel;
    return pixels * twipsPerPixel;
}

} // namespace platform::Screen

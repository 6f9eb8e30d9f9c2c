/*
 * Draws a control pixel by pixel into a 32-bit RGB image and provides arithmetic on BGR colours.
 * Every primitive either clips itself, as setPixel and FillRect do, or draws through setPixel, so
 * coordinates off the surface are dropped rather than written. DrawLine underlies rectangles,
 * edges, gradients and etched frames, and each of these leaves the end point of each line undrawn.
 * resize and setBackColor both repaint the whole image in the background colour, so anything drawn
 * before them is lost.
 */
#include "controls/Common/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace controls {

using platform::blueOf;
using platform::greenOf;
using platform::redOf;

int roundEven(double value)
{
    // Example: 2.5 gives 2 and 3.5 gives 4, where ordinary rounding would give 3 and 4.
    return int(std::nearbyint(value)); // the default rounding mode is to nearest, ties to even
}

Color AverageColor(Color a, Color b)
{
    // Example: red channels of 0 and 255 average to 127.5, which rounds to the even 128.
    return platform::bgr(roundEven((redOf(a) + redOf(b)) / 2.0),
                         roundEven((greenOf(a) + greenOf(b)) / 2.0),
                         roundEven((blueOf(a) + blueOf(b)) / 2.0));
}

Color LightenColor(Color c, int k)
{
    // The division is integer and comes after the multiply, which maps each channel from 0..255
    // onto k..255. With k = 128, a channel of 0 gives 128 and 255 gives 255. The min keeps a k
    // above 255 inside the range.
    const auto channel = [k](int v) { return std::min(255, k + (255 - k) * v / 255); };
    return platform::bgr(channel(redOf(c)), channel(greenOf(c)), channel(blueOf(c)));
}

Color OffsetColor(Color c, int k)
{
    const auto channel = [k](int v) { return std::clamp(v + k, 0, 255); };
    return platform::bgr(channel(redOf(c)), channel(greenOf(c)), channel(blueOf(c)));
}

Color rampColor(Color c1, Color c2, int i, int n)
{
    // The steps are single-precision numbers, as the ramps were always drawn.
    const auto channel = [i, n](int a, int b) {
        // The step is computed in float and then widened to double. Example: from 0 to 255 in n =
        // 2 steps, the step is 127.5; i = 1 gives 127.5, which rounds to 128.
        const float step = float(b - a) / float(n);
        // The clamp keeps the channel inside 0..255 when i falls outside 0..n.
        return std::clamp(roundEven(double(a) + double(i) * double(step)), 0, 255);
    };
    return platform::bgr(channel(redOf(c1), redOf(c2)), channel(greenOf(c1), greenOf(c2)),
                         channel(blueOf(c1), blueOf(c2)));
}

void Surface::resize(int width, int height)
{
    // A zero or negative size becomes 1 pixel, so the image is never empty after resize.
    image_ = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    clear();
}

void Surface::setBackColor(Color c)
{
    backColor_ = c;
    clear();
}

void Surface::clear()
{
    image_.fill(platform::toQRgb(backColor_));
}

Color Surface::pixel(int x, int y) const
{
    // Reads outside the image return InvalidColor instead of touching memory.
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return platform::InvalidColor;
    return platform::fromQRgb(image_.pixel(x, y));
}

void Surface::setPixel(int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    // The bounds check runs first. Before the first resize the image is empty, so every pixel is
    // rejected. After resize the Format_RGB32 image stores one QRgb per pixel in each scan line.
    reinterpret_cast<QRgb *>(image_.scanLine(y))[x] = platform::toQRgb(c);
}

void Surface::DrawLine(int x1, int y1, int x2, int y2, Color c)
{
    // Bresenham, stopping one pixel before the end point.
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // The loop plots exactly as many pixels as the longer axis, so the end point is never reached
    // and a zero-length line draws nothing. Example: from (0,0) to (3,1) the steps are 3, plotting
    // (0,0), (1,0) and (2,1).
    const int steps = std::max(dx, dy);
    int x = x1;
    int y = y1;
    int err = dx - dy;
    for (int i = 0; i < steps; ++i) {
        setPixel(x, y, c);
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

void Surface::FillRect(int left, int top, int right, int bottom, Color c)
{
    // Only the lower bounds are raised to the image here. Right and bottom are exclusive and are
    // capped at the image size just below.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image_.width());
    bottom = std::min(bottom, image_.height());
    const QRgb rgb = platform::toQRgb(c);
    for (int y = top; y < bottom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image_.scanLine(y));
        // The max makes an inverted or fully clipped span empty instead of filling backwards. Rows
        // with top >= bottom are skipped by the loop.
        std::fill(line + left, line + std::max(left, right), rgb);
    }
}

void Surface::FillRectColor(const QRect &r, Color c)
{
    // left + width is the exclusive right edge, one past QRect::right().
    FillRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), c);
}

void Surface::FillArea(int x, int y, int width, int height, Color c)
{
    FillRect(x, y, x + width, y + height, c);
}

void Surface::DrawRectangle(int x, int y, int width, int height, Color c)
{
    // Each side stops one pixel short, and the next side starts from there, so the four lines
    // close the outline and each corner is drawn exactly once.
    DrawLine(x, y, x + width, y, c);
    DrawLine(x + width, y, x + width, y + height, c);
    DrawLine(x + width, y + height, x, y + height, c);
    DrawLine(x, y + height, x, y, c);
}

void Surface::DrawEdge(int left, int top, int right, int bottom, int edge, int flags)
{
    using namespace platform;
    // One ring of the edge: top-left colour on the top and left sides, the
    // bottom-right colour over the bottom and right sides (and their corners).
    const auto ring = [&](int l, int t, int r, int b, Color topLeft, Color bottomRight) {
        // An empty or inverted ring draws nothing, which happens when the inset inner ring has no
        // room left.
        if (r <= l || b <= t)
            return;
        if (flags & BF_TOP)
            DrawLine(l, t, r - 1, t, topLeft);
        if (flags & BF_LEFT)
            DrawLine(l, t, l, b - 1, topLeft);
        if (flags & BF_BOTTOM)
            DrawLine(l, b - 1, r, b - 1, bottomRight);
        if (flags & BF_RIGHT)
            DrawLine(r - 1, t, r - 1, b, bottomRight);
    };
    const bool hasOuter = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
    const bool hasInner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
    // thin is true when only one of the outer and inner borders is asked for. A lone ring then
    // uses the button highlight and shadow colours. A two-ring edge uses the 3-D light and dark
    // shadow for its raised outer ring or its sunken inner ring.
    const bool thin = hasOuter != hasInner;
    int inset = 0;
    // Raised is tested before sunken, so when both outer bits are set only the raised ring is
    // drawn. The same holds for the inner pair.
    if (edge & BDR_RAISEDOUTER) {
        ring(left, top, right, bottom, sysColor(thin ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT),
             sysColor(thin ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW));
        // The inner ring moves one pixel inwards only when an outer ring took the outermost
        // pixels.
        inset = 1;
    } else if (edge & BDR_SUNKENOUTER) {
        ring(left, top, right, bottom, sysColor(COLOR_BTNSHADOW), sysColor(COLOR_BTNHIGHLIGHT));
        inset = 1;
    }
    if (edge & BDR_RAISEDINNER) {
        ring(left + inset, top + inset, right - inset, bottom - inset, sysColor(COLOR_BTNHIGHLIGHT),
             sysColor(COLOR_BTNSHADOW));
    } else if (edge & BDR_SUNKENINNER) {
        ring(left + inset, top + inset, right - inset, bottom - inset,
             sysColor(thin ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW),
             sysColor(thin ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT));
    }
}

void Surface::DrawGradientRows(Color c1, Color c2, int x1, int y0, int x2, int n)
{
    // Example: n = 2 draws three rows, y0 to y0 + 2, with ramp steps 0, 1 and 2, so the first row
    // is c1 and the last is c2.
    if (n <= 0)
        return;
    for (int i = 0; i <= n; ++i)
        DrawLine(x1, y0 + i, x2, y0 + i, rampColor(c1, c2, i, n));
}

void Surface::DrawGradientColumns(Color c1, Color c2, int x1, int y1, int x2, int y2)
{
    // count + 1 columns are drawn, x1 to x2 inclusive, so both end colours appear.
    const int count = x2 - x1;
    if (count <= 0)
        return;
    for (int i = 0; i <= count; ++i)
        DrawLine(x1 + i, y1, x1 + i, y2, rampColor(c1, c2, i, count));
}

void Surface::DrawEtchedFrame(int x, int y, int width, int height, Color outer, Color inner,
                              Color corner)
{
    // The outer outline covers x to x + width - 1. The inner outline is the same size, shifted one
    // pixel right and down, which gives a two-pixel etched line.
    DrawRectangle(x, y, width - 1, height - 1, outer);
    DrawRectangle(x + 1, y + 1, width - 1, height - 1, inner);
    // These two corners are reached by neither outline, so they take `corner`.
    setPixel(x, y + height, corner);
    setPixel(x + width, y, corner);
    // The two points where the outer bottom and right sides cross the inner left and top sides
    // take the average of the two colours, replacing the inner colour drawn there.
    const Color mean = AverageColor(inner, outer);
    setPixel(x + 1, y + height - 1, mean);
    setPixel(x + width - 1, y + 1, mean);
}

} // namespace controls

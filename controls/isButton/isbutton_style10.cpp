// isButton: Style 10, the pill. A nine-part picture: four fixed corner
// pictures, four edge strips (one colour per column or row) that stretch with
// the button, and a flat body, in one of three colour sets.
#include "controls/isButton/isbutton.h"

#include <array>
#include <cmath>

namespace controls {

namespace {

struct PillColors
{
    Color body;
    std::array<Color, 18> left;        // columns 0..17
    std::array<Color, 17> right;       // columns W-17..W-1
    std::array<Color, 12> top;         // rows 0..11
    std::array<Color, 11> bottom;      // rows H-11..H-1
    std::array<Color, 11> topLeftRow0; // columns 6..16
    std::array<Color, 16> topLeftRow5; // columns 1..16
};

constexpr PillColors normalSet = {
    0xEAE7E8,
    {0xF7F7F7, 0xA0A0A0, 0x999999, 0xC3C3C3, 0xC9C9C9, 0xD5D5D5, 0xD7D7D7, 0xDFDFDF, 0xE0E0E0,
     0xE0E0E0, 0xE4E4E4, 0xE6E8E6, 0xE8E7E7, 0xEAE7E8, 0xEAE7E8, 0xEAE7E8, 0xEAE7E8, 0xEAE7E8},
    {0xEAE7E8, 0xEAE7E8, 0xEAE7E8, 0xEAE7E8, 0xE7E7E7, 0xE6E6E6, 0xE4E4E4, 0xE0E0E0, 0xE0E0E0,
     0xDEDEDE, 0xD9D9D9, 0xD3D3D3, 0xCCCCCC, 0xC3C3C3, 0xA3A3A3, 0x9C9C9C, 0xF6F6F6},
    {0x67696A, 0xF5F4F6, 0xF3F2F4, 0xEEEEEE, 0xEBEBEB, 0xEBE8EA, 0xEBE8EA, 0xEAEAEA, 0xE1E1E1,
     0xE5E2E3, 0xEAE7E8, 0xE8EBE9},
    {0xE8EBE9, 0xEEF1EF, 0xF2F2F2, 0xF5F5F5, 0xFFFEFE, 0xFFFFFF, 0xFDFDFD, 0xFEFEFE, 0xFBFBFB,
     0x545454, 0xC5C5C5},
    {0xFEFEFE, 0xE6E6E6, 0xACACAC, 0x7A7A7A, 0x6C6C6C, 0x6B6B6B, 0x6F6F6F, 0x716F6F, 0x727070,
     0x676866, 0x6C6D6B},
    {0xFEFEFE, 0xCACACA, 0x696969, 0x949494, 0xA6A6A6, 0xC5C5C5, 0xD8D8D8, 0xE0E0E0, 0xE1E1E1,
     0xEAE9EA, 0xE7E7E7, 0xE9E7E8, 0xEBE8EA, 0xEAE7E9, 0xEBE8EA, 0xEAE7E9},
};

constexpr PillColors hotSet = {
    0xE2A66A,
    {0xF7F7F7, 0xB0A09E, 0x712E13, 0xBD5F14, 0xD17327, 0xD47F31, 0xD98C3D, 0xD9944B, 0xD7944F,
     0xDC9C55, 0xDC9B57, 0xE3A362, 0xE3A265, 0xE2A367, 0xE0A165, 0xE3A66A, 0xE3A66A, 0xE2A66A},
    {0xE2A66A, 0xE2A66A, 0xE1A464, 0xE0A363, 0xE0A363, 0xE1A161, 0xE09F5B, 0xDE9855, 0xDC9752,
     0xDB934B, 0xD68D39, 0xD17F2D, 0xD67426, 0xC05D13, 0x7C3514, 0xAB9B98, 0xF6F6F6},
    {0x450608, 0xF1D4C9, 0xE5C8BD, 0xE8C0A1, 0xE0B898, 0xE3B48E, 0xE0B18B, 0xE9B47F, 0xCE9963,
     0xDDA064, 0xE2A66A, 0xE6AC76},
    {0xE6AC76, 0xF1B681, 0xF3BD8A, 0xFCC592, 0xF8CE97, 0xFED59E, 0xF7DDA3, 0xFFE6AD, 0xE9E2C5,
     0x635D40, 0xC5C5C5},
    {0xFEFEFE, 0xE6E5E5, 0xA9A5A5, 0x6C5E5E, 0x482729, 0x370D0C, 0x370706, 0x360605, 0x3A0606,
     0x410807, 0x450707},
    {0xFEFEFE, 0xCDC9C9, 0x882517, 0x922100, 0xA13A00, 0xD57333, 0xDFA36F, 0xDDA876, 0xD8A573,
     0xDFAE80, 0xDBAD7D, 0xDFB084, 0xDFB286, 0xDFB188, 0xE1B58D, 0xE3B58E},
};

constexpr PillColors pressedSet = {
    0xCC9B6A,
    {0xF7F7F7, 0xA99D9B, 0x632D17, 0xA65A1D, 0xB96C2E, 0xBC7738, 0xC18242, 0xC2894E, 0xC18A52,
     0xC59157, 0xC59159, 0xCC9863, 0xCC9665, 0xCB9767, 0xC99565, 0xCC9A6A, 0xCC9A6A, 0xCC9B6A},
    {0xCC9B6A, 0xCC9B6A, 0xCA9864, 0xC99763, 0xC99763, 0xCA9562, 0xC9945D, 0xC68E57, 0xC48C55,
     0xC3884E, 0xBE823E, 0xB97634, 0xBD6D2D, 0xA8581C, 0x6D3319, 0xA49794, 0xF6F6F6},
    {0x3C090A, 0xDEC7BE, 0xD3BCB2, 0xD4B39A, 0xCCAC92, 0xCFA88A, 0xCCA587, 0xD2A77D, 0xB98E62,
     0xC69464, 0xCC9B6A, 0xD0A175},
    {0xD0A175, 0xDAAA7F, 0xDCB087, 0xE4B88E, 0xE1BF93, 0xE7C699, 0xE2CC9D, 0xE9D5A6, 0xD7D2BA,
     0x5A563E, 0xC5C5C5},
    {0xFEFEFE, 0xE5E4E4, 0xA5A2A2, 0x675C5C, 0x422729, 0x300E0D, 0x300A09, 0x2F0908, 0x330909,
     0x390A0A, 0x3C0A0A},
    {0xFEFEFE, 0xCAC8C7, 0x79281D, 0x7F2409, 0x8C3809, 0xBD6D39, 0xC9986E, 0xC89D74, 0xC49A71,
     0xCAA17C, 0xC6A07A, 0xCAA480, 0xCAA582, 0xCBA584, 0xCDA989, 0xCFA98A},
};

// First drawn column of each row (from the top) of the left corner pictures,
// and the last drawn column (counted from the right edge, 1 = W-1) of the
// right ones. The bottom pictures list their rows from H-10 down.
constexpr int topLeftFrom[11] = {6, 5, 3, 3, 2, 1, 1, 1, 0, 0, 0};
constexpr int topRightTo[11] = {8, 6, 5, 4, 3, 2, 2, 2, 1, 1, 1};
constexpr int bottomLeftFrom[10] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 5};
constexpr int bottomRightTo[10] = {1, 1, 1, 2, 2, 2, 3, 4, 5, 6};

Color mix(Color a, Color b, double t)
{
    using namespace platform;
    const auto channel = [t](int x, int y) {
        return std::clamp(roundEven(x + (y - x) * t), 0, 255);
    };
    return bgr(channel(redOf(a), redOf(b)), channel(greenOf(a), greenOf(b)),
               channel(blueOf(a), blueOf(b)));
}

// A strip read at a fractional depth into the button (0 = the outer edge).
template <std::size_t N>
Color stripAt(const std::array<Color, N> &strip, double depth, bool reversed)
{
    depth = std::clamp(depth, 0.0, double(N - 1));
    const int i = int(std::floor(depth));
    const int j = std::min(i + 1, int(N - 1));
    const auto at = [&](int k) {
        return reversed ? strip[N - 1 - std::size_t(k)] : strip[std::size_t(k)];
    };
    return mix(at(i), at(j), depth - i);
}

// The colour of a corner pixel at (sideDepth, edgeDepth) pixels from the two
// outer edges that meet there. The dark outline runs `sideOutline` pixels in
// from the side and `edgeOutline` pixels in from the top or bottom, and bends
// between them along a quarter circle tangent to both. A pixel takes the strip
// colours of its distance from that outline, the side strip's and the top (or
// bottom) strip's blended by its direction from the circle's centre.
template <std::size_t NS, std::size_t NV>
Color cornerColor(int sideDepth, int edgeDepth, const std::array<Color, NS> &side,
                  bool sideReversed, int sideOutline, const std::array<Color, NV> &edge,
                  bool edgeReversed, int edgeOutline)
{
    constexpr double radius = 9.2;
    const double px = sideDepth + 0.5;
    const double py = edgeDepth + 0.5;
    const double cx = sideOutline + 0.5 + radius;
    const double cy = edgeOutline + 0.5 + radius;
    double outside = 0; // distance outwards from the outline (negative inside)
    double towardsEdge = 0;
    if (px < cx && py < cy) {
        const double dx = cx - px;
        const double dy = cy - py;
        const double dist = std::hypot(dx, dy);
        outside = dist - radius;
        towardsEdge = (dy * dy) / (dist * dist);
    } else if (px >= cx) {
        outside = edgeOutline - edgeDepth;
        towardsEdge = 1;
    } else {
        outside = sideOutline - sideDepth;
    }
    return mix(stripAt(side, sideOutline - outside, sideReversed),
               stripAt(edge, edgeOutline - outside, edgeReversed), towardsEdge);
}

void drawPill(Surface &s, const PillColors &c)
{
    const int W = s.width();
    const int H = s.height();
    s.FillArea(18, 11, W - 34, H - 19, c.body);

    // Corner pictures, row by row: top-left, bottom-left, top-right, bottom-right.
    for (int y = 0; y <= 10; ++y) {
        for (int x = topLeftFrom[y]; x <= 16; ++x) {
            Color colour = cornerColor(x, y, c.left, false, 2, c.top, false, 0);
            if (y == 0)
                colour = c.topLeftRow0[std::size_t(x - 6)];
            else if (y == 5)
                colour = c.topLeftRow5[std::size_t(x - 1)];
            else if (y == 10)
                colour = c.left[std::size_t(x)];
            s.setPixel(x, y, colour);
        }
    }
    for (int r = 0; r <= 9; ++r) {
        const int y = H - 10 + r;
        for (int x = bottomLeftFrom[r]; x <= 16; ++x) {
            Color colour = cornerColor(x, H - 1 - y, c.left, false, 2, c.bottom, true, 1);
            if (r == 0)
                colour = c.left[std::size_t(x)];
            s.setPixel(x, y, colour);
        }
    }
    for (int y = 0; y <= 10; ++y) {
        for (int x = W - 17; x <= W - topRightTo[y]; ++x) {
            Color colour = cornerColor(W - 1 - x, y, c.right, true, 2, c.top, false, 0);
            if (y == 10)
                colour = c.right[std::size_t(x - (W - 17))];
            else if (x == W - 17)
                colour = c.top[std::size_t(y)];
            s.setPixel(x, y, colour);
        }
    }
    for (int r = 0; r <= 9; ++r) {
        const int y = H - 10 + r;
        for (int x = W - 17; x <= W - bottomRightTo[r]; ++x) {
            Color colour = cornerColor(W - 1 - x, H - 1 - y, c.right, true, 2, c.bottom, true, 1);
            if (r == 0)
                colour = c.right[std::size_t(x - (W - 17))];
            else if (x == W - 17)
                colour = c.bottom[std::size_t(r + 1)];
            s.setPixel(x, y, colour);
        }
    }

    // Edge strips.
    for (int x = 0; x <= 17; ++x)
        s.DrawLine(x, 11, x, H - 10, c.left[std::size_t(x)]);
    for (int x = W - 17; x <= W - 1; ++x)
        s.DrawLine(x, 11, x, H - 10, c.right[std::size_t(x - (W - 17))]);
    for (int y = 0; y <= 11; ++y)
        s.DrawLine(17, y, W - 17, y, c.top[std::size_t(y)]);
    for (int y = H - 11; y <= H - 1; ++y)
        s.DrawLine(17, y, W - 17, y, c.bottom[std::size_t(y - (H - 11))]);
}

} // namespace

void isButton::PaintStyle10()
{
    // A focused button looks hot, a disabled one like a normal one (its grey
    // caption tells them apart).
    if (state_ == Pressed)
        drawPill(surface_, pressedSet);
    else if (state_ == Hot || hasFocus_)
        drawPill(surface_, hotSet);
    else
        drawPill(surface_, normalSet);
}

} // namespace controls

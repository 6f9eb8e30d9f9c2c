// isButton: the painters of Styles 5, 7, 8 and 9. Each paints the body of the
// button (no icon, no caption) pixel by pixel; later steps paint over earlier
// ones where they meet. Lines leave out their end point.
#include "controls/isButton/isbutton.h"

namespace controls {

using namespace platform;

namespace {

// One column x, rows y0..y1, ramping from c1 to c2.
void columnRamp(Surface &s, int x, int y0, int y1, Color c1, Color c2)
{
    // DrawGradientRows takes a start row and a row count, so the ramp covers y1 - y0 rows from y0
    // in the single column x to x + 1. Style 9 passes y1 as y0 plus a length, e.g. 4 + h(7).
    s.DrawGradientRows(c1, c2, x, y0, x + 1, y1 - y0);
}

// One row y, columns x0..x1, ramping from c1 to c2; `dy` is the direction of
// each one-pixel column line.
void rowRamp(Surface &s, int y, int x0, int x1, Color c1, Color c2, int dy = 1)
{
    // The sixth argument is y + dy, so a negative dy, as in Style 9's lower-left curve, passes the
    // row above y instead of the one below.
    s.DrawGradientColumns(c1, c2, x0, y, x1, y + dy);
}

// One row y, columns x0..x1 in one colour.
void row(Surface &s, int y, int x0, int x1, Color c)
{
    // DrawLine leaves out its end point, so x1 + 1 makes column x1 painted too: row(s, 0, 3, W -
    // 4, c) covers columns 3 to W - 4.
    s.DrawLine(x0, y, x1 + 1, y, c);
}

void pixels(Surface &s, std::initializer_list<QPoint> points, Color c)
{
    for (const QPoint &p : points)
        s.setPixel(p.x(), p.y(), c);
}

// The eight pixels that soften the corners, `inset` pixels in from the edge:
// beside each corner on both its sides.
void cornerNotches(Surface &s, int inset, Color c)
{
    const int near = inset;
    const int right = s.width() - 1 - inset;
    const int bottom = s.height() - 1 - inset;
    // For a 10 by 8 surface and inset 0 this paints (0, 1), (1, 0), (1, 7), (0, 6), (9, 6), (8,
    // 7), (8, 0) and (9, 1), leaving the corner pixels alone. Inset 1 moves each point one step
    // towards the centre on both axes.
    pixels(s,
           {{near, near + 1},
            {near + 1, near},
            {near + 1, bottom},
            {near, bottom - 1},
            {right, bottom - 1},
            {right - 1, bottom},
            {right - 1, near},
            {right, near + 1}},
           c);
}

// Style 5 disabled: a plain face in a one-pixel frame with softened corners.
void paintStyle5Disabled(Surface &s, Color face, Color frame, Color corners)
{
    const int W = s.width();
    const int H = s.height();
    s.setBackColor(face);
    s.DrawRectangle(0, 0, W - 1, H - 1, frame);
    // Three pixels per corner, the two beside it and the diagonal one inside, e.g. (0, 1), (1, 1)
    // and (1, 0) at the top left; the corner pixel itself is not listed.
    pixels(s,
           {{0, 1},
            {1, 1},
            {1, 0},
            {0, H - 2},
            {1, H - 2},
            {1, H - 1},
            {W - 1, 1},
            {W - 2, 1},
            {W - 2, 0},
            {W - 1, H - 2},
            {W - 2, H - 2},
            {W - 2, H - 1}},
           corners);
}

// Style 5's outline: four sides that leave the corner pixels out, and the
// pixel inside each corner.
void paintStyle5Outline(Surface &s, Color sides, Color innerCorners)
{
    const int W = s.width();
    const int H = s.height();
    // Each line stops one short of its end, so the top covers columns 1 to W - 2 and the left
    // covers rows 1 to H - 2. The four outer corner pixels keep what was beneath them.
    s.DrawLine(1, 0, W - 1, 0, sides);
    s.DrawLine(0, 1, 0, H - 1, sides);
    s.DrawLine(W - 1, 1, W - 1, H - 1, sides);
    s.DrawLine(1, H - 1, W - 1, H - 1, sides);
    pixels(s, {{1, 1}, {1, H - 2}, {W - 2, 1}, {W - 2, H - 2}}, innerCorners);
}

} // namespace

// --- Style 5: an emulated themed push button --------------------------------

void isButton::PaintStyle5(int state)
{
    Surface &s = surface_;
    const int W = s.width();
    const int H = s.height();
    // This is set for every state; the disabled painter then replaces it with its own face.
    s.setBackColor(sysColor(COLOR_BTNFACE));
    if (state == Disabled) {
        // Returning here skips the outline, the notches and the ring.
        paintStyle5Disabled(s, 0xEAF4F5, 0xBAC7C9, 0xC7D5D8);
        return;
    }
    if (state == Pressed) {
        s.DrawGradientRows(0xC1CCD1, 0xDCE3E4, 2, 1, W - 1, 4);
        s.DrawGradientRows(0xDCE3E4, 0xDBE2E3, 2, 4, W - 1, H - 8);
        // The three bands start at rows 1, 4 and H - 4 with 4, H - 8 and 3 rows. For H = 24 that
        // gives starts 1, 4 and 20 with 4, 16 and 3 rows.
        s.DrawGradientRows(0xDBE2E3, 0xEEF1F2, 3, H - 4, W - 1, 3);
        s.DrawGradientRows(0xCED8DA, 0xDBE2E3, 1, 3, 2, H - 5);
        s.DrawGradientRows(0xCED8DA, 0xDBE2E3, 2, 4, 3, H - 7);
    } else {
        s.DrawGradientRows(0xFBFCFC, 0xF0F0F0, 1, 1, W - 2, 4);
        s.DrawGradientRows(0xF9FAFA, 0xEAF0F0, 1, 4, W - 2, H - 8);
        s.DrawGradientRows(0xE6EBEB, 0xC5D0D6, 1, H - 4, W - 2, 3);
        s.DrawGradientRows(0xFAFBFB, 0xDAE2E4, W - 3, 3, W - 2, H - 5);
        s.DrawGradientRows(0xF2F4F5, 0xCDD7DB, W - 2, 3, W - 1, H - 5);
    }
    // Border and softened corners.
    paintStyle5Outline(s, 0x743C00, 0x906E48);
    // The notches come after the outline, so they replace its pixels beside each corner, such as
    // (0, 1) and (1, 0).
    cornerNotches(s, 0, 0xA28B6A);
    cornerNotches(s, 1, 0xCAC7BF);
    // The inner ring: orange while hot, blue while focused or the default.
    if (state == Hot) {
        // The ring repaints rows 1, 2, H - 3 and H - 2, and columns 1 to 2 and W - 3 to W - 2 from
        // row 2, so it also covers the inner notches at (2, 1) and (1, 2) and their mirrors.
        s.DrawLine(2, 1, W - 2, 1, 0xCFF0FF);
        s.DrawLine(2, 2, W - 2, 2, 0x89D8FD);
        s.DrawLine(2, H - 3, W - 2, H - 3, 0x30B3F8);
        s.DrawLine(2, H - 2, W - 2, H - 2, 0x1097E5);
        s.DrawGradientRows(0x89D8FD, 0x30B3F8, 1, 2, 3, H - 5);
        s.DrawGradientRows(0x89D8FD, 0x30B3F8, W - 3, 2, W - 1, H - 5);
    } else if (state == Normal && (hasFocus_ || displayAsDefault_)) {
        s.DrawLine(2, H - 2, W - 2, H - 2, 0xEE8269);
        s.DrawLine(2, 1, W - 2, 1, 0xFFE7CE);
        s.DrawLine(2, 2, W - 2, 2, 0xF6D4BC);
        s.DrawLine(2, H - 3, W - 2, H - 3, 0xE4AD89);
        s.DrawGradientRows(0xF6D4BC, 0xE4AD89, 1, 2, 3, H - 5);
        s.DrawGradientRows(0xF6D4BC, 0xE4AD89, W - 3, 2, W - 1, H - 5);
    }
}

void isButton::PaintStyle5Custom(int state)
{
    Surface &s = surface_;
    const int W = s.width();
    const int H = s.height();
    // Every colour of this painter comes from backColor_ through O, except the ring's highlight.
    const auto O = [this](int k) { return OffsetColor(backColor_, k); };
    if (state == Disabled) {
        paintStyle5Disabled(s, backColor_, O(-64), O(-53));
        return;
    }
    if (state == Pressed) {
        // The background colour stays as the previous paint left it.
        s.DrawGradientRows(O(-37), O(-21), 2, 1, W - 1, 4);
        s.DrawGradientRows(O(-21), O(-5), 2, 4, W - 1, H - 8);
        s.DrawGradientRows(O(-5), O(5), 3, H - 4, W - 1, 3);
        s.DrawGradientRows(O(-32), O(-22), 1, 3, 2, H - 5);
        s.DrawGradientRows(O(-24), O(-15), 2, 4, 3, H - 7);
        // These corner pixels go down before the outline, which is drawn last, so the outline's
        // sides and inner corners end on top.
        s.setPixel(1, 2, O(-48));
        s.setPixel(2, 1, O(-48));
        s.setPixel(2, H - 2, O(-5));
        s.setPixel(1, H - 3, O(-16));
        s.setPixel(W - 2, H - 3, O(18));
        s.setPixel(W - 3, H - 2, O(8));
        s.setPixel(W - 3, 1, O(-48));
        s.setPixel(W - 2, 2, O(-37));
        paintStyle5Outline(s, O(-128), O(-96));
        return;
    }
    s.setBackColor(backColor_);
    s.DrawGradientRows(backColor_, O(-15), 1, 1, W - 2, H - 3);
    s.DrawGradientRows(O(21), O(-21), 1, 2, 2, H - 5);
    s.DrawGradientRows(O(-5), O(-32), W - 2, 2, W - 3, H - 5);
    s.DrawLine(2, 1, W - 2, 1, O(5));
    s.DrawLine(1, 2, W - 1, 2, O(2));
    s.DrawLine(2, H - 4, W - 2, H - 4, O(-16));
    s.DrawLine(2, H - 3, W - 2, H - 3, O(-24));
    s.DrawLine(2, H - 2, W - 2, H - 2, O(-37));
    // The border follows the edge lines. Rows 0 and H - 1 span columns 2 to W - 3 and column 0
    // spans rows 2 to H - 3, while the right column covers every row.
    s.DrawLine(2, 0, W - 2, 0, O(-128));
    s.DrawLine(0, 2, 0, H - 2, O(-128));
    s.DrawLine(2, H - 1, W - 2, H - 1, O(-128));
    s.DrawLine(W - 1, 0, W - 1, H, O(-128));
    pixels(s, {{1, 1}, {1, H - 2}, {W - 2, 1}, {W - 2, H - 2}}, O(-128));
    cornerNotches(s, 0, O(-21));
    // Hot uses highlightColor_ and focus alone uses the system highlight; focus shows only with
    // showFocus_ set.
    if (state == Hot || (hasFocus_ && showFocus_)) {
        const Color L = state == Hot ? highlightColor_ : sysColor(COLOR_HIGHLIGHT);
        s.DrawLine(2, 1, W - 2, 1, OffsetColor(L, 85));
        s.DrawLine(2, 2, W - 2, 2, OffsetColor(L, 69));
        s.DrawLine(2, H - 3, W - 2, H - 3, OffsetColor(L, 16));
        s.DrawLine(2, H - 2, W - 2, H - 2, L);
        s.DrawGradientRows(OffsetColor(L, 69), OffsetColor(L, 16), 1, 2, 3, H - 5);
        s.DrawGradientRows(OffsetColor(L, 69), OffsetColor(L, 16), W - 3, 2, W - 1, H - 5);
    }
}

// --- Style 7: flat rounded button with a highlight ring ----------------------

void isButton::PaintStyle7(int state)
{
    Surface &s = surface_;
    const int W = s.width();
    const int H = s.height();
    const Color B = useCustomColors_ ? backColor_ : sysColor(COLOR_BTNFACE);
    const Color Hc = useCustomColors_ ? highlightColor_ : sysColor(COLOR_HIGHLIGHT);
    // Face offsets by state are Normal 8, Hot 24, Pressed -9 and Disabled 18. For example, a hot
    // button gets F = OffsetColor(B, 24) and K = OffsetColor(F, -96).
    int faceOffset = 8;
    if (state == Hot)
        faceOffset = 24;
    else if (state == Pressed)
        faceOffset = -9;
    else if (state == Disabled)
        faceOffset = 18;
    const Color F = OffsetColor(B, faceOffset);
    const Color K = OffsetColor(F, -96);
    const Color A = OffsetColor(B, state == Disabled ? 5 : -21);
    // Both paths call this after their face fill, so the border and notches overwrite the fill's
    // edge pixels.
    const auto frame = [&] {
        s.DrawLine(2, 0, W - 2, 0, K);
        s.DrawLine(0, 2, 0, H - 2, K);
        s.DrawLine(2, H - 1, W - 2, H - 1, K);
        s.DrawLine(W - 1, 0, W - 1, H, K);
        pixels(s, {{1, 1}, {1, H - 2}, {W - 2, 1}, {W - 2, H - 2}}, K);
        cornerNotches(s, 0, A);
    };
    if (state == Pressed) {
        // The background colour stays as the previous paint left it.
        s.DrawGradientRows(OffsetColor(F, -15), F, 1, 1, W - 2, H - 2);
        columnRamp(s, W - 2, 2, H - 3, OffsetColor(F, -21), OffsetColor(F, 21));
        columnRamp(s, 1, 2, H - 3, OffsetColor(F, -32), OffsetColor(F, -5));
        frame();
        // Drawn after the frame, rows H - 2 and 1 take colours from B rather than F.
        s.DrawLine(2, H - 2, W - 2, H - 2, OffsetColor(B, 8));
        s.DrawLine(2, 1, W - 2, 1, OffsetColor(B, -21));
        return;
    }
    const int a = state == Hot ? 16 : 15;
    s.setBackColor(F);
    s.DrawGradientRows(OffsetColor(F, a), OffsetColor(F, -a), 1, 1, W - 2, H - 3);
    columnRamp(s, 1, 2, H - 3, OffsetColor(F, 21), OffsetColor(F, -21));
    columnRamp(s, W - 2, 2, H - 3, OffsetColor(F, -5), OffsetColor(F, -32));
    frame();
    // Normal and Disabled get these lines; a focused normal button has them repainted by the ring
    // below.
    if (state != Hot) {
        s.DrawLine(2, 1, W - 2, 1, OffsetColor(B, 21));
        s.DrawLine(2, H - 2, W - 2, H - 2, OffsetColor(B, -37));
    }
    if (state == Hot || (state == Normal && hasFocus_)) {
        s.DrawLine(2, 1, W - 2, 1, OffsetColor(Hc, 21));
        s.DrawLine(1, 2, W - 1, 2, OffsetColor(Hc, 21));
        s.DrawLine(1, H - 3, W - 1, H - 3, OffsetColor(Hc, -5));
        s.DrawLine(2, H - 2, W - 2, H - 2, OffsetColor(Hc, -21));
    }
}

// --- Style 8: the light button of every window -------------------------------

void isButton::PaintStyle8(int state)
{
    Surface &s = surface_;
    const int W = s.width();
    const int H = s.height();
    const Color B = useCustomColors_ ? backColor_ : sysColor(COLOR_BTNFACE);
    // Every state except Normal takes the same face, so Hot and Disabled differ here only through
    // focus.
    Color F = B;
    if (state != Normal)
        F = useCustomColors_ ? highlightColor_ : OffsetColor(sysColor(COLOR_BTNFACE), 15);
    // The border comes from the base colour, never from the face; only the
    // focus darkens it (and not while pressed).
    const Color K = OffsetColor(B, (state != Pressed && hasFocus_) ? -96 : -48);
    // This is the shadow colour for the outer column and row.
    const Color S = OffsetColor(K, 21);
    const bool pressed = state == Pressed;
    const Color light = OffsetColor(F, 96);

    s.setBackColor(F);
    if (pressed)
        s.DrawGradientRows(OffsetColor(F, -15), OffsetColor(F, 15), 2, 2, W - 3, H - 6);
    else
        s.DrawGradientRows(OffsetColor(F, 15), OffsetColor(F, -15), 2, 2, W - 3, H - 6);
    // The inner lines swap when pressed: light on the top and left normally, and light on the
    // bottom and right while pressed.
    s.DrawLine(2, 1, W - 3, 1, pressed ? F : light);
    s.DrawLine(1, 2, 1, H - 3, pressed ? F : light);
    s.DrawLine(2, H - 3, W - 2, H - 3, pressed ? light : F);
    s.DrawLine(W - 3, 2, W - 3, H - 3, pressed ? light : F);
    // The border box occupies columns 0 to W - 2 and rows 0 to H - 2, leaving column W - 1 and row
    // H - 1 for the shadow.
    s.DrawLine(2, 0, W - 3, 0, K);
    s.DrawLine(0, 2, 0, H - 3, K);
    s.DrawLine(2, H - 2, W - 3, H - 2, K);
    s.DrawLine(W - 2, 2, W - 2, H - 3, K);
    pixels(s, {{1, 1}, {1, H - 3}, {W - 3, 1}, {W - 3, H - 3}}, K);
    s.DrawLine(3, H - 1, W - 4, H - 1, S);
    s.DrawLine(W - 1, 3, W - 1, H - 4, S);
    // Two diagonals round off the shadow's corner, this one from (W - 4, H - 1) to (W - 1, H - 4),
    // and the next one a step nearer the corner in S offset by 15.
    s.DrawLine(W - 4, H - 1, W, H - 5, S);
    s.DrawLine(W - 3, H - 1, W, H - 4, OffsetColor(S, 15));
}

// --- Style 9: the glassy button ----------------------------------------------

void isButton::PaintStyle9(int state)
{
    Surface &s = surface_;
    const int W = s.width();
    const int H = s.height();
    const Color B = useCustomColors_ ? backColor_ : sysColor(COLOR_BTNFACE);
    // Hot and Pressed draw their face from B9; without custom colours it is the same button face
    // as B.
    const Color B9 = useCustomColors_ ? highlightColor_ : sysColor(COLOR_BTNFACE);
    Color F = OffsetColor(B, -15);
    if (state == Hot)
        F = OffsetColor(B9, 1);
    else if (state == Pressed)
        F = OffsetColor(B9, 24);
    else if (state == Disabled)
        F = OffsetColor(B, 15);
    const auto O = [F](int k) { return OffsetColor(F, k); };
    // h(k) is a length measured back from the vertical middle. For H = 24, h(0) = 12, h(4) = 8 and
    // h(7) = 5, so column 2's upper ramp covers 5 rows from row 4.
    const auto h = [H](int k) { return roundEven(H / 2.0 - k); };

    s.setBackColor(F);
    s.DrawGradientRows(O(32), O(-32), 5, 2, W - 5, H - 6);
    columnRamp(s, 0, 0, H - 4, O(128), O(-128));
    // Left bevel.
    columnRamp(s, 2, 4, 4 + h(7), F, O(-37));
    columnRamp(s, 3, 3, 3 + h(7), F, O(-53));
    columnRamp(s, 4, 2, 2 + h(7), F, O(-37));
    columnRamp(s, 5, 2, 2 + h(4), O(37), O(5));
    // The lower bevel segments start near the middle row, at h(2) = 10 for H = 24.
    columnRamp(s, 2, h(2), h(2) + h(5), O(-37), O(-32));
    columnRamp(s, 3, h(3), h(3) + h(3), O(-53), O(-32));
    columnRamp(s, 4, h(4), h(4) + h(1), O(-37), O(-32));
    columnRamp(s, 5, h(4), h(4) + h(3), O(5), O(-5));
    // Lower left curve.
    rowRamp(s, H - 5, 5, 12, O(-53), O(-32), -1);
    rowRamp(s, H - 6, 4, 7, O(-56), O(-32), -1);
    rowRamp(s, H - 7, 3, 5, O(-37), O(-32), -1);
    // Right edges and bevel.
    columnRamp(s, W - 2, 0, H - 4, O(128), O(-128));
    columnRamp(s, W - 1, 0, h(0), O(128), O(-48));
    columnRamp(s, W - 1, h(0), h(0) + h(4), O(-64), O(-8));
    columnRamp(s, W - 4, 4, 4 + h(5), F, O(-37));
    columnRamp(s, W - 5, 3, 3 + h(4), F, O(-48));
    columnRamp(s, W - 6, 2, 2 + h(3), F, O(-37));
    columnRamp(s, W - 7, 2, 2 + h(4), O(37), O(5));
    columnRamp(s, W - 4, h(0), h(0) + h(5), O(-37), O(-21));
    columnRamp(s, W - 5, h(0), h(0) + h(5), O(-48), O(-37));
    columnRamp(s, W - 6, h(0), h(0) + h(4), O(-37), O(-53));
    columnRamp(s, W - 7, h(0), h(0) + h(4), O(-5), O(-37));
    rowRamp(s, H - 4, W - 15, W - 7, O(-32), O(-53));
    // Top edge and glints.
    row(s, 0, 3, W - 4, O(48));
    // Row 1 is filled across and then repainted with F from column 5 to W - 6, leaving only its
    // ends in O(48).
    row(s, 1, 1, W - 2, O(48));
    row(s, 1, 5, W - 6, F);
    rowRamp(s, 2, W - 11, W - 4, O(32), F);
    rowRamp(s, 3, W - 10, W - 5, O(32), F);
    rowRamp(s, 4, W - 9, W - 6, O(32), F);
    s.setPixel(6, 3, O(128));
    // Bottom edge and corners.
    row(s, H - 1, 3, W - 4, O(-16));
    row(s, H - 2, 2, W - 4, O(-128));
    row(s, H - 3, 7, W - 8, F);
    pixels(s, {{1, H - 3}, {W - 3, H - 3}}, O(-112));
    // Like Style 8, a diagonal from (W - 4, H - 1) to (W - 1, H - 4) cuts the bottom-right corner.
    s.DrawLine(W - 4, H - 1, W - 1, H - 4, O(-21));
}

} // namespace controls

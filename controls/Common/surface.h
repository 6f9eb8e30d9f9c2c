#pragma once

#include "platform/Window/Colors.h"

#include <QImage>
#include <QRect>

namespace controls {

using Color = platform::BgrColor;

// Halves to the even neighbour, as the drawing code's conversions round.
int roundEven(double value);

// Colour arithmetic on plain 0x00BBGGRR colours (no system references).
Color AverageColor(Color a, Color b);   // each channel round((a + b) / 2)
Color LightenColor(Color c, int floor); // each channel k + (255 - k) * c \ 255
Color OffsetColor(Color c, int amount); // each channel c + k, clamped to 0..255

// A control's drawing surface: a picture of the control in pixels with a
// background colour. Every write is clipped to the picture, so callers may
// pass coordinates off the surface (small sizes, icon shadows).
class Surface
{
public:
    void resize(int width, int height);
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const QImage &image() const { return image_; }
    QImage &image() { return image_; }

    Color backColor() const { return backColor_; }
    // Sets the background colour and repaints the whole surface in it.
    void setBackColor(Color c);
    // Repaints the whole surface in the background colour.
    void clear();

    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);

    // A one-pixel line from (x1, y1) towards (x2, y2); the end point is not
    // drawn, and the line may run in any direction.
    void DrawLine(int x1, int y1, int x2, int y2, Color c);
    // Right and bottom edges excluded.
    void FillRectColor(const QRect &r, Color c);
    void FillRect(int left, int top, int right, int bottom, Color c);
    void FillArea(int x, int y, int width, int height, Color c);
    // A closed outline over columns x..x + width and rows y..y + height.
    void DrawRectangle(int x, int y, int width, int height, Color c);
    // The platform's 3-D edge on (left, top, right, bottom), right and bottom
    // excluded, in the system colours. `edge` combines the inner and outer
    // raised/sunken borders (1, 2, 4, 8), `flags` the sides (15 all).
    void DrawEdge(int left, int top, int right, int bottom, int edge, int flags);
    // n + 1 rows y0..y0 + n, each a line from x1 to x2 (end excluded), ramping
    // from c1 to c2. Nothing for n <= 0 (a ramp of no steps has no slope).
    void DrawGradientRows(Color c1, Color c2, int x1, int y0, int x2, int n);
    // Columns x1..x2, each a line from y1 to y2 (end excluded), ramping from c1
    // to c2. Nothing when x2 <= x1.
    void DrawGradientColumns(Color c1, Color c2, int x1, int y1, int x2, int y2);
    void DrawEtchedFrame(int x, int y, int width, int height, Color outer, Color inner,
                         Color corner);

private:
    QImage image_;
    Color backColor_ = 0xFFFFFF;
};

// The colour of step i of a ramp of n steps from c1 to c2 (n > 0).
Color rampColor(Color c1, Color c2, int i, int n);

// Edge and side flags of DrawEdge.
enum EdgeFlags : int {
    BDR_RAISEDOUTER = 1,
    BDR_SUNKENOUTER = 2,
    BDR_RAISEDINNER = 4,
    BDR_SUNKENINNER = 8,
    EDGE_RAISED = 5,
    EDGE_SUNKEN = 10,
    BF_LEFT = 1,
    BF_TOP = 2,
    BF_RIGHT = 4,
    BF_BOTTOM = 8,
    BF_RECT = 15,
};

} // namespace controls

#pragma once

// Twips: 1440 to the inch. The settings keep sizes in twips; the windows lay
// out in pixels.
namespace platform::Screen {

// Whole twips per pixel for a resolution in dots per inch: 15 at 96 dpi,
// 12 at 120, 10 at 144 (halves to even). A dpi of 0 or less gives 15.
int twipsPerPixelForDpi(double dpi);

// The primary screen's twips per pixel (15 when there is no screen).
int twipsPerPixelX();
int twipsPerPixelY();

// Conversions with a given scale; pixels from twips halves to even.
int pixelsFromTwips(double twips, int twipsPerPixel);
int twipsFromPixels(int pixels, int twipsPerPixel);

} // namespace platform::Screen

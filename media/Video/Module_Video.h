#pragma once

#include <QString>

// Arithmetic of the video screen: the position caption, the seek bar's knob
// and the volume slider's steps. Kept apart from the widgets so that the
// formulas can be checked on their own.
namespace Module_Video {

// Seconds as the position caption shows them: "mm:ss", "h:mm:ss", and a
// leading "1 day, " / "N days, " past a day. Rounds half to even first.
QString Formatar_Duracao(double segundos);

// The player's length text: the same format without days (hours keep
// counting), "00:00" while the length is unknown. Rounded as the position
// caption is, so that the position shown at the film's end is its length.
QString durationText(double segundos);

// The position caption for `posicao` in a film `duracao` seconds long (0:
// unknown): Formatar_Duracao of the position, held within the film (from 0
// to its length), so that it never reads past the length caption.
QString positionText(double posicao, double duracao);

// Geometry of the seek bar's track: its left edge L, width W and the
// knob's width w, all in pixels.
struct BarGeometry
{
    int L = 0;
    int W = 0;
    int w = 8;
};

// Rounds to a signed 16-bit whole number, half to even; out-of-range values
// saturate so that a wild mouse position cannot wrap around.
int roundTo16(double valor);

// Knob drag: the new knob left for a mouse at `x` (knob pixels) when the
// press was at `inicio`, kept within [L + 5, L + W - 8 - w].
int dragPosition(const BarGeometry &g, int knobLeft, double x, int inicio);

// Press on the bar at `x`: the knob's right edge goes to the pressed point.
int clickPosition(const BarGeometry &g, double x);

// Fraction of the film that a knob at `knobLeft` stands for (0 when the
// track is too short to divide by).
float seekFraction(const BarGeometry &g, int knobLeft);

// Whole seconds to seek to for `fracao` of a film `duracao` seconds long,
// kept within the film: a press left of the track start seeks to 0, one at
// the far right to the last whole second.
double seekTarget(float fracao, double duracao);

// Knob left that the seek-bar timer gives for `posicao` of `duracao`.
int timerPosition(const BarGeometry &g, double posicao, double duracao);

// True when the knob stands in the end zone of the bar.
bool atEnd(const BarGeometry &g, int knobLeft);

// Volume for a knob `t` pixels below the top of the volume track.
int volumeOfPosition(int t);

} // namespace Module_Video

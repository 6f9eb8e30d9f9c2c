#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QSize>
#include <QString>

// The part of a text that a box on screen can show. Laying out or measuring
// a text costs time and memory in proportion to the whole text, whatever the
// box shows of it: a film name of 8 MB held the window for over a second at
// every paint of its cell. Every place that draws or measures a text that
// comes from outside (the catalogue, a message) hands Qt only this part.
//
// A line holds at most kCharsPerPixel characters per pixel of its width (no
// font draws characters that narrow, so the cut never shows in a text that
// ends in the box), and at least kMinLineChars.
namespace platform::shown_text {

inline constexpr int kCharsPerPixel = 2;
inline constexpr int kMinLineChars = 16;

// The most characters a line `widthPx` pixels wide can show.
qsizetype lineCapacity(int widthPx);

// What QPainter::drawText(QRect of `box`, `flags`, text) can show of `text`
// in `font`: the whole text when it is short enough, otherwise as many
// characters as the box can hold, taken from where the alignment shows the
// text (the start for left or top, the end for right or bottom, the middle
// for a centre), never splitting a surrogate pair. A single line
// (Qt::TextSingleLine) holds one line; any other text as many lines as the
// box's height.
QString part(const QString &text, QSize box, int flags, const QFont &font);

// `text` elided at its right end to `widthPx` pixels, as
// QFontMetrics::elidedText does, measuring no more than the line can show.
QString elidedRight(const QString &text, const QFontMetrics &metrics, int widthPx);

// `text` as one line of at most `widthPx` pixels' worth of characters, with
// an ellipsis where it was cut: for labels and tips that grow with their
// text.
QString line(const QString &text, int widthPx);

} // namespace platform::shown_text

#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Numbers and truth values read from text as the old runtime converted
// them, under whose rules the program's files were written (the catalogue's
// grid values above all):
// - blanks around the text are ignored, a sign and an exponent are allowed;
// - '.' is the decimal mark, and so is a single ',' in a text without '.':
//   a number written in a locale with a decimal comma, as an older
//   catalogue wrote a cell's font size ("8,25");
// - a fraction rounds to the nearest whole number, halves to the even one;
// - "&H" and "&O" start hexadecimal and octal numbers, whose bits fill the
//   type asked for: "&HFFFF" is -1 as a 16-bit number, 65535 as a 32-bit one;
//   more bits than 16 are a 32-bit number, so "&HFFFFFFFF" is -1 in both;
// - a text that is no number, or a number outside the type, gives nothing.
namespace platform::convert {

// Halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); never qRound.
double roundHalfEven(double value);

// Whole numbers of 16 ("Integer") and 32 bits ("Long").
std::optional<std::int16_t> toInteger(QStringView text);
std::optional<std::int32_t> toLong(QStringView text);

// "True" or "False" in any letter case, or a number, true when it is not 0.
std::optional<bool> toBoolean(QStringView text);

// The leading number of a text, 0 when there is none; never fails
// ("12abc" -> 12, " 1 2" -> 12 as blanks inside are skipped, "x" -> 0).
double val(const QString &text);

} // namespace platform::convert

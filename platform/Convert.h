#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

// Number conversions with the rules the program's settings and grid values
// were written under: halves round to the even neighbour, whole numbers are
// 16-bit ("Integer") or 32-bit ("Long") and a value outside raises an error,
// a text that is no number raises an error. Callers that skip failing steps
// catch `ConversionError`.
namespace platform::convert {

class ConversionError : public std::runtime_error
{
public:
    enum Code { Overflow = 6, TypeMismatch = 13 };
    ConversionError(Code code, const char *what) : std::runtime_error(what), code_(code) {}
    Code code() const { return code_; }

private:
    Code code_;
};

// Halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); never qRound.
double roundHalfEven(double value);

// Whole numbers of 16 and 32 bits; Overflow outside their range (also for NaN).
std::int16_t toInteger(double value);
std::int32_t toLong(double value);

// A text read as a number: blanks around it are ignored, '.' is the decimal
// mark, a sign and an exponent are allowed, and "&H1F" / "&O17" are hex and
// octal. Anything else, the empty text included, is a TypeMismatch.
double toNumber(const QString &text);
std::int16_t toInteger(const QString &text);
std::int32_t toLong(const QString &text);

// The leading number of a text, 0 when there is none; never fails
// ("12abc" -> 12, " 1 2" -> 12 as blanks inside are skipped, "x" -> 0).
double val(const QString &text);

} // namespace platform::convert

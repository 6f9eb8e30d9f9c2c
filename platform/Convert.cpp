/*
 * Whole numbers are rounded half to even and then range-checked, text becomes a number through an
 * optional &H/&O prefix or else Qt's own parsing, and val reads leading characters one by one and
 * never throws.
 */
#include "platform/Convert.h"

#include <cmath>
#include <limits>

namespace platform::convert {

namespace {

// Rounding comes first: 32767.4 passes as an Integer, while 32767.5 rounds to 32768 and raises
// Overflow.
template <typename Int> Int toWhole(double value)
{
    const double rounded = roundHalfEven(value);
    if (std::isnan(rounded) || rounded < double(std::numeric_limits<Int>::min()) ||
        rounded > double(std::numeric_limits<Int>::max()))
        throw ConversionError(ConversionError::Overflow, "Overflow");
    return static_cast<Int>(rounded);
}

bool parseRadix(const QString &text, double &out)
{
    if (text.size() < 3 || text.at(0) != QLatin1Char('&'))
        return false;
    const QChar kind = text.at(1).toUpper();
    const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
    if (base == 0)
        return false;
    bool ok = false;
    const qulonglong bits = text.mid(2).toULongLong(&ok, base);
    if (!ok || bits > 0xFFFFFFFFull)
        return false;
    // Up to four hex digits are a 16-bit value, more a 32-bit one, both signed.
    if (bits <= 0xFFFF && text.size() - 2 <= (base == 16 ? 4 : 6))
        out = static_cast<std::int16_t>(bits);
    else
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    return true;
}

} // namespace

double roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour.
    return std::nearbyint(value);
}

std::int16_t toInteger(double value)
{
    return toWhole<std::int16_t>(value);
}
std::int32_t toLong(double value)
{
    return toWhole<std::int32_t>(value);
}

double toNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    double radix = 0;
    if (parseRadix(trimmed, radix))
        return radix;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || std::isinf(value) || std::isnan(value))
        throw ConversionError(ConversionError::TypeMismatch, "Type mismatch");
    return value;
}

std::int16_t toInteger(const QString &text)
{
    return toInteger(toNumber(text));
}
std::int32_t toLong(const QString &text)
{
    return toLong(toNumber(text));
}

// A sign counts only before anything else, and the first character that fits nowhere ends the
// number: "1.5.2" gives 1.5 and "1e3" gives 1.
double val(const QString &text)
{
    QString digits;
    bool seenPoint = false;
    bool seenDigit = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            continue;
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && digits.isEmpty()) {
            digits.append(c);
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            digits.append(c);
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            seenDigit = true;
            digits.append(c);
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0;
}

} // namespace platform::convert

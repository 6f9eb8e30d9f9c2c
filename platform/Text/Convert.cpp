/*
 * Turns text into 16-bit and 32-bit whole numbers, truth values and doubles. For whole numbers,
 * whole tries plainNumber first, which needs no copy. It falls back to number, which trims the
 * text, reads "&H"/"&O" bits, then integers, then decimals with a possible decimal comma. That
 * result is rounded half to even and checked against the type's range. toBoolean uses number
 * unrounded, while val scans the leading characters on its own.
 */
#include "platform/Text/Convert.h"

#include <QString>

#include <cmath>
#include <limits>

namespace platform::convert {

namespace {

// A number in plain decimal digits (a minus sign allowed), as the program
// writes them: nearly every number of a catalogue, read without a copy.
std::optional<std::int64_t> plainNumber(QStringView text)
{
    const qsizetype sign = !text.isEmpty() && text.front() == QLatin1Char('-') ? 1 : 0;
    const qsizetype digits = text.size() - sign;
    // Ten digits always fit in 64 bits, so the loop cannot overflow. Longer texts, and "-" alone,
    // are left to number().
    if (digits < 1 || digits > 10)
        return std::nullopt;
    std::int64_t value = 0;
    for (qsizetype i = sign; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            return std::nullopt;
        value = value * 10 + (u - u'0');
    }
    return sign ? -value : value;
}

// "&H..." or "&O...": the bits as a signed number of 16 bits when asked for
// and they fit, else of 32 bits (which a 16-bit type must then hold, as
// &HFFFFFFFF, -1, does); nothing when there are more.
std::optional<double> radixNumber(QStringView text, bool sixteenBits)
{
    // text[1] exists because isRadix has already required at least three characters.
    const char16_t kind = text[1].toUpper().unicode();
    const int base = kind == u'H' ? 16 : 8;
    bool ok = false;
    const qulonglong bits = text.mid(2).toULongLong(&ok, base);
    if (!ok || bits > 0xFFFFFFFFull)
        return std::nullopt;
    // "&HFFFF" gives -1 here, while without sixteenBits it gives 65535 below. "&HFFFFFFFF" gives
    // -1 either way.
    if (sixteenBits && bits <= 0xFFFFull)
        return double(static_cast<std::int16_t>(static_cast<std::uint16_t>(bits)));
    return double(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
}

bool isRadix(QStringView t)
{
    if (t.size() < 3 || t[0] != QLatin1Char('&'))
        return false;
    const char16_t kind = t[1].toUpper().unicode();
    return kind == u'H' || kind == u'O';
}

// The number a text holds, not yet rounded.
std::optional<double> number(QStringView text, bool sixteenBits)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (isRadix(t))
        return radixNumber(t, sixteenBits);
    bool ok = false;
    // Whole numbers that plainNumber refused, such as "+5" or " 7", are read here exactly before
    // any decimal parsing.
    if (const qlonglong whole = t.toLongLong(&ok); ok)
        return double(whole);
    // "8,25" becomes "8.25". "1,2,3" keeps its commas and fails to parse.
    const bool decimalComma = !t.contains(QLatin1Char('.')) && t.count(QLatin1Char(',')) == 1;
    const double value =
        decimalComma ? t.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok)
                     : t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

template <typename Int> std::optional<Int> whole(QStringView text)
{
    constexpr auto kMin = std::numeric_limits<Int>::min();
    constexpr auto kMax = std::numeric_limits<Int>::max();
    if (const auto plain = plainNumber(text))
        return *plain < kMin || *plain > kMax ? std::nullopt : std::optional<Int>(Int(*plain));
    // Only the 16-bit type asks radix texts to fill 16 bits.
    const auto value = number(text, kMax <= std::numeric_limits<std::int16_t>::max());
    if (!value)
        return std::nullopt;
    // "32767.5" rounds to 32768, which the 16-bit range check then rejects.
    const double rounded = roundHalfEven(*value);
    if (rounded < double(kMin) || rounded > double(kMax))
        return std::nullopt;
    return Int(rounded);
}

} // namespace

double roundHalfEven(double value)
{
    // This is half to even only under the default rounding mode of the floating-point environment.
    return std::nearbyint(value);
}

std::optional<std::int16_t> toInteger(QStringView text)
{
    return whole<std::int16_t>(text);
}

std::optional<std::int32_t> toLong(QStringView text)
{
    return whole<std::int32_t>(text);
}

std::optional<bool> toBoolean(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const auto value = number(t, false);
    // The number is not rounded, so "0.4" is true.
    return value ? std::optional<bool>(*value != 0) : std::nullopt;
}

double val(const QString &text)
{
    QString digits;
    bool seenPoint = false;
    bool seenDigit = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            continue;
        // A sign is kept only before anything else. In "1-2" the '-' ends the scan, giving 1.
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
    // Input with no digits gives 0, so "-" or "." gives 0.
    if (!seenDigit)
        return 0;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0;
}

} // namespace platform::convert

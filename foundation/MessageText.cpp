/*
 * Fills numbered markers in a language text from a list of values, shortens values from outside to
 * their two ends, and puts a reason under a message as a filled details text.
 */
#include "foundation/MessageText.h"

namespace message_text {

QString fill(const QString &text, std::initializer_list<QString> values)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only one digit follows the '%', so markers run %1 to %9; a marker past the list stays as
        // written, so "%1 of %2" with {"a"} gives "a of %2".
        const qsizetype number =
            i + 1 < text.size() && text[i] == QLatin1Char('%') ? text[i + 1].digitValue() : -1;
        if (number >= 1 && number <= qsizetype(values.size())) {
            out += *(values.begin() + (number - 1));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString bounded(const QString &value)
{
    constexpr qsizetype kMostShown = 300;
    if (value.size() <= kMostShown)
        return value;
    // Longer values keep their first and last 150 characters around an ellipsis, 301 in all.
    return value.left(kMostShown / 2) + QChar(0x2026) + value.right(kMostShown / 2);
}

QString withDetails(const QString &message, const QString &detailsText, const QString &reason)
{
    // The reason's whitespace runs collapse to single blanks, so a reason of only blanks adds
    // nothing.
    const QString said = reason.simplified();
    if (said.isEmpty())
        return message;
    return message + QStringLiteral("\r\n\r\n") + fill(detailsText, {bounded(said)});
}

} // namespace message_text

#include "platform/Text/ShownText.h"

#include <algorithm>

namespace platform::shown_text {

namespace {

const QChar kEllipsis(0x2026);

enum class From { Start, Middle, End };

// `count` characters of `text` from one end or from its middle, one fewer
// where a surrogate pair would be cut in two.
QString cut(const QString &text, qsizetype count, From from)
{
    qsizetype start = 0;
    if (from == From::End)
        start = text.size() - count;
    else if (from == From::Middle)
        start = (text.size() - count) / 2;
    qsizetype end = start + count;
    if (start > 0 && text.at(start).isLowSurrogate())
        ++start;
    if (end < text.size() && end > start && text.at(end - 1).isHighSurrogate())
        --end;
    return text.mid(start, end - start);
}

// Where the box shows a text that does not fit: the alignment across the
// lines for one line, along them for several.
From shownFrom(int flags, bool oneLine)
{
    if (oneLine)
        return flags & Qt::AlignRight     ? From::End
               : flags & Qt::AlignHCenter ? From::Middle
                                          : From::Start;
    return flags & Qt::AlignBottom    ? From::End
           : flags & Qt::AlignVCenter ? From::Middle
                                      : From::Start;
}

} // namespace

qsizetype lineCapacity(int widthPx)
{
    return std::max<qsizetype>(kMinLineChars, qsizetype(std::max(widthPx, 0)) * kCharsPerPixel);
}

QString part(const QString &text, QSize box, int flags, const QFont &font)
{
    qsizetype room = lineCapacity(box.width());
    // Most texts end here, before any measuring: the list paints through
    // this for every cell.
    if (text.size() <= room)
        return text;
    const bool oneLine = flags & Qt::TextSingleLine;
    if (!oneLine) {
        const int spacing = std::max(1, QFontMetrics(font).lineSpacing());
        room *= std::max(0, box.height()) / spacing + 1;
        if (text.size() <= room)
            return text;
    }
    return cut(text, room, shownFrom(flags, oneLine));
}

QString elidedRight(const QString &text, const QFontMetrics &metrics, int widthPx)
{
    const qsizetype room = lineCapacity(widthPx);
    if (text.size() <= room)
        return metrics.elidedText(text, Qt::ElideRight, widthPx);
    // Longer than the line can show, so elided in any case: the start that
    // could be shown, with the ellipsis that ends it.
    return metrics.elidedText(cut(text, room, From::Start) + kEllipsis, Qt::ElideRight, widthPx);
}

QString line(const QString &text, int widthPx)
{
    const qsizetype room = lineCapacity(widthPx);
    if (text.size() <= room)
        return text;
    return cut(text, room - 1, From::Start) + kEllipsis;
}

} // namespace platform::shown_text

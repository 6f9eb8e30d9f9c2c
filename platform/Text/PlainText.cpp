#include "platform/Text/PlainText.h"

#include <QTextDocument>
#include <QWidget>

namespace platform {

PlainLabel::PlainLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

PlainLabel::PlainLabel(const QString &text, QWidget *parent) : PlainLabel(parent)
{
    setText(text);
}

PlainStaticText::PlainStaticText()
{
    setTextFormat(Qt::PlainText);
}

PlainStaticText::PlainStaticText(const QString &text) : PlainStaticText()
{
    setText(text);
}

namespace plain_text {

QString tip(const QString &text, Qt::WhiteSpaceMode mode)
{
    // Qt's tip label reads its text with Qt::AutoText and offers no way to
    // say otherwise; a text that would be read as markup is handed over as
    // the markup of its own characters instead.
    if (!Qt::mightBeRichText(text))
        return text;
    // Qt's own conversion keeps the spaces of pre as no-break spaces, which
    // make the whole text one word: a tip label, which lays a rich text out
    // in a narrow box when it is short, then breaks that word anywhere
    // ("<b>Bo" / "ld</b>"). A paragraph laid out as pre is never broken.
    if (mode == Qt::WhiteSpacePre)
        return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() +
               QStringLiteral("</p>");
    return Qt::convertFromPlainText(text, mode);
}

void setTip(QWidget *widget, const QString &text)
{
    widget->setToolTip(tip(text));
}

QString windowTitle(const QString &text)
{
    QString title = text;
    return title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

void setWindowTitle(QWidget *widget, const QString &text)
{
    widget->setWindowTitle(windowTitle(text));
}

} // namespace plain_text

} // namespace platform

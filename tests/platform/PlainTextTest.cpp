// Text shown as written: a label, a tip and a window title show the
// characters of a text that looks like markup, and a plain text unchanged.
#include "platform/Text/PlainText.h"

#include <QFontMetricsF>
#include <QTextDocument>
#include <QTransform>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace plain_text = platform::plain_text;

namespace {

// What Qt's tip label shows of a tip: it reads a tip that looks like HTML as
// HTML.
QString shownTip(const QString &tip)
{
    QTextDocument document;
    if (Qt::mightBeRichText(tip))
        document.setHtml(tip);
    else
        document.setPlainText(tip);
    return document.toPlainText();
}

} // namespace

TEST(PlainText, LabelsTipsAndTitlesShowTheirText)
{
    const QString texts[] = {"<b>x</b>",
                             "<img src=\"/dev/zero\">",
                             "<a href=\"http://127.0.0.1:9/\">a</a> after",
                             "&amp; &lt;",
                             "Film [*] one",
                             "[*][*]",
                             "line\n<b>two</b>",
                             "plain, unchanged"};
    QWidget window;
    window.winId(); // the window of the system, which shows the title
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const platform::PlainLabel label(text);
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
        EXPECT_EQ(label.text(), text);
        EXPECT_EQ(shownTip(plain_text::tip(text)), text);
        EXPECT_EQ(shownTip(plain_text::tip(text, Qt::WhiteSpacePre)).replace(QChar::Nbsp, ' '),
                  text);
        plain_text::setWindowTitle(&window, text);
        EXPECT_EQ(window.windowHandle()->title(), text);
        // Drawn as a static text, as wide as its characters (markup would
        // draw "<b>x</b>" as a bold x alone).
        if (!text.contains('\n')) {
            platform::PlainStaticText drawn(text);
            drawn.prepare(QTransform(), window.font());
            EXPECT_NEAR(drawn.size().width(), QFontMetricsF(window.font()).horizontalAdvance(text),
                        1.0);
        }
    }
    // What Qt would show as written is left as it is.
    EXPECT_EQ(plain_text::tip("plain, unchanged"), "plain, unchanged");
    EXPECT_EQ(plain_text::windowTitle("Quorlen"), "Quorlen");
}

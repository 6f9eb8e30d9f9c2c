#pragma once

#include <QLabel>
#include <QStaticText>
#include <QString>

class QWidget;

// Text from outside the program (a club server's answer, the catalogue, a
// file name, a setting, a language file) is shown as the characters it
// holds, never read as markup. Qt reads a label's or a tip's text as HTML
// when it merely looks like HTML (Qt::mightBeRichText): a film title
// `<img src="/dev/zero">` would make the window read that device for ever,
// and any `<img src=...>` makes the program open a local file a server
// chose. Every label of ours is a PlainLabel, every text drawn through
// QPainter::drawStaticText a PlainStaticText, and every tip goes through
// setTip; tests/foundation/core/SourceTreeTest.cpp fails on code that makes
// one another way. (QPainter::drawText never reads markup.)
namespace platform {

// A QLabel whose text format is Qt::PlainText from the start, so no text set
// on it, now or later, is read as markup.
class PlainLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PlainLabel(QWidget *parent = nullptr);
    explicit PlainLabel(const QString &text, QWidget *parent = nullptr);
};

// A QStaticText whose text format is Qt::PlainText from the start (Qt's
// default reads a text that looks like HTML as HTML), so no text set on it,
// now or later, is read as markup.
class PlainStaticText : public QStaticText
{
public:
    PlainStaticText();
    explicit PlainStaticText(const QString &text);
};

namespace plain_text {

// `text` as a tip that Qt shows character for character: unchanged when Qt
// would show it so anyway, otherwise escaped into a paragraph of its own,
// whose spaces break lines as `mode` says (Qt::WhiteSpacePre: lines broken
// only where the text breaks them, every space kept).
QString tip(const QString &text, Qt::WhiteSpaceMode mode = Qt::WhiteSpaceNormal);
// widget->setToolTip(tip(text)).
void setTip(QWidget *widget, const QString &text);

// `text` as a window title that Qt shows as written: Qt drops a "[*]" (its
// mark for unsaved changes) from a title, but shows a doubled one as "[*]".
QString windowTitle(const QString &text);
// widget->setWindowTitle(windowTitle(text)).
void setWindowTitle(QWidget *widget, const QString &text);

} // namespace plain_text

} // namespace platform

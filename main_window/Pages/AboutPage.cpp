/*
 * Builds the About tab's page: a title caption and a read-only text box whose content comes from
 * the language file and the program's version data. The constructor only makes and styles the
 * widgets and leaves the page hidden. loadTexts fills both in the chosen language and can be
 * called again to switch it. place then sets the geometry within the area the window gives.
 */
#include "main_window/Pages/AboutPage.h"

#include "foundation/LanguageText.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowColours.h"
#include "platform/System/Version.h"

#include <QPlainTextEdit>

namespace {

// Fixed texts of the credit and contact lines.
const QString kCredit = QStringLiteral(" The Quorlen developers.");
const QString kContact = QStringLiteral("contact@quorlen.example");

// The program's text: name and version, the about lines, the credit, the
// copyright and the contact, in lines ended as the design wrote them.
QString aboutText(const QString &languageFile)
{
    // Each key is looked up in the one language file passed in, so the whole text changes language
    // together.
    auto T = [&](const LanguageKey &key) { return languageText(key, languageFile); };
    QStringList about;
    // The lines below index about[0] to about[11], so kAboutKeys must yield at least twelve texts,
    // in the order the layout expects.
    for (const LanguageKey &key : Lng::kAboutKeys)
        about << T(key);
    const QString CRLF = QStringLiteral("\r\n");
    QString text = platform::Version::productName() + CRLF;
    // The version is written as major.minor.revision: parts 2, 1 and 7 give "2.1.7" after the
    // translated label and a space.
    text += T(Lng::Main::Label_Version) + " " + QString::number(platform::Version::major()) + "." +
            QString::number(platform::Version::minor()) + "." +
            QString::number(platform::Version::revision()) + CRLF + CRLF;
    text += about[0] + CRLF + about[1] + " " + CRLF + about[2] + CRLF + about[3] + CRLF + CRLF;
    text += about[4] + CRLF + about[5] + CRLF + about[6] + CRLF + CRLF;
    text += about[7] + CRLF + about[8] + CRLF + about[9] + CRLF + about[10] + CRLF + CRLF;
    text += about[11] + kCredit + CRLF + CRLF;
    text += platform::Version::legalCopyright() + CRLF + CRLF;
    text += T(Lng::Main::Label_Contact) + ": " + kContact + CRLF;
    return text;
}

} // namespace

AboutPage::AboutPage(QWidget *parent) : QWidget(parent)
{
    using namespace widget_making;
    setObjectName(QStringLiteral("Frame_Sobre"));
    setBackgroundColor(this, window_colours::kWindowBack);
    Label_Frame_Sobre = makeCaption(this, "Label_Frame_Sobre", window_colours::kPageTitle, 12);
    Text_About = named(new QPlainTextEdit(this), "Text_About");
    Text_About->setReadOnly(true);
    Text_About->setFrameShape(QFrame::NoFrame);
    // The text box's base colour is set to the page's back colour, so the text sits on the page
    // with no visible box.
    QPalette back = Text_About->palette();
    back.setColor(QPalette::Base, window_colours::kWindowBack);
    Text_About->setPalette(back);
    // The page stays hidden until the window shows it with its tab.
    hide();
}

void AboutPage::loadTexts(const QString &languageFile)
{
    setLabelText(Label_Frame_Sobre, languageText(Lng::Main::Tab_About, languageFile));
    Text_About->setPlainText(aboutText(languageFile));
}

void AboutPage::place(const QRect &area)
{
    setGeometry(area);
    Label_Frame_Sobre->move(30, 30);
    // The text starts 20 pixels below the title, with 30-pixel margins left and right.
    Text_About->setGeometry(30, Label_Frame_Sobre->y() + Label_Frame_Sobre->height() + 20,
                            width() - 60, height() - 40);
}

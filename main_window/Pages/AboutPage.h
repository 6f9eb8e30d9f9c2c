#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

// The About tab's page: its title and the program's text (name, version,
// credits, copyright, contact), on the window's back colour. The window
// places it, gives it its texts and shows it with its tab.
class AboutPage : public QWidget
{
    Q_OBJECT
public:
    explicit AboutPage(QWidget *parent);

    // The title and the text in the language of `languageFile`.
    void loadTexts(const QString &languageFile);
    // Takes `area` of the parent and lays the title and text out in it.
    void place(const QRect &area);

private:
    QLabel *Label_Frame_Sobre = nullptr;
    QPlainTextEdit *Text_About = nullptr;
};

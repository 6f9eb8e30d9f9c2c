#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The library page's search box (`Barra_Pesquisa`): the text box of a film
// name and the magnifier. The window places it on its toolbar, and searches
// the films when the box asks.
class SearchBox : public QWidget
{
    Q_OBJECT
public:
    explicit SearchBox(QWidget *parent);

    // Takes `area` of the parent and lays the box and the magnifier out in
    // it.
    void place(const QRect &area);
    // The text takes up to 20 characters, and Enter or the magnifier asks
    // for a search, from the library's events on.
    void connectEvents();
    QString text() const;
    void clear();

Q_SIGNALS:
    // Enter in the box, or a click on the magnifier.
    void searchRequested();

private:
    QLineEdit *Text_Pesquisa = nullptr;
    QLabel *Image_Lupa = nullptr;
};

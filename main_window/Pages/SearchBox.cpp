/*
 * Builds the search box of a text field with a magnifier on its right, and turns Enter or a click
 * on the magnifier into searchRequested.
 */
#include "main_window/Pages/SearchBox.h"

#include "main_window/MouseHooks.h"
#include "main_window/WidgetColours.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowPictures.h"

#include <QLabel>
#include <QLineEdit>

using namespace widget_making;

SearchBox::SearchBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Barra_Pesquisa"));
    setBackgroundColor(this, Qt::white);
    Text_Pesquisa = named(new QLineEdit(this), "Text_Pesquisa");
    Text_Pesquisa->setFrame(false);
    Image_Lupa = makePicture(this, "Image_Lupa", Desenhos::Lupa());
}

void SearchBox::place(const QRect &area)
{
    setGeometry(area);
    // The field is inset 4 px on each side and stops short of the magnifier: a 200 px box with a
    // 16 px magnifier leaves it 176 px wide.
    Text_Pesquisa->setGeometry(4, 4, width() - Image_Lupa->width() - 4 - 4, height() - 8);
    // The magnifier keeps a 4 px margin on the right and is centred vertically.
    Image_Lupa->move(width() - Image_Lupa->width() - 4, (height() - Image_Lupa->height()) / 2);
}

void SearchBox::connectEvents()
{
    // The length limit is set here, with the events, not in the constructor.
    Text_Pesquisa->setMaxLength(20);
    onMouse(Image_Lupa, MouseEvent::Clicked, [this] { Q_EMIT searchRequested(); });
    connect(Text_Pesquisa, &QLineEdit::returnPressed, this, [this] { Q_EMIT searchRequested(); });
}

QString SearchBox::text() const
{
    return Text_Pesquisa->text();
}

void SearchBox::clear()
{
    Text_Pesquisa->clear();
}

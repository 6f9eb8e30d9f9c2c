#pragma once

#include "foundation/Form_Skin/Form_Skin.h"
#include "main_window/FilledShape.h"
#include "main_window/WidgetColours.h"

#include <QLabel>
#include <QWidget>

// Helpers that create a control of the main window with its design name and
// state. Ownership goes to the parent, as with every Qt child.
namespace controls {
class Q_Shape;
}

namespace widget_making {

// A picture of the skin, by its name.
inline QPixmap skinPicture(const QString &name)
{
    return Form_Skin::instance().picture(name);
}

template <class T> T *named(T *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// A borderless picture box with a solid back colour.
QWidget *makePanel(QWidget *pai, const char *nome, const QColor &cor);
// An auto-sized caption.
QLabel *makeCaption(QWidget *pai, const char *nome, const QColor &cor = QColor(0x33, 0x33, 0x33),
                    int pontos = 0);
// An image holding a picture, sized to it.
QLabel *makePicture(QWidget *pai, const char *nome, const QPixmap &imagem);
FilledShape *makeOutline(QWidget *pai, const char *nome, const QColor &borda,
                         const QColor &preenchimento = QColor());
controls::Q_Shape *makeButton(QWidget *pai, const char *nome);

// A framed text box: a white bar holding the borderless text control and a
// thin outline, named "Barra_Text_<nome>", "Text_<nome>" and
// "Contorno_<nome>"; `grande` for the comments' many-line box.
struct TextBox
{
    QWidget *barra = nullptr;
    QWidget *texto = nullptr;
    FilledShape *contorno = nullptr;
    bool grande = false;
};
TextBox createTextBox(QWidget *pai, const QString &nome, QWidget *texto, bool grande);
// Sizes the box to the skin's text box picture and places its text and
// outline inside.
void Desenhar_Caixa_de_Texto(const TextBox &caixa);

} // namespace widget_making

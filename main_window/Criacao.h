#pragma once

#include "main_window/FilledShape.h"
#include "main_window/WidgetColours.h"

#include <QLabel>
#include <QWidget>

// Helpers that create a control of the main window with its design name and
// state. Ownership goes to the parent, as with every Qt child.
namespace controls {
class Q_Shape;
}

namespace Criacao {

template <class T> T *Nomear(T *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// A borderless picture box with a solid back colour.
QWidget *Painel(QWidget *pai, const char *nome, const QColor &cor);
// An auto-sized caption.
QLabel *Rotulo(QWidget *pai, const char *nome, const QColor &cor = QColor(0x33, 0x33, 0x33),
               int pontos = 0);
// An image holding a picture, sized to it.
QLabel *Imagem(QWidget *pai, const char *nome, const QPixmap &imagem);
FilledShape *Contorno(QWidget *pai, const char *nome, const QColor &borda,
                      const QColor &preenchimento = QColor());
controls::Q_Shape *Botao(QWidget *pai, const char *nome);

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

} // namespace Criacao

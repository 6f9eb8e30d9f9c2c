#pragma once

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <functional>

// Small building blocks of the main window: an outline shape, and hooks that
// give any widget the click, double-click, mouse-move and press/release
// handlers of the window's design.

// A rectangle with an optional fill and a border; mouse events pass through
// to the control below, as with a drawn shape.
class Forma : public QWidget
{
public:
    explicit Forma(QWidget *parent, QColor borda, QColor preenchimento = QColor());
    void Definir_Cores(QColor borda, QColor preenchimento = QColor());
    QColor Borda() const { return borda_; }
    QColor Preenchimento() const { return preenchimento_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor borda_;
    QColor preenchimento_;
};

// A check box whose third, dimmed state is set only from code (a stored
// value of 2): a user's click ticks an unticked box and unticks any other,
// so a click can never leave the box in a state that disables the feature.
class Caixa_Dois_Estados : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override;
};

// A label with a solid back colour that can be read back (the tabs, swatches,
// strips and plates whose colour the program tests).
void Definir_Cor_Fundo(QWidget *w, const QColor &cor);
QColor Cor_Fundo(const QWidget *w);
void Definir_Cor_Texto(QWidget *w, const QColor &cor);
QColor Cor_Texto(const QWidget *w);

// Sets a label's text and sizes the label to it at once: later layout formulas
// read the width.
void Definir_Texto(QLabel *label, const QString &texto);

enum class Evento { Clique, Duplo_Clique, Premir, Mover, Largar };

// Calls `fn` on the given mouse event of `w`. A click is a left-button release
// inside the widget, as a user expects. Mouse tracking is switched on for
// Mover so that moves without a pressed button arrive too.
void Ligar(QWidget *w, Evento evento, std::function<void()> fn);
// Same, with the mouse position in the widget and the button pressed.
void Ligar_Rato(QWidget *w, Evento evento,
                std::function<void(QPoint posicao, Qt::MouseButton botao)> fn);

// Pictures of the window, drawn here at the sizes the layout expects.
namespace Desenhos {
QPixmap Lupa();                  // 16 x 16
QPixmap Botao_Leitor(char tipo); // 'p','P','<','>','m'
QPixmap Informacao();            // 16 x 16
QPixmap Erro();                  // 16 x 16
QPixmap Logotipo();              // 200 x 200
QPixmap Tema();                  // 14 x 14 theme button
QPixmap Actualizar();            // 14 x 14 update button
QPixmap Pega();                  // 7 x 7 resize grip
} // namespace Desenhos

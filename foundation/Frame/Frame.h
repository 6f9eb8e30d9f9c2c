#pragma once

#include <QColor>
#include <QMouseEvent>
#include <QPoint>
#include <QRegion>
#include <QWidget>

class QLineEdit;

// Helpers shared by the borderless windows of both programs: the layout of
// the frame parts, the framed text box, title-bar dragging and the rounded
// top corners.

// The frame parts of a window. A window hands its own parts to the layout
// routine; the parts a call does not ask for may stay null.
struct FrameParts
{
    QWidget *window = nullptr;
    QWidget *Shape_Contorno = nullptr;
    QWidget *Barra_ControlBox = nullptr;
    QWidget *Label_Titulo = nullptr;
    QWidget *Botao_Fechar = nullptr;
    QWidget *Botao_Maximizar = nullptr;
    QWidget *Botao_Restaurar = nullptr;
    QWidget *Botao_Minimizar = nullptr;
    QWidget *Frame_Botoes = nullptr;
    QWidget *Frame_Centro = nullptr;
};

// Lays out the frame from the window's client size and the heights of the
// skin store's Fundo_Barra_ControlBox (title bar) and Fundo_Frame_Botoes
// (button bar). Does nothing while the window is minimised.
void Desenhar_Moldura_Formulario(const FrameParts &parts, bool captionOffset, bool windowButtons,
                                 bool centrePanel, bool buttonBar);

// Sizes a text-box bar from the skin store's one-line (Caixa_de_Texto) or
// multi-line (Caixa_de_Observacoes) template and centres the text box in it
// with 8 pixels of margin; the outline covers the whole bar.
void Desenhar_Caixa_de_Texto(QWidget *bar, QWidget *textBox, QWidget *outline, bool multiLine);

// Title-bar dragging. The window follows the cursor by the cursor's motion
// since the previous step. A step whose event no longer holds any mouse
// button ends the drag instead of moving: a release that never arrived (a
// modal box opened mid-drag) must not let a later hover move the window.
// Where the window system does not let a program place its own windows
// (Wayland), the start hands the drag to the window system's move instead.
void Iniciar_Arrastar_Form(QWidget *window, QPoint cursorGlobal);
void Arrastar_Form(QWidget *window, QPoint cursorGlobal, Qt::MouseButtons held);
void Terminar_Arrastar_Form(QWidget *window);

// Wires the three drag routines to the mouse events of a title bar or caption
// (press, move, release; any button starts a drag).
void connectTitleBarDrag(QWidget *dragHandle, QWidget *window);

// Gives the window a mask whose two top corners are rounded with a 7 by 7
// pixel ellipse; the bottom corners stay square. The mask follows every
// later resize of the window, so a window that grows is never cut off.
void Arredondar_Cantos(QWidget *window);
// The region Arredondar_Cantos gives a window of this size.
QRegion roundedTopCornersRegion(QSize size);

// A plain coloured panel (the title bar, the button bar, the centre panel).
class ColourPanel : public QWidget
{
public:
    explicit ColourPanel(QColor colour, QWidget *parent = nullptr);
    void setColour(QColor colour);
};

// An outline shape: a one-pixel border, optionally with rounded corners,
// drawn over an empty inside. It never takes the mouse, so the controls
// below it stay usable.
class OutlineShape : public QWidget
{
public:
    explicit OutlineShape(QColor border, qreal radius = 0, QWidget *parent = nullptr);
    void setFill(QColor fill)
    {
        fill_ = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor border_;
    QColor fill_;
    qreal radius_;
};

// The parts of a framed one-line text box, made by makeFramedTextBox and laid
// out by Desenhar_Caixa_de_Texto: a white bar, the borderless text box inside
// it and the rounded grey outline over the bar. Extra parts (an arrow, a
// button) go on the bar.
struct FramedTextBox
{
    ColourPanel *bar = nullptr;
    QLineEdit *text = nullptr;
    OutlineShape *outline = nullptr;
};
FramedTextBox makeFramedTextBox(QWidget *parent, const QString &barName, const QString &textName,
                                const QString &outlineName);

#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// The volume pop-up above the speaker button: the volume as a number and a
// vertical track whose knob sets the volume (loud at the top, quiet at the
// bottom). It only moves its knob; the owner applies the position to the
// player whenever `Verificar` is raised.
class Barra_Volume : public QWidget
{
    Q_OBJECT

public:
    explicit Barra_Volume(QWidget *parent = nullptr);

    static constexpr QSize Tamanho{33, 137};
    static constexpr QSize Tamanho_Pista{17, 89};
    static constexpr QSize Tamanho_Slide{17, 6};
    static constexpr int Largura_Fundo = 7;

    QLabel *Label_Slide_Som() const { return label_; }
    QWidget *Picture_Slide_Som() const { return pista_; }
    QWidget *Slide_Som() const { return slide_; }
    QWidget *Fundo_Slide_Som() const { return fundo_; }
    QWidget *Fundo_Percentagem_Som() const { return percentagem_; }

    // The knob's Top in the track: the volume position.
    int volumeKnobTop() const { return slide_->y(); }
    void setVolumeKnobTop(int top);
    void setBackgroundHeight(int altura);
    void setThemeColor(const QColor &cor);

Q_SIGNALS:
    // The knob's position must be applied to the player.
    void Verificar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A click on the pop-up's background or number stays in the pop-up: only
    // a click outside closes it.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void Slide_Som_MouseDown(double y);
    void Slide_Som_MouseMove(double y);
    void Slide_Som_MouseUp();
    void Picture_Slide_Som_MouseDown(double y);

    QLabel *label_;
    QWidget *pista_;
    QWidget *percentagem_;
    QWidget *fundo_;
    QWidget *slide_;
    bool arrastar_ = false;  // a knob drag is under way
    int inicioArrastoY_ = 0; // where in the knob it was pressed
};

#pragma once

#include "media/Video/Module_Video.h"

#include <QColor>
#include <QWidget>

// The seek bar of the player bar: a grey track over its whole width, the
// played part in the accent colour and a knob that the user drags or that a
// press on the bar moves. The player is told only at the release.
class Barra_Progresso : public QWidget
{
    Q_OBJECT

public:
    explicit Barra_Progresso(QWidget *parent = nullptr);

    static constexpr int Altura = 7;        // the track's height
    static constexpr int Largura_Slide = 8; // the knob's width

    Module_Video::BarGeometry Geometria() const;

    // The knob (`Slide`) and the played part (`Image_Progresso`).
    QWidget *Slide() const { return slide_; }
    QWidget *Image_Progresso() const { return progresso_; }
    int knobLeft() const { return slide_->x(); }
    void setKnobLeft(int left);
    void setProgress(int left, int width);
    void showKnob(bool visible);
    void setThemeColor(const QColor &cor);

    bool A_Arrastar_Slide() const { return arrastar_; }

Q_SIGNALS:
    // The user asked to play from `fracao` of the film (release of the knob
    // or a press on the bar).
    void seekRequested(float fracao);
    // Any click on the bar or its knob; the host closes its pop-ups.
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void Slide_MouseDown(double x);
    void Slide_MouseMove(double x);
    void Slide_MouseUp();
    void Barra_Progresso_MouseDown(double x);

    QWidget *slide_;
    QWidget *progresso_;
    bool arrastar_ = false;  // a knob drag is under way
    int inicioArrastoX_ = 0; // where in the knob it was pressed
    bool pressionado_ = false;
};

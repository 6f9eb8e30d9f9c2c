#pragma once

#include <QColor>
#include <QWidget>

// A rectangle with an optional fill and a border; mouse events pass through
// to the control below, as with a drawn shape.
class FilledShape : public QWidget
{
public:
    explicit FilledShape(QWidget *parent, QColor borda, QColor preenchimento = QColor());

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor borda_;
    QColor preenchimento_;
};

#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

// A label with a solid back colour that can be read back (the tabs, swatches,
// strips and plates whose colour the program tests).
void setBackgroundColor(QWidget *w, const QColor &cor);
QColor backgroundColor(const QWidget *w);
void setTextColor(QWidget *w, const QColor &cor);
QColor textColor(const QWidget *w);

class GridControl;
// The selection colour of a grid, and the highlight of a widget's palette in
// both the active and the inactive group, so that a list that loses focus
// keeps the accent.
void setGridAccent(GridControl *g, const QColor &cor);

// Sets a label's text and sizes the label to it at once: later layout formulas
// read the width.
void setLabelText(QLabel *label, const QString &texto);

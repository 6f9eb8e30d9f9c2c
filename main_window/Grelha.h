#pragma once

#include "platform/FlexGrid.h"

#include <QWidget>

// A grid on the main window: the grid data and a plain painting of it (rows
// and columns in twips, fixed rows in the fixed colour, the selected row in
// the selection colour, which stays the same when the grid loses focus).
// Clicks and mouse moves go to the data's Click and MouseMove events, with
// the mouse cell kept up to date.
class Grelha : public QWidget
{
public:
    explicit Grelha(QWidget *parent);
    platform::FlexGrid &dados() { return dados_; }
    const platform::FlexGrid &dados() const { return dados_; }
    // Row at a y position in pixels (-1 below the last row).
    int Linha_Em(int y) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;

private:
    platform::FlexGrid dados_;
    int premida_ = -1;
};

#include "main_window/Grelha.h"

#include "platform/Colors.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int Twips_Por_Pixel = 15;
int Pixeis(int twips)
{
    return twips / Twips_Por_Pixel;
}
} // namespace

Grelha::Grelha(QWidget *parent) : QWidget(parent)
{
    // Mouse tracking is on so that mouseMoveEvent runs with no button held, and the grid's
    // selection and cell-entry signals each trigger a repaint.
    setMouseTracking(true);
    connect(&dados_, &platform::FlexGrid::SelChange, this, qOverload<>(&QWidget::update));
    connect(&dados_, &platform::FlexGrid::EnterCell, this, qOverload<>(&QWidget::update));
}

// Walks the rows in the order paintEvent draws them, skipping the scrolled-off rows between
// FixedRows and TopRow, and returns -1 below the last row. With one fixed row, TopRow 5 and rows
// of 300 twips (20 px), y = 25 falls in the second band, which is row 5.
int Grelha::Linha_Em(int y) const
{
    int topo = 0;
    for (int r = 0; r < dados_.Rows(); ++r) {
        if (r >= dados_.FixedRows() && r < dados_.TopRow())
            continue;
        const int h = Pixeis(dados_.RowHeight(r));
        if (y >= topo && y < topo + h)
            return r;
        topo += h;
    }
    return -1;
}

void Grelha::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), platform::toQColor(dados_.BackColorBkg()));
    // The selection runs from Row to RowSel in whichever order they stand, and covers every column
    // of the non-fixed cells.
    const int r0 = qMin(dados_.Row(), dados_.RowSel());
    const int r1 = qMax(dados_.Row(), dados_.RowSel());
    int topo = 0;
    // Drawing stops once the next row would start at or below the widget's bottom edge.
    for (int r = 0; r < dados_.Rows() && topo < height(); ++r) {
        if (r >= dados_.FixedRows() && r < dados_.TopRow())
            continue;
        const int h = Pixeis(dados_.RowHeight(r));
        if (h <= 0)
            continue;
        int esquerda = 0;
        for (int c = 0; c < dados_.Cols(); ++c) {
            const int w = Pixeis(dados_.ColWidth(c));
            if (w <= 0)
                continue;
            const QRect celula(esquerda, topo, w, h);
            const bool fixa = r < dados_.FixedRows() || c < dados_.FixedCols();
            const bool seleccionada = !fixa && r >= r0 && r <= r1;
            QColor fundo = platform::toQColor(fixa ? dados_.BackColorFixed() : dados_.BackColor());
            QColor texto = platform::toQColor(fixa ? dados_.ForeColorFixed() : dados_.ForeColor());
            if (seleccionada) {
                fundo = platform::toQColor(dados_.BackColorSel());
                texto = platform::toQColor(dados_.ForeColorSel());
            }
            p.fillRect(celula, fundo);
            p.setPen(texto);
            // Text is inset 4 px on the left and 2 px on the right, and centred vertically in the
            // cell.
            p.drawText(celula.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       dados_.TextMatrix(r, c));
            esquerda += w;
        }
        topo += h;
    }
}

void Grelha::mousePressEvent(QMouseEvent *e)
{
    premida_ = Linha_Em(int(e->position().y()));
    // A press on a fixed row, on the current row or below the last row (-1) changes nothing. Any
    // other row becomes current, with its selection spanning column 0 to the last column.
    if (premida_ >= dados_.FixedRows() && premida_ != dados_.Row()) {
        dados_.setRow(premida_);
        dados_.setCol(0);
        dados_.setColSel(dados_.Cols() - 1);
    }
}

void Grelha::mouseReleaseEvent(QMouseEvent *e)
{
    // Click is sent for a left-button release inside the widget, wherever the press began.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT dados_.Click();
    premida_ = -1;
}

void Grelha::mouseMoveEvent(QMouseEvent *e)
{
    dados_.setMouseCell(Linha_Em(int(e->position().y())), 0);
    // The mouse cell's column is always 0. MouseMove gets 0 for button and shift, and the position
    // in twips: pixels times 15.
    Q_EMIT dados_.MouseMove(0, 0, e->position().x() * Twips_Por_Pixel,
                            e->position().y() * Twips_Por_Pixel);
}

void Grelha::mouseDoubleClickEvent(QMouseEvent *)
{
    Q_EMIT dados_.DblClick();
}

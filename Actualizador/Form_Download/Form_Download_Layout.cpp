/*
 * Places the window's controls from the skin's sizes and fixed design positions.
 * Desenhar_Formulario first works out the window size from the skin pieces and the label heights.
 * When the window is not that size, it resizes and returns, relying on the resize to call it
 * again. Only at the right size does it draw the frame and move the buttons, the folder box, the
 * check box and the transfer controls.
 */
#include "Actualizador/Form_Download/Form_Download.h"

#include "Actualizador/Form_Skin/Form_Skin.h"
#include "controls/Q_Image/q_image.h"
#include "controls/Q_ProgressBar/q_progressbar.h"
#include "controls/isButton/isbutton.h"

#include <QCheckBox>
#include <QLineEdit>

namespace Actualizador {

namespace {

// Design places in pixels.
constexpr int kMargin = 16;       // Label_Pasta's Left and Top
constexpr int kButtonTop = 8;     // OK and Cancel in the button bar
constexpr int kStateTop = 128;    // Label_Estado_Transferencia
constexpr int kLineTop = 136;     // Line1
constexpr int kProgressTop = 152; // ProgressBar1
constexpr int kProgressHeight = 17;
constexpr int kCheckHeight = 14;

} // namespace

void Form_Download::Desenhar_Formulario()
{
    // A minimized window has no size worth laying out.
    if (isMinimized())
        return;
    const Form_Skin &skin = Form_Skin::instance();
    const QSize box = skin.size(QStringLiteral("Caixa_de_Texto"));
    Barra_Text_Pasta_Destino->resize(box.width(), Barra_Text_Pasta_Destino->height());
    Check_Iniciar_Programa->adjustSize();
    // adjustSize gives the width the text needs; the height is then fixed at 14.
    Check_Iniciar_Programa->resize(Check_Iniciar_Programa->width(), kCheckHeight);

    // With a 300-pixel text box this gives 16 + 300 + 16 + 20 = 352.
    const int width = kMargin * 2 + box.width() + 20;
    const int height = kMargin + skin.height(QStringLiteral("Fundo_Barra_ControlBox")) +
                       Label_Pasta->height() + 3 + box.height() + 12 +
                       Check_Iniciar_Programa->height() + 3 +
                       skin.height(QStringLiteral("Fundo_Frame_Botoes")) + kMargin * 2 + 90;
    if (size() != QSize(width, height)) {
        resize(width, height); // the resize comes back here
        return;
    }

    Desenhar_Moldura_Formulario(frameParts(), false, false, true, true);

    const int barWidth = Frame_Botoes->width();
    // Cancel sits 8 pixels from the bar's right edge and OK sits 8 pixels to its left, both 8 from
    // the top.
    Botao_Cancelar->move(barWidth - Botao_Cancelar->width() - kButtonTop, kButtonTop);
    Botao_Ok->move(Botao_Cancelar->x() - Botao_Ok->width() - kButtonTop, kButtonTop);

    Desenhar_Caixa_de_Texto(Barra_Text_Pasta_Destino, Text_Pasta_Destino, Contorno_Pasta_Destino,
                            false);
    // Centres the search button vertically and leaves the same gap at its right.
    const int searchTop = (Barra_Text_Pasta_Destino->height() - Botao_Pesquisar->height()) / 2;
    Botao_Pesquisar->move(Barra_Text_Pasta_Destino->width() - Botao_Pesquisar->width() - searchTop,
                          searchTop);
    // The typed path stops short of the folder button.
    Text_Pasta_Destino->resize(Botao_Pesquisar->x() - Text_Pasta_Destino->x() - 4,
                               Text_Pasta_Destino->height());
    Botao_Pesquisar->raise();

    Label_Pasta->move(kMargin, kMargin);
    Barra_Text_Pasta_Destino->move(kMargin, kMargin + Label_Pasta->height() + 3);
    // bottom() is the bar's last row, so +1 is the row below it, then a 12-pixel gap.
    Check_Iniciar_Programa->move(kMargin, Barra_Text_Pasta_Destino->geometry().bottom() + 1 + 12);
    // The picture covers the check box exactly and is raised so it gets the clicks.
    Pic_Iniciar_Programa->move(Check_Iniciar_Programa->pos());
    Pic_Iniciar_Programa->raise();

    const int inner = Barra_Text_Pasta_Destino->width();
    // A one-pixel line at 136; the caption at 128 is raised above it and covers part of it.
    Line1->setGeometry(kMargin, kLineTop, inner, 1);
    Label_Estado_Transferencia->move(kMargin + 6, kStateTop);
    Label_Estado_Transferencia->raise();
    ProgressBar1->setGeometry(kMargin, kProgressTop, inner, kProgressHeight);

    // A one-pixel rule across the top of the button bar.
    Label_Linha->setGeometry(0, 0, Frame_Botoes->width(), 1);
}

} // namespace Actualizador

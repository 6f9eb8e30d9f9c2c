#pragma once

#include <QPixmap>

// Pictures of the window, drawn here at the sizes the layout expects.
namespace Desenhos {
QPixmap Lupa();                         // 16 x 16
QPixmap playerButtonPicture(char tipo); // 'p','P','<','>','m'
QPixmap Informacao();                   // 16 x 16
QPixmap Erro();                         // 16 x 16
QPixmap Tema();                         // 14 x 14 theme button
QPixmap Actualizar();                   // 14 x 14 update button
QPixmap Pega();                         // 7 x 7 resize grip
} // namespace Desenhos

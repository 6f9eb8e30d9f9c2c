#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

// The player's pictures, drawn flat in one colour so that each button can
// show a resting, a hover and a pressed state. Names: "play", "pause",
// "previous", "next", "speaker", "stretch", "fullscreen"; "logo" is the idle
// picture of the video page and keeps its own colours.
namespace Imagens_Video {

// The picture `nome` drawn in `cor` at `tamanho` (its own size when empty).
QPixmap Imagem(const QString &nome, const QColor &cor = Qt::white, QSize tamanho = {});

// The natural size of the picture `nome`.
QSize Tamanho(const QString &nome);

struct Estados
{
    QPixmap normal;  // at rest: light grey
    QPixmap over;    // under the mouse: white
    QPixmap pressed; // held down: the skin's accent
};
Estados Botao(const QString &nome, const QColor &corTema);

} // namespace Imagens_Video

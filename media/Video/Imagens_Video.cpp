/*
 * Builds the button pictures from SVG resources. Svg reads the named file from the :/video folder
 * and replaces each "currentColor" with the requested colour in #rrggbb form. Tamanho reports the
 * drawing's default size. Imagem paints the drawing antialiased onto a transparent pixmap. Botao
 * makes three such pixmaps, one per button state. A missing or unparsable resource yields an empty
 * size or a null pixmap.
 */
#include "media/Video/Imagens_Video.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// The pictures live in a static library: make sure the linker keeps them.
static void initResources()
{
    // The static lambda runs only on the first call, so the resources are registered once per
    // process.
    static const bool feito = [] {
        Q_INIT_RESOURCE(video);
        return true;
    }();
    (void)feito;
}

namespace Imagens_Video {

namespace {

QByteArray Svg(const QString &nome, const QColor &cor)
{
    initResources();
    QFile f(QStringLiteral(":/video/%1.svg").arg(nome));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = f.readAll();
    svg.replace("currentColor", cor.name(QColor::HexRgb).toLatin1());
    return svg;
}

} // namespace

QSize Tamanho(const QString &nome)
{
    QSvgRenderer r(Svg(nome, Qt::white));
    return r.isValid() ? r.defaultSize() : QSize();
}

QPixmap Imagem(const QString &nome, const QColor &cor, QSize tamanho)
{
    QSvgRenderer r(Svg(nome, cor));
    if (!r.isValid())
        return {};
    if (tamanho.isEmpty())
        tamanho = r.defaultSize();
    QPixmap pm(tamanho);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    r.render(&p);
    return pm;
}

Estados Botao(const QString &nome, const QColor &corTema)
{
    return {Imagem(nome, QColor(0xC8, 0xC8, 0xC8)), Imagem(nome, Qt::white), Imagem(nome, corTema)};
}

} // namespace Imagens_Video

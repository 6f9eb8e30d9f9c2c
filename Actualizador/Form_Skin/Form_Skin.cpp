/*
 * Answers the updater's picture and size queries. Names beginning "Pic_" are swatches made here as
 * 17×17 pixmaps of a fixed colour; every other name goes to the shared foundation Form_Skin.
 * corDoTema turns a skin word into one of the same colour numbers, or into the bar's design
 * colour.
 */
#include "Actualizador/Form_Skin/Form_Skin.h"

#include "foundation/Form_Skin/Form_Skin.h"

namespace Actualizador {

namespace {

bool isSwatch(const QString &name)
{
    return name.startsWith(QLatin1String("Pic_"));
}

quint32 swatchColour(const QString &name)
{
    if (name == QLatin1String("Pic_Rosa"))
        return Form_Skin::Pic_Rosa;
    if (name == QLatin1String("Pic_Azul"))
        return Form_Skin::Pic_Azul;
    if (name == QLatin1String("Pic_Verde"))
        return Form_Skin::Pic_Verde;
    // Any other "Pic_" name gets the orange colour.
    return Form_Skin::Pic_Laranja;
}

} // namespace

const Form_Skin &Form_Skin::instance()
{
    // Built on the first call and shared by every later call.
    static const Form_Skin store;
    return store;
}

QSize Form_Skin::size(const QString &name) const
{
    if (isSwatch(name))
        return {17, 17};
    return ::Form_Skin::instance().size(name);
}

QPixmap Form_Skin::picture(const QString &name) const
{
    if (isSwatch(name)) {
        QPixmap swatch(size(name));
        const quint32 bgr = swatchColour(name);
        // Colour numbers keep red in the low byte: Pic_Laranja 0x0080FF gives red 0xFF, green 0x80
        // and blue 0x00.
        swatch.fill(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
        return swatch;
    }
    return ::Form_Skin::instance().picture(name);
}

quint32 Form_Skin::corDoTema(const QString &skin)
{
    // An unset skin is drawn as Pink.
    if (skin.isEmpty() || skin == QLatin1String("Pink"))
        return Pic_Rosa;
    if (skin == QLatin1String("Blue"))
        return Pic_Azul;
    if (skin == QLatin1String("Green"))
        return Pic_Verde;
    if (skin == QLatin1String("Orange"))
        return Pic_Laranja;
    return Cor_Barra_Desenho;
}

} // namespace Actualizador

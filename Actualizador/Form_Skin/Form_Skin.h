#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace Actualizador {

// The updater's never-shown store: the pictures its frame and check box
// read, the message icons, and the four accent swatches of the progress bar.
// The pictures are the program's own skin pictures, so both programs look
// alike.
class Form_Skin
{
public:
    static const Form_Skin &instance();

    // Fundo_Barra_ControlBox, Fundo_Frame_Botoes, Caixa_de_Texto,
    // Check_Normal, Check_Over, Icon_Info, Icon_Error, Botao_Pesquisar and
    // the swatches Pic_Rosa, Pic_Azul, Pic_Verde, Pic_Laranja.
    QSize size(const QString &name) const;
    int width(const QString &name) const { return size(name).width(); }
    int height(const QString &name) const { return size(name).height(); }
    QPixmap picture(const QString &name) const;

    // The swatches' back colours as colour numbers (0xBBGGRR).
    static constexpr quint32 Pic_Rosa = 0x4914ED;
    static constexpr quint32 Pic_Azul = 0xDFB000;
    static constexpr quint32 Pic_Verde = 0x15DD5B;
    static constexpr quint32 Pic_Laranja = 0x0080FF;
    // The progress bar's design colour, kept for an unknown skin.
    static constexpr quint32 Cor_Barra_Desenho = 0xCBB534;

    // The accent of the progress bar for a [Settings] Skin value: an exact,
    // case-sensitive match; "" counts as "Pink"; any other word keeps the
    // bar's design colour.
    static quint32 corDoTema(const QString &skin);

private:
    Form_Skin() = default;
};

} // namespace Actualizador

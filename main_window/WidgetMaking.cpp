/*
 * Child controls of the main window are created and given their design names through named().
 * Panels, captions, pictures, outlines and buttons each take one call. A text box takes two steps:
 * createTextBox moves the given text control into a white bar with an outline, then
 * Desenhar_Caixa_de_Texto sizes the bar from the skin and lays out both parts inside it.
 */
#include "main_window/WidgetMaking.h"

#include "controls/Q_Shape/q_shape.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "platform/Text/PlainText.h"

namespace widget_making {

QWidget *makePanel(QWidget *pai, const char *nome, const QColor &cor)
{
    auto *w = named(new QWidget(pai), nome);
    setBackgroundColor(w, cor);
    return w;
}

QLabel *makeCaption(QWidget *pai, const char *nome, const QColor &cor, int pontos)
{
    auto *l = named(new platform::PlainLabel(pai), nome);
    setTextColor(l, cor);
    // A zero or negative size keeps the font the label inherited.
    if (pontos > 0) {
        QFont f = l->font();
        f.setPointSize(pontos);
        l->setFont(f);
    }
    // Sized after the font change so the size fits the final font.
    l->adjustSize();
    return l;
}

QLabel *makePicture(QWidget *pai, const char *nome, const QPixmap &imagem)
{
    auto *l = named(new platform::PlainLabel(pai), nome);
    l->setPixmap(imagem);
    // A null pixmap leaves the label at its default size.
    if (!imagem.isNull())
        l->resize(imagem.size());
    return l;
}

FilledShape *makeOutline(QWidget *pai, const char *nome, const QColor &borda,
                         const QColor &preenchimento)
{
    return named(new FilledShape(pai, borda, preenchimento), nome);
}

controls::Q_Shape *makeButton(QWidget *pai, const char *nome)
{
    return named(new controls::Q_Shape(pai), nome);
}

TextBox createTextBox(QWidget *pai, const QString &nome, QWidget *texto, bool grande)
{
    TextBox caixa;
    // The empty names given here are replaced at once by names derived from `nome`, which is a
    // QString that named() cannot take.
    caixa.barra = makePanel(pai, "", Qt::white);
    caixa.barra->setObjectName("Barra_Text_" + nome);
    texto->setParent(caixa.barra);
    texto->setObjectName("Text_" + nome);
    caixa.texto = texto;
    caixa.contorno = makeOutline(caixa.barra, "", QColor(0xC8, 0xC8, 0xC8));
    caixa.contorno->setObjectName("Contorno_" + nome);
    caixa.grande = grande;
    return caixa;
}

void Desenhar_Caixa_de_Texto(const TextBox &caixa)
{
    const Form_Skin &skins = Form_Skin::instance();
    const QSize modelo = skins.size(caixa.grande ? "Caixa_de_Observacoes" : "Caixa_de_Texto");
    caixa.barra->resize(modelo);
    // A one-line box is never lower than its font needs; the box is centred
    // with the height it really has.
    const int minima = caixa.grande ? 0 : caixa.texto->fontMetrics().height() + 2;
    // With a 30-pixel bar the text gets 30 - 16 = 14 pixels, unless its font needs more: a
    // 16-pixel font gives 18, placed at top (30 - 18) / 2 = 6.
    const int altura = qMax(caixa.barra->height() - 8 - 8, minima);
    caixa.texto->setGeometry(8, (caixa.barra->height() - altura) / 2, caixa.barra->width() - 8 - 8,
                             altura);
    // The outline covers the whole bar and lies above the text, being the later child.
    caixa.contorno->setGeometry(0, 0, caixa.barra->width(), caixa.barra->height());
}

} // namespace widget_making

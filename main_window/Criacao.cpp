/*
 * Builds the window's plain controls, naming each through Nomear before it is set up; each is
 * created with `pai` as its Qt parent, which deletes it.
 */
#include "main_window/Criacao.h"

#include "controls/Q_Shape/q_shape.h"
#include "platform/Text/PlainText.h"

namespace Criacao {

QWidget *Painel(QWidget *pai, const char *nome, const QColor &cor)
{
    auto *w = Nomear(new QWidget(pai), nome);
    setBackgroundColor(w, cor);
    return w;
}

QLabel *Rotulo(QWidget *pai, const char *nome, const QColor &cor, int pontos)
{
    auto *l = Nomear(new platform::PlainLabel(pai), nome);
    setTextColor(l, cor);
    // A size of zero or less keeps the font the label inherits.
    if (pontos > 0) {
        QFont f = l->font();
        f.setPointSize(pontos);
        l->setFont(f);
    }
    l->adjustSize();
    return l;
}

QLabel *Imagem(QWidget *pai, const char *nome, const QPixmap &imagem)
{
    auto *l = Nomear(new platform::PlainLabel(pai), nome);
    l->setPixmap(imagem);
    // A null picture leaves the label at its default size.
    if (!imagem.isNull())
        l->resize(imagem.size());
    return l;
}

FilledShape *Contorno(QWidget *pai, const char *nome, const QColor &borda,
                      const QColor &preenchimento)
{
    return Nomear(new FilledShape(pai, borda, preenchimento), nome);
}

controls::Q_Shape *Botao(QWidget *pai, const char *nome)
{
    return Nomear(new controls::Q_Shape(pai), nome);
}

} // namespace Criacao

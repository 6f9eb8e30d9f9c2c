#include "main_window/Chrome/TitleBar.h"

#include "controls/Q_Image/q_image.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/LanguageText.h"
#include "main_window/MouseHooks.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowColours.h"
#include "platform/System/Version.h"
#include "platform/Text/PlainText.h"
#include "platform/Text/ShownText.h"

#include <algorithm>

using namespace widget_making;

namespace {

controls::Q_Image *windowButton(QWidget *parent, const char *name)
{
    const QString base = QString::fromLatin1(name);
    auto *b = named(new controls::Q_Image(parent), name);
    const QPixmap normal = skinPicture(base + "_Normal");
    const QPixmap over = skinPicture(base + "_Over");
    const QPixmap down = skinPicture(base + "_Down");
    b->setPicture(normal);
    b->setPictureHover(over.isNull() ? normal : over);
    b->setPictureDown(down.isNull() ? normal : down);
    return b;
}

} // namespace

TitleBar::TitleBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Barra_ControlBox"));
    setBackgroundColor(this, window_colours::kTitleBar);
    Label_Titulo = makeCaption(this, "Label_Titulo", Qt::white);
    setLabelText(Label_Titulo, platform::Version::productName());
    Label_Faixa = makeCaption(this, "Label_Faixa", QColor(0xAA, 0xAA, 0xAA));
    Label_Faixa->setTextFormat(Qt::PlainText); // a film's name, never read as markup
    Botao_Fechar = windowButton(this, "Botao_Fechar");
    Botao_Maximizar = windowButton(this, "Botao_Maximizar");
    Botao_Restaurar = windowButton(this, "Botao_Restaurar");
    Botao_Restaurar->hide();
    Botao_Minimizar = windowButton(this, "Botao_Minimizar");

    connect(Botao_Fechar, &controls::Q_Image::Click, this, &TitleBar::closeClicked);
    connect(Botao_Maximizar, &controls::Q_Image::Click, this, &TitleBar::maximizeClicked);
    connect(Botao_Restaurar, &controls::Q_Image::Click, this, &TitleBar::restoreClicked);
    connect(Botao_Minimizar, &controls::Q_Image::Click, this, &TitleBar::minimizeClicked);
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(Label_Titulo)}) {
        const bool onBar = w == this;
        onMouse(w, MouseEvent::Pressed, [this, onBar] { Q_EMIT dragStarted(onBar); });
        onMouse(w, MouseEvent::Moved, [this] {
            Q_EMIT pointerMoved();
            Q_EMIT dragMoved();
        });
        onMouse(w, MouseEvent::Released, [this] { Q_EMIT dragEnded(); });
        onMouse(w, MouseEvent::DoubleClicked, [this] { Q_EMIT doubleClicked(); });
        onMouse(w, MouseEvent::Clicked, [this] { Q_EMIT clicked(); });
    }
}

void TitleBar::loadTexts(const QString &languageFile)
{
    const auto tip = [&](QWidget *w, const LanguageKey &key) {
        platform::plain_text::setTip(w, languageText(key, languageFile));
    };
    tip(Botao_Fechar, Lng::Main::Button_Close);
    tip(Botao_Maximizar, Lng::Main::Button_Maximize);
    tip(Botao_Restaurar, Lng::Main::Button_Restore);
    tip(Botao_Minimizar, Lng::Main::Button_Minimize);
}

void TitleBar::place(int width)
{
    const int faixa = Form_Skin::instance().height("Fundo_Barra_ControlBox");
    setGeometry(0, 0, width, Form_Skin::instance().height("Fundo_Barra_Ferramentas") + faixa);
    const int topo_titulo = (faixa - Label_Titulo->height()) / 2;
    Label_Titulo->move(topo_titulo, topo_titulo);
    Label_Faixa->move(Label_Titulo->x() + Label_Titulo->width() + 6, Label_Titulo->y());
    Botao_Fechar->move(this->width() - Botao_Fechar->width() - 6, 0);
    Botao_Maximizar->move(Botao_Fechar->x() - Botao_Maximizar->width() - 1, Botao_Fechar->y());
    Botao_Restaurar->move(Botao_Maximizar->x(), Botao_Fechar->y());
    Botao_Minimizar->move(Botao_Maximizar->x() - Botao_Minimizar->width() - 1, Botao_Fechar->y());
}

void TitleBar::showMaximized(bool maximized)
{
    Botao_Maximizar->setVisible(!maximized);
    Botao_Restaurar->setVisible(maximized);
}

void TitleBar::showTrack(const QString &text)
{
    // No more of the name is measured than the room before the buttons can
    // show.
    const int room = std::max(0, Botao_Minimizar->x() - 6 - Label_Faixa->x());
    setLabelText(Label_Faixa,
                 platform::shown_text::elidedRight(text, Label_Faixa->fontMetrics(), room));
}

int TitleBar::buttonsBottom() const
{
    return Botao_Fechar->y() + Botao_Fechar->height();
}

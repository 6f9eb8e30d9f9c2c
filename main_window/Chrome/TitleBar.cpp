/*
 * Builds the window's top bar: the product title, the track name, the window buttons, five tab
 * strips and three view icons. Clicks and drags become signals; the window decides what they mean.
 * Tab and view state live in the widgets: tabSelected reads a strip's background colour, and
 * viewShown_ holds the chosen view so an icon's released look can be restored. place sets the
 * bar's height and the buttons' positions, which showTrack and placeTabs read, so it must run
 * first; placeTabs sizes the strips from the captions' widths, so it should follow loadTexts.
 */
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

// A skin without an _Over or _Down picture for the button falls back to the normal picture for
// that state.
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

// The tabs' names in the design and in the skin's pictures, in their order.
const char *const kTabNames[5] = {"Biblioteca", "Video", "Loja", "Preferencias", "Sobre"};

// `index` must be 0 to 4; index 1 with "Over" asks the skin for "Icon_Video_Over".
QPixmap tabIcon(int index, const char *state)
{
    return skinPicture(QStringLiteral("Icon_%1_%2").arg(QLatin1String(kTabNames[index]), state));
}

QPixmap viewIcon(int view, bool down)
{
    // View 2 while pressed asks the skin for "Icon_Visao_Down(2)".
    return Form_Skin::instance().picture(
        QString::fromLatin1(down ? "Icon_Visao_Down(%1)" : "Icon_Visao_Normal(%1)").arg(view));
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
    // The bar and the title caption both start a window drag; `onBar` tells the window whether the
    // press landed on the bar itself or on the title.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(Label_Titulo)}) {
        const bool onBar = w == this;
        onMouse(w, MouseEvent::Pressed, [this, onBar] { Q_EMIT dragStarted(onBar); });
        onMouse(w, MouseEvent::Moved, [this] { Q_EMIT dragMoved(); });
        onMouse(w, MouseEvent::Released, [this] { Q_EMIT dragEnded(); });
        onMouse(w, MouseEvent::DoubleClicked, [this] { Q_EMIT doubleClicked(); });
    }
    createTabs();
    createViewIcons();
}

void TitleBar::createTabs()
{
    // The library tab is selected in the design; no code runs the tab rule
    // at start-up.
    for (int i = 0; i < 5; ++i) {
        const bool selected = i == 0;
        const QString name = QLatin1String(kTabNames[i]);
        // The strips are made without a name and named afterwards from the tab's design name, such
        // as Separador_Loja.
        Separadores[i] = makePanel(
            this, "", selected ? window_colours::kTabSelected : window_colours::kTabResting);
        Separadores[i]->setObjectName("Separador_" + name);
        Icones_Separadores[i] =
            makePicture(Separadores[i], "", tabIcon(i, selected ? "Over" : "Normal"));
        Icones_Separadores[i]->setObjectName("Icon_" + name);
        // Clicks on the icon fall through to the strip.
        Icones_Separadores[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        Legendas_Separadores[i] = makeCaption(Separadores[i], "", selected ? Qt::black : Qt::white);
        Legendas_Separadores[i]->setObjectName("Label_" + name);
        onMouse(Separadores[i], MouseEvent::Clicked, [this, i] { Q_EMIT tabChosen(i); });
    }
}

void TitleBar::createViewIcons()
{
    for (int i = 0; i < 3; ++i) {
        // The icon of the view last recorded in viewShown_ starts in its down look.
        Icon_Visao[i] = makePicture(this, "Icon_Visao", viewIcon(i, i == viewShown_));
        Icon_Visao[i]->setObjectName(QStringLiteral("Icon_Visao(%1)").arg(i));
        onMouse(Icon_Visao[i], MouseEvent::Clicked, [this, i] { Q_EMIT viewChosen(i); });
        // Pressed look: down while held; on release it stays down only for
        // the view shown (a release outside the icon switches nothing).
        onMouse(Icon_Visao[i], MouseEvent::Pressed,
                [this, i] { Icon_Visao[i]->setPixmap(viewIcon(i, true)); });
        // On release an icon keeps its down look only if it is the view recorded in viewShown_,
        // because showViewChosen may already have recorded a new view on the click.
        onMouse(Icon_Visao[i], MouseEvent::Released,
                [this, i] { Icon_Visao[i]->setPixmap(viewIcon(i, i == viewShown_)); });
    }
    // On a narrow window with long captions (Portuguese at the minimum
    // width) the last tab strip reaches under the view icons; they stay in
    // front so they are whole and take their own clicks.
    for (QWidget *w : Icon_Visao)
        w->raise();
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
    const LanguageKey *captions[5] = {&Lng::Main::Tab_Library, &Lng::Main::Tab_Screen_Video,
                                      &Lng::Main::Tab_Club, &Lng::Main::Tab_Preferences,
                                      &Lng::Main::Tab_About};
    // The captions are filled in the order library, video, preferences, club, about, as in
    // resetTabs.
    for (int i : {0, 1, 3, 2, 4})
        setLabelText(Legendas_Separadores[i], languageText(*captions[i], languageFile));
    tip(Icon_Visao[0], Lng::Main::Button_View_List);
    tip(Icon_Visao[1], Lng::Main::Button_View_Icon);
    tip(Icon_Visao[2], Lng::Main::Button_View_Gallery);
}

void TitleBar::place(int width)
{
    // The bar is as high as the toolbar background plus the title strip `faixa`, which holds the
    // title, the track and the window buttons.
    const int faixa = Form_Skin::instance().height("Fundo_Barra_ControlBox");
    setGeometry(0, 0, width, Form_Skin::instance().height("Fundo_Barra_Ferramentas") + faixa);
    // The title is centred vertically in the title strip and set in from the left by the same
    // distance.
    const int topo_titulo = (faixa - Label_Titulo->height()) / 2;
    Label_Titulo->move(topo_titulo, topo_titulo);
    Label_Faixa->move(Label_Titulo->x() + Label_Titulo->width() + 6, Label_Titulo->y());
    // Close stands 6 pixels from the right edge; maximise and minimise follow leftward, 1 pixel
    // apart, and restore takes maximise's place, since showMaximized shows only one of the two.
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

void TitleBar::placeTabs(int right)
{
    const int altura = Form_Skin::instance().height("Fundo_Separadores");
    // Each strip holds 15 pixels, its icon, 10 pixels, its caption and 15
    // pixels. Long captions on a narrow window (Portuguese at the smallest
    // width) would run the last strip under the view icons: the room around
    // the captions then gives way, the same on every strip, first after the
    // caption, then before the icon, then between them.
    int conteudo = 0;
    for (int i = 0; i < 5; ++i)
        conteudo += Icones_Separadores[i]->width() + Legendas_Separadores[i]->width();
    // The overflow is the 1-pixel left margin plus the icons and captions plus 40 pixels of
    // padding per strip, minus `right`. Each strip gives up a fifth of it, rounded up: with 500
    // pixels of content and right 680, the overflow is 21, each strip gives 5 and the space after
    // the caption drops from 15 to 10.
    const int excesso = 1 + conteudo + 5 * (15 + 10 + 15) - right;
    int corte = excesso > 0 ? (excesso + 4) / 5 : 0;
    const auto ceder = [&corte](int espaco, int minimo) {
        // A space gives no more than it has above its minimum, so at most 11 + 9 + 5 = 25 pixels
        // per strip can be taken; any remaining overflow stays.
        const int cedido = std::min(corte, espaco - minimo);
        corte -= cedido;
        return espaco - cedido;
    };
    const int depois = ceder(15, 4);
    const int antes = ceder(15, 6);
    const int entre = ceder(10, 5);

    int esquerda = 1;
    for (int i = 0; i < 5; ++i) {
        QLabel *icone = Icones_Separadores[i];
        QLabel *legenda = Legendas_Separadores[i];
        const int largura = antes + icone->width() + entre + legenda->width() + depois;
        Separadores[i]->setGeometry(esquerda, height() - altura, largura, altura);
        // The icon and the caption are each centred vertically in the strip, which sits at the
        // bottom of the bar.
        icone->move(antes, (altura - icone->height()) / 2);
        legenda->move(icone->x() + icone->width() + entre, (altura - legenda->height()) / 2);
        esquerda += largura;
    }
}

bool TitleBar::tabSelected(int index) const
{
    // Selection is read back from the strip's colour, which only selectTab and resetTabs change
    // here.
    return backgroundColor(Separadores[index]) == window_colours::kTabSelected;
}

void TitleBar::resetTabs()
{
    // In the order library, video, preferences, club, about.
    const int ordem[5] = {0, 1, 3, 2, 4};
    for (int i : ordem) {
        const QPixmap normal = tabIcon(i, "Normal");
        // Each setter runs only when the value differs, so strips already at rest are left
        // untouched.
        if (Icones_Separadores[i]->pixmap().cacheKey() != normal.cacheKey())
            Icones_Separadores[i]->setPixmap(normal);
    }
    for (int i : ordem)
        if (backgroundColor(Separadores[i]) != window_colours::kTabResting)
            setBackgroundColor(Separadores[i], window_colours::kTabResting);
    for (int i : ordem)
        if (textColor(Legendas_Separadores[i]) != QColor(Qt::white))
            setTextColor(Legendas_Separadores[i], Qt::white);
}

// Other strips keep their look, so call resetTabs first to leave just one tab selected.
void TitleBar::selectTab(int index)
{
    Icones_Separadores[index]->setPixmap(tabIcon(index, "Over"));
    setBackgroundColor(Separadores[index], window_colours::kTabSelected);
    setTextColor(Legendas_Separadores[index], Qt::black);
}

void TitleBar::showViewChosen(int view)
{
    // Recorded first so that the Released handler in createViewIcons restores the right looks.
    viewShown_ = view;
    for (int i = 0; i < 3; ++i)
        Icon_Visao[i]->setPixmap(viewIcon(i, i == view));
}

void TitleBar::setViewIconsVisible(bool visible)
{
    for (QWidget *w : Icon_Visao)
        w->setVisible(visible);
}

void TitleBar::placeViewIcons(int right, int gap, int top)
{
    // The icons are laid right to left from the gallery icon, so viewIconsLeft then gives the
    // group's left edge.
    Icon_Visao[2]->move(right - Icon_Visao[2]->width() - gap, top);
    Icon_Visao[1]->move(Icon_Visao[2]->x() - Icon_Visao[1]->width(), top);
    Icon_Visao[0]->move(Icon_Visao[1]->x() - Icon_Visao[0]->width(), top);
}

int TitleBar::viewIconsLeft() const
{
    return Icon_Visao[0]->x();
}

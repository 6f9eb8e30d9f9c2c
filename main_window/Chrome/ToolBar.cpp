/*
 * Builds the toolbar's buttons, forwards their clicks as the bar's signals and lays them out in
 * pixels. Each page's group starts at the left margin on one row, so all groups share one place
 * and are told apart by which buttons are shown. The theme button stands right-aligned, with the
 * update button beside it while shown. When captions are too long, widthBound finds one cap on
 * button widths, letting the widest give way first, and boundWidths applies it, never below a
 * button's least width. hostStreamButtons must run before loadTexts or placeGroups, since both use
 * the stream buttons.
 */
#include "main_window/Chrome/ToolBar.h"

#include "controls/Q_Shape/q_shape.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/LanguageText.h"
#include "main_window/MouseHooks.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowColours.h"
#include "main_window/WindowPictures.h"

#include <algorithm>
#include <vector>

using namespace widget_making;

namespace {

// The bar's margins at both ends, and the gaps between its buttons.
constexpr int kMargin = 8;
constexpr int kGap = 10;

using Buttons = std::vector<controls::Q_Shape *>;

// The widest bound on each button's width with which `buttons` fit in
// `room` (gaps included): the widest captions give way first, and alike.
int widthBound(const Buttons &buttons, int room)
{
    std::vector<int> widths;
    for (controls::Q_Shape *b : buttons)
        widths.push_back(b->contentWidth());
    std::sort(widths.begin(), widths.end());
    // One gap is counted per button; placeGroups adds one kGap to `room` so this matches the n−1
    // gaps between n buttons.
    room -= int(widths.size()) * kGap;
    int used = 0;
    // Fills the ascending widths in turn. At step i, the `left` buttons still unplaced would each
    // need widths[i]; if that overflows, they share the rest equally. E.g. widths 40, 60, 100 with
    // 150 left: 40 fits (0+3·40=120), then 40+2·60=160>150, so the cap is (150−40)/2=55, giving
    // 40+55+55=150.
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int left = int(widths.size() - i);
        if (used + widths[i] * left > room)
            return std::max(0, (room - used) / left);
        used += widths[i];
    }
    // Every button fits at full width (also when `buttons` is empty): no cap.
    return QWIDGETSIZE_MAX;
}

void boundWidths(const Buttons &buttons, int bound)
{
    for (controls::Q_Shape *b : buttons) {
        // The cap never takes a button below its least width, so a very small bound can still
        // leave the row wider than the room.
        b->setMaximumWidth(std::max(bound, b->leastWidth()));
        // placeGroups reads each button's width() after this call.
        b->Ajustar_Botao();
    }
}

} // namespace

// Creates every button of the bar once; the stream buttons arrive later through hostStreamButtons.
ToolBar::ToolBar(QWidget *parent) : QWidget(parent)
{
    // The design name as objectName, by which the window's other code and the tests look controls
    // up.
    setObjectName(QStringLiteral("Barra_Menu"));
    setBackgroundColor(this, window_colours::kMenuBar);
    Linha_Barra_Menu = makePanel(this, "Linha_Barra_Menu", window_colours::kLine);
    Botao_Adicionar_Pasta = makeButton(this, "Botao_Adicionar_Pasta");
    Botao_Novo = makeButton(this, "Botao_Novo");
    Botao_Editar = makeButton(this, "Botao_Editar");
    Botao_Eliminar = makeButton(this, "Botao_Eliminar");
    Botao_Ampliar = makeButton(this, "Botao_Ampliar");
    Botao_Ajustar = makeButton(this, "Botao_Ajustar");
    Botao_Aplicar = makeButton(this, "Botao_Aplicar");
    Botao_Ok = makeButton(this, "Botao_Ok");
    Botao_Cancelar = makeButton(this, "Botao_Cancelar");
    Botao_Web = makeButton(this, "Botao_Web");
    Botao_Solicitar = makeButton(this, "Botao_Solicitar");
    Botao_Recentes = makeButton(this, "Botao_Recentes");
    Botao_Favoritos = makeButton(this, "Botao_Favoritos");
    Botao_Tema = makeButton(this, "Botao_Tema");
    Botao_Actualizar = makeButton(this, "Botao_Actualizar");
    // The two buttons that stay on every tab carry a picture before their
    // caption; the folder import marks its focus with its border.
    for (auto [button, picture] : {std::pair{Botao_Tema, Desenhos::Tema()},
                                   std::pair{Botao_Actualizar, Desenhos::Actualizar()}}) {
        // The same picture for all three states, so hover and press leave it unchanged.
        button->setPicture_Normal(picture);
        button->setPicture_Hover(picture);
        button->setPicture_Down(picture);
        button->setGraphical(true);
    }
    Botao_Adicionar_Pasta->setBorderGotFocus(true);
    // Hidden in the design: every page's but the library's, the club's
    // (never shown) and the update button (shown by the version check).
    for (controls::Q_Shape *b :
         {Botao_Ampliar, Botao_Ajustar, Botao_Aplicar, Botao_Ok, Botao_Cancelar, Botao_Web,
          Botao_Solicitar, Botao_Recentes, Botao_Favoritos, Botao_Actualizar})
        b->hide();
    // Wired last, once every button in its table exists.
    connectButtons();
}

void ToolBar::connectButtons()
{
    // Each click is forwarded signal to signal: the bar's own signal fires with no slot in
    // between.
    const std::pair<controls::Q_Shape *, void (ToolBar::*)()> signals[] = {
        {Botao_Adicionar_Pasta, &ToolBar::addFolderClicked},
        {Botao_Novo, &ToolBar::newClicked},
        {Botao_Editar, &ToolBar::editClicked},
        {Botao_Eliminar, &ToolBar::deleteClicked},
        {Botao_Ampliar, &ToolBar::fullScreenClicked},
        {Botao_Ajustar, &ToolBar::stretchClicked},
        {Botao_Aplicar, &ToolBar::applyClicked},
        {Botao_Ok, &ToolBar::okClicked},
        {Botao_Cancelar, &ToolBar::cancelClicked},
        {Botao_Web, &ToolBar::webClicked},
        {Botao_Tema, &ToolBar::themeClicked},
        {Botao_Actualizar, &ToolBar::updateClicked},
    };
    for (const auto &[button, signal] : signals)
        connect(button, &controls::Q_Shape::Click, this, signal);
    // The club's toolbar buttons (never shown) have no other job than the
    // click's closing of the pop-ups, which the window does for every click.
}

// Must run before loadTexts and placeGroups: both dereference Botao_Stream[0] and [1], which are
// null until here.
void ToolBar::hostStreamButtons(controls::Q_Shape *close, controls::Q_Shape *reload)
{
    Botao_Stream = {close, reload};
    for (int i = 0; i < 2; ++i) {
        // Reparenting makes the bar their owner, so they are deleted with it.
        Botao_Stream[i]->setParent(this);
        // The close button becomes Botao_Stream(0), the reload button Botao_Stream(1).
        Botao_Stream[i]->setObjectName(QStringLiteral("Botao_Stream(%1)").arg(i));
        Botao_Stream[i]->hide();
    }
}

void ToolBar::loadTexts(const QString &languageFile)
{
    // Every caption is looked up in the same file; a key missing from it gives that button an
    // empty caption.
    const auto caption = [&](controls::Q_Shape *b, const LanguageKey &key) {
        b->setCaption(languageText(key, languageFile));
    };
    caption(Botao_Novo, Lng::Main::Button_New);
    caption(Botao_Editar, Lng::Main::Button_Edit);
    caption(Botao_Eliminar, Lng::Main::Button_Delete);
    caption(Botao_Adicionar_Pasta, Lng::Main::Button_Add_Folder);
    caption(Botao_Actualizar, Lng::Main::Button_Update_Program);
    caption(Botao_Tema, Lng::Main::Button_Visual_Style);
    caption(Botao_Ampliar, Lng::Main::Button_FullScreen);
    caption(Botao_Ajustar, Lng::Main::Button_Stretch);
    caption(Botao_Ok, Lng::Main::Button_Ok);
    caption(Botao_Cancelar, Lng::Main::Button_Cancel);
    caption(Botao_Aplicar, Lng::Main::Button_Apply);
    // The web button's caption comes from the website label's key; webButtonWorded reports whether
    // it came out empty.
    caption(Botao_Web, Lng::Main::Label_Website);
    caption(Botao_Recentes, Lng::Main::Button_Recent);
    caption(Botao_Favoritos, Lng::Main::Button_Favorites);
    caption(Botao_Solicitar, Lng::Main::Button_Request);
    caption(Botao_Stream[0], Lng::Main::Button_Close_Stream);
    caption(Botao_Stream[1], Lng::Main::Button_Refresh_Stream);
}

void ToolBar::place(int top, int parentWidth)
{
    // One pixel in from each side of the parent; the height is read from the skin at this call, so
    // a later skin change needs place() again.
    setGeometry(1, top, parentWidth - 2, Form_Skin::instance().height("Fundo_Barra_Menu"));
    // After setGeometry, because the line reads the new height() and width() to sit in the last
    // pixel row.
    Linha_Barra_Menu->setGeometry(0, height() - 1, width(), 1);
}

void ToolBar::placeGroups()
{
    // Buttons are 16 pixels shorter than the bar and centred: a 40-pixel bar gives 24-pixel
    // buttons at y=8.
    const int buttonHeight = height() - 16;
    const int top = (height() - buttonHeight) / 2;
    // The extra kGap offsets widthBound's one gap per button; e.g. a 600-pixel bar gives room 594.
    const int room = width() - 2 * kMargin + kGap;
    const Buttons groups[] = {
        {Botao_Adicionar_Pasta, Botao_Novo, Botao_Editar, Botao_Eliminar},
        {Botao_Ampliar, Botao_Ajustar},
        {Botao_Aplicar},
        {Botao_Ok, Botao_Cancelar},
        {Botao_Web},
        // Never shown: they give way to the others, never the others to them.
        {Botao_Solicitar, Botao_Recentes, Botao_Favoritos},
        // The web view's two buttons stand where the library's first buttons do.
        {Botao_Stream[0], Botao_Stream[1]},
    };
    Buttons right{Botao_Tema};
    // The update button takes room only while the version check shows it.
    if (!Botao_Actualizar->isHidden())
        right.push_back(Botao_Actualizar);
    // Each page group is tried together with the right group, and the smallest bound wins, so the
    // right group fits beside the tightest page.
    int bound = QWIDGETSIZE_MAX;
    for (const Buttons &group : groups) {
        // Neither the never-shown group nor the stream buttons narrow the right group.
        if (group.front() == Botao_Solicitar || group.front() == Botao_Stream[0])
            continue;
        Buttons together = group;
        together.insert(together.end(), right.begin(), right.end());
        bound = std::min(bound, widthBound(together, room));
    }
    boundWidths(right, bound);
    // The update button takes the theme button's maximum even when hidden and uncounted, so
    // showing it later does not bring a wider button.
    Botao_Actualizar->setMaximumWidth(Botao_Tema->maximumWidth());
    Botao_Actualizar->Ajustar_Botao();
    // What a page group may use after the right group and one gap for each of its buttons; e.g.
    // room 594 with an 80-pixel theme button leaves 504.
    int free = room;
    for (controls::Q_Shape *b : right)
        free -= b->width() + kGap;
    // Every group, shown or not, is capped and laid out from kMargin.
    for (const Buttons &group : groups) {
        // With free 504, a four-button group gets 464 pixels for its buttons; its row ends by
        // 8+464+30=502, ten short of the theme button at 600−80−8=512.
        boundWidths(group, widthBound(group, free));
        int left = kMargin;
        for (controls::Q_Shape *b : group) {
            b->setGeometry(left, top, b->width(), buttonHeight);
            // The next button starts one gap after this one's right edge, at the width boundWidths
            // left.
            left = b->x() + b->width() + kGap;
        }
    }
    Botao_Tema->setGeometry(width() - Botao_Tema->width() - kMargin, top, Botao_Tema->width(),
                            buttonHeight);
    // Placed left of the theme button whether shown or not.
    Botao_Actualizar->setGeometry(Botao_Tema->x() - Botao_Actualizar->width() - kGap, top,
                                  Botao_Actualizar->width(), buttonHeight);
}

void ToolBar::placeStreamButtons()
{
    // Takes the folder button's place from placeGroups, so that must have run first; only moved,
    // so the sizes stay as placeGroups set them.
    Botao_Stream[0]->move(Botao_Adicionar_Pasta->pos());
    Botao_Stream[1]->move(Botao_Stream[0]->x() + Botao_Stream[0]->width() + kGap,
                          Botao_Adicionar_Pasta->y());
}

QRect ToolBar::themeButtonGeometry() const
{
    // The theme button is the bar's child, so its geometry is in bar coordinates; adding the bar's
    // pos gives the parent's.
    return Botao_Tema->geometry().translated(pos());
}

// The theme and update buttons are left as they are.
void ToolBar::hideGroups()
{
    // In this order, so that the focus leaves a hidden button as it did.
    for (controls::Q_Shape *b :
         {Botao_Web, Botao_Novo, Botao_Editar, Botao_Eliminar, Botao_Ok, Botao_Cancelar,
          Botao_Aplicar, Botao_Adicionar_Pasta, Botao_Ampliar, Botao_Ajustar, Botao_Recentes,
          Botao_Favoritos, Botao_Solicitar, Botao_Stream[0], Botao_Stream[1]})
        b->hide();
}

// Only shows; nothing is hidden here, so showing a second group without hideGroups leaves both on
// screen.
void ToolBar::showGroup(Group group)
{
    switch (group) {
    case Group::Library:
        for (controls::Q_Shape *b :
             {Botao_Novo, Botao_Editar, Botao_Eliminar, Botao_Adicionar_Pasta})
            b->show();
        break;
    case Group::Video:
        Botao_Ampliar->show();
        Botao_Ajustar->show();
        break;
    case Group::Preferences:
        Botao_Aplicar->show();
        break;
    case Group::About:
        Botao_Web->show();
        break;
    case Group::Editor:
        Botao_Ok->show();
        Botao_Cancelar->show();
        break;
    }
}

void ToolBar::showUpdate(bool shown)
{
    // placeGroups tests this button's isHidden, so the change takes effect on the next layout.
    Botao_Actualizar->setVisible(shown);
}

bool ToolBar::webButtonWorded() const
{
    // An empty caption, such as a key missing from the language file gives, makes this false.
    return !Botao_Web->Caption().isEmpty();
}

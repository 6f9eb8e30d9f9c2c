/*
 * Builds the hidden theme pop-up: an outline, a line and four swatch-and-caption pairs, where a
 * click on either part of a pair emits that pair's index. Each swatch's background is the skin's
 * accent colour itself, so accent() reads the colour back from the swatch and needs no separate
 * table. place takes its x and width from the theme button and stacks the swatches downward, each
 * caption vertically centred beside its swatch.
 */
#include "main_window/Chrome/ThemePopup.h"

#include "foundation/LanguageText.h"
#include "main_window/MouseHooks.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowColours.h"

using namespace widget_making;

ThemePopup::ThemePopup(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_Tema"));
    setBackgroundColor(this, window_colours::kMenuBar);
    // The height is fixed at 137; place sets the width from the button.
    resize(width(), 137);
    Shape_Frame_Tema = makeOutline(this, "Shape_Frame_Tema", QColor(0xC8, 0xC8, 0xC8));
    Linha_Frame_Tema = makePanel(this, "Linha_Frame_Tema", window_colours::kLine);
    const QColor accents[4] = {window_colours::kPinkAccent, window_colours::kBlueAccent,
                               window_colours::kGreenAccent, window_colours::kOrangeAccent};
    for (int i = 0; i < 4; ++i) {
        Pic_Frame_Tema[i] = makeCaption(this, "Pic_Frame_Tema");
        Pic_Frame_Tema[i]->setObjectName(QStringLiteral("Pic_Frame_Tema(%1)").arg(i));
        Pic_Frame_Tema[i]->resize(17, 15);
        setBackgroundColor(Pic_Frame_Tema[i], accents[i]);
        Pic_Frame_Tema[i]->setCursor(Qt::PointingHandCursor);
        Label_Frame_Tema[i] = makeCaption(this, "Label_Frame_Tema");
        Label_Frame_Tema[i]->setObjectName(QStringLiteral("Label_Frame_Tema(%1)").arg(i));
        Label_Frame_Tema[i]->setCursor(Qt::PointingHandCursor);
        // Both the swatch and its caption take the click, so either emits the same index.
        for (QWidget *w : {Pic_Frame_Tema[i], Label_Frame_Tema[i]})
            onMouse(w, MouseEvent::Clicked, [this, i] { Q_EMIT themeChosen(i); });
    }
    hide();
}

void ThemePopup::loadTexts(const QString &languageFile)
{
    const LanguageKey *names[4] = {&Lng::Main::Label_Pink, &Lng::Main::Label_Blue,
                                   &Lng::Main::Label_Green, &Lng::Main::Label_Orange};
    for (int i = 0; i < 4; ++i)
        setLabelText(Label_Frame_Tema[i], languageText(*names[i], languageFile));
}

void ThemePopup::place(const QRect &button)
{
    setGeometry(button.x(), button.y() + button.height() - 2, button.width(), height());
    // The outline starts one pixel above the pop-up and is one pixel taller than it.
    Shape_Frame_Tema->setGeometry(0, -1, width(), height() + 1);
    // The line is inset 8 pixels on the left and 16 on the right; qMax keeps the width at 0 for a
    // button narrower than 24 pixels. A 100-pixel button gives a 76-pixel line.
    Linha_Frame_Tema->setGeometry(8, 2, qMax(0, width() - 16 - 8), 1);
    Pic_Frame_Tema[0]->move(8, 23);
    // Each swatch stands 10 pixels below the one before: with 15-pixel swatches their tops are 23,
    // 48, 73 and 98.
    for (int i = 1; i < 4; ++i)
        Pic_Frame_Tema[i]->move(8,
                                Pic_Frame_Tema[i - 1]->y() + Pic_Frame_Tema[i - 1]->height() + 10);
    for (int i = 0; i < 4; ++i)
        Label_Frame_Tema[i]->move(
            Pic_Frame_Tema[i]->x() + Pic_Frame_Tema[i]->width() + 6,
            Pic_Frame_Tema[i]->y() +
                (Pic_Frame_Tema[i]->height() - Label_Frame_Tema[i]->height()) / 2);
}

QColor ThemePopup::accent(int index) const
{
    // at() throws std::out_of_range for an index outside 0 to 3.
    return backgroundColor(Pic_Frame_Tema.at(static_cast<std::size_t>(index)));
}

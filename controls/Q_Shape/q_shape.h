#pragma once

#include "controls/Common/property_bag.h"
#include "platform/Text/PlainText.h"
#include "platform/Window/Colors.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace controls {

// The caption button of the main window's toolbar and video club: a rounded
// shape filled with the colour of its state (normal, hover, pressed), an
// optional picture and a caption. It sizes its own width to its content
// (Ajustar_Botao): 8 pixels, picture, 8 pixels, caption, 8 pixels; the
// container sets the position and the height only. A container short of
// room bounds the width (QWidget's maximumWidth): the caption is then
// elided, and its whole text becomes the button's tip.
//
// Click is raised on every mouse-up over the control, whatever the button,
// also when the button is released outside after a press on it; Enter raises
// it from the keyboard.
class Q_Shape : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Style READ Style WRITE setStyle)
    Q_PROPERTY(int FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
    Q_PROPERTY(bool BorderGotFocus READ BorderGotFocus WRITE setBorderGotFocus)
    Q_PROPERTY(QPixmap Picture_Normal READ Picture_Normal WRITE setPicture_Normal)
    Q_PROPERTY(QPixmap Picture_Down READ Picture_Down WRITE setPicture_Down)
    Q_PROPERTY(QPixmap Picture_Hover READ Picture_Hover WRITE setPicture_Hover)
    Q_PROPERTY(bool Graphical READ Graphical WRITE setGraphical)
    Q_PROPERTY(bool Text_Visible READ Text_Visible WRITE setText_Visible)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)
    Q_PROPERTY(int CurPicture READ CurPicture)
    Q_PROPERTY(bool MouseInside READ MouseInside)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint BackGround READ BackGround WRITE setBackGround)
    Q_PROPERTY(uint BackColorNormal READ BackColorNormal WRITE setBackColorNormal)
    Q_PROPERTY(uint BackColorHover READ BackColorHover WRITE setBackColorHover)
    Q_PROPERTY(uint BackColorDown READ BackColorDown WRITE setBackColorDown)
    Q_PROPERTY(uint BorderColorNormal READ BorderColorNormal WRITE setBorderColorNormal)
    Q_PROPERTY(uint BorderCustom READ BorderCustom WRITE setBorderCustom)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)

public:
    using Color = platform::BgrColor;
    enum Estado { Normal = 0, Hover = 1, Pressed = 2 };

    explicit Q_Shape(QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);
    // 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square.
    int Style() const { return style_; }
    void setStyle(int style);
    int FontSize() const;
    void setFontSize(int size);
    bool FontBold() const { return captionFont_.bold(); }
    void setFontBold(bool bold);
    bool BorderGotFocus() const { return borderGotFocus_; }
    void setBorderGotFocus(bool on) { borderGotFocus_ = on; }
    QPixmap Picture_Normal() const { return pictureNormal_; }
    void setPicture_Normal(const QPixmap &picture);
    QPixmap Picture_Down() const { return pictureDown_; }
    void setPicture_Down(const QPixmap &picture);
    QPixmap Picture_Hover() const { return pictureHover_; }
    void setPicture_Hover(const QPixmap &picture);
    bool Graphical() const { return graphical_; }
    void setGraphical(bool on);
    bool Text_Visible() const { return textVisible_; }
    void setText_Visible(bool on);
    bool Stretch() const { return stretch_; }
    void setStretch(bool on);
    // Which picture shows: 0 none, 3 Picture_Normal, 1 Picture_Down, 2 Picture_Hover.
    int CurPicture() const;
    bool MouseInside() const { return mouseInside_; }
    // Lays the control out: fits the width to the content (within the
    // maximum width), places picture and caption.
    void Ajustar_Botao();
    // The width the content asks for, and the least the button takes with
    // its caption elided to its first letter and "…".
    int contentWidth() const;
    int leastWidth() const;
    // The caption as drawn: elided when the maximum width cuts it.
    QString shownCaption() const { return shownCaption_; }
    Color ForeColor() const { return foreColor_; }
    void setForeColor(Color c);
    Color BackGround() const { return backGround_; }
    void setBackGround(Color c);
    // The fill shown right now (the hover colour while hovered).
    Color BackColorNormal() const;
    void setBackColorNormal(Color c);
    Color BackColorHover() const { return backColorHover_; }
    void setBackColorHover(Color c);
    Color BackColorDown() const { return backColorDown_; }
    void setBackColorDown(Color c);
    // The border shown right now (BorderCustom while focused, if enabled).
    Color BorderColorNormal() const { return borderShown_; }
    void setBorderColorNormal(Color c);
    Color BorderCustom() const { return borderCustom_; }
    void setBorderCustom(Color c);
    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString &text)
    {
        tipIsCaption_ = false;
        platform::plain_text::setTip(this, text);
    }

    // The stored form (key names as the windows' stores hold them). Caption
    // and ForeColor read back with the defaults they are written against, so
    // every value survives a save and a load.
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;
    // The values of a newly placed instance (its caption is its name).
    void InitProperties();

    int Estado() const { return estado_; }
    // Where the picture and the caption stand (pixels of the control).
    QRect pictureRect() const { return pictureRect_; }
    QRect captionRect() const { return captionRect_; }
    const QImage &surface() const { return surface_; }

Q_SIGNALS:
    void Click();
    void DblClick();
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void MouseDown(int button, int shift, float x, float y);
    void MouseEnter();
    void MouseLeave();
    void MouseOver(); // declared for completeness; never raised
    void MouseOut();
    void Resize();
    void KeyPress(int keyAscii);
    void KeyDown(int keyCode, int shift);
    void KeyUp(int keyCode, int shift);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    enum Shown { NoPicture, ShowsNormal, ShowsHover, ShowsDown };
    void setEstado(int estado);
    // Back to the look of a button the pointer is not over.
    void forgetPointer();
    void showPicture(Shown which);
    // A picture that is on show sizes the button: fit again, else redraw.
    void refitWhenShown(Shown which);
    const QPixmap &shownPicture() const;
    void redraw();
    QSize captionSize() const;
    // The room around the caption: the margins, and the picture with its gap.
    int chromeWidth() const;

    QString caption_;
    QString shownCaption_;
    // The tip is the elided caption's whole text (set by the button itself).
    bool tipIsCaption_ = false;
    int style_ = 4;
    QFont captionFont_;
    bool borderGotFocus_ = false;
    QPixmap pictureNormal_;
    QPixmap pictureDown_;
    QPixmap pictureHover_;
    Shown shown_ = ShowsNormal;
    bool graphical_ = false;
    bool textVisible_ = true;
    bool stretch_ = false;
    bool mouseInside_ = false;
    bool ratoSobre_ = false;
    int estado_ = Normal;
    Color foreColor_ = 0;
    Color backGround_ = 0xEFF1F2;
    Color corNormal_ = 0xEFF1F2;
    Color backColorHover_ = 0xE0E0E0;
    Color backColorDown_ = 0xFFFFFF;
    Color corContorno_ = 0xB3B3B3;
    Color borderShown_ = 0xB3B3B3;
    Color borderCustom_ = 0xB3B3B3;
    QRect pictureRect_;
    QRect captionRect_;
    QImage surface_;
    bool fitting_ = false;
    // Counts the leave notices, so that a release can tell whether the
    // pointer left (or a modal window took it) while its handlers ran.
    int leaves_ = 0;
};

} // namespace controls

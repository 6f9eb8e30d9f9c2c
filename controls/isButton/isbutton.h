#pragma once

#include "controls/Common/property_bag.h"
#include "controls/Common/surface.h"
#include "platform/Window/Colors.h"

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace controls {

// The owner-drawn push button of both programs. It paints every pixel itself
// in one of eleven looks (Style 0 to 10; the windows use Style 8), with an
// optional icon and a caption (an '&' marks the access key).
//
// Windows set Caption, enabled (QWidget::setEnabled), visibility and the
// tooltip (setToolTipText or QWidget::setToolTip) and handle Click. A button
// made in code starts as the windows store theirs: Style 8, Verdana 8.25 (or
// the free fallback), as if loaded from a store that holds only those keys.
class isButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Style READ Style WRITE setStyle)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QPixmap Icon READ Icon WRITE setIcon)
    Q_PROPERTY(int IconAlign READ IconAlign WRITE setIconAlign)
    Q_PROPERTY(int IconSize READ IconSize WRITE setIconSize)
    Q_PROPERTY(int CaptionAlign READ CaptionAlign WRITE setCaptionAlign)
    Q_PROPERTY(int NonThemeStyle READ NonThemeStyle WRITE setNonThemeStyle)
    Q_PROPERTY(bool ShowFocus READ ShowFocus WRITE setShowFocus)
    Q_PROPERTY(bool UseCustomColors READ UseCustomColors WRITE setUseCustomColors)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint HighlightColor READ HighlightColor WRITE setHighlightColor)
    Q_PROPERTY(uint FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(uint FontHighlightColor READ FontHighlightColor WRITE setFontHighlightColor)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(QString ToolTipTitle READ ToolTipTitle WRITE setToolTipTitle)
    Q_PROPERTY(int ToolTipIcon READ ToolTipIcon WRITE setToolTipIcon)
    Q_PROPERTY(int ToolTipType READ ToolTipType WRITE setToolTipType)
    Q_PROPERTY(uint ToolTipBackColor READ ToolTipBackColor WRITE setToolTipBackColor)
    Q_PROPERTY(uint ToolTipForeColor READ ToolTipForeColor WRITE setToolTipForeColor)
    Q_PROPERTY(int ButtonType READ ButtonType WRITE setButtonType)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(uint MaskColor READ MaskColor WRITE setMaskColor)
    Q_PROPERTY(bool UseMaskColor READ UseMaskColor WRITE setUseMaskColor)
    Q_PROPERTY(bool RoundedBordersByTheme READ RoundedBordersByTheme WRITE setRoundedBordersByTheme)
    Q_PROPERTY(bool RightToLeft READ RightToLeft WRITE setRightToLeft)

public:
    using Color = platform::BgrColor;

    // State: 1 normal, 2 hot, 3 pressed, 4 disabled.
    enum ButtonState { Normal = 1, Hot = 2, Pressed = 3, Disabled = 4 };

    explicit isButton(QWidget *parent = nullptr);
    ~isButton() override;

    static QString Version() { return QStringLiteral("3.7.2"); }

    // What kind of picture `Icon` holds, as it was given: an icon (drawn
    // grey when disabled, whether or not it has transparent pixels) or a
    // bitmap (not drawn while disabled).
    enum class PictureType { Icon, Bitmap };

    // Draws a grey copy of `icon` into `dest` at (x, y), `width` by `height`
    // (0 means the icon's own size). False when there is nothing to draw or
    // the picture is a bitmap rather than an icon.
    static bool PaintIconGrayscale(QImage &dest, const QPixmap &icon, int x, int y, int height,
                                   int width, PictureType type = PictureType::Icon);

    void Refresh();
    // Shows the About box, a small window of its own (for designers).
    void About();

    int Style() const { return style_; }
    void setStyle(int newStyle);
    QString Caption() const { return caption_; }
    void setCaption(const QString &newCaption);
    QPixmap Icon() const { return icon_; }
    void setIcon(const QPixmap &newIcon, PictureType type = PictureType::Icon);
    PictureType IconType() const { return iconType_; }
    int IconAlign() const { return iconAlign_; }
    void setIconAlign(int newIconAlign);
    int IconSize() const { return iconSize_; }
    void setIconSize(int newIconSize);
    int CaptionAlign() const { return captionAlign_; }
    void setCaptionAlign(int newCaptionAlign);
    int NonThemeStyle() const { return nonThemeStyle_; }
    void setNonThemeStyle(int newNonThemeStyle);
    // Repaints, then answers (as the button always did); set it with
    // QWidget::setEnabled.
    bool Enabled();
    bool ShowFocus() const { return showFocus_; }
    void setShowFocus(bool on);
    bool UseCustomColors() const { return useCustomColors_; }
    void setUseCustomColors(bool on);
    Color BackColor() const { return backColor_; }
    void setBackColor(Color c);
    Color HighlightColor() const { return highlightColor_; }
    void setHighlightColor(Color c);
    Color FontColor() const { return fontColor_; }
    void setFontColor(Color c);
    Color FontHighlightColor() const { return fontHighlightColor_; }
    void setFontHighlightColor(Color c);
    // The tooltip is the widget's own (QWidget::toolTip); these name it as
    // the windows know it.
    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString &text);
    QString ToolTipTitle() const { return toolTipTitle_; }
    void setToolTipTitle(const QString &title);
    int ToolTipIcon() const { return toolTipIcon_; }
    void setToolTipIcon(int icon);
    int ToolTipType() const { return toolTipType_; }
    void setToolTipType(int type);
    Color ToolTipBackColor() const { return toolTipBackColor_; }
    void setToolTipBackColor(Color c);
    Color ToolTipForeColor() const { return toolTipForeColor_; }
    void setToolTipForeColor(Color c);
    int ButtonType() const { return buttonType_; }
    void setButtonType(int type);
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);
    bool Value() const { return value_; }
    void setValue(bool on);
    Color MaskColor() const { return maskColor_; }
    void setMaskColor(Color c);
    bool UseMaskColor() const { return useMaskColor_; }
    void setUseMaskColor(bool on);
    bool RoundedBordersByTheme() const { return roundedBordersByTheme_; }
    void setRoundedBordersByTheme(bool on);
    bool RightToLeft() const { return rightToLeft_; }
    void setRightToLeft(bool on);

    // True while the button is its window's default button.
    bool DisplayAsDefault() const { return displayAsDefault_; }
    void setDisplayAsDefault(bool on);

    // The stored form of the properties (key names as the windows' stores
    // hold them). ReadProperties loads a stored instance; WriteProperties
    // saves; InitProperties gives the values of a newly placed instance.
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;
    void InitProperties();

    // Inspection, for the windows' tests and ours.
    int State() const { return state_; }
    bool HasFocus() const { return hasFocus_; }
    bool PointerInside() const { return pointerInside_; }
    int IconMargin() const { return iconMargin_; }
    QRect CaptionRect() const { return captionRect_; }
    int CaptionFormat() const { return captionFormat_; }
    // The outline the window is cut to (in pixels of the control).
    QRegion ButtonRegion() const { return buttonRegion_; }
    // The drawn picture of the button, as the screen shows it.
    const QImage &surface() const { return surface_.image(); }

Q_SIGNALS:
    void Click();
    void MouseEnter();
    void MouseLeave();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // Layout (the old Resize handler): minimum size, caption box, shape.
    void layoutButton();
    void SetButtonRegion();
    void paintBody();
    void paintInlineStyle(int style);
    void drawIcon();
    void DrawCaption();
    bool DrawThemePart();
    void PaintStyle5(int state);
    void PaintStyle5Custom(int state);
    void PaintStyle7(int state);
    void PaintStyle8(int state);
    void PaintStyle9(int state);
    void PaintStyle10();
    void clickNotice();
    void leftButtonDown();
    void updateAccessKey();
    void showToolTip(const QPoint &globalPos);

    Surface surface_;
    QString caption_;
    QPixmap icon_;
    PictureType iconType_ = PictureType::Icon;
    int style_ = 8;
    int iconAlign_ = 1;
    int iconSize_ = 16;
    int captionAlign_ = 0;
    int nonThemeStyle_ = 5;
    bool showFocus_ = false;
    bool useCustomColors_ = false;
    Color backColor_ = 0;
    Color highlightColor_ = 0;
    Color fontColor_ = 0;
    Color fontHighlightColor_ = 0;
    QString toolTipTitle_;
    int toolTipIcon_ = 0;
    int toolTipType_ = 1;
    Color toolTipBackColor_ = 0;
    Color toolTipForeColor_ = 0;
    int buttonType_ = 0;
    int mousePointer_ = 0;
    bool value_ = false;
    Color maskColor_ = 0xC0C0C0;
    bool useMaskColor_ = false;
    bool roundedBordersByTheme_ = true;
    bool rightToLeft_ = false;
    bool displayAsDefault_ = false;

    int state_ = Normal;
    bool shown_ = false;
    bool hasFocus_ = false;
    bool pointerInside_ = false;
    bool spaceDown_ = false;
    int lastMouseButton_ = 0;
    int iconMargin_ = 4;
    QRect captionRect_;
    int captionFormat_ = 0x11;
    QRegion buttonRegion_;
    int shortcutId_ = 0;
    QPointer<QWidget> about_;
};

} // namespace controls

#pragma once

#include <QColor>
#include <QProxyStyle>

namespace platform {

// The look of every scroll bar of the program's windows: a flat light
// trough with a dark thumb, so the thumb stands out from the trough by more
// than 3:1 (the contrast a user needs to tell the part that moves from the
// part it moves in). The desktop's style draws everything else.
class ScrollBarStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // The trough, the thumb (at rest, under the pointer, held) and the
    // arrows. Plain colours, whatever the skin or the palette.
    static constexpr QRgb kTrough = 0xFFE6E6E6;
    static constexpr QRgb kThumb = 0xFF787878;
    static constexpr QRgb kThumbHover = 0xFF5F5F5F;
    static constexpr QRgb kThumbPressed = 0xFF484848;
    static constexpr QRgb kArrow = 0xFF505050;

    // Puts the look in place for the whole application, once; the windows
    // call it before they build their controls.
    static void useForApplication();

    explicit ScrollBarStyle(QStyle *base);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
};

} // namespace platform

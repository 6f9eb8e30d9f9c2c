// isButton: repaint, layout, shape, icon and caption.
#include "controls/isButton/isbutton.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <algorithm>

namespace controls {

using namespace platform;

namespace {

// Text-drawing flags of the caption.
constexpr int DT_CENTER = 0x1;
// Bits of captionFormat_; layoutButton sets them and qtTextFlags reads them.
constexpr int DT_RIGHT = 0x2;
constexpr int DT_WORDBREAK = 0x10;
constexpr int DT_RTLREADING = 0x20000;

// Turns captionFormat_ into Qt flags, and TextShowMnemonic underlines the letter after '&'.
// Example: 0x15 sets centre, 0x4 and word-break, which gives AlignHCenter | AlignTop |
// TextWordWrap; 0x4 and 0x8 are not looked at.
int qtTextFlags(int format)
{
    // With word breaking the vertical-centre and bottom flags have no effect:
    // the text always hangs from the top of its box.
    int flags = Qt::TextShowMnemonic | Qt::AlignTop;
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    // When both centre and right are set, centre wins.
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    return flags;
}

} // namespace

// Rebuilds the whole picture in order: body by style, then icon, then caption on top, and update()
// has paintEvent copy it. While hidden it only clears the surface and schedules a paint.
void isButton::Refresh()
{
    surface_.clear();
    // paintBody sets the margin for each style, and drawIcon reads it. layoutButton reads it
    // before calling Refresh, so the caption layout uses the margin left by the previous paint.
    iconMargin_ = 3;
    if (!shown_) {
        update();
        return;
    }
    // A toggle button that is on always paints pressed, whatever the hover state.
    if (buttonType_ == 1 && value_)
        state_ = Pressed;
    // Disabled overrides even a pressed toggle. state_ stays Disabled until the EnabledChange
    // notice resets it to Normal.
    if (!isEnabled()) {
        state_ = Disabled;
        surface_.setBackColor(sysColor(COLOR_BTNFACE));
    }
    paintBody();
    if (!icon_.isNull())
        drawIcon();
    DrawCaption();
    update();
}

void isButton::paintBody()
{
    // Margins by style: 3 for styles 0 to 6, 4 for 7 and 8, 6 for 9, 7 for 10. Any other style
    // value paints no body.
    switch (style_) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        paintInlineStyle(style_);
        iconMargin_ = 3;
        break;
    case 5:
        if (useCustomColors_)
            PaintStyle5Custom(state_);
        else
            PaintStyle5(state_);
        iconMargin_ = 3;
        break;
    case 6:
        surface_.setBackColor(sysColor(COLOR_BTNFACE));
        if (!DrawThemePart())
            style_ = nonThemeStyle_; // no theme: the fallback look from the next paint on
        iconMargin_ = 3;
        break;
    case 7:
        PaintStyle7(state_);
        iconMargin_ = 4;
        break;
    case 8:
        PaintStyle8(state_);
        iconMargin_ = 4;
        break;
    case 9:
        PaintStyle9(state_);
        iconMargin_ = 6;
        break;
    case 10:
        PaintStyle10();
        iconMargin_ = 7;
        break;
    default:
        break;
    }
}

// Styles 0 to 4 are built from plain edge, rectangle and fill calls. nf is the face when normal
// and hf the face when hot or pressed; custom colours replace both.
void isButton::paintInlineStyle(int style)
{
    const double sw = width();
    const double sh = height();
    const int w = surface_.width();
    const int h = surface_.height();
    const Color face = sysColor(COLOR_BTNFACE);
    const Color nf = useCustomColors_ ? backColor_ : face;
    const Color hf = useCustomColors_ ? highlightColor_ : face;
    // sw and sh are the widget's size and w and h the surface's size; layoutButton makes them
    // equal.
    const auto edge = [&](int e) {
        surface_.DrawEdge(roundEven(0), roundEven(0), roundEven(sw), roundEven(sh), e, BF_RECT);
    };
    const auto outline = [&](Color c) {
        surface_.DrawRectangle(0, 0, roundEven(sw - 1), roundEven(sh - 1), c);
    };
    switch (style) {
    case 0:
        surface_.setBackColor(state_ == Normal ? nf : hf);
        edge(state_ == Pressed ? EDGE_SUNKEN : EDGE_RAISED);
        // The black outline shows when focused with ShowFocus on, or when unfocused as the default
        // button. A focused default button without ShowFocus gets none.
        if ((hasFocus_ && showFocus_) || (!hasFocus_ && displayAsDefault_))
            outline(0);
        break;
    case 1:
    case 2:
        // Styles 1 and 2 differ only when Normal: style 1 keeps a thin raised border, while style
        // 2 is outlined in its own face colour. A disabled button is flat in both.
        if (state_ == Hot || state_ == Pressed) {
            surface_.setBackColor(hf);
            edge(state_ == Hot ? BDR_RAISEDINNER : BDR_SUNKENOUTER);
        } else if (style == 1 && state_ == Normal) {
            surface_.setBackColor(nf);
            edge(BDR_RAISEDINNER);
        } else {
            surface_.setBackColor(nf);
            outline(nf);
        }
        break;
    case 3: {
        surface_.setBackColor(nf);
        Color fill = nf;
        // For hot, the fill is the average of the two colours; for pressed, it is the full
        // highlight or shadow colour.
        if (state_ == Hot)
            fill = useCustomColors_ ? AverageColor(highlightColor_, backColor_)
                                    : AverageColor(sysColor(COLOR_BTNSHADOW), face);
        else if (state_ == Pressed)
            fill = useCustomColors_ ? highlightColor_ : sysColor(COLOR_BTNSHADOW);
        surface_.FillRectColor(QRect(0, 0, w, h), fill);
        surface_.DrawEtchedFrame(0, 0, w - 1, h - 1, sysColor(COLOR_BTNSHADOW),
                                 sysColor(COLOR_WINDOW), fill);
        break;
    }
    // When hot or pressed, the highlight colour is lightened by 176 (hot) or 128 (pressed) and
    // outlined. Otherwise the normal face is lightened by 32. drawIcon adds its raised-icon effect
    // only for this style when hot.
    case 4: {
        surface_.setBackColor(0);
        const Color g = useCustomColors_ ? highlightColor_ : sysColor(COLOR_HIGHLIGHT);
        if (state_ == Hot || state_ == Pressed) {
            surface_.FillArea(0, 0, roundEven(sw - 1), roundEven(sh - 1),
                              LightenColor(g, state_ == Hot ? 176 : 128));
            outline(g);
        } else {
            surface_.FillArea(0, 0, roundEven(sw), roundEven(sh), LightenColor(nf, 32));
        }
        break;
    }
    default:
        break;
    }
}

// The system's themed push button, drawn by the application style.
bool isButton::DrawThemePart()
{
    // When the theme supplies the corners, the shape falls back to the full rectangle and the
    // widget mask is removed. buttonRegion_ then reports the rectangle.
    if (roundedBordersByTheme_) {
        buttonRegion_ = QRegion(rect());
        clearMask();
    }
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = QRect(0, 0, surface_.width(), surface_.height());
    // The state comes from state_ alone: Disabled clears Enabled, Hot adds MouseOver, and Pressed
    // is Sunken while every other state is Raised.
    option.state = QStyle::State_None;
    if (state_ != Disabled)
        option.state |= QStyle::State_Enabled;
    if (state_ == Hot)
        option.state |= QStyle::State_MouseOver;
    if (state_ == Pressed)
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    // A focused button is drawn with the default-button look too.
    if (hasFocus_ || displayAsDefault_)
        option.features |= QStyleOptionButton::DefaultButton;
    QPainter painter(&surface_.image());
    painter.setClipRect(option.rect);
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    return true;
}

// --- Icon --------------------------------------------------------------------

namespace {

// Draws `picture` over the destination pixel by pixel. Pixels in the
// transparent colour `t` keep the destination (when useMask); the others take
// the brush colour `p` (p >= 0), a grey of the source (grey), or the source.
void drawPictureMasked(Surface &dest, int x, int y, int width, int height, const QPixmap &picture,
                       bool useMask, Color t, qint64 p, bool grey, Color maskColor)
{
    // A zero size draws nothing, and a negative width or height means the picture's own size.
    if (width == 0 || height == 0 || picture.isNull())
        return;
    if (width < 0)
        width = picture.width();
    if (height < 0)
        height = picture.height();
    // An icon (a picture with transparency) is first laid on the mask colour,
    // so its transparent parts take it; a bitmap is used as it is.
    QImage source(width, height, QImage::Format_RGB32);
    // The picture is laid at (0, 0) without scaling over a fill of maskColor, so its transparent
    // pixels take the mask colour and anything beyond width by height is cropped.
    source.fill(toQRgb(maskColor));
    {
        QPainter painter(&source);
        painter.drawPixmap(0, 0, picture);
    }
    for (int sy = 0; sy < height; ++sy) {
        for (int sx = 0; sx < width; ++sx) {
            const Color s = fromQRgb(source.pixel(sx, sy));
            // Pixels that exactly equal t are left as the destination shows them.
            if (useMask && s == t)
                continue;
            Color out = s;
            if (p >= 0) {
                out = Color(p);
            } else if (grey) {
                const int r = redOf(s), g = greenOf(s), b = blueOf(s);
                // Grey = 0.59 g + 0.3 r + 0.11 b, clamped to 0..255. Example: pure green (0, 255,
                // 0) gives 150.45, so v = 150.
                const int v =
                    std::clamp(roundEven(0.59 * g + roundEven(0.3 * r) + 0.11 * b), 0, 255);
                out = bgr(v, v, v);
            }
            dest.setPixel(x + sx, y + sy, out);
        }
    }
}

} // namespace

// Note the argument order is height then width. The function returns false for a null destination,
// a null icon or a Bitmap, so a disabled bitmap is not drawn.
bool isButton::PaintIconGrayscale(QImage &dest, const QPixmap &icon, int x, int y, int height,
                                  int width, PictureType type)
{
    if (dest.isNull() || icon.isNull() || type != PictureType::Icon)
        return false;
    // Pixels whose colour is in `kept` are left unchanged. Every other pixel becomes the weighted
    // grey below, and its alpha is kept.
    static const Color kept[] = {0x000000, 0x101010, 0x202020, 0x303030, 0x404040, 0x505050,
                                 0x606060, 0x707070, 0x808080, 0xA0A0A0, 0xB0B0B0, 0xC0C0C0,
                                 0xD0D0D0, 0xE0E0E0, 0xF0F0F0, 0xFFFFFF};
    QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int py = 0; py < image.height(); ++py) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(py));
        for (int px = 0; px < image.width(); ++px) {
            const Color c = fromQRgb(line[px]);
            if (std::find(std::begin(kept), std::end(kept), c) != std::end(kept))
                continue;
            // Example: r = g = b = 200 gives 66 + 118 + 22 = 206. Because the weights add up to
            // 1.03, min caps the result at 255.
            const int g =
                std::min(255, roundEven(0.33 * redOf(c) + 0.59 * greenOf(c) + 0.11 * blueOf(c)));
            line[px] = qRgba(g, g, g, qAlpha(line[px]));
        }
    }
    QPainter painter(&dest);
    // A width or height of 0 or less means the icon's own size; otherwise the image is scaled to
    // fit the rectangle.
    const QSize size(width > 0 ? width : image.width(), height > 0 ? height : image.height());
    painter.drawImage(QRect(QPoint(x, y), size), image);
    return true;
}

// iconAlign_ values: 0 centred, 1 left, 2 right, 3 top, 4 bottom, with the margin kept from the
// edge. Example: a 75 by 23 button, size 16, align 1, margin 4 gives x = 4 and y = (23 - 16) / 2 =
// 3.5, rounded to 4. Any other value puts the icon at (0, 0).
void isButton::drawIcon()
{
    const double sw = width();
    const double sh = height();
    const int is = iconSize_;
    const int m = iconMargin_;
    int x = 0;
    int y = 0;
    switch (iconAlign_) {
    case 0:
        x = roundEven((sw - is) / 2);
        y = roundEven((sh - is) / 2);
        break;
    case 1:
        x = m;
        y = roundEven((sh - is) / 2);
        break;
    case 2:
        x = roundEven(sw - is - m);
        y = roundEven((sh - is) / 2);
        break;
    case 3:
        x = roundEven((sw - is) / 2);
        y = m;
        break;
    case 4:
        x = roundEven((sw - is) / 2);
        y = roundEven(sh - is - m);
        break;
    default:
        break;
    }
    // A pressed button shifts its icon one pixel right and down.
    if (state_ == Pressed) {
        ++x;
        ++y;
    }
    if (state_ == Hot && style_ == 4) {
        // Raised icon with a grey shadow.
        if (useMaskColor_) {
            drawPictureMasked(surface_, x + 1, y + 1, is, is, icon_, true, maskColor_, 0x808080,
                              false, maskColor_);
            drawPictureMasked(surface_, x - 1, y - 1, is, is, icon_, true, maskColor_, -1, false,
                              maskColor_);
        } else {
            {
                QPainter painter(&surface_.image());
                painter.drawPixmap(QRect(x, y, is, is), icon_);
            }
            // Without a mask colour, the shadow is the icon's silhouette: each pixel in its box
            // (an inclusive loop, so is + 1 square) that differs from the surface's pixel at (1,
            // 1) turns grey. The final icon is then drawn two pixels up and left.
            const Color background = surface_.pixel(1, 1);
            for (int py = y; py <= y + is; ++py)
                for (int px = x; px <= x + is; ++px)
                    if (surface_.pixel(px, py) != background)
                        surface_.setPixel(px, py, 0x808080);
        }
        x -= 2;
        y -= 2;
    }
    // With a mask colour, the icon is drawn pixel by pixel and greyed when disabled. When enabled
    // it is drawn scaled, and when disabled it goes through PaintIconGrayscale.
    if (useMaskColor_) {
        drawPictureMasked(surface_, x, y, is, is, icon_, true, maskColor_, -1, !isEnabled(),
                          maskColor_);
    } else if (isEnabled()) {
        QPainter painter(&surface_.image());
        painter.drawPixmap(QRect(x, y, is, is), icon_);
    } else {
        PaintIconGrayscale(surface_.image(), icon_, x, y, is, is, iconType_);
    }
}

// --- Caption -----------------------------------------------------------------

void isButton::DrawCaption()
{
    if (caption_.isEmpty())
        return;
    Color colour = 0;
    // Disabled uses the grey-text colour. With custom colours, fontColor_ is used when Normal and
    // fontHighlightColor_ when hot or pressed; otherwise the button-text colour.
    if (state_ == Disabled)
        colour = translateColor(systemColorReference(COLOR_GRAYTEXT));
    else if (useCustomColors_)
        colour = state_ == Normal ? fontColor_ : fontHighlightColor_;
    else
        colour = sysColor(COLOR_BTNTEXT);
    QPainter painter(&surface_.image());
    painter.setFont(font());
    // The mask keeps only the three colour bytes.
    painter.setPen(toQColor(colour & 0xFFFFFF));
    painter.setLayoutDirection((captionFormat_ & DT_RTLREADING) ? Qt::RightToLeft
                                                                : Qt::LeftToRight);
    // captionRect_ and captionFormat_ come from the last layoutButton.
    painter.drawText(captionRect_, qtTextFlags(captionFormat_), caption_);
}

// --- Layout ------------------------------------------------------------------

void isButton::layoutButton()
{
    // Never smaller than 20 by 20 pixels (the minimum size does the rest).
    if (width() < 20 || height() < 20)
        resize(std::max(width(), 20), std::max(height(), 20));
    const int w = width();
    const int h = height();
    if (surface_.width() != w || surface_.height() != h)
        surface_.resize(w, h);

    // The wrapped caption's size, measured in a box of (4, 4, w - 4, h - 4).
    const int l = 4;
    // The caption is measured wrapped to w - 8 (at least 1) with no real height limit. r and b
    // become the right and bottom of the text from the origin (4, 4). Example: text 15 by 13 gives
    // r = 19, b = 17.
    const int t = 4;
    int r = l;
    int b = t;
    if (!caption_.isEmpty()) {
        const QFontMetrics metrics(font());
        const QRect measured =
            metrics.boundingRect(QRect(l, t, std::max(w - 8, 1), 100000),
                                 Qt::TextWordWrap | Qt::TextShowMnemonic, caption_);
        r = l + measured.width();
        b = t + measured.height();
    }
    // This is the margin left by the previous Refresh, since Refresh runs only at the end of this
    // method.
    const int m = iconMargin_;
    const auto box = [](int left, int top, int right, int bottom) {
        // Turns an exclusive right and bottom into QRect's inclusive corner.
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    };
    switch (captionAlign_) {
    case 0:
        // Example: w = 75, h = 23, r = 19, b = 17 gives left 26, top (23 - 17 - 4) / 2 + 3 = 4,
        // right 45, bottom 18. The box is r wide, and b - 3 tall.
        captionRect_ = box(roundEven((w - r - l) / 2.0), roundEven((h - b - t) / 2.0 + 3),
                           roundEven((w + r - l) / 2.0), roundEven((h + b - t) / 2.0));
        // 0x14 is left and 0x16 is right, each with word-break. The 0x4 and 0x8 bits have no
        // effect, because the rectangle alone fixes the vertical place.
        captionFormat_ = 0x15;
        break;
    case 1:
        captionRect_ =
            box(m, roundEven((h - b - t) / 2.0 + 3), r + m, roundEven((h + b - t) / 2.0));
        captionFormat_ = 0x14;
        break;
    case 2:
        captionRect_ = box(w - r - l - m, roundEven((h - b - t) / 2.0 + 3), w - l - m,
                           roundEven((h + b - t) / 2.0));
        captionFormat_ = 0x16;
        break;
    case 3:
        captionRect_ = box(roundEven((w - r - l) / 2.0), roundEven(m / 2.0),
                           roundEven((w + r - l) / 2.0), roundEven(m / 2.0 + (b - t)));
        captionFormat_ = 0x11;
        break;
    case 4:
        captionRect_ = box(roundEven((w - r - l) / 2.0), roundEven(h - (b - t) - m / 2.0),
                           roundEven((w + r - l) / 2.0), roundEven(h - m / 2.0));
        captionFormat_ = 0x19;
        break;
    default:
        // Any other alignment uses the box inset by 4 and keeps the earlier captionFormat_.
        captionRect_ = box(4, 4, w - 4, h - 4);
        break;
    }
    if (rightToLeft_)
        captionFormat_ |= DT_RTLREADING;
    // The shape is set before Refresh, so style 6's DrawThemePart can then replace it.
    SetButtonRegion();
    Refresh();
}

namespace {

QRegion polygonRegion(std::initializer_list<QPoint> points)
{
    return QRegion(QPolygon(QList<QPoint>(points)), Qt::OddEvenFill);
}

// A rectangle from (0, 0) to (right, bottom), exclusive, with corners cut by
// ellipses of the given size.
QRegion roundRectRegion(int right, int bottom, int ellipse)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, right, bottom), ellipse / 2.0, ellipse / 2.0);
    // The curved outline becomes a polygon of whole pixels.
    return QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
}

} // namespace

// Styles 5 and 7 cut the corners by a pixel or two, 8 and 9 by two to four, and 10 rounds them
// with an 18-pixel ellipse. Every other style, 6 included, gets the plain rectangle. setMask
// limits both drawing and mouse input to this shape.
void isButton::SetButtonRegion()
{
    const int w = roundEven(width());
    const int h = roundEven(height());
    switch (style_) {
    case 5:
    case 7:
        buttonRegion_ = polygonRegion(
            {{0, 1}, {1, 0}, {w - 1, 0}, {w, 1}, {w, h - 2}, {w - 2, h}, {2, h}, {0, h - 2}});
        break;
    case 8:
    case 9:
        buttonRegion_ = polygonRegion(
            {{0, 2}, {2, 0}, {w - 3, 0}, {w, 3}, {w, h - 3}, {w - 3, h}, {4, h}, {0, h - 4}});
        break;
    case 10:
        // The rounded outline is built one pixel larger, then cut back to the control's rectangle.
        buttonRegion_ = roundRectRegion(w + 1, h + 1, 18) & QRegion(0, 0, w, h);
        break;
    default:
        buttonRegion_ = QRegion(0, 0, w, h);
        break;
    }
    setMask(buttonRegion_);
}

} // namespace controls

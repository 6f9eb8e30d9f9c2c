// isButton: construction, properties and their stored form.
#include "controls/isButton/isbutton.h"

namespace controls {

using namespace platform;

namespace {

// Verdana is asked for first, with DejaVu Sans as the second family for machines without it; the
// size is fractional (8.25 points), so it is set with setPointSizeF rather than an integer point
// size.
QFont designFont()
{
    // Verdana as placed on the windows; DejaVu Sans where it is missing.
    QFont font(QStringLiteral("Verdana"));
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(8.25);
    return font;
}

} // namespace

// The colours below come from the system palette at construction time, so two buttons built under
// different system colours start differently; InitProperties later overwrites several of them with
// other values.
isButton::isButton(QWidget *parent) : QWidget(parent)
{
    // StrongFocus lets the button take focus both by Tab and by click, which ShowFocus and the key
    // handling rely on.
    setFocusPolicy(Qt::StrongFocus);
    // With this attribute Qt does not clear the background before painting, so the paint code must
    // cover every pixel of the control itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(20, 20);
    setFont(designFont());
    // The state of a stored instance whose store holds only the keys the
    // windows keep (style 8, caption, font, tooltip settings).
    backColor_ = sysColor(COLOR_BTNFACE);
    highlightColor_ = sysColor(COLOR_HIGHLIGHT);
    fontColor_ = sysColor(COLOR_BTNTEXT);
    fontHighlightColor_ = sysColor(COLOR_BTNTEXT);
    toolTipBackColor_ = sysColor(COLOR_INFOBK);
    toolTipForeColor_ = sysColor(COLOR_INFOTEXT);
    surface_.setBackColor(sysColor(COLOR_BTNFACE));
    // The 75 by 23 size is only the starting size; the 20 by 20 minimum set above still bounds any
    // later resize.
    resize(75, 23);
}

isButton::~isButton() = default;

void isButton::setStyle(int newStyle)
{
    style_ = newStyle;
    // Twice: the second layout sees the icon margin of the new style.
    layoutButton();
    layoutButton();
}

void isButton::setCaption(const QString &newCaption)
{
    // The access key is updated from the new caption before the layout runs, so the layout sees
    // the caption and its key together.
    caption_ = newCaption;
    updateAccessKey();
    layoutButton();
}

void isButton::setIcon(const QPixmap &newIcon, PictureType type)
{
    // The picture and its kind are stored together; ReadProperties cannot restore the kind and
    // always sets it back to Icon.
    icon_ = newIcon;
    iconType_ = type;
    layoutButton();
}

void isButton::setIconAlign(int v)
{
    iconAlign_ = v;
    layoutButton();
}

void isButton::setIconSize(int v)
{
    iconSize_ = v;
    layoutButton();
}

void isButton::setCaptionAlign(int v)
{
    captionAlign_ = v;
    layoutButton();
}

void isButton::setNonThemeStyle(int v)
{
    nonThemeStyle_ = v;
    layoutButton();
}

bool isButton::Enabled()
{
    // This getter is not free: every read first calls Refresh, then reports Qt's own enabled state
    // rather than a stored field.
    Refresh();
    return isEnabled();
}

void isButton::setShowFocus(bool on)
{
    // Setters that change only colours, flags or tooltip data call Refresh instead of
    // layoutButton, because they do not change where the icon and caption stand.
    showFocus_ = on;
    Refresh();
}

void isButton::setUseCustomColors(bool on)
{
    useCustomColors_ = on;
    Refresh();
}

void isButton::setBackColor(Color c)
{
    backColor_ = c;
    Refresh();
}

void isButton::setHighlightColor(Color c)
{
    highlightColor_ = c;
    Refresh();
}

void isButton::setFontColor(Color c)
{
    fontColor_ = c;
    Refresh();
}

void isButton::setFontHighlightColor(Color c)
{
    fontHighlightColor_ = c;
    Refresh();
}

void isButton::setToolTipText(const QString &text)
{
    // The tip text is held by QWidget itself, not in a field, so WriteProperties reads it back
    // through toolTip().
    setToolTip(text);
    Refresh();
}

void isButton::setToolTipTitle(const QString &title)
{
    toolTipTitle_ = title;
    Refresh();
}

void isButton::setToolTipIcon(int icon)
{
    toolTipIcon_ = icon;
    Refresh();
}

void isButton::setToolTipType(int type)
{
    toolTipType_ = type;
    Refresh();
}

void isButton::setToolTipBackColor(Color c)
{
    toolTipBackColor_ = c;
    Refresh();
}

void isButton::setToolTipForeColor(Color c)
{
    toolTipForeColor_ = c;
    Refresh();
}

void isButton::setButtonType(int type)
{
    buttonType_ = type;
    Refresh();
}

void isButton::setMousePointer(int pointer)
{
    // The raw number is kept even when it maps to no cursor, so WriteProperties writes back
    // exactly what was set.
    mousePointer_ = pointer;
    // The host's standard cursor numbers: 0 default, 1 arrow, 2 cross, 3 I-beam,
    // 11 hourglass, 12 no drop, 99 custom; 15 size-all stands for "hand" here.
    switch (pointer) {
    case 2:
        setCursor(Qt::CrossCursor);
        break;
    case 3:
        setCursor(Qt::IBeamCursor);
        break;
    case 11:
        setCursor(Qt::WaitCursor);
        break;
    case 12:
        setCursor(Qt::ForbiddenCursor);
        break;
    case 15:
        setCursor(Qt::SizeAllCursor);
        break;
    // Every other number, including 0, 1 and 99, removes the widget's own cursor, so the parent's
    // cursor shows through.
    default:
        unsetCursor();
        break;
    }
}

void isButton::setValue(bool on)
{
    value_ = on;
    Refresh();
}

void isButton::setMaskColor(Color c)
{
    maskColor_ = c;
    Refresh();
}

void isButton::setUseMaskColor(bool on)
{
    useMaskColor_ = on;
    Refresh();
}

void isButton::setRoundedBordersByTheme(bool on)
{
    roundedBordersByTheme_ = on;
    Refresh();
}

void isButton::setRightToLeft(bool on)
{
    rightToLeft_ = on;
    Refresh();
}

void isButton::setDisplayAsDefault(bool on)
{
    displayAsDefault_ = on;
    Refresh();
}

// --- Stored form -----------------------------------------------------------

namespace {

// A stored value of the wrong kind ends the reading (as it always did): the
// keys after it keep their values.
struct Reader
{
    const PropertyBag &bag;
    bool failed = false;

    // A stored Boolean is turned into the host's numeric form: true becomes -1 and false becomes
    // 0. Any other value must convert to a whole number. For example, "12" gives 12, while "abc"
    // sets failed. After that, every later call returns false without reading, and out keeps its
    // old value.
    bool number(const QString &key, qlonglong fallback, qlonglong &out)
    {
        if (failed)
            return false;
        const QVariant v = bag.read(key, fallback);
        bool ok = false;
        const qlonglong n =
            v.typeId() == QMetaType::Bool ? (v.toBool() ? -1 : 0) : v.toLongLong(&ok);
        if (v.typeId() != QMetaType::Bool && !ok) {
            failed = true;
            return false;
        }
        out = n;
        return true;
    }
    template <typename T> bool integer(const QString &key, qlonglong fallback, T &out)
    {
        qlonglong n = 0;
        if (!number(key, fallback, n))
            return false;
        // The conversion to T is a plain cast, so a stored number too large for T is cut down to
        // T's range without any check.
        out = T(n);
        return true;
    }
    // Accepts a real Boolean, the words True or False in any case with surrounding spaces trimmed,
    // or any whole number, where nonzero means true. For example, "-1" gives true and " false "
    // gives false, while "yes" ends the reading.
    bool flag(const QString &key, bool fallback, bool &out)
    {
        if (failed)
            return false;
        const QVariant v = bag.read(key, fallback);
        if (v.typeId() == QMetaType::Bool) {
            out = v.toBool();
            return true;
        }
        const QString text = v.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            out = true;
            return true;
        }
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            out = false;
            return true;
        }
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (!ok) {
            failed = true;
            return false;
        }
        out = n != 0;
        return true;
    }
    bool text(const QString &key, const QString &fallback, QString &out)
    {
        if (failed)
            return false;
        const QVariant v = bag.read(key, fallback);
        // Only a value that cannot become a string counts as the wrong kind here; an empty or
        // missing key yields the fallback.
        if (!v.canConvert<QString>()) {
            failed = true;
            return false;
        }
        out = v.toString();
        return true;
    }
};

} // namespace

void isButton::ReadProperties(const PropertyBag &bag)
{
    // The button always restarts in the Normal state, whatever state it was in before the load.
    state_ = Normal;
    Reader r{bag};
    // The icon is read outside the Reader, so it is taken even if a later key fails, and it can
    // never end the reading.
    if (bag.contains(QStringLiteral("Icon"))) {
        // A stored picture comes back as an icon: the bag keeps no kind.
        icon_ = bag.read(QStringLiteral("Icon")).value<QPixmap>();
        iconType_ = PictureType::Icon;
    }
    r.integer(QStringLiteral("Style"), 3, style_);
    // The current caption is the fallback, so a store without a Caption key keeps the caption
    // already set.
    r.text(QStringLiteral("Caption"), caption_, caption_);
    r.integer(QStringLiteral("IconSize"), 16, iconSize_);
    r.integer(QStringLiteral("CaptionAlign"), 0, captionAlign_);
    r.integer(QStringLiteral("IconAlign"), 1, iconAlign_);
    r.integer(QStringLiteral("iNonThemeStyle"), 5, nonThemeStyle_);
    bool enabled = true;
    // setEnabled runs only on a successful read; after a failure the widget keeps its enabled
    // state.
    if (r.flag(QStringLiteral("Enabled"), true, enabled))
        setEnabled(enabled);
    r.flag(QStringLiteral("ShowFocus"), false, showFocus_);
    r.flag(QStringLiteral("USeCustomColors"), false, useCustomColors_);
    r.integer(QStringLiteral("BackColor"), sysColor(COLOR_BTNFACE), backColor_);
    r.integer(QStringLiteral("HighlightColor"), sysColor(COLOR_HIGHLIGHT), highlightColor_);
    r.integer(QStringLiteral("FontColor"), sysColor(COLOR_BTNTEXT), fontColor_);
    r.integer(QStringLiteral("FontHighlightColor"), sysColor(COLOR_BTNTEXT), fontHighlightColor_);
    QString tip = toolTip();
    if (r.text(QStringLiteral("ToolTipText"), tip, tip))
        setToolTip(tip);
    r.text(QStringLiteral("Tooltiptitle"), QString(), toolTipTitle_);
    r.integer(QStringLiteral("ToolTipIcon"), 0, toolTipIcon_);
    r.integer(QStringLiteral("ToolTipType"), 1, toolTipType_);
    r.integer(QStringLiteral("ttBackColor"), sysColor(COLOR_INFOBK), toolTipBackColor_);
    r.integer(QStringLiteral("ttForeColor"), sysColor(COLOR_INFOTEXT), toolTipForeColor_);
    // The font is skipped once reading has failed. A Font value that is not a QFont is silently
    // ignored and does not set failed, so the keys after it are still read.
    if (!r.failed && bag.contains(QStringLiteral("Font"))) {
        const QVariant v = bag.read(QStringLiteral("Font"));
        if (v.typeId() == QMetaType::QFont) {
            QFont f = v.value<QFont>();
            // The stored family stays first, and DejaVu Sans is added as its fallback, as in
            // designFont.
            f.setFamilies({f.family(), QStringLiteral("DejaVu Sans")});
            setFont(f);
        }
    }
    r.integer(QStringLiteral("ButtonType"), 0, buttonType_);
    r.flag(QStringLiteral("Value"), false, value_);
    r.flag(QStringLiteral("UseMaskColor"), false, useMaskColor_);
    r.integer(QStringLiteral("MaskColor"), 0xC0C0C0, maskColor_);
    int pointer = 0;
    if (r.integer(QStringLiteral("MousePointer"), 0, pointer))
        setMousePointer(pointer);
    r.flag(QStringLiteral("RoundedBordersByTheme"), true, roundedBordersByTheme_);
    r.flag(QStringLiteral("bRTLText"), false, rightToLeft_);
    // On failure, the values read before the bad key stay in the fields, but neither the access
    // key nor the layout is updated for them.
    if (r.failed)
        return;
    updateAccessKey();
    layoutButton();
}

void isButton::WriteProperties(PropertyBag &bag) const
{
    // Colours go into the bag as 64-bit numbers rather than as colour objects, which matches how
    // Reader::integer reads them back.
    const auto colour = [](Color c) { return QVariant(qlonglong(c)); };
    // A null icon is written as an empty QVariant rather than as an empty picture.
    bag.write(QStringLiteral("Icon"), icon_.isNull() ? QVariant() : QVariant(icon_));
    bag.write(QStringLiteral("Style"), style_, 3);
    bag.write(QStringLiteral("Caption"), caption_, QString());
    bag.write(QStringLiteral("IconSize"), iconSize_, 16);
    bag.write(QStringLiteral("IconAlign"), iconAlign_, 1);
    bag.write(QStringLiteral("CaptionAlign"), captionAlign_, 0);
    bag.write(QStringLiteral("iNonThemeStyle"), nonThemeStyle_, 5);
    bag.write(QStringLiteral("Enabled"), isEnabled(), true);
    bag.write(QStringLiteral("ShowFocus"), showFocus_, false);
    bag.write(QStringLiteral("USeCustomColors"), useCustomColors_, false);
    bag.write(QStringLiteral("BackColor"), colour(backColor_), colour(sysColor(COLOR_BTNFACE)));
    bag.write(QStringLiteral("HighlightColor"), colour(highlightColor_),
              colour(sysColor(COLOR_HIGHLIGHT)));
    bag.write(QStringLiteral("FontColor"), colour(fontColor_), colour(sysColor(COLOR_BTNTEXT)));
    bag.write(QStringLiteral("FontHighlightColor"), colour(fontHighlightColor_),
              colour(sysColor(COLOR_BTNTEXT)));
    bag.write(QStringLiteral("ToolTipText"), toolTip());
    bag.write(QStringLiteral("ToolTipTitle"), toolTipTitle_);
    bag.write(QStringLiteral("ToolTipIcon"), toolTipIcon_);
    bag.write(QStringLiteral("ToolTipType"), toolTipType_);
    bag.write(QStringLiteral("ttBackColor"), colour(toolTipBackColor_),
              colour(sysColor(COLOR_INFOBK)));
    bag.write(QStringLiteral("ttForeColor"), colour(toolTipForeColor_),
              colour(sysColor(COLOR_INFOTEXT)));
    bag.write(QStringLiteral("Font"), font());
    bag.write(QStringLiteral("ButtonType"), buttonType_, 0);
    bag.write(QStringLiteral("Value"), value_, false);
    bag.write(QStringLiteral("MaskColor"), colour(maskColor_), colour(0xC0C0C0));
    bag.write(QStringLiteral("UseMaskColor"), useMaskColor_, false);
    bag.write(QStringLiteral("MousePointer"), mousePointer_, 0);
    bag.write(QStringLiteral("RoundedBordersByTheme"), roundedBordersByTheme_, true);
    // Stored as a number: True is -1.
    bag.write(QStringLiteral("bRTLText"), rightToLeft_ ? -1 : 0, 0);
}

void isButton::InitProperties()
{
    // Fields are assigned directly rather than through their setters, so no Refresh or layout runs
    // per field; only the access key is updated at the end.
    icon_ = QPixmap();
    iconType_ = PictureType::Icon;
    style_ = 0;
    // A newly placed button takes its object name as its caption.
    caption_ = objectName();
    iconSize_ = 16;
    iconAlign_ = 1;
    captionAlign_ = 0;
    nonThemeStyle_ = 0;
    setEnabled(true);
    showFocus_ = false;
    useCustomColors_ = false;
    backColor_ = sysColor(COLOR_BTNFACE);
    highlightColor_ = sysColor(COLOR_HIGHLIGHT);
    fontColor_ = sysColor(COLOR_BTNTEXT);
    fontHighlightColor_ = sysColor(COLOR_BTNTEXT);
    setToolTip(QString());
    toolTipTitle_.clear();
    toolTipIcon_ = 0;
    toolTipType_ = 1;
    // These defaults differ from the constructor's. The tooltip and mask colours become 0 and
    // rounded borders are turned off, so a fresh instance and a freshly constructed one do not
    // match.
    toolTipBackColor_ = 0;
    toolTipForeColor_ = 0;
    setFont(designFont());
    buttonType_ = 0;
    value_ = false;
    maskColor_ = 0;
    useMaskColor_ = false;
    setMousePointer(0);
    roundedBordersByTheme_ = false;
    rightToLeft_ = false;
    iconMargin_ = 4;
    captionFormat_ = 0x11;
    updateAccessKey();
}

} // namespace controls

#pragma once

#include "platform/Window/Colors.h"

#include <QImage>
#include <QWidget>
#include <algorithm>

namespace controls {

// The flat progress bar of the folder import and the updater: a coloured bar
// that grows from the left over a plain box, in proportion to Value out of
// Max, with the percentage ("05.00", "100.00") as its tooltip. The bar is
// always drawn from Value and Max, so a resize or repaint keeps it.
class Q_ProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QString percent READ percent WRITE setPercent)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(int Max READ Max WRITE setMax)

public:
    using Color = platform::BgrColor;

    explicit Q_ProgressBar(QWidget *parent = nullptr);

    // The bar's colour as a colour number in text ("4789485", "&HCBB534");
    // the getter returns the text last set. Text that is no colour number
    // leaves the colour as it was.
    QString BackColor() const { return backColorText_; }
    void setBackColor(const QString &text);
    void bcolor(Color color);
    Color barColor() const { return barColor_; }

    QString percent() const { return percent_; }
    void setPercent(const QString &text);

    int Value() const { return value_; }
    void setValue(int value);
    // The value of a full bar; takes effect at the next Value.
    int Max() const { return max_; }
    void setMax(int max) { max_ = max; }

    // The bar's width in pixels, and the drawn control.
    int barWidth() const;
    const QImage &surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();
    int innerWidth() const { return std::max(width() - 2, 0); }

    int value_ = 0;
    int max_ = 100;
    // The part of the box the bar covers, fixed when Value is set.
    double fraction_ = 0;
    QString percent_;
    QString backColorText_;
    Color barColor_ = 0xCBB534;
    QImage surface_;
};

} // namespace controls

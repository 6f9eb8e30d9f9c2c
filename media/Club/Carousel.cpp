/*
 * Builds and runs a slide carousel of up to five pictures. A viewport widget stacks one frame per
 * slide at the same place, with only the current one visible; a name bar with two arrows and a row
 * of dots sit below it. An arrow click places the neighbouring frame beside the current one, moves
 * the marker and the name at once, and starts one of two timers. Each tick shifts both frames by
 * kStep until the neighbour reaches the viewport's origin, and only then does slideActual_ change.
 * setFilms decides how many slides, dots and arrows count, and goes back to slide 0 when the slide
 * in view no longer fits.
 */
#include "media/Club/Carousel.h"

#include "media/Club/ClubWidgets.h"

namespace club {

namespace {

constexpr int kNameBarHeight = 33;
constexpr int kNameBarGap = 2;
constexpr int kDotGap = 10;
constexpr int kDotsBelowBar = 20;
constexpr int kDotSize = 17;

} // namespace

Carousel::Carousel(QWidget *parent, int pageWidth, const QSize &viewport, int viewportLeft)
    : QWidget(parent), accent_(0xE0, 0x30, 0x80)
{
    // For a 277-pixel-high viewport the bar starts at 279 and the dots at 279 + 33 + 20 = 332, so
    // the widget is 332 + 17 = 349 pixels high.
    const int barTop = viewport.height() + kNameBarGap;
    const int dotsTop = barTop + kNameBarHeight + kDotsBelowBar;
    resize(pageWidth, dotsTop + kDotSize);

    viewport_ = new QWidget(this);
    viewport_->setObjectName(QStringLiteral("Frame_Intro_Slide"));
    viewport_->setGeometry(viewportLeft, 0, viewport.width(), viewport.height());
    viewport_->setAutoFillBackground(true);
    viewport_->setPalette(QPalette(QColor(0x20, 0x20, 0x20)));

    // Every frame covers the whole viewport at its origin and only slide 0 starts visible. Band
    // and caption are placed later by setLearnMoreText, which needs each slide's frame, band and
    // label to exist.
    for (int i = 0; i < kSlides; ++i) {
        Slide &slide = slides_[i];
        slide.frame = new QWidget(viewport_);
        slide.frame->setObjectName(QStringLiteral("Frame_Slide_%1").arg(i));
        slide.frame->setGeometry(0, 0, viewport.width(), viewport.height());
        slide.picture = new PictureBox(slide.frame);
        slide.picture->setGeometry(slide.frame->rect());
        connect(slide.picture, &ClickLabel::clicked, this, &Carousel::backgroundClicked);
        // The learn-more band near the slide's bottom edge.
        auto *band = new ClickLabel(slide.frame);
        band->setAutoFillBackground(true);
        band->setCursor(Qt::PointingHandCursor);
        // The band and its caption both emit saibaMais with the slide's index, so a click anywhere
        // on the band counts.
        connect(band, &ClickLabel::clicked, this, [this, i] { Q_EMIT saibaMais(i); });
        slide.band = band;
        slide.learnMore = new ClickLabel(slide.band);
        slide.learnMore->setObjectName(QStringLiteral("Label_Saiba_Mais_%1").arg(i));
        slide.learnMore->setCursor(Qt::PointingHandCursor);
        QFont font = slide.learnMore->font();
        font.setPointSize(11);
        font.setBold(true);
        slide.learnMore->setFont(font);
        slide.learnMore->setStyleSheet(QStringLiteral("color: white;"));
        connect(slide.learnMore, &ClickLabel::clicked, this, [this, i] { Q_EMIT saibaMais(i); });
        slide.frame->setVisible(i == 0);
    }
    setLearnMoreText(QStringLiteral("Saiba mais"));

    nameBar_ = new QWidget(this);
    nameBar_->setObjectName(QStringLiteral("Shape_Nome_Filme_Slide"));
    nameBar_->setGeometry(viewportLeft, barTop, viewport.width(), kNameBarHeight);
    nameBar_->setAutoFillBackground(true);
    nameBar_->setPalette(QPalette(QColor(0x30, 0x30, 0x30)));
    nameLabel_ = new ClickLabel(nameBar_);
    nameLabel_->setGeometry(0, 0, viewport.width(), kNameBarHeight);
    nameLabel_->setAlignment(Qt::AlignCenter);
    nameLabel_->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
    connect(nameLabel_, &ClickLabel::clicked, this, &Carousel::backgroundClicked);

    previous_ = new ClickLabel(nameBar_);
    previous_->setObjectName(QStringLiteral("Seta_Anterior"));
    previous_->setPixmap(pictures::arrow(false));
    previous_->resize(20, 20);
    // The arrows are 20 pixels square, centred in the 33-pixel bar at y = (33 - 20) / 2 = 6; the
    // next arrow sits 4 pixels in from the bar's right end.
    previous_->move(4, (kNameBarHeight - 20) / 2);
    previous_->setCursor(Qt::PointingHandCursor);
    connect(previous_, &ClickLabel::clicked, this, &Carousel::Seta_Anterior_Click);
    next_ = new ClickLabel(nameBar_);
    next_->setObjectName(QStringLiteral("Seta_Seguinte"));
    next_->setPixmap(pictures::arrow(true));
    next_->resize(20, 20);
    next_->move(viewport.width() - 20 - 4, (kNameBarHeight - 20) / 2);
    next_->setCursor(Qt::PointingHandCursor);
    connect(next_, &ClickLabel::clicked, this, &Carousel::Seta_Seguinte_Click);

    for (int i = 0; i < kSlides; ++i) {
        dots_[i] = new ClickLabel(this);
        dots_[i]->setObjectName(QStringLiteral("Imagem_Bola_%1").arg(i));
        // All dots share one top; layoutDots sets their x once the film count is known.
        dots_[i]->setGeometry(0, dotsTop, kDotSize, kDotSize);
    }
    marker_ = new ClickLabel(this);
    marker_->setObjectName(QStringLiteral("Imagem_Bola_Over"));
    marker_->setGeometry(0, dotsTop, kDotSize, kDotSize);
    // This runs only after the dots, the marker and every band exist, since it paints all of them.
    setAccent(accent_);

    timerLeft_.setInterval(kTickMs);
    timerRight_.setInterval(kTickMs);
    connect(&timerLeft_, &QTimer::timeout, this, &Carousel::Timer_Left_Timer);
    connect(&timerRight_, &QTimer::timeout, this, &Carousel::Timer_Right_Timer);
    // Starts with no films: dots, marker and arrows are hidden and the name is empty until titles
    // arrive.
    setFilms({});
}

Carousel::~Carousel() = default;

QWidget *Carousel::Imagem_Bola(int index) const
{
    // std::array::at throws std::out_of_range for an index outside 0 to 4.
    return dots_.at(index);
}

QWidget *Carousel::Imagem_Bola_Over() const
{
    return marker_;
}

QWidget *Carousel::Seta_Anterior() const
{
    return previous_;
}

QWidget *Carousel::Seta_Seguinte() const
{
    return next_;
}

QWidget *Carousel::Label_Saiba_Mais(int index) const
{
    return slides_.at(index).learnMore;
}

QString Carousel::Label_Nome_Filme_Slide() const
{
    return nameLabel_->text();
}

int Carousel::slideWidth() const
{
    // Every frame has the viewport's width, so the current frame's width is the distance a slide
    // travels.
    return slides_[static_cast<size_t>(slideActual_)].frame->width();
}

void Carousel::setAccent(const QColor &accent, const QPixmap &marker)
{
    accent_ = accent;
    for (int i = 0; i < kSlides; ++i) {
        dots_[i]->setPixmap(pictures::dot(false, accent));
        slides_[i].band->setPalette(QPalette(accent));
    }
    // A null pixmap, the default, means a dot drawn in the accent is used instead.
    marker_->setPixmap(marker.isNull() ? pictures::dot(true, accent) : marker);
}

void Carousel::setLearnMoreText(const QString &text)
{
    for (Slide &slide : slides_) {
        slide.learnMore->setText(text);
        slide.learnMore->adjustSize();
        // The band pads the caption by 6 pixels top and bottom and 12 at each side, and sits 20
        // pixels from the frame's left and bottom. An 80×18 caption on a 277-pixel frame gives a
        // 104×30 band at y = 277 - 30 - 20 = 227.
        const int bandHeight = slide.learnMore->height() + 12;
        slide.band->setGeometry(20, slide.frame->height() - bandHeight - 20,
                                slide.learnMore->width() + 24, bandHeight);
        slide.learnMore->move(12, 6);
    }
}

void Carousel::setFilms(const QStringList &titles)
{
    titles_ = titles;
    // Titles past the fifth stay in titles_ but get no slide, dot or name.
    films_ = std::min<int>(static_cast<int>(titles.size()), kSlides);
    // A shorter list than the slide in view needs: stop and start over.
    if (slideActual_ >= std::max(films_, 1) || moving()) {
        // Example: slide 3 is in view and the list shrinks to two films, so 3 >= 2 and the
        // carousel returns to slide 0. With no films, max(0, 1) leaves slide 0 as it is. A running
        // animation is stopped too, and showAtRest then puts its half-moved frames back.
        timerLeft_.stop();
        timerRight_.stop();
        slideActual_ = 0;
    }
    showAtRest();
    layoutDots();
    setName(slideActual_);
}

void Carousel::showAtRest()
{
    for (int i = 0; i < kSlides; ++i) {
        slides_[i].frame->move(0, 0);
        // Putting every frame back at the viewport's origin undoes any half-run slide.
        slides_[i].frame->setVisible(i == slideActual_);
    }
    showArrows();
}

void Carousel::showArrows()
{
    // Five films keep both arrows, the one at an end doing nothing; with
    // fewer, an arrow shows only where there is a film to go to, so that none
    // points at an empty slide.
    const bool full = films_ >= kSlides;
    // With three films, only the next arrow shows at slide 0 and only the previous one at slide 2;
    // with one film or none, neither shows.
    previous_->setVisible(films_ > 1 && (full || slideActual_ > 0));
    next_->setVisible(films_ > 1 && (full || slideActual_ < films_ - 1));
}

void Carousel::layoutDots()
{
    // The dots of the films there are, centred on the page; with five, dot 2
    // sits in the middle and the others 10 pixels apart.
    const int shown = films_;
    // Five dots take 5 × 17 + 4 × 10 = 125 pixels. On an 822-pixel widget the row starts at (822 -
    // 125) / 2 = 348, and dot i sits at 348 + 27i.
    const int rowWidth = shown * kDotSize + std::max(shown - 1, 0) * kDotGap;
    const int left = (width() - rowWidth) / 2;
    for (int i = 0; i < kSlides; ++i) {
        dots_[i]->move(left + i * (kDotSize + kDotGap), dots_[i]->y());
        dots_[i]->setVisible(i < shown);
    }
    // The marker takes the current dot's position and is raised so it covers that dot; with no
    // films it hides.
    marker_->move(dots_[static_cast<size_t>(slideActual_)]->pos());
    marker_->setVisible(shown > 0);
    marker_->raise();
}

void Carousel::setName(int row)
{
    // A row with no title, as after setFilms({}), clears the name.
    nameLabel_->setText(row >= 0 && row < titles_.size() ? titles_.at(row) : QString());
}

void Carousel::Seta_Seguinte_Click()
{
    // A click while a slide moves would leave the incoming slide half-way.
    if (moving() || slideActual_ + 1 >= films_)
        return;
    // The incoming frame starts just right of the current one. Marker and name jump to the target
    // at once, but slideActual_ changes only when Timer_Left_Timer finishes.
    const int s = slideActual_;
    QWidget *current = slides_[s].frame;
    QWidget *incoming = slides_[s + 1].frame;
    incoming->move(current->x() + current->width(), 0);
    incoming->show();
    marker_->move(dots_[s + 1]->pos());
    timerLeft_.start();
    timerRight_.stop();
    setName(s + 1);
}

void Carousel::Seta_Anterior_Click()
{
    // Slide 0 has no previous slide to move to.
    if (moving() || slideActual_ == 0)
        return;
    const int s = slideActual_;
    QWidget *current = slides_[s].frame;
    QWidget *incoming = slides_[s - 1].frame;
    incoming->move(current->x() - current->width(), 0);
    incoming->show();
    marker_->move(dots_[s - 1]->pos());
    // The mirror of the next arrow: the incoming frame waits left of the current one, and the
    // right-moving timer carries both frames.
    timerLeft_.stop();
    timerRight_.start();
    setName(s - 1);
}

void Carousel::Timer_Left_Timer()
{
    const int s = slideActual_;
    if (s + 1 >= kSlides) {
        timerLeft_.stop();
        return;
    }
    const int w = slideWidth();
    QWidget *current = slides_[s].frame;
    QWidget *incoming = slides_[s + 1].frame;
    // Each tick moves the current frame 40 pixels left and keeps the incoming one butted to its
    // right. For a 770-pixel slide, 20 ticks reach x = -800; the 21st tick finds it past -770 and
    // snaps both frames into place, so a change takes about 21 × 60 ms.
    if (current->x() > -w) {
        current->move(current->x() - kStep, 0);
        incoming->move(current->x() + w, 0);
        return;
    }
    current->move(-w, 0);
    current->hide();
    incoming->move(0, 0);
    // Only here does the slide in view change, after which the arrows are checked again for the
    // new position.
    slideActual_ = s + 1;
    showArrows();
    timerLeft_.stop();
}

void Carousel::Timer_Right_Timer()
{
    const int s = slideActual_;
    if (s == 0) {
        timerRight_.stop();
        return;
    }
    const int w = slideWidth();
    QWidget *current = slides_[s].frame;
    QWidget *incoming = slides_[s - 1].frame;
    // Mirrors the left step: the frame moves right until its x reaches the viewport's width, then
    // both frames snap and the previous slide becomes current.
    if (current->x() < viewport_->width()) {
        current->move(current->x() + kStep, 0);
        incoming->move(current->x() - w, 0);
        return;
    }
    current->move(w, 0);
    current->hide();
    incoming->move(0, 0);
    slideActual_ = s - 1;
    showArrows();
    timerRight_.stop();
}

} // namespace club

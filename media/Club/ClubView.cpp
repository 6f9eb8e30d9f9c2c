/*
 * The video club tab's widget: it builds the header links, the home, result and details pages, the
 * scroll bar and the browser, and drives their requests. A header click starts an action: its
 * deadline and serverDown_ reset, it cancels older page and picture requests, and it asks
 * ClubServer for a film list that fillGrid writes into one of two grids. A callback then adds page
 * buttons and shows the films. The films' pictures wait in waitingPictures_ and are fetched one at
 * a time through pictureRequest_, each decoded into its box. Leaving the tab cancels what is in
 * flight and marks the action interrupted, so returning runs lastAction_ again.
 */
#include "media/Club/ClubView.h"

#include <algorithm>

#include "controls/Q_Shape/q_shape.h"
#include "media/Club/Carousel.h"
#include "media/Club/ClubLayout.h"
#include "media/Club/ClubWidgets.h"
#include "platform/Pictures/Pictures.h"
#include "platform/Text/PlainText.h"
#include "platform/Web/WebBrowser.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace club {

namespace {

using namespace layout;

// One header link: the language key of its caption, the page asked of the server, and the caption
// shown before any language file is loaded.
struct HeaderLink
{
    LanguageKey key;    // the caption
    const char *page;   // page key on the server
    const char *design; // caption before the texts are loaded
};

// Even indexes are links, odd ones the "." separators between them.
constexpr std::array<HeaderLink, 13> kLinks = {{
    {Lng::Main::Button_Home, "destaque", "Inicio"},
    {Lng::Main::Button_Action, "accao", "Acção"},
    {Lng::Main::Button_Animation, "animacao", "Animação"},
    {Lng::Main::Button_Adventure, "aventura", "Aventura"},
    {Lng::Main::Button_Comedy, "comedia", "Comédia"},
    {Lng::Main::Button_Drama, "drama", "Drama"},
    {Lng::Main::Button_Sci_Fi, "ficcao", "Ficção"},
    {Lng::Main::Button_Cop, "policial", "Policial"},
    {Lng::Main::Button_Romance, "romance", "Romance"},
    {Lng::Main::Button_Thriller, "suspense", "Suspense"},
    {Lng::Main::Button_Terror, "terror", "Terror"},
    {Lng::Main::Button_War, "guerra", "Guerra"},
    {Lng::Main::Button_Serie, "serie", "Série"},
}};

} // namespace

// The build steps come before Aplicar_Skin, which uses the carousel, icons, plates and separator
// strips they create.
ClubView::ClubView(QWidget *parent, ClubHost host) : QWidget(parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("Frame_Loja"));
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    setMouseTracking(true);
    // Both grids start with their columns and no rows, so reading them before any answer finds no
    // films.
    Formatar_Grelha(grelhaDestaque_);
    Formatar_Grelha(grelhaLoja_);

    frameCategorias_ = new QWidget(this);
    frameCategorias_->setObjectName(QStringLiteral("Frame_Categorias"));
    frameCategorias_->resize(kAreaWidth, kAreaHeight);

    buildHeader();
    buildHomePage();
    buildResultPage();
    buildDetailsPage();

    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("Scroll_Frame_Categorias"));
    scroll_->setSingleStep(50);
    scroll_->setPageStep(500);
    connect(scroll_, &QScrollBar::valueChanged, this, &ClubView::onScroll);

    buildBrowser();

    // At start the club area shows, with no page in it until the tab opens.
    Ocultar_Frames_Loja();
    frameCategorias_->show();
    Aplicar_Skin();
    resize(800, 500);
}

ClubView::~ClubView() = default;

QColor ClubView::accent() const
{
    return accent_;
}

void ClubView::setAccent(const QColor &accent)
{
    accent_ = accent;
    Aplicar_Skin();
}

QPixmap ClubView::skinPicture(const QString &name) const
{
    // With no host function the pixmap is null, and Aplicar_Skin falls back to the built-in
    // pictures and the accent fill.
    return host_.skinPictureOf ? host_.skinPictureOf(name) : QPixmap();
}

QString ClubView::text(const LanguageKey &key) const
{
    return host_.texto ? host_.texto(key) : QString();
}

void ClubView::closePopups()
{
    // Closing pop-ups is only a signal; the main window does the closing.
    Q_EMIT userActed();
}

// Each page gets a left title strip that goes into separators_, so Aplicar_Skin can recolour it
// later; the heading label is handed back through the reference, placed after the 16 px strip and
// a 10 px gap.
QWidget *ClubView::newPage(const QString &name, QLabel *&heading)
{
    auto *page = new QWidget(frameCategorias_);
    page->setObjectName(name);
    page->setGeometry(0, kPageTop, kPageWidth, kPageHeight);
    auto *bar = new platform::PlainLabel(page);
    bar->setGeometry(0, 18, 16, 40);
    bar->setAutoFillBackground(true);
    separators_.push_back(bar);
    heading = new platform::PlainLabel(page);
    heading->move(16 + 10, 24);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(14.25);
    heading->setFont(font);
    heading->setStyleSheet(QStringLiteral("color: #303030;"));
    heading->resize(kPageWidth - 26 - 150, 23);
    return page;
}

void ClubView::buildHeader()
{
    // Labels are placed left to right, each after the previous label's width plus kHeaderGap.
    int left = 0;
    QFont font = this->font();
    font.setPixelSize(12);
    for (int i = 0; i < kHeaderLinks; ++i) {
        auto *label = new ClickLabel(frameCategorias_);
        label->setObjectName(QStringLiteral("Label_Cabecalho_Loja_%1").arg(i));
        label->setFont(font);
        // Even indexes are links mapped to kLinks[i / 2]: the 25 labels use the 13 entries, label
        // 24 being kLinks[12]; odd labels are separators.
        if (i % 2 == 0) {
            label->setText(QString::fromUtf8(kLinks[static_cast<size_t>(i / 2)].design));
            label->setCursor(Qt::PointingHandCursor);
            setTextColour(label, Qt::black);
            connect(label, &ClickLabel::clicked, this,
                    [this, i] { Label_Cabecalho_Loja_Click(i); });
        } else {
            label->setText(QStringLiteral("."));
            // A disabled label gets no mouse events, so a separator never reacts to clicks.
            label->setEnabled(false);
            setTextColour(label, Qt::black);
        }
        label->adjustSize();
        label->move(left, kHeaderTop);
        left += label->width() + kHeaderGap;
        header_[static_cast<size_t>(i)] = label;
    }
}

void ClubView::buildHomePage()
{
    frameHome_ = newPage(QStringLiteral("Frame_Home"), labelHome_);
    labelHome_->setObjectName(QStringLiteral("Label_Home"));
    labelHome_->setText(QStringLiteral("FILMES EM DESTAQUE"));
    // The carousel stays hidden until featured films are known; fillCarousel shows it.
    carousel_ = new Carousel(frameHome_, kPageWidth, kWidePicture, kContentLeft);
    carousel_->move(0, kContentTop);
    carousel_->hide();
    connect(carousel_, &Carousel::saibaMais, this, &ClubView::Label_Saiba_Mais_Click);
    connect(carousel_, &Carousel::backgroundClicked, this, &ClubView::closePopups);
}

// The browser composes its status line itself; without these it would speak
// English whatever the program's language. A language file without the keys
// keeps the browser's own texts.
void ClubView::browserTexts()
{
    // Fields whose text is empty keep the browser's own defaults.
    platform::WebBrowser::StatusTexts textos;
    const auto ler = [this](QString &destino, const LanguageKey &chave) {
        const QString valor = text(chave);
        if (!valor.isEmpty())
            destino = valor;
    };
    ler(textos.opening, Lng::Main::Browser_Opening);
    ler(textos.downloading, Lng::Main::Browser_Downloading);
    ler(textos.done, Lng::Main::Browser_Done);
    ler(textos.failed, Lng::Main::Browser_Failed);
    browser_->setStatusTexts(textos);
}

void ClubView::Carregar_Idioma()
{
    // As every caption of the window: the language file's text, empty when
    // the key is missing (the built-in captions are never kept).
    int left = 0;
    // Captions change width with the language, so every header label is sized and placed again
    // from the left.
    for (int i = 0; i < kHeaderLinks; ++i) {
        ClickLabel *label = header_[static_cast<size_t>(i)];
        // Only links get new captions; separators keep their ".".
        if (i % 2 == 0)
            label->setText(text(kLinks[static_cast<size_t>(i / 2)].key));
        label->adjustSize();
        label->move(left, kHeaderTop);
        left += label->width() + kHeaderGap;
    }
    const auto apply = [this](QLabel *label, const LanguageKey &key) { label->setText(text(key)); };
    apply(labelHome_, Lng::Main::Label_Featured_Movies);
    apply(nenhumFilme_[0], Lng::Main::Label_No_Movie_Found);
    apply(nenhumFilme_[1], Lng::Main::Label_No_Movie_Found);
    apply(voltar_, Lng::Main::Label_Back);
    apply(watchLabel_, Lng::Main::Button_Watch_Online);
    apply(likeLabel_, Lng::Main::Button_I_Like);
    const std::array<LanguageKey, 2> streamKeys = {Lng::Main::Button_Close_Stream,
                                                   Lng::Main::Button_Refresh_Stream};
    // The two keys match the two stream buttons, close then refresh.
    for (size_t i = 0; i < streamButtons_.size(); ++i)
        streamButtons_[i]->setCaption(text(streamKeys[i]));
    browserTexts();
    carousel_->setLearnMoreText(text(Lng::Main::Button_Learn_More));
    // Captions are set before layout, because the details captions and page layout depend on the
    // new text sizes.
    layoutDetailCaptions();
    layoutPage();
    Aplicar_Skin();
}

void ClubView::Aplicar_Skin()
{
    const QColor colour = accent();
    // All links go black and only the selected one takes the accent; cabecalhoSelecionado_ only
    // ever holds an even index, because the click handler rejects odd ones.
    for (int i = 0; i < kHeaderLinks; i += 2)
        setTextColour(header_[static_cast<size_t>(i)], Qt::black);
    setTextColour(header_[static_cast<size_t>(cabecalhoSelecionado_)], colour);
    const QPixmap strip = skinPicture(QStringLiteral("Separador_Categoria_Selecionada"));
    for (QLabel *bar : separators_) {
        bar->setPixmap(strip);
        setFillColour(bar, colour);
        // The background fill in the accent colour shows only when the skin has no strip picture.
        bar->setAutoFillBackground(strip.isNull());
    }
    carousel_->setAccent(colour, skinPicture(QStringLiteral("Bola")));
    const QPixmap watch = skinPicture(QStringLiteral("Image_Assistir_Online"));
    watchIcon_->setPixmap(watch.isNull() ? pictures::watch() : watch);
    const QPixmap like = skinPicture(QStringLiteral("Image_Like"));
    likeIcon_->setPixmap(like.isNull() ? pictures::like() : like);
    // The current page is coloured only when a button of that index exists.
    if (paginaActual_ < pageButtonCount())
        colourPageButton(paginaActual_, colour);
    setTextColour(voltar_, colour);
    setFillColour(watchPlate_, colour);
    setFillColour(likePlate_, colour);
    setFillColour(calendarTop_, colour);
}

void ClubView::layoutPage()
{
    // The club area keeps its width and is centred; a narrower page cuts it
    // equally on both sides.
    frameCategorias_->move((width() - kAreaWidth) / 2, -scroll_->value());
    scroll_->setGeometry(width() - kScrollWidth, 0, kScrollWidth, height());
    // The maximum is the home page's overflow, or zero when it fits.
    scroll_->setMaximum(std::max(0, frameHome_->height() - height()));
    browser_->setGeometry(rect());
    // The browser is raised last, so it covers the scroll bar and the pages when shown.
    scroll_->raise();
    browser_->raise();
}

void ClubView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPage();
}

void ClubView::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    closePopups();
}

void ClubView::wheelEvent(QWheelEvent *event)
{
    // The wheel anywhere over the club pages moves their scroll bar.
    QApplication::sendEvent(scroll_, event);
}

void ClubView::onScroll(int value)
{
    frameCategorias_->move(frameCategorias_->x(), -value);
}

void ClubView::scrollToTop()
{
    // setValue emits nothing when the value is already 0, so the area is moved explicitly too.
    scroll_->setValue(0);
    frameCategorias_->move(frameCategorias_->x(), 0);
}

void ClubView::abrirSeparador()
{
    // A browser that is not hidden was opened, so its buttons and status line come back with the
    // tab.
    if (!browser_->isHidden()) {
        for (auto *button : streamButtons_)
            button->show();
        videoStream_->show();
    }
    // The first opening loads the home page; later openings only rerun an interrupted action.
    if (!lojaCarregada_) {
        Label_Cabecalho_Loja_Click(0);
        lojaCarregada_ = true;
    } else if (interrupted_ && lastAction_) {
        // What leaving the tab cut short is asked for again, from its start.
        interrupted_ = false;
        // A copy is called because the action calls startAction, which replaces lastAction_ while
        // it would be running.
        const std::function<void()> again = lastAction_;
        // rerunning_ stops the home click from skipping its reload because the home page looks
        // already shown.
        rerunning_ = true;
        again();
        rerunning_ = false;
    }
}

void ClubView::fecharSeparador()
{
    for (auto *button : streamButtons_)
        button->hide();
    videoStream_->hide();
    // The vote request is not cancelled here; only the page and its pictures are.
    cancelPageRequests();
}

bool ClubView::loading() const
{
    return pageRequest_.running() || pictureRequest_.running() || !waitingPictures_.empty() ||
           voteRequest_.running();
}

void ClubView::cancelPageRequests()
{
    // With nothing in flight the action is not marked interrupted, so returning to the tab runs
    // nothing again.
    if (!pageRequest_.running() && !pictureRequest_.running() && waitingPictures_.empty())
        return;
    interrupted_ = true;
    pageRequest_.cancel();
    pictureRequest_.cancel();
    waitingPictures_.clear();
}

void ClubView::Ocultar_Frames_Loja()
{
    frameHome_->hide();
    frameCategorias_->hide();
    frameCategoria_->hide();
    frameFilme_->hide();
}

void ClubView::Repor_Cabecalho_Loja()
{
    for (ClickLabel *label : header_)
        setTextColour(label, Qt::black);
}

QColor ClubView::headerColor(int index) const
{
    return header_.at(index)->palette().color(QPalette::WindowText);
}

QWidget *ClubView::Label_Cabecalho_Loja(int index) const
{
    return header_.at(static_cast<size_t>(index));
}

QWidget *ClubView::Label_Nenhum_Filme(int index) const
{
    return nenhumFilme_.at(static_cast<size_t>(index));
}

QString ClubView::Label_Categoria_Selecionada() const
{
    return labelCategoria_->text();
}

void ClubView::Label_Cabecalho_Loja_Click(int index)
{
    // Separators and out-of-range indexes are ignored.
    if (index < 0 || index >= kHeaderLinks || index % 2 != 0)
        return;
    closePopups();
    paginaActual_ = 0;
    scrollToTop();
    cabecalhoSelecionado_ = index;
    removePageButtons();
    // The home page shown already (or on its way) is not asked for again.
    if (index == 0 && !frameHome_->isHidden() && !frameCategorias_->isHidden() && !rerunning_)
        return;
    // A newer choice: what the page shown before still waits for is not
    // wanted any more.
    pageRequest_.cancel();
    pictureRequest_.cancel();
    waitingPictures_.clear();
    // Cancelling comes before startAction, so the new action's deadline and serverDown_ are not
    // touched by the old requests.
    startAction([this, index] { Label_Cabecalho_Loja_Click(index); });
    if (index > 0) {
        Carregar_Filmes_por_Categoria(
            index, QString::fromLatin1(kLinks[static_cast<size_t>(index / 2)].page));
        return;
    }
    Ocultar_Frames_Loja();
    frameCategorias_->show();
    frameHome_->show();
    Repor_Cabecalho_Loja();
    setTextColour(header_[0], accent());
    labelCategoria_->setText(header_[0]->text());
    const auto showFeatured = [this] {
        // Runs either after the featured list's answer or at once with the cached grid; an empty
        // grid shows the no-films label.
        if (grelhaDestaque_.Rows() == 0) {
            carousel_->hide();
            nenhumFilme_[0]->show();
            return;
        }
        fillCarousel();
    };
    // The featured list is asked for only while its grid is empty; once filled, later visits reuse
    // it without a request.
    if (grelhaDestaque_.Rows() == 0) {
        carousel_->hide();
        Carregar_Lista_do_Servidor(QString::fromLatin1(kLinks[0].page), grelhaDestaque_,
                                   showFeatured);
        return;
    }
    showFeatured();
}

void ClubView::fillCarousel()
{
    // Five slides hold the first five films; further featured films are not
    // shown rather than hiding the whole carousel.
    QStringList titles;
    // At most Carousel::kSlides films are used, even when the grid holds more.
    const int films = std::min(grelhaDestaque_.Rows(), static_cast<int>(Carousel::kSlides));
    for (int row = 0; row < films; ++row)
        titles.append(grelhaDestaque_.TextMatrix(row, Titulo));
    carousel_->setFilms(titles);
    for (int row = 0; row < films; ++row)
        showPicture(grelhaDestaque_.TextMatrix(row, Imagem_Slide), carousel_->slideBox(row));
    nenhumFilme_[0]->hide();
    carousel_->show();
}

void ClubView::Carregar_Filmes_por_Categoria(int index, const QString &categoria_selecionada)
{
    Ocultar_Frames_Loja();
    frameCategorias_->show();
    frameCategoria_->show();
    Repor_Cabecalho_Loja();
    // The range check keeps a wrong index from reaching the array; the list is still loaded.
    if (index >= 0 && index < kHeaderLinks) {
        setTextColour(header_[static_cast<size_t>(index)], accent());
        labelCategoria_->setText(header_[static_cast<size_t>(index)]->text());
    }
    // With films, the first result page starts at row 0; with none, the no-films label shows.
    Carregar_Lista_do_Servidor(categoria_selecionada, grelhaLoja_, [this] {
        if (grelhaLoja_.Rows() > 0)
            Mostrar_Pagina_Resultados(grelhaLoja_, 0);
        else
            nenhumFilme_[1]->show();
    });
}

void ClubView::Carregar_Lista_do_Servidor(const QString &pagina, platform::FlexGrid &nome_grelha,
                                          std::function<void()> then)
{
    // The emptied page shows until the answer, or the time-out, comes; the
    // window goes on meanwhile.
    Repor_Objectos_Da_Frame_Lista_Categoria();
    platform::FlexGrid *grid = &nome_grelha;
    pageRequest_ =
        server_.start(server_.pageAddress(pagina), actionDeadline_,
                      [this, grid, then = std::move(then)](const platform::HttpResponse &answer) {
                          // An incomplete answer marks the server down, so nextPicture skips this
                          // action's pictures instead of letting each time out.
                          if (!answer.completed())
                              serverDown_ = true;
                          // fillGrid always empties the grid first, whether or not the answer is
                          // usable.
                          const int films = fillGrid(answer, *grid);
                          // A failed answer with no films leaves the page empty; otherwise buttons
                          // are added for pages after the first, e.g. 13 films give 3 pages and
                          // buttons 1 and 2.
                          if (films == 0 && !answer.completed()) {
                              Repor_Objectos_Da_Frame_Lista_Categoria();
                          } else {
                              // A page button for every further page of six.
                              for (int k = 1; k < numeroPaginas(films); ++k)
                                  addPageButton(k);
                          }
                          // The follow-up runs on failure too, so the caller can show its no-films
                          // state.
                          if (then)
                              then();
                      });
}

void ClubView::startAction(std::function<void()> again)
{
    // Each action gives the server a new chance and a fresh budget of actionBudgetMs.
    serverDown_ = false;
    actionDeadline_ = platform::Deadline(server_.actionBudgetMs());
    lastAction_ = std::move(again);
    interrupted_ = false;
}

namespace {

// The downloaded bytes of a picture, or nothing.
std::optional<QByteArray> pictureBytes(const platform::HttpResponse &answer, bool &serverDown)
{
    // Only an incomplete request marks the server down; a non-200 status loses just this picture.
    if (!answer.completed()) {
        serverDown = true;
        return std::nullopt;
    }
    if (answer.status != 200)
        return std::nullopt;
    return answer.body;
}

} // namespace

void ClubView::showPicture(const QString &file, PictureBox &box, bool first)
{
    // The box is emptied and any older wanted picture for it dropped, so one box waits for at most
    // one picture.
    box.setImage(QImage());
    forgetPicture(box);
    WantedPicture wanted{QPointer<PictureBox>(&box), file};
    // A first picture goes ahead of those waiting; others keep their shown order.
    if (first)
        waitingPictures_.push_front(std::move(wanted));
    else
        waitingPictures_.push_back(std::move(wanted));
    nextPicture();
}

void ClubView::forgetPicture(const PictureBox &box)
{
    // Waiting entries are removed by box, and a request already running for this box is cancelled.
    std::erase_if(waitingPictures_, [&box](const WantedPicture &w) { return w.box == &box; });
    if (pictureFor_ == &box) {
        pictureRequest_.cancel();
        pictureFor_.clear();
    }
}

void ClubView::nextPicture()
{
    // One picture request at a time; skipped pictures let the loop go on to the next.
    while (!pictureRequest_.running() && !waitingPictures_.empty()) {
        const WantedPicture wanted = waitingPictures_.front();
        waitingPictures_.pop_front();
        // A destroyed box leaves a null QPointer and is skipped.
        if (!wanted.box)
            continue;
        QPointer<PictureBox> to = wanted.box;
        // An empty request takes the place of any picture still on its way
        // to this box.
        const auto deliver = [to](const QByteArray &bytes) {
            if (!to)
                return;
            // Decoding is stretched to the box's pixel size; the box is checked again, because it
            // may be gone when decoding ends.
            platform::pictures::deliverDecodedStretched(
                bytes, to->pixelSize(), to.data(),
                [to](const platform::pictures::Decoded &decoded) {
                    if (to)
                        to->setImage(decoded.image);
                });
        };
        const QUrl address = wanted.file.isEmpty() ? QUrl() : server_.coverAddress(wanted.file);
        // An empty file name, an unconfigured server, a dead server or a spent deadline gives the
        // box an empty picture with no request.
        if (!address.isValid() || serverDown_ || actionDeadline_.hasExpired()) {
            deliver({});
            continue;
        }
        // Recorded so forgetPicture can cancel the request when the box's picture is no longer
        // wanted.
        pictureFor_ = to;
        pictureRequest_ = server_.start(
            address, actionDeadline_,
            [this, deliver](const platform::HttpResponse &answer) {
                // Cleared before delivering, so the finished request no longer counts as this
                // box's.
                pictureFor_.clear();
                // A failed picture is delivered as empty bytes, leaving the box empty.
                deliver(pictureBytes(answer, serverDown_).value_or(QByteArray()));
                // After this function: the request that ended is still ours
                // until then.
                QMetaObject::invokeMethod(
                    this, [this] { nextPicture(); }, Qt::QueuedConnection);
            },
            platform::pictures::Limits{}.maxBytes);
    }
}

} // namespace club

// The film details page, the like vote and watching a film online.
#include "media/Club/ClubView.h"

#include "controls/Q_Shape/q_shape.h"
#include "foundation/MessageText.h"
#include "media/Club/Carousel.h"
#include "media/Club/ClubLayout.h"
#include "media/Club/ClubWidgets.h"
#include "platform/Text/PlainText.h"
#include "platform/Web/WebBrowser.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace club {

using namespace layout;

namespace {

// The details page lines its picture and text up with the content column used by the other pages,
// and uses the carousel's picture size.
constexpr int kLeft = kContentLeft;
constexpr int kPictureTop = kContentTop;
constexpr QSize kPicture = kWidePicture;
constexpr QSize kCalendar(55, 53);
constexpr int kTextHeight = 150;
constexpr int kPlateHeight = 36;

// The details text is stored with CRLF line ends and converted before display.
const QString kCrLf = QStringLiteral("\r\n");

// A coloured plate with an icon and a caption; the plate, the icon and the
// caption all take the click.
QWidget *makePlate(QWidget *page, const QString &name, const QPixmap &icon, const QString &caption,
                   ClickLabel *&label, QLabel *&iconLabel)
{
    auto *plate = new ClickLabel(page);
    plate->setObjectName(name);
    plate->setCursor(Qt::PointingHandCursor);
    iconLabel = new platform::PlainLabel(plate);
    iconLabel->setPixmap(icon);
    iconLabel->resize(icon.size());
    // Letting mouse events through is what sends a click on the icon or the caption to the plate's
    // own clicked signal.
    iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The caption and icon carry the names the language and skin code use.
    iconLabel->setObjectName(
        QString(name).replace(QLatin1String("Botao_"), QLatin1String("Image_")));
    label = new ClickLabel(plate);
    // For example, Botao_Like names the caption Label_Like and the icon Image_Like.
    label->setObjectName(QString(name).replace(QLatin1String("Botao_"), QLatin1String("Label_")));
    label->setText(caption);
    QFont font = label->font();
    font.setPointSize(10);
    font.setBold(true);
    label->setFont(font);
    setTextColour(label, Qt::white);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return plate;
}

void layoutPlate(QWidget *plate, QLabel *icon, QLabel *label, int left, int top)
{
    label->adjustSize();
    // The plate grows with its caption: a 16-pixel icon and a 90-pixel caption make it 10 + 16 +
    // 10 + 90 + 10 = 136 pixels wide, with both parts centred in its 36-pixel height.
    plate->setGeometry(left, top, 10 + icon->width() + 10 + label->width() + 10, kPlateHeight);
    icon->move(10, (kPlateHeight - icon->height()) / 2);
    label->move(icon->x() + icon->width() + 10, (kPlateHeight - label->height()) / 2);
}

} // namespace

void ClubView::buildDetailsPage()
{
    // newPage hands back the page heading in labelFilme_, which Mostrar_Detalhes_do_Filme fills
    // with the title and layoutDetailCaptions uses to place the back link.
    frameFilme_ = newPage(QStringLiteral("Frame_Filme_Selecionado"), labelFilme_);
    detailsPicture_ = new PictureBox(frameFilme_);
    detailsPicture_->setObjectName(QStringLiteral("Picture_Filme_Selecionado"));
    detailsPicture_->setGeometry(kLeft, kPictureTop, kPicture.width(), kPicture.height());
    setFillColour(detailsPicture_, QColor(0x20, 0x20, 0x20));
    connect(detailsPicture_, &ClickLabel::clicked, this, &ClubView::closePopups);

    auto *calendar = new QWidget(detailsPicture_);
    calendar->setObjectName(QStringLiteral("Imagem_Calendario"));
    // The calendar hangs from the picture's top edge, 10 pixels in from its right: x = 770 - 55 -
    // 10 = 705.
    calendar->setGeometry(kPicture.width() - kCalendar.width() - 10, 0, kCalendar.width(),
                          kCalendar.height());
    setFillColour(calendar, Qt::white);
    calendarTop_ = new QWidget(calendar);
    calendarTop_->setObjectName(QStringLiteral("Shape_Top_Calendario"));
    const std::array<int, 3> heights = {15, 24, 14};
    const std::array<int, 3> sizes = {8, 15, 8};
    int top = 0;
    // Three lines are stacked from the top: year in 15 pixels, day in 24 and month in 14, which
    // fill the calendar's 53 pixels exactly. Only the month is not bold, and only the year is
    // white, over the top strip.
    for (size_t i = 0; i < calendar_.size(); ++i) {
        auto *label = new platform::PlainLabel(calendar);
        label->setGeometry(0, top, kCalendar.width(), heights[i]);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPointSize(sizes[i]);
        font.setBold(i != 2);
        label->setFont(font);
        setTextColour(label, i == 0 ? QColor(Qt::white) : QColor(0x30, 0x30, 0x30));
        top += heights[i];
        calendar_[i] = label;
    }
    calendarTop_->setGeometry(0, 0, kCalendar.width(), heights[0]);
    // The raise keeps the year's white text above the top strip sized to its line.
    calendar_[0]->raise();

    detailsText_ = new QPlainTextEdit(frameFilme_);
    detailsText_->setObjectName(QStringLiteral("Text_Filme_Selecionado"));
    detailsText_->setReadOnly(true);
    detailsText_->setFrameShape(QFrame::NoFrame);
    // The text sits 16 pixels under the picture, at y = 71 + 277 + 16 = 364.
    detailsText_->setGeometry(kLeft, kPictureTop + kPicture.height() + 16, kPicture.width(),
                              kTextHeight);

    voltar_ = new ClickLabel(frameFilme_);
    voltar_->setObjectName(QStringLiteral("Label_Voltar"));
    voltar_->setText(QStringLiteral("< Voltar"));
    voltar_->setCursor(Qt::PointingHandCursor);
    // Hidden until a result tile opens the page; the carousel's path keeps it hidden.
    voltar_->hide();
    connect(voltar_, &ClickLabel::clicked, this, &ClubView::Label_Voltar_Click);

    ClickLabel *plateLabel = nullptr;
    watchPlate_ = makePlate(frameFilme_, QStringLiteral("Botao_Assistir_Online"), pictures::watch(),
                            QStringLiteral("Assistir online"), watchLabel_, watchIcon_);
    // makePlate builds the plate as a ClickLabel, so the cast gives back its real type for the
    // clicked connection.
    plateLabel = static_cast<ClickLabel *>(watchPlate_);
    connect(plateLabel, &ClickLabel::clicked, this, &ClubView::Label_Assistir_Online_Click);
    likePlate_ = makePlate(frameFilme_, QStringLiteral("Botao_Like"), pictures::like(),
                           QStringLiteral("Eu gosto"), likeLabel_, likeIcon_);
    plateLabel = static_cast<ClickLabel *>(likePlate_);
    connect(plateLabel, &ClickLabel::clicked, this, &ClubView::Label_Like_Click);
    // Placement waits until both plates and the back link exist, since it measures all of them.
    layoutDetailCaptions();
}

void ClubView::layoutDetailCaptions()
{
    // The back link ends where the picture ends, whatever its caption.
    voltar_->adjustSize();
    voltar_->move(detailsPicture_->x() + detailsPicture_->width() - voltar_->width(),
                  labelFilme_->y() + (labelFilme_->height() - voltar_->height()) / 2);
    // The plates start under the text and sit side by side, each as wide as
    // its icon and caption with their margins.
    const int platesTop = detailsText_->y() + detailsText_->height() + 10;
    // The plates start at 364 + 150 + 10 = 524, and the like plate begins 10 pixels after the
    // watch plate's right edge.
    layoutPlate(watchPlate_, watchIcon_, watchLabel_, detailsText_->x(), platesTop);
    layoutPlate(likePlate_, likeIcon_, likeLabel_, watchPlate_->x() + watchPlate_->width() + 10,
                platesTop);
}

void ClubView::buildBrowser()
{
    browser_ = new platform::WebBrowser(this);
    browser_->setObjectName(QStringLiteral("WebBrowser1"));
    browser_->hide();
    connect(browser_, &platform::WebBrowser::StatusTextChange, this,
            &ClubView::WebBrowser1_StatusTextChange);
    // Index 0 closes the browser and index 1 reloads it; Botao_Stream_Click tells them apart by
    // this index.
    const std::array<QString, 2> captions = {QStringLiteral("Fechar janela"),
                                             QStringLiteral("Actualizar")};
    for (int i = 0; i < 2; ++i) {
        auto *button = new controls::Q_Shape(this);
        button->setObjectName(QStringLiteral("Botao_Stream_%1").arg(i));
        button->setStyle(4);
        button->setCaption(captions[static_cast<size_t>(i)]);
        // Only the height is fixed at 26; the width stays as the shape control set it.
        button->resize(button->width(), 26);
        button->hide();
        connect(button, &controls::Q_Shape::Click, this, [this, i] { Botao_Stream_Click(i); });
        streamButtons_[static_cast<size_t>(i)] = button;
    }
    videoStream_ = new platform::PlainLabel(this);
    videoStream_->setObjectName(QStringLiteral("Label_Video_Stream"));
    setTextColour(videoStream_, QColor(0x90, 0x90, 0x90));
    videoStream_->hide();
}

void ClubView::moveStatusLineTo(QWidget *bar)
{
    videoStream_->setParent(bar);
    videoStream_->hide();
}

void ClubView::placeStatusLine(int controlsTop)
{
    const QWidget *bar = videoStream_->parentWidget();
    // The line starts 26 pixels in and is centred in the part of its parent below controlsTop. A
    // 60-pixel bar, controlsTop 20 and a 16-pixel line give y = 20 + (60 - 20 - 16) / 2 = 32.
    videoStream_->move(26,
                       controlsTop + (bar->height() - controlsTop - videoStream_->height()) / 2);
}

QString ClubView::Label_Filme_Selecionado() const
{
    return labelFilme_->text();
}

QString ClubView::Label_Calendario(int index) const
{
    return calendar_.at(static_cast<size_t>(index))->text();
}

QImage ClubView::detailsImage() const
{
    return detailsPicture_->image();
}

QWidget *ClubView::Label_Voltar() const
{
    return voltar_;
}

QWidget *ClubView::Label_Like() const
{
    return likePlate_;
}

QWidget *ClubView::Label_Assistir_Online() const
{
    return watchPlate_;
}

void ClubView::Mostrar_Detalhes_do_Filme(platform::FlexGrid &nome_grelha, int linha)
{
    // Everything is cleared first, so an empty grid or an out-of-range row leaves a blank page
    // with no film id. The like vote and the watch link then do nothing.
    idFilme_.clear();
    labelFilme_->clear();
    for (QLabel *label : calendar_)
        label->clear();
    textoDetalhes_.clear();
    detailsText_->clear();
    linkFilme_.clear();
    detailsPicture_->clearImage();
    if (nome_grelha.Rows() == 0 || linha < 0 || linha >= nome_grelha.Rows())
        return;
    const auto cell = [&](int col) { return nome_grelha.TextMatrix(linha, col); };
    idFilme_ = cell(Id_Filme);
    labelFilme_->setText(cell(Titulo));
    showPicture(cell(Imagem_Slide), *detailsPicture_, true);
    calendar_[0]->setText(cell(Ano));
    calendar_[1]->setText(cell(Dia));
    calendar_[2]->setText(cell(Mes));
    // The text runs as: the description, a blank line, the release-year caption and year, a blank
    // line, then the rating caption, the votes, the people-like caption and the title in quotes.
    textoDetalhes_ = cell(Descricao) + kCrLf + kCrLf + text(Lng::Main::Text_Release_Year) +
                     QLatin1Char(' ') + cell(Lancamento) + kCrLf + kCrLf +
                     text(Lng::Main::Text_Rating) + QLatin1Char(' ') + cell(Votos) +
                     QLatin1Char(' ') + text(Lng::Main::Text_People_Like) + QStringLiteral(" \"") +
                     cell(Titulo) + QLatin1Char('"');
    // textoDetalhes_ keeps the CRLF form, while the editor gets plain newlines.
    detailsText_->setPlainText(QString(textoDetalhes_).replace(kCrLf, QStringLiteral("\n")));
    linkFilme_ = cell(Link_Filme);
}

void ClubView::Picture_Resultado_Pesquisa_Click(int index)
{
    // Empty tiles carry linha -1 and ignore clicks; the tile's grid row, not the tile number,
    // picks the film.
    if (index < 0 || index >= kTiles || tiles_[static_cast<size_t>(index)].linha < 0)
        return;
    closePopups();
    scrollToTop();
    // startAction receives a call that repeats this same click.
    startAction([this, index] { Picture_Resultado_Pesquisa_Click(index); });
    Mostrar_Detalhes_do_Filme(grelhaLoja_, tiles_[static_cast<size_t>(index)].linha);
    Ocultar_Frames_Loja();
    frameCategorias_->show();
    frameFilme_->show();
    // The page was opened from a result tile, so the back link is offered and returns to the
    // result page.
    voltar_->show();
}

void ClubView::Label_Saiba_Mais_Click(int index)
{
    closePopups();
    scrollToTop();
    startAction([this, index] { Label_Saiba_Mais_Click(index); });
    Ocultar_Frames_Loja();
    frameCategorias_->show();
    frameFilme_->show();
    setTextColour(header_[0], Qt::black);
    voltar_->hide();
    // The slide index is read as a row of grelhaDestaque_, since the carousel's titles come in
    // grid order. The details are filled after the frames are switched.
    Mostrar_Detalhes_do_Filme(grelhaDestaque_, index);
}

void ClubView::Label_Voltar_Click()
{
    closePopups();
    scrollToTop();
    Ocultar_Frames_Loja();
    frameCategorias_->show();
    // Only the frames change; the tiles, page buttons and current page stay as they were, so the
    // same results come back.
    frameCategoria_->show();
}

void ClubView::Label_Like_Click()
{
    // An empty id means no film is shown, so there is nothing to vote for.
    if (idFilme_.isEmpty())
        return;
    closePopups();
    // A vote has a time-out of its own, apart from the pages' actions; a
    // second click while one is on its way sends it again in its place.
    voteRequest_ =
        server_.start(server_.voteAddress(idFilme_), platform::Deadline(server_.actionBudgetMs()),
                      [this](const platform::HttpResponse &answer) {
                          // Only an accepted vote tells the user anything; in this callback a
                          // refused or failed vote passes silently.
                          if (votoAceite(answer))
                              Q_EMIT userMessage(QStringLiteral("Information"),
                                                 text(Lng::Message::Info_Vote_attributed) + kCrLf +
                                                     text(Lng::Message::Info_Thank_You));
                      });
}

void ClubView::Label_Assistir_Online_Click()
{
    closePopups();
    // Only web pages open in the club's browser; a link to a local file or a
    // script is not followed. The server's links are read tolerantly, so a
    // space or a '|' in one is encoded rather than losing the link.
    const QUrl link(linkFilme_, QUrl::TolerantMode);
    if (linkFilme_.isEmpty() || !link.isValid() ||
        (link.scheme() != QLatin1String("http") && link.scheme() != QLatin1String("https")))
        return;
    // The wait cursor lasts to the end of the method, covering the engine load and the start of
    // navigation.
    const WaitCursor wait;
    // Without the web engine the browser would be a white page: the user is
    // told which file of the installation is missing or damaged instead.
    if (!browser_->loadEngine()) {
        tellEngineProblem();
        return;
    }
    // The browser covers the whole view and is raised over it, and the two stream buttons and the
    // status line are shown with it.
    browser_->setGeometry(rect());
    browser_->show();
    browser_->raise();
    browser_->Navigate(link);
    for (auto *button : streamButtons_)
        button->show();
    // The status line opens with the film's title; status changes replace it later.
    videoStream_->setText(labelFilme_->text());
    videoStream_->adjustSize();
    videoStream_->show();
}

void ClubView::tellEngineProblem()
{
    const platform::engines::Engine *problem = browser_->engineProblem();
    // With no recorded problem, nothing is shown.
    if (!problem)
        return;
    const bool missing = problem->problem == platform::engines::Engine::Problem::Missing;
    const QString message = message_text::fill(
        text(missing ? Lng::Message::Error_Browser_Missing : Lng::Message::Error_Browser_Damaged),
        {message_text::bounded(problem->file)});
    Q_EMIT userMessage(
        QStringLiteral("Error"),
        message_text::withDetails(message, text(Lng::Message::Error_Details), problem->reason));
}

void ClubView::Botao_Stream_Click(int index)
{
    if (index == 0) {
        for (auto *button : streamButtons_)
            button->hide();
        browser_->hide();
        videoStream_->hide();
        // Hidden is not enough: the film would go on playing with sound.
        browser_->Stop();
    } else if (index == 1) {
        // Any other index does nothing.
        browser_->Refresh();
    }
}

void ClubView::WebBrowser1_StatusTextChange(const QString &status)
{
    // Status changes that arrive after the browser is closed leave the hidden line alone.
    if (browser_->isHidden())
        return;
    videoStream_->setText(text(Lng::Main::Label_State) + QLatin1Char(' ') + status);
    videoStream_->adjustSize();
}

void ClubView::pararNavegador()
{
    // Stops loading and playback without hiding the browser, its buttons or the status line.
    browser_->Stop();
}

} // namespace club

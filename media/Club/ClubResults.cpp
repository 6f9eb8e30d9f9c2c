// The genre result page: six tiles of films and a page button per page of six.
#include "media/Club/ClubView.h"

#include "media/Club/ClubLayout.h"
#include "media/Club/ClubWidgets.h"
#include "platform/Text/PlainText.h"

#include <QFrame>
#include <QLabel>

namespace club {

using namespace layout;

namespace {

// A tile is a 246×356 bordered frame with its picture 3 pixels inside the border, which makes the
// picture 240×350, and its title 10 pixels below the frame.
constexpr QSize kTileFrame(246, 356);
constexpr int kTileInset = 3;
constexpr int kTileTitleGap = 10;
constexpr int kTileTitleHeight = 18;
// With 36-pixel buttons 6 apart from x = 26, page n's button ends at 26 + 42(n - 1) + 36. That
// stays within 822 up to 19 pages, the bound the check below holds kMaxPaginas to.
constexpr int kPageButtonSide = 36;
constexpr int kPageButtonGap = 6;
constexpr QColor kTileBorder(0xE0, 0xE0, 0xE0);
// The most pages an answer can fill keep their buttons on the page's row.
static_assert(kContentLeft + (kMaxPaginas - 1) * (kPageButtonSide + kPageButtonGap) +
                      kPageButtonSide <=
                  kPageWidth,
              "the page buttons of the longest answer leave the page");

void setBorder(QFrame *frame, const QColor &colour)
{
    // The style sheet sets the white fill along with the border, so resetting a border also resets
    // the background.
    frame->setStyleSheet(
        QStringLiteral("QFrame { border: 1px solid %1; background: white; }").arg(colour.name()));
}

} // namespace

void ClubView::buildResultPage()
{
    frameCategoria_ = newPage(QStringLiteral("Frame_Categoria_Selecionada"), labelCategoria_);
    // Tiles start 24 pixels under the category heading and line up with its left edge.
    const int top0 = labelCategoria_->y() + labelCategoria_->height() + 24;
    const int left0 = labelCategoria_->x();
    const int right = kPageWidth - kTileFrame.width() - left0;
    // There are three columns: at the heading's x, centred at (822 - 246) / 2 = 288, and mirrored
    // on the right. The second row is 356 + 70 pixels lower, leaving room for the titles.
    const int middle = (kPageWidth - kTileFrame.width()) / 2;
    const std::array<QPoint, kTiles> places = {QPoint(left0, top0),
                                               QPoint(middle, top0),
                                               QPoint(right, top0),
                                               QPoint(left0, top0 + kTileFrame.height() + 70),
                                               QPoint(middle, top0 + kTileFrame.height() + 70),
                                               QPoint(right, top0 + kTileFrame.height() + 70)};
    for (int i = 0; i < kTiles; ++i) {
        Tile &tile = tiles_[static_cast<size_t>(i)];
        tile.shape = new QFrame(frameCategoria_);
        tile.shape->setObjectName(QStringLiteral("Shape_Resultado_Pesquisa_%1").arg(i));
        tile.shape->setGeometry(QRect(places[static_cast<size_t>(i)], kTileFrame));
        setBorder(tile.shape, kTileBorder);
        tile.picture = new PictureBox(frameCategoria_);
        tile.picture->setObjectName(QStringLiteral("Picture_Resultado_Pesquisa_%1").arg(i));
        // The picture is a sibling created after the frame, so it stacks on top and takes the
        // clicks while the frame only draws the border.
        tile.picture->setGeometry(
            tile.shape->geometry().adjusted(kTileInset, kTileInset, -kTileInset, -kTileInset));
        tile.picture->setCursor(Qt::PointingHandCursor);
        connect(tile.picture, &ClickLabel::clicked, this,
                [this, i] { Picture_Resultado_Pesquisa_Click(i); });
        tile.title = new platform::PlainLabel(frameCategoria_);
        tile.title->setObjectName(QStringLiteral("Label_Resultado_Pesquisa_%1").arg(i));
        tile.title->setGeometry(tile.shape->x(),
                                tile.shape->y() + kTileFrame.height() + kTileTitleGap,
                                tile.picture->width(), kTileTitleHeight);
        tile.title->setStyleSheet(QStringLiteral("color: #303030;"));
        // All tiles start hidden; Mostrar_Pagina_Resultados shows only those it fills.
        tile.shape->hide();
        tile.picture->hide();
        tile.title->hide();
    }
    for (int i = 0; i < 2; ++i) {
        // One "no films" line goes on the home page and one on the result page, both at the first
        // tile's place.
        QWidget *page = i == 0 ? frameHome_ : frameCategoria_;
        auto *label = new platform::PlainLabel(QStringLiteral("Nenhum filme encontrado."), page);
        label->setObjectName(QStringLiteral("Label_Nenhum_Filme_%1").arg(i));
        label->move(places[0]);
        label->resize(600, 24);
        label->setStyleSheet(QStringLiteral("color: #606060; font-size: 13px;"));
        label->hide();
        nenhumFilme_[static_cast<size_t>(i)] = label;
    }
    // Page 1's button is made here once and is afterwards only hidden, shown or recoloured.
    addPageButton(0);
}

QWidget *ClubView::Botao_Pagina(int index) const
{
    // pageButtons_[k] is page k + 1's button, so buttons must be added in page order from 0.
    return pageButtons_.at(static_cast<size_t>(index)).face.get();
}

QWidget *ClubView::Label_Pagina(int index) const
{
    return pageButtons_.at(static_cast<size_t>(index)).number.get();
}

QColor ClubView::pageButtonColor(int index) const
{
    return Botao_Pagina(index)->palette().color(QPalette::Window);
}

QWidget *ClubView::Picture_Resultado_Pesquisa(int index) const
{
    return tiles_.at(static_cast<size_t>(index)).picture;
}

QString ClubView::Label_Resultado_Pesquisa(int index) const
{
    return tiles_.at(static_cast<size_t>(index)).title->text();
}

bool ClubView::tileShown(int index) const
{
    return !tiles_.at(static_cast<size_t>(index)).picture->isHidden();
}

QImage ClubView::tileImage(int index) const
{
    return tiles_.at(static_cast<size_t>(index)).picture->image();
}

void ClubView::colourPageButton(int k, const QColor &colour)
{
    // Indexes with no button are ignored.
    if (k >= 0 && k < pageButtonCount())
        setFillColour(Botao_Pagina(k), colour);
}

void ClubView::addPageButton(int k)
{
    const Tile &tile3 = tiles_[3];
    // Buttons form a row 50 pixels below the second row's first title, starting at its x and 42
    // pixels apart, so page 3's button (k = 2) sits 84 pixels in.
    const int top = tile3.title->y() + tile3.title->height() + 50;
    PageButton button;
    button.face = std::make_unique<ClickLabel>(frameCategoria_);
    button.face->setObjectName(QStringLiteral("Botao_Pagina_%1").arg(k));
    button.face->setGeometry(tile3.title->x() + k * (kPageButtonSide + kPageButtonGap), top,
                             kPageButtonSide, kPageButtonSide);
    button.face->setCursor(Qt::PointingHandCursor);
    button.number = std::make_unique<ClickLabel>(frameCategoria_);
    button.number->setObjectName(QStringLiteral("Label_Pagina_%1").arg(k));
    button.number->setGeometry(button.face->geometry());
    button.number->setAlignment(Qt::AlignCenter);
    button.number->setText(QString::number(k + 1));
    button.number->setCursor(Qt::PointingHandCursor);
    QFont font = button.number->font();
    font.setBold(true);
    button.number->setFont(font);
    setTextColour(button.number.get(), Qt::white);
    connect(button.face.get(), &ClickLabel::clicked, this, [this, k] { Label_Pagina_Click(k); });
    connect(button.number.get(), &ClickLabel::clicked, this, [this, k] { Label_Pagina_Click(k); });
    // pageButtons_ owns face and number through unique_ptr, so erasing an entry deletes both
    // widgets.
    pageButtons_.push_back(std::move(button));
    // Page 1's button starts in the accent and hidden, appearing only once results are placed;
    // later pages show at once in dark grey.
    if (k == 0) {
        setFillColour(Botao_Pagina(0), accent());
        Botao_Pagina(0)->hide();
        Label_Pagina(0)->hide();
    } else {
        setFillColour(Botao_Pagina(k), darkGrey());
        Botao_Pagina(k)->show();
        Label_Pagina(k)->show();
        Label_Pagina(k)->raise();
    }
}

void ClubView::removePageButtons()
{
    // Page 1's button stays for the life of the page.
    if (pageButtons_.size() > 1)
        pageButtons_.erase(pageButtons_.begin() + 1, pageButtons_.end());
}

void ClubView::emptyTiles()
{
    for (Tile &tile : tiles_) {
        forgetPicture(*tile.picture);
        // linha -1 marks the tile empty, so Picture_Resultado_Pesquisa_Click ignores it.
        tile.linha = -1;
        tile.shape->hide();
        tile.picture->clearImage();
        tile.picture->hide();
        tile.title->clear();
        tile.title->hide();
    }
}

void ClubView::Repor_Objectos_Da_Frame_Lista_Categoria()
{
    // Resets to the first-page state: every border reset, tiles emptied, page 1 in the accent and
    // hidden, other buttons gone and the "no films" lines hidden.
    for (Tile &tile : tiles_)
        setBorder(tile.shape, kTileBorder);
    emptyTiles();
    setFillColour(Botao_Pagina(0), accent());
    Botao_Pagina(0)->hide();
    Label_Pagina(0)->hide();
    removePageButtons();
    for (QLabel *label : nenhumFilme_)
        label->hide();
}

void ClubView::Mostrar_Pagina_Resultados(platform::FlexGrid &nome_grelha, int linha_inicial)
{
    // An empty grid returns before emptyTiles, so the tiles keep what they showed.
    if (nome_grelha.Rows() == 0)
        return;
    emptyTiles();
    int t = 0;
    // Fills at most kFilmesPorPagina tiles from linha_inicial and stops at the grid's end. With
    // six a page and 14 rows, the third page (start 12) fills tiles 0 and 1 and leaves the rest
    // hidden.
    for (int r = linha_inicial; r < linha_inicial + kFilmesPorPagina && r < nome_grelha.Rows();
         ++r) {
        Tile &tile = tiles_[static_cast<size_t>(t)];
        tile.linha = r;
        tile.shape->show();
        showPicture(nome_grelha.TextMatrix(r, Imagem_Capa), *tile.picture);
        tile.picture->show();
        tile.title->setText(nome_grelha.TextMatrix(r, Titulo));
        tile.title->show();
        // Page 1's button appears once any film is placed.
        Botao_Pagina(0)->show();
        Label_Pagina(0)->show();
        Label_Pagina(0)->raise();
        ++t;
    }
    for (Tile &tile : tiles_)
        setBorder(tile.shape, kTileBorder);
}

void ClubView::Label_Pagina_Click(int index)
{
    if (index < 0 || index >= pageButtonCount())
        return;
    closePopups();
    startAction([this, index] { Label_Pagina_Click(index); });
    emptyTiles();
    // Page index k starts at row k × kFilmesPorPagina.
    Mostrar_Pagina_Resultados(grelhaLoja_, index * kFilmesPorPagina);
    scrollToTop();
    // The old page's button goes back to dark grey before paginaActual_ moves, then the new page's
    // button takes the accent.
    colourPageButton(paginaActual_, darkGrey());
    paginaActual_ = index;
    colourPageButton(index, accent());
}

} // namespace club

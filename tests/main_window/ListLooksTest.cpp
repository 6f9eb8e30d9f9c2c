// How the lists look to a user: drop-down lists end on the edge of a row,
// every heading of every list fits its column in both languages, and
// scroll-bar thumbs stand out from their trough in every skin.
#include "tests/main_window/JanelaPrincipal.h"

#include "foundation/Form_Setup/Form_Setup.h"
#include "library/Catalogue.h"
#include "main_window/Pages/LibraryPage.h"
#include "tests/support/EditorControls.h"

#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

#include <cmath>

using test_support::EditorControls;
using test_support::EditorOf;

namespace {

const QByteArray Preferencias = "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n"
                                "[Settings]\nFullScreen=False\n";

// The preferences file the program is installed with, in `lingua`.
QByteArray installedPreferences(const QString &lingua)
{
    QFile f(QStringLiteral(QUORLEN_SOURCE_DIR "/foundation/Options/Properties.ini"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray texto = f.readAll();
    texto.replace("Language=English", "Language=" + lingua.toUtf8());
    return texto + "\n[Settings]\nInstalled_Program=True\n";
}

// The number of rows the grid shows whole from its top row, when they fill
// its viewport exactly; -1 when the viewport ends inside a row or under the
// last row.
int wholeRows(GridControl *lista)
{
    const platform::FlexGrid &g = lista->cells();
    int altura = 0, linhas = 0;
    for (int r = 0; r < g.Rows() && altura < lista->viewport()->height(); ++r) {
        if (r >= g.FixedRows() && r < g.TopRow())
            continue;
        const int h = lista->toPixels(g.RowHeight(r));
        altura += h;
        linhas += h > 0 ? 1 : 0;
    }
    return altura == lista->viewport()->height() ? linhas : -1;
}

// The contrast of two colours as a reader sees it: the ratio of their
// relative luminances (each plus 0.05), the lighter over the darker.
double Contraste(QColor a, QColor b)
{
    const auto luminancia = [](QColor c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What `barra` shows, as its own style and palette draw it: `largo` pixels
// along, with its thumb at the start of a range of ten pages.
QStyleOptionSlider Opcao(const QScrollBar *barra, int largo)
{
    QStyleOptionSlider o;
    o.initFrom(barra);
    o.orientation = barra->orientation();
    const int grossura = barra->style()->pixelMetric(QStyle::PM_ScrollBarExtent, &o, barra);
    o.rect =
        o.orientation == Qt::Vertical ? QRect(0, 0, grossura, largo) : QRect(0, 0, largo, grossura);
    if (o.orientation == Qt::Horizontal)
        o.state |= QStyle::State_Horizontal;
    o.minimum = 0;
    o.maximum = 90;
    o.pageStep = 10;
    o.singleStep = 1;
    o.sliderPosition = o.sliderValue = 0;
    o.subControls = QStyle::SC_All;
    o.activeSubControls = QStyle::SC_None;
    return o;
}

// The contrast of the thumb's middle against the trough halfway from the
// thumb's end to the trough's, in `imagem` of the bar drawn with `o`.
double thumbContrast(const QScrollBar *barra, const QStyleOptionSlider &o, const QImage &imagem)
{
    const QStyle *estilo = barra->style();
    const QRect polegar =
        estilo->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, barra);
    const QRect calha =
        estilo->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarGroove, barra);
    const bool vertical = o.orientation == Qt::Vertical;
    const QPoint vazio = vertical
                             ? QPoint(calha.center().x(), (polegar.bottom() + calha.bottom()) / 2)
                             : QPoint((polegar.right() + calha.right()) / 2, calha.center().y());
    return Contraste(imagem.pixelColor(polegar.center()), imagem.pixelColor(vazio));
}

} // namespace

TEST(ListLooks, DropDownsEndOnTheEdgeOfARow)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    EditorOf(w).Botao_Novo_Click();
    struct Caso
    {
        GridControl *lista;
        QLabel *seta;
        std::function<void()> pagina;
        int linhas_todas;
    };
    const Caso casos[] = {
        {EditorControls(w).Combo_Categorias, EditorControls(w).Seta_Categoria, [] {}, 18},
        {EditorControls(w).Combo_Tipo, EditorControls(w).Seta_Tipo, [] {}, 4},
        {w.findChild<GridControl *>("Lista_Linguas"), w.findChild<QLabel *>("Seta_Lingua"),
         [&] { test_support::Click(test_support::Tab(w, 3)); }, 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lista->objectName().toStdString());
        c.pagina();
        QTest::mouseClick(c.seta, Qt::LeftButton, {}, c.seta->rect().center());
        QCoreApplication::processEvents();
        ASSERT_TRUE(c.lista->isVisible());
        const int linhas = wholeRows(c.lista);
        EXPECT_GT(linhas, 0) << "the list ends inside a row or under its last row";
        EXPECT_LE(linhas, c.linhas_todas);
        // Shorter than its rows, it scrolls to the others.
        EXPECT_EQ(c.lista->verticalScrollBar()->isVisible(), linhas < c.linhas_todas);
        // Nothing of the grid's background shows.
        const QImage imagem = c.lista->viewport()->grab().toImage();
        const QRgb fundo = platform::FlexGridView::toColor(c.lista->cells().BackColorBkg()).rgb();
        int pontos_de_fundo = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                pontos_de_fundo += imagem.pixel(x, y) == fundo ? 1 : 0;
        EXPECT_EQ(pontos_de_fundo, 0);
        w.Ocultar_Objectos();
    }
}

TEST(ListLooks, EveryHeadingFitsItsColumnInEveryLanguage)
{
    for (const QString &lingua : {QStringLiteral("English"), QStringLiteral("Português")}) {
        for (const bool guardadas : {true, false}) {
            SCOPED_TRACE(lingua.toStdString() + (guardadas ? ", installed widths" : ", no widths"));
            QByteArray preferencias = installedPreferences(lingua);
            if (!guardadas)
                preferencias.replace("Grid_Film_Col_", "Not_A_Width_");
            JanelaPrincipal j(preferencias);
            Form_Principal &w = *j.janela;
            j.Redimensionar({1100, 700});
            for (GridControl *lista :
                 {test_support::ListOf(w),
                  test_support::NamedChild<GridControl>(w, "Lista_Categorias")}) {
                const platform::FlexGrid &g = lista->cells();
                ASSERT_GE(g.FixedRows(), 1);
                for (int c = 0; c < g.Cols(); ++c) {
                    const QString titulo = g.TextMatrix(0, c);
                    const int largura =
                        std::min(lista->toPixels(g.ColWidth(c)), lista->viewport()->width());
                    if (titulo.isEmpty() || largura == 0)
                        continue;
                    // The cell's font, as the list paints it, with its margins.
                    QFont letra = lista->font();
                    letra.setFamily(g.cellFontName(0, c));
                    letra.setPointSizeF(g.cellFontSize(0, c));
                    letra.setBold(g.cellFontBold(0, c));
                    const int precisa = QFontMetrics(letra).horizontalAdvance(titulo) + 6;
                    EXPECT_LE(precisa, largura)
                        << titulo.toStdString() << " in " << lista->objectName().toStdString();
                }
            }
        }
    }
}

TEST(ListLooks, ScrollBarThumbsStandOutFromTheirTroughInEverySkin)
{
    TempProgramFolder pasta;
    pasta.write("Options/Properties.ini", Preferencias);
    auto w = test_support::OpenMainWindow(pasta.path(), {}, {900, 600});
    for (int i = 1; i <= 60; ++i) {
        Registo_Filme filme;
        filme.Nome = QStringLiteral("Film %1").arg(i);
        filme.Categoria = QStringLiteral("Drama");
        filme.Tipo = QStringLiteral("Film");
        filme.Classificacao = QStringLiteral("3");
        ASSERT_TRUE(catalogue::append(test_support::MasterOf(*w), test_support::ListOf(*w)->cells(),
                                      filme));
    }
    test_support::LibraryOf(*w).refreshLibraryViews();
    QCoreApplication::processEvents();
    Form_Setup setup([](const QString &) {});
    QFileDialog ficheiros;
    ficheiros.setOption(QFileDialog::DontUseNativeDialog);

    // Every scroll bar of every window, shown or not, by its owner's name.
    QMap<QString, QScrollBar *> barras;
    for (QWidget *janela : std::initializer_list<QWidget *>{w.get(), &setup, &ficheiros})
        for (QScrollBar *b : janela->findChildren<QScrollBar *>()) {
            QWidget *dono = b;
            while (dono->objectName().isEmpty() || dono->objectName().startsWith("qt_"))
                dono = dono->parentWidget();
            barras.insert(dono->objectName() + (b->orientation() == Qt::Vertical ? "|" : "-"), b);
        }
    for (const char *nome :
         {"Lista_Filmes|", "Lista_Filmes-", "Lista_Categorias|", "Combo_Categorias|", "Combo_Tipo|",
          "Lista_Linguas|", "Scroll_Lista_Icons|", "Scroll_Frame_Galeria-", "Text_Observacoes|",
          "Text_About|", "Scroll_Frame_Categorias|", "Text_Filme_Selecionado|"})
        EXPECT_TRUE(barras.contains(nome)) << nome;

    for (const char *skin : {"Pink", "Blue", "Green", "Orange"}) {
        w->Aplicar_Skin(skin);
        QCoreApplication::processEvents();
        for (auto b = barras.cbegin(); b != barras.cend(); ++b) {
            const QStyleOptionSlider o = Opcao(b.value(), 200);
            QImage imagem(o.rect.size(), QImage::Format_ARGB32_Premultiplied);
            imagem.fill(Qt::transparent);
            QPainter pintor(&imagem);
            b.value()->style()->drawComplexControl(QStyle::CC_ScrollBar, &o, &pintor, b.value());
            pintor.end();
            EXPECT_GE(thumbContrast(b.value(), o, imagem), 3.0)
                << skin << " " << b.key().toStdString();
        }
    }

    // The film list's own bar, as the window shows it.
    QScrollBar *lista = test_support::ListOf(*w)->verticalScrollBar();
    ASSERT_TRUE(lista->isVisible());
    QStyleOptionSlider o = Opcao(lista, lista->height());
    o.rect = lista->rect();
    o.maximum = lista->maximum();
    o.pageStep = lista->pageStep();
    o.sliderPosition = o.sliderValue = lista->value();
    EXPECT_GE(thumbContrast(lista, o, lista->grab().toImage()), 3.0);
}

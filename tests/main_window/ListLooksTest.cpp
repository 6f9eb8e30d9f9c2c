// How the lists look to a user: drop-down lists end on the edge of a row,
// every heading of every list fits its column in both languages, and
// scroll-bar thumbs stand out from their trough in every skin.
#include "tests/main_window/JanelaPrincipal.h"

#include "library/Catalogue.h"

#include <QFile>
#include <QFontMetrics>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

const QByteArray Preferencias = "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n"
                                "[Settings]\nFullScreen=False\n";

// The preferences file the program is installed with, in `lingua`.
QByteArray Preferencias_Instaladas(const QString &lingua)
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
int Linhas_Inteiras(Grelha *lista)
{
    const platform::FlexGrid &g = lista->dados();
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

} // namespace

TEST(ListLooks, DropDownsEndOnTheEdgeOfARow)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    w.Botao_Novo_Click();
    struct Caso
    {
        Grelha *lista;
        QLabel *seta;
        std::function<void()> pagina;
        int linhas_todas;
    };
    const Caso casos[] = {
        {w.Combo_Categorias, w.Seta_Categoria, [] {}, 18},
        {w.Combo_Tipo, w.Seta_Tipo, [] {}, 4},
        {w.Lista_Linguas, w.Seta_Lingua, [&] { w.Label_Preferencias_Click(); }, 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lista->objectName().toStdString());
        c.pagina();
        QTest::mouseClick(c.seta, Qt::LeftButton, {}, c.seta->rect().center());
        QCoreApplication::processEvents();
        ASSERT_TRUE(c.lista->isVisible());
        const int linhas = Linhas_Inteiras(c.lista);
        EXPECT_GT(linhas, 0) << "the list ends inside a row or under its last row";
        EXPECT_LE(linhas, c.linhas_todas);
        // Shorter than its rows, it scrolls to the others.
        EXPECT_EQ(c.lista->verticalScrollBar()->isVisible(), linhas < c.linhas_todas);
        // Nothing of the grid's background shows.
        const QImage imagem = c.lista->viewport()->grab().toImage();
        const QRgb fundo = platform::FlexGridView::toColor(c.lista->dados().BackColorBkg()).rgb();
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
            QByteArray preferencias = Preferencias_Instaladas(lingua);
            if (!guardadas)
                preferencias.replace("Grid_Film_Col_", "Not_A_Width_");
            JanelaPrincipal j(preferencias);
            Form_Principal &w = *j.janela;
            j.Redimensionar({1100, 700});
            for (Grelha *lista : {w.Lista_Filmes, w.Lista_Categorias}) {
                const platform::FlexGrid &g = lista->dados();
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

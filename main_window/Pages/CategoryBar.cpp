#include "main_window/Pages/CategoryBar.h"

#include "library/Textos_Biblioteca.h"
#include "main_window/FilledShape.h"
#include "main_window/GridControl.h"
#include "main_window/WidgetColours.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowColours.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/Window/Colors.h"

#include <QApplication>

using namespace widget_making;

CategoryBar::CategoryBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Barra_Lateral"));
    setBackgroundColor(this, Qt::white);
    Shape_Lista = makeOutline(this, "Shape_Lista", window_colours::kOutline);
    Lista_Categorias = named(new GridControl(this), "Lista_Categorias");
    platform::FlexGrid &g = Lista_Categorias->cells();
    // The bar's one visible column is wider than the bar (10000 twips), so a
    // horizontal bar would only scroll empty space: like the drop-downs and
    // the language list, it scrolls vertically only.
    g.setScrollBars(platform::FlexGrid::ScrollVertical);
    g.setBackColorBkg(platform::fromQColor(Qt::white));
    g.setCols(9);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    // Pink is the design's accent, before any skin is applied.
    g.setBackColorSel(platform::fromQColor(window_colours::kPinkAccent));
    g.setFixedCols(0);

    // A click filters once, on its release; a selection moved by the keys
    // or by code filters at once.
    connect(&g, &platform::FlexGrid::Click, this, [this] { Q_EMIT categoryChosen(); });
    connect(&g, &platform::FlexGrid::SelChange, this, [this] {
        if (!(QApplication::mouseButtons() & Qt::LeftButton))
            Q_EMIT categoryChosen();
    });
}

void CategoryBar::place(const QRect &area)
{
    setGeometry(area);
    Shape_Lista->setGeometry(0, 0, width(), height());
    Lista_Categorias->setGeometry(2, 2, width() - 4, height() - 4);
}

void CategoryBar::Formatar_Lista_Categorias()
{
    platform::FlexGrid &g = Lista_Categorias->cells();
    if (g.Rows() != 20)
        g.setRows(20);
    if (g.Cols() != 2)
        g.setCols(2);
    g.setTextMatrix(0, 1, Textos_Biblioteca::Main(Lng::Main::Grid_Categories_Title));
    g.setColWidth(0, 0);
    g.setColWidth(1, 10000);
    g.setTextMatrix(
        1, 1, catalogue::countText(Textos_Biblioteca::Main(Lng::Main::Grid_Categories_All), 0));
    for (int i = 0; i < catalogue::kCategoryCount; ++i)
        g.setTextMatrix(
            i + 2, 1,
            catalogue::countText(Textos_Biblioteca::Main(catalogue::kCategoryKeys[i]), 0));
}

void CategoryBar::showCounts(const QString &all,
                             const std::array<QString, catalogue::kCategoryCount> &texts,
                             const catalogue::CategoryCounts &counts)
{
    platform::FlexGrid &g = Lista_Categorias->cells();
    // Only texts that changed are written: a written cell is painted again,
    // and after most saves (a star click's among them) no count has moved.
    const auto write = [&g](int row, const QString &text) {
        if (g.textRef(row, 1) != text)
            g.setTextMatrix(row, 1, text);
    };
    write(1, catalogue::countText(all, counts.all));
    for (int i = 0; i < catalogue::kCategoryCount; ++i)
        write(i + 2, catalogue::countText(texts[i], counts.perCategory[i]));
}

int CategoryBar::selectedRow() const
{
    return Lista_Categorias->cells().Row();
}

QColor CategoryBar::accent() const
{
    return platform::toQColor(Lista_Categorias->cells().BackColorSel());
}

void CategoryBar::setSelectionColour(const QColor &colour)
{
    Lista_Categorias->cells().setBackColorSel(platform::fromQColor(colour));
}

void CategoryBar::setAccent(const QColor &accent)
{
    setGridAccent(Lista_Categorias, accent);
}

// The user's column widths in the film list: dragged by the heading's edge in
// the real main window, kept at shutdown and found again at the next start.
#include "tests/library/catalogue/Fixtures.h"

#include "foundation/Class_Ini.h"
#include "foundation/Module_Geral.h"
#include "library/Lista/ColumnResizer.h"
#include "main_window/Form_Principal.h"
#include "platform/Grid/FlexGridView.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Janela
{
    Janela()
    {
        pasta.write("Options/Properties.ini",
                    "[Settings]\r\nGrid_Film_Col_1=3000\r\nGrid_Film_Col_2=1500\r\n"
                    "Grid_Film_Col_3=1100\r\nGrid_Film_Col_4=900\r\nGrid_Film_Col_5=2500\r\n"
                    "Grid_Film_Col_6=2500\r\nGrid_Film_Col_7=3500\r\nGrid_Film_Col_8=3000\r\n"
                    "[Preferences]\r\nLanguage=English\r\n");
        pasta.write("Data/Library.ini", ReadAll(DataFile("older_library.ini")));
        Iniciar();
    }
    ~Janela() { Class_Ini::setMessageHook({}); }

    void Iniciar()
    {
        w.reset();
        Class_Ini::setMessageHook([this](const QString &, const QString &t) { mensagens << t; });
        w = test_support::OpenMainWindow(pasta.path(), test_support::RecordMessagesIn(mensagens),
                                         QSize(1100, 750));
    }

    platform::FlexGrid &Lista() { return test_support::ListOf(*w)->cells(); }
    QWidget *Area() { return test_support::ListOf(*w)->viewport(); }
    void selectRow(int linha) { Lista().select(linha, 0, linha, Lista().Cols() - 1); }
    QRect Cabecalho(int coluna) { return test_support::ListOf(*w)->cellRect(0, coluna); }

    // A mouse event on the list's viewport, with the left button held for
    // presses and moves.
    void Rato(QEvent::Type tipo, QPoint onde)
    {
        const Qt::MouseButtons botoes =
            tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent e(tipo, onde, Area()->mapToGlobal(onde), Qt::LeftButton, botoes, {});
        QCoreApplication::sendEvent(Area(), &e);
    }
    void Arrastar(QPoint de, QPoint para)
    {
        Rato(QEvent::MouseButtonPress, de);
        Rato(QEvent::MouseMove, (de + para) / 2);
        Rato(QEvent::MouseMove, para);
        Rato(QEvent::MouseButtonRelease, para);
    }

    TempProgramFolder pasta;
    std::unique_ptr<Form_Principal> w;
    QStringList mensagens;
};

} // namespace

TEST(FilmListColumns, DraggingAHeadingEdgeResizesTheColumnAndTheWidthSurvivesARestart)
{
    Janela j;
    const double tpp = test_support::ListOf(*j.w)->twipsPerPixel();
    ASSERT_EQ(j.Lista().ColWidth(1), 3000);
    const QRect nome = j.Cabecalho(1);
    ASSERT_FALSE(nome.isEmpty());
    const QPoint borda(nome.right() + 1, nome.center().y());

    // Widen "Name" by 60 pixels; the press on the edge selects nothing.
    j.selectRow(2);
    j.Arrastar(borda, borda + QPoint(60, 0));
    const int largo = j.Lista().ColWidth(1);
    EXPECT_NEAR(largo, 3000 + 60 * tpp, tpp);
    EXPECT_EQ(j.Lista().Row(), 2);
    EXPECT_EQ(j.Lista().ColWidth(2), 1500);

    // Narrowing past the left edge stops at nothing, never a negative width.
    const QRect categoria = j.Cabecalho(2);
    j.Arrastar(QPoint(categoria.right() + 1, categoria.center().y()),
               QPoint(categoria.left() - 40, categoria.center().y()));
    EXPECT_EQ(j.Lista().ColWidth(2), 0);

    // The middle of a heading and an edge inside the film rows are no handles.
    j.Arrastar(QPoint(j.Cabecalho(3).center()), j.Cabecalho(3).center() + QPoint(50, 0));
    const QRect celula = test_support::ListOf(*j.w)->cellRect(1, 3);
    j.Arrastar(QPoint(celula.right() + 1, celula.center().y()),
               QPoint(celula.right() + 80, celula.center().y()));
    EXPECT_EQ(j.Lista().ColWidth(3), 1100);
    EXPECT_EQ(j.Lista().Row(), 1); // that press selected the first film

    // Shutdown writes the widths, and the next start shows them.
    j.w->close();
    QCoreApplication::processEvents();
    j.Iniciar();
    EXPECT_EQ(j.Lista().ColWidth(1), largo);
    EXPECT_EQ(j.Lista().ColWidth(2), 0);
    EXPECT_EQ(j.Lista().ColWidth(3), 1100);
    EXPECT_TRUE(j.mensagens.isEmpty()) << j.mensagens.join('\n').toStdString();
}

TEST(FilmListColumns, AGridThatForbidsColumnResizingIgnoresTheDrag)
{
    platform::FlexGrid g;
    g.setRows(3);
    g.setCols(3);
    g.setFixedRows(1);
    platform::FlexGridView vista(&g);
    vista.resize(400, 200);
    vista.show();
    QCoreApplication::processEvents();
    auto *r = new ColumnResizer(&vista);
    const QRect c0 = vista.cellRect(0, 1);
    ASSERT_FALSE(c0.isEmpty());
    const QPoint borda(c0.right() + 1, c0.center().y());
    for (int modo : {0, 2}) { // none, rows only
        g.setAllowUserResizing(modo);
        EXPECT_EQ(r->columnEdgeAt(borda), -1) << modo;
    }
    for (int modo : {1, 3}) { // columns, both
        g.setAllowUserResizing(modo);
        EXPECT_EQ(r->columnEdgeAt(borda), 1) << modo;
    }
}

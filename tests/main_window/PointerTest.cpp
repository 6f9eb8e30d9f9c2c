// The toolbar buttons that open a window of their own (the question of
// Delete, the folder import) look plain again once that window has closed,
// when the user moved the pointer away meanwhile.
#include "tests/main_window/JanelaPrincipal.h"

#include "controls/Q_Shape/q_shape.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "library/Catalogue.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray Catalogo()
{
    QFile f(QStringLiteral(QUORLEN_SOURCE_DIR "/tests/library/catalogue/data/older_library.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Iluminado(const controls::Q_Shape *botao)
{
    return botao->Estado() == controls::Q_Shape::Hover ||
           botao->BackColorNormal() == botao->BackColorHover();
}

// Once the modal window opened by the click is up, the pointer moves onto
// it and `fechar` closes it.
void whenOpen(QTimer &espera, const std::function<void(QWidget *)> &fechar)
{
    espera.setInterval(10);
    QObject::connect(&espera, &QTimer::timeout, [&espera, fechar] {
        QWidget *janela = QApplication::activeModalWidget();
        if (!janela || !janela->isVisible())
            return;
        espera.stop();
        QTest::mouseMove(janela, janela->rect().center());
        fechar(janela);
    });
    espera.start();
}

} // namespace

TEST(ToolbarPointer, ButtonsThatOpenAWindowLookPlainAfterItCloses)
{
    TempProgramFolder pasta;
    pasta.write("Options/Properties.ini", "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n"
                                          "[Settings]\nFullScreen=False\n");
    pasta.write("Data/Library.ini", Catalogo());
    // The window's own message boxes: the question of Delete is a real window.
    const auto w = test_support::OpenMainWindow(pasta.path(), {}, {1000, 700});
    const QByteArray antes = pasta.read("Data/Library.ini");

    struct Caso
    {
        controls::Q_Shape *botao;
        std::function<void(QWidget *)> fechar;
    };
    const Caso casos[] = {
        // Delete asks first; No keeps the film.
        {test_support::Button(*w, "Botao_Eliminar"),
         [](QWidget *janela) {
             auto *caixa = qobject_cast<Form_Mensagem *>(janela);
             ASSERT_TRUE(caixa);
             QTest::mouseClick(caixa->Botao_Nao, Qt::LeftButton, {},
                               caixa->Botao_Nao->rect().center());
         }},
        // The folder import is closed with Esc.
        {test_support::Button(*w, "Botao_Adicionar_Pasta"),
         [](QWidget *janela) { QTest::keyClick(janela, Qt::Key_Escape); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.botao->objectName().toStdString());
        const QPoint meio = c.botao->rect().center();
        QTest::mouseMove(c.botao, meio);
        ASSERT_TRUE(Iluminado(c.botao));
        QTimer espera;
        whenOpen(espera, c.fechar);
        QTest::mouseClick(c.botao, Qt::LeftButton, {}, meio);
        QCoreApplication::processEvents();
        EXPECT_FALSE(espera.isActive()) << "no window opened";
        EXPECT_FALSE(QApplication::activeModalWidget());
        EXPECT_FALSE(Iluminado(c.botao));
        QTest::mouseMove(test_support::ListOf(*w), {40, 60});
        EXPECT_FALSE(Iluminado(c.botao));
    }
    EXPECT_EQ(pasta.read("Data/Library.ini"), antes);
    EXPECT_EQ(test_support::MasterOf(*w).Rows(), 6);
}

// The toolbar on its own: a click on each of its buttons reaches the window
// as that button's own signal, and as no other.
#include "main_window/Chrome/ToolBar.h"

#include "controls/Q_Shape/q_shape.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Case
{
    const char *button;
    void (ToolBar::*signal)();
};

const Case kCases[] = {
    {"Botao_Adicionar_Pasta", &ToolBar::addFolderClicked},
    {"Botao_Novo", &ToolBar::newClicked},
    {"Botao_Editar", &ToolBar::editClicked},
    {"Botao_Eliminar", &ToolBar::deleteClicked},
    {"Botao_Ampliar", &ToolBar::fullScreenClicked},
    {"Botao_Ajustar", &ToolBar::stretchClicked},
    {"Botao_Aplicar", &ToolBar::applyClicked},
    {"Botao_Ok", &ToolBar::okClicked},
    {"Botao_Cancelar", &ToolBar::cancelClicked},
    {"Botao_Web", &ToolBar::webClicked},
    {"Botao_Tema", &ToolBar::themeClicked},
    {"Botao_Actualizar", &ToolBar::updateClicked},
};

} // namespace

TEST(ToolBar, EachButtonGivesItsOwnSignal)
{
    ToolBar bar(nullptr);
    bar.hostStreamButtons(new controls::Q_Shape, new controls::Q_Shape);
    bar.resize(900, 40);
    bar.placeGroups();
    bar.show();
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const Case &c : kCases)
        spies.push_back(std::make_unique<QSignalSpy>(&bar, c.signal));

    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].button);
        auto *button = bar.findChild<controls::Q_Shape *>(kCases[i].button);
        ASSERT_NE(button, nullptr);
        // One group at a time shows; the button is shown for its click.
        bar.hideGroups();
        button->show();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        for (std::size_t s = 0; s < spies.size(); ++s) {
            EXPECT_EQ(spies[s]->count(), s == i ? 1 : 0) << kCases[s].button;
            spies[s]->clear();
        }
    }
}

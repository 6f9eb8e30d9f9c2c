/*
 * Exercises the modal message box through Mostrar_Mensagem and askInMessageBox, which block until
 * the box is answered. Each test first queues an action with whenShown and then opens the box; the
 * action copies what the box shows into a Seen and answers it, which lets the blocking call
 * return. The fixture writes a small language file into a temporary program folder and selects it,
 * so captions can be compared with known strings. Module_Geral::Resposta_Mensagem is the global
 * reply that each answer is expected to overwrite.
 */
#include "controls/Q_Image/q_image.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/Module_Geral.h"
#include "tests/foundation/dialogs/DialogTestSupport.h"
#include "tests/support/TempProgramFolder.h"

#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class MessageBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.write("Languages/Testing.lng", "[Message]\r\nButton_Close=Close it\r\n"
                                              "Label_Yes=Yes\r\nLabel_Ok=Fine\r\nLabel_No=No\r\n");
        folderOverride.emplace(folder.path());
        Module_Geral::Lingua_Actual = "Testing";
    }
    void TearDown() override
    {
        // Puts the previous program folder back before the next test's SetUp runs.
        folderOverride.reset();
        Module_Geral::Lingua_Actual.clear();
    }

    // Shows a box, runs `answer` on it once it is up, and returns what the
    // box looked like while it was open.
    struct Seen
    {
        bool modal = false;
        bool icon = false;
        bool ok = false, yes = false, no = false;
        QSize size;
        QRect mask;
        QSize text;
        QString okCaption, yesCaption, noCaption, closeTip, title;
    };
    // whenShown is queued before Mostrar_Mensagem blocks, so `seen`, captured by reference, is
    // still alive when the action runs inside the box's event loop.
    Seen show(const QString &kind, const QString &text, std::function<void(Form_Mensagem *)> answer)
    {
        Seen seen;
        whenShown<Form_Mensagem>([&seen, answer](Form_Mensagem *box) {
            // Everything is read while the box is up, because the checks run only after the box
            // has been answered.
            seen.modal = QApplication::activeModalWidget() == box;
            seen.icon = !box->Pic_Mensagem->pixmap().isNull();
            seen.ok = box->Botao_Ok->isVisible();
            seen.yes = box->Botao_Sim->isVisible();
            seen.no = box->Botao_Nao->isVisible();
            seen.size = box->size();
            seen.mask = box->mask().boundingRect();
            seen.text = box->Label_Mensagem->size();
            seen.okCaption = box->Botao_Ok->Caption();
            seen.yesCaption = box->Botao_Sim->Caption();
            seen.noCaption = box->Botao_Nao->Caption();
            seen.closeTip = box->Botao_Fechar->ToolTipText();
            seen.title = box->Label_Titulo->text();
            answer(box);
        });
        Mostrar_Mensagem(kind, text);
        return seen;
    }

    TempProgramFolder folder;
    std::optional<ProgramFolderOverride> folderOverride;
};

void clickButton(QWidget *button)
{
    // Clicks at (10, 10) inside the button rather than at its centre.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
}

} // namespace

TEST_F(MessageBox, RepliesAfterAnEarlierYes)
{
    struct Case
    {
        const char *name;
        const char *kind;
        std::function<void(Form_Mensagem *)> act;
        const char *reply;
    };
    const Case cases[] = {
        {"yes", "Question", [](Form_Mensagem *b) { clickButton(b->Botao_Sim); }, "Sim"},
        {"no", "Question", [](Form_Mensagem *b) { clickButton(b->Botao_Nao); }, "Nao"},
        {"esc", "Question", [](Form_Mensagem *b) { QTest::keyClick(b, Qt::Key_Escape); }, ""},
        {"close", "Question", [](Form_Mensagem *b) { clickButton(b->Botao_Fechar); }, ""},
        {"window manager's close", "Question",
         [](Form_Mensagem *b) { EXPECT_TRUE(b->windowHandle()->close()); }, ""},
        // Minimising is no answer: the box waits until it is answered.
        {"minimised, then yes", "Question",
         [](Form_Mensagem *b) {
             b->showMinimized();
             // The box is the timer's context, so the restore is dropped if the box goes first;
             // the 100 ms delay lets the minimise happen before the answer.
             QTimer::singleShot(100, b, [b] {
                 b->showNormal();
                 clickButton(b->Botao_Sim);
             });
         },
         "Sim"},
        {"ok", "Information", [](Form_Mensagem *b) { clickButton(b->Botao_Ok); }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a stale yes, so an answer that left the reply alone would still
        // read "Sim" after no, Esc or close.
        Module_Geral::Resposta_Mensagem = "Sim";
        show(c.kind, "Delete the film?", c.act);
        EXPECT_EQ(Module_Geral::Resposta_Mensagem, c.reply);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        if (QLatin1String(c.kind) == QLatin1String("Question")) {
            // Asked with its own answer: the earlier yes never counts.
            Module_Geral::Resposta_Mensagem = "Sim";
            // askInMessageBox must clear the stale reply itself and return true only when this box
            // is answered with yes.
            whenShown<Form_Mensagem>(c.act);
            EXPECT_EQ(askInMessageBox("Delete the film?"), QLatin1String(c.reply) == "Sim");
        }
    }
}

TEST_F(MessageBox, KindsChooseIconAndButtons)
{
    const auto close = [](Form_Mensagem *b) { QTest::keyClick(b, Qt::Key_Escape); };
    const Seen info = show("Information", "Done.", close);
    EXPECT_TRUE(info.modal);
    EXPECT_TRUE(info.icon);
    EXPECT_TRUE(info.ok);
    EXPECT_FALSE(info.yes || info.no);
    EXPECT_EQ(info.okCaption, "Fine");
    // Yes and No take their captions from the file too, even though their buttons are hidden for
    // this kind.
    EXPECT_EQ(info.yesCaption, "Yes");
    EXPECT_EQ(info.noCaption, "No");
    EXPECT_EQ(info.closeTip, "Close it");
    EXPECT_EQ(info.title, "Quorlen");

    const Seen error = show("Error", "Failed.", close);
    EXPECT_TRUE(error.icon && error.ok && !error.yes);

    const Seen question = show("Question", "Sure?", close);
    EXPECT_TRUE(question.icon && question.yes && question.no && !question.ok);

    // Kinds are exact: lower case is no kind at all.
    const Seen none = show("information", "Done.", close);
    // Esc still closes the box without a kind, so the test does not hang on it.
    EXPECT_FALSE(none.icon || none.ok || none.yes || none.no);
}

TEST_F(MessageBox, SizeFollowsTheText)
{
    const auto close = [](Form_Mensagem *b) { QTest::keyClick(b, Qt::Key_Escape); };
    const Seen one = show("Information", "A short line", close);
    const Seen two = show("Information", "A short line\r\nand a much longer second line", close);
    // The width is the text width plus 48 + 107 of margins and the height is the text height plus
    // 163; a 200 by 20 text gives a 355 by 183 box.
    EXPECT_EQ(one.size, QSize(48 + one.text.width() + 107, one.text.height() + 163));
    EXPECT_EQ(two.size, QSize(48 + two.text.width() + 107, two.text.height() + 163));
    EXPECT_GT(two.text.width(), one.text.width());
    EXPECT_GT(two.text.height(), one.text.height());
    // The rounded region covers the box at its final size.
    EXPECT_EQ(one.mask, QRect(QPoint(0, 0), one.size));
    EXPECT_EQ(two.mask, QRect(QPoint(0, 0), two.size));
}

TEST_F(MessageBox, AVeryLongLineIsWrappedToTheScreen)
{
    // Six hundred short words followed by a single 900-letter run with no break in it.
    const QString longLine = QString("word ").repeated(600) + QString("x").repeated(900);
    const auto close = [](Form_Mensagem *b) { QTest::keyClick(b, Qt::Key_Escape); };
    const Seen seen = show("Error", longLine, close);
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    EXPECT_LE(seen.size.width(), screenWidth);
    // More than three lines of the default font shows the text was wrapped rather than widened.
    EXPECT_GT(seen.text.height(), 3 * QFontMetrics(QFont()).height());
}

// A question that names a film of 8 MB opens a box that fits the screen, its
// buttons on it, showing the start of the name and an ellipsis where it ends.
TEST_F(MessageBox, ATextLongerThanTheScreenHoldsIsCutToIt)
{
    // 800 * 1024 copies of a 10-character phrase make 8,192,000 characters.
    const QString name = QString("Long name ").repeated(800 * 1024);
    QString shown;
    const Seen seen = show("Question", "Delete this film?\r\n" + name, [&](Form_Mensagem *b) {
        shown = b->Label_Mensagem->text();
        clickButton(b->Botao_Sim);
    });
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(seen.size.width(), screen.width());
    EXPECT_LE(seen.size.height(), screen.height());
    EXPECT_TRUE(seen.yes);
    EXPECT_EQ(Module_Geral::Resposta_Mensagem, "Sim");
    // The label shows the message with its \r\n turned into \n.
    EXPECT_TRUE(shown.startsWith("Delete this film?\nLong name Long name"));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    // The text is cut to fewer than 100000 characters and ends in an ellipsis, U+2026.
    EXPECT_LT(shown.size(), 100000);
}

// A language that is not there: the English captions stand in.
TEST_F(MessageBox, MissingLanguageFallsBackToEnglish)
{
    // The folder holds no file for this language, so the captions cannot come from a language file
    // there.
    Module_Geral::Lingua_Actual = "Nowhere";
    const Seen seen =
        show("Question", "Sure?", [](Form_Mensagem *b) { clickButton(b->Botao_Nao); });
    EXPECT_EQ(seen.yesCaption, "Yes");
    EXPECT_EQ(Module_Geral::Resposta_Mensagem, "Nao");
}

#pragma once

// Answers the program's message boxes as a user does, on the box itself:
// each question box that shows takes the next answer of a queue (Yes, No,
// Esc, its close button, the window manager's close), and a box that finds
// the queue empty is closed with Esc. Every box is logged as "kind: text",
// in the order it showed.

#include "controls/Q_Image/q_image.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Form_Mensagem/Form_Mensagem.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace test_support {

class QuestionBoxes : public QObject
{
public:
    using Answer = std::function<void(Form_Mensagem &box)>;

    static Answer yes()
    {
        return [](Form_Mensagem &box) { click(box.Botao_Sim); };
    }
    static Answer no()
    {
        return [](Form_Mensagem &box) { click(box.Botao_Nao); };
    }
    static Answer escape()
    {
        return [](Form_Mensagem &box) { QTest::keyClick(&box, Qt::Key_Escape); };
    }
    static Answer closeButton()
    {
        return [](Form_Mensagem &box) { click(box.Botao_Fechar); };
    }
    static Answer windowManagerClose()
    {
        return [](Form_Mensagem &box) { box.windowHandle()->close(); };
    }
    // "Sim", "Nao" or "" (Esc), as the box's own words for its answers.
    static Answer named(const QString &answer)
    {
        return answer == QLatin1String("Sim")   ? yes()
               : answer == QLatin1String("Nao") ? no()
                                                : escape();
    }

    // Logs into `log`, which must outlive this object.
    explicit QuestionBoxes(QStringList &log) : log_(log) { qApp->installEventFilter(this); }

    QList<Answer> answers;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *box = qobject_cast<Form_Mensagem *>(watched)) {
                const bool question = box->Botao_Sim->isVisibleTo(box);
                log_ << (question ? QStringLiteral("Question: ") : QStringLiteral("Box: ")) +
                            box->Label_Mensagem->text();
                const Answer answer =
                    question && !answers.isEmpty() ? answers.takeFirst() : escape();
                // Once the box's own event loop runs, as a user's answer comes.
                QTimer::singleShot(0, box, [box, answer] { answer(*box); });
            }
        return QObject::eventFilter(watched, event);
    }

private:
    static void click(QWidget *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    QStringList &log_;
};

} // namespace test_support

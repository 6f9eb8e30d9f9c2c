#include "main_window/StartupProbe.h"

#include "main_window/Form_Principal.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace startup_probe {

namespace {

void say(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Shows each view in turn and paints it at once, so that whatever a view
// builds on first show exists when the benchmark reads the memory.
void showEveryView(Form_Principal &w)
{
    const auto paint = [&w] {
        QApplication::processEvents();
        w.repaint();
    };
    w.Label_Biblioteca_Click();
    for (int view : {1, 2, 0}) {
        w.Icon_Visao_Click(view);
        paint();
    }
    w.Label_Video_Click();
    paint();
    w.Label_Biblioteca_Click();
    paint();
    say("views");
}

// Watches the paint events of every widget until the first one of a window;
// the report waits for the end of that paint pass (a queued call runs after
// the whole window has been painted and flushed).
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<Form_Principal *()> mainWindow)
        : mainWindow_(std::move(mainWindow))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isVisible()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { report(); });
        }
        return false;
    }

private:
    void report()
    {
        say("painted");
        Form_Principal *w = mainWindow_();
        if (w && qEnvironmentVariableIsSet("QUORLEN_SHOW_VIEWS"))
            showEveryView(*w);
    }

    std::function<Form_Principal *()> mainWindow_;
};

} // namespace

void installIfAsked(std::function<Form_Principal *()> mainWindow)
{
    if (!qEnvironmentVariableIsSet("QUORLEN_REPORT_PAINT"))
        return;
    auto *probe = new FirstPaint(std::move(mainWindow));
    probe->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}

} // namespace startup_probe

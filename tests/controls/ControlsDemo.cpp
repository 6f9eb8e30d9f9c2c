// A window with every control, for looking at them in a real window system.
// With --tour FOLDER it moves the pointer over the controls itself and saves
// screen shots into FOLDER, then quits. With --sheets FOLDER it writes a
// sheet of every look of each control into FOLDER (no display needed: run it
// with QT_QPA_PLATFORM=offscreen) and quits.
#include "LookSheets.h"
#include "controls/Q_Image/q_image.h"
#include "controls/Q_ProgressBar/q_progressbar.h"
#include "controls/Q_Shape/q_shape.h"
#include "controls/isButton/isbutton.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// Draws a white cross on the given back colour. The three calls below use it for the close image's
// normal, hover and pressed looks.
QPixmap closePicture(QColor back)
{
    QPixmap p(24, 20);
    p.fill(back);
    QPainter painter(&p);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(8, 6, 16, 14);
    painter.drawLine(16, 6, 8, 14);
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // The sheets mode returns before any window is built, so it needs no display. The exit code is
    // 0 only when writeLookSheets succeeds.
    if (args.size() >= 3 && args.at(1) == QLatin1String("--sheets"))
        return control_tests::writeLookSheets(args.at(2)) ? 0 : 1;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Controls"));
    window.resize(520, 260);
    window.setStyleSheet(QStringLiteral("background: #f2f1ef"));

    auto *status = new QLabel(&window);
    status->setGeometry(10, 225, 500, 25);

    auto *close = new controls::Q_Image(&window);
    close->setPicture(closePicture(QColor(60, 60, 60)));
    close->setPictureHover(closePicture(QColor(200, 40, 40)));
    close->setPictureDown(closePicture(QColor(140, 20, 20)));
    close->setToolTipText(QStringLiteral("Close"));
    close->move(480, 8);
    QObject::connect(close, &controls::Q_Image::Click,
                     [status] { status->setText(QStringLiteral("Close clicked")); });

    int x = 10;
    // Shapes go left to right: x advances by each shape's width as it stands after setCaption,
    // plus a 6-pixel gap.
    for (const char *caption : {"&New", "Edit", "Delete"}) {
        auto *shape = new controls::Q_Shape(&window);
        shape->setGeometry(x, 40, 10, 26);
        shape->setCaption(QString::fromLatin1(caption));
        shape->setToolTipText(QStringLiteral("Toolbar button"));
        // caption points to a string literal, so the captured pointer stays valid after the loop.
        QObject::connect(shape, &controls::Q_Shape::Click, [status, caption] {
            status->setText(QStringLiteral("%1 clicked").arg(QString::fromLatin1(caption)));
        });
        x += shape->width() + 6;
    }

    auto *ok = new controls::isButton(&window);
    ok->setGeometry(300, 180, 90, 25);
    ok->setCaption(QStringLiteral("&Ok"));
    ok->setToolTipText(QStringLiteral("Saves and closes"));
    auto *cancel = new controls::isButton(&window);
    cancel->setGeometry(400, 180, 90, 25);
    cancel->setCaption(QStringLiteral("Cancel"));
    cancel->setEnabled(false);
    QObject::connect(ok, &controls::isButton::Click,
                     [status] { status->setText(QStringLiteral("Ok clicked")); });

    auto *bar = new controls::Q_ProgressBar(&window);
    bar->setGeometry(10, 120, 367, 18);
    bar->setBackColor(QStringLiteral("4789485"));
    bar->setValue(57);

    QObject::connect(ok, &controls::isButton::MouseEnter,
                     [status] { status->setText(QStringLiteral("pointer over Ok")); });
    QObject::connect(ok, &controls::isButton::MouseLeave,
                     [status] { status->setText(QStringLiteral("pointer left Ok")); });
    window.show();
    window.activateWindow();

    if (args.size() >= 3 && args.at(1) == QLatin1String("--tour")) {
        const QString folder = args.at(2);
        // Grabs the whole screen (window id 0), not just the window, so tool tips drawn in their
        // own windows appear too. A failed save only warns, giving the grab's size.
        const auto shot = [&window, folder](const QString &name) {
            const QPixmap screen = window.screen()->grabWindow(0);
            if (!screen.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")))
                qWarning("could not save %s (%dx%d)", qPrintable(name), screen.width(),
                         screen.height());
        };
        // The centre of a widget in global coordinates, where the pointer is moved.
        const auto at = [](QWidget *w) {
            return w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
        };
        // The timer is a child of the application, so it outlives this block.
        auto *steps = new QTimer(&app);
        // The steps run from the event loop, after this block has ended: the
        // handler keeps its own copies of what it uses.
        QObject::connect(steps, &QTimer::timeout,
                         [&window, &app, shot, at, steps, ok, close, step = 0]() mutable {
                             // step counts ticks. Step 2 has no case, so about 1.8 s pass between
                             // moving onto Ok and the tool-tip shot, giving the tool tip time to
                             // appear.
                             switch (step++) {
                             case 0:
                                 shot(QStringLiteral("tour_0_start"));
                                 QCursor::setPos(at(ok));
                                 break;
                             case 1:
                                 shot(QStringLiteral("tour_1_ok_hot"));
                                 break;
                             case 3:
                                 shot(QStringLiteral("tour_2_ok_tooltip"));
                                 QCursor::setPos(
                                     at(window.findChildren<controls::Q_Shape *>().first()));
                                 break;
                             case 4:
                                 shot(QStringLiteral("tour_3_shape_hover"));
                                 QCursor::setPos(at(close));
                                 break;
                             case 5:
                                 shot(QStringLiteral("tour_4_close_hover"));
                                 QCursor::setPos(QPoint(5, 5));
                                 break;
                             case 6:
                                 shot(QStringLiteral("tour_5_left"));
                                 // Stopping the timer ends the ticks before the loop quits. Any
                                 // step past 6 would fall to default and do nothing.
                                 steps->stop();
                                 app.quit();
                                 break;
                             default:
                                 break;
                             }
                         });
        // The first tick comes after 900 ms. Step 6, the last, runs at 7 × 900 = 6300 ms.
        steps->start(900);
    }
    return app.exec();
}

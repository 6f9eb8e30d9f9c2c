// The film list panel on its own: what the user does with the list reaches
// the window as the panel's signals, one signal per deed.
#include "main_window/Pages/FilmListPanel.h"
#include "main_window/GridControl.h"
#include "platform/Grid/FlexGrid.h"

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Test fixture: a film list panel laid out in a 400 by 300 rectangle, holding four grid rows, with
// text in column 1 of rows 1 to 3 and row 0 left untouched.
struct Panel
{
    Panel()
    {
        panel.place(QRect(0, 0, 400, 300));
        platform::FlexGrid &g = panel.cells();
        g.setRows(4);
        for (int r = 1; r < 4; ++r)
            g.setTextMatrix(r, 1, QStringLiteral("Film %1").arg(r));
        // The panel is wired before it is shown and before any test makes a spy, so every deed
        // below finds the panel ready.
        panel.connectEvents();
        panel.show();
    }
    // Finds the list by its object name; this is null when the panel has no grid of that name,
    // which the first test rules out before it uses the list.
    GridControl *list() { return panel.findChild<GridControl *>(QStringLiteral("Lista_Filmes")); }
    // The panel has no parent, so the fixture owns it as a top-level widget that lives as long as
    // the fixture.
    FilmListPanel panel{nullptr};
};

TEST(FilmListPanel, EachKeyAndClickOnTheListGivesItsOwnSignal)
{
    Panel p;
    ASSERT_NE(p.list(), nullptr);
    QSignalSpy play(&p.panel, &FilmListPanel::playRequested);
    QSignalSpy remove(&p.panel, &FilmListPanel::deleteRequested);
    QSignalSpy pause(&p.panel, &FilmListPanel::pauseOrPlayRequested);
    QSignalSpy chosen(&p.panel, &FilmListPanel::selectionChanged);
    struct Case
    {
        const char *what;
        std::function<void()> act;
        int play, remove, pause;
    };
    // This is the centre of row 2 in column 1, which is "Film 2": the double click lands on a
    // film, not on an empty row.
    const QPoint second = p.list()->cellRect(2, 1).center();
    // Each case gives the expected counts of play, delete and pause signals; a plain letter must
    // give none of the three.
    const Case cases[] = {
        {"Enter", [&] { QTest::keyClick(p.list(), Qt::Key_Return); }, 1, 0, 0},
        {"Delete", [&] { QTest::keyClick(p.list(), Qt::Key_Delete); }, 0, 1, 0},
        {"Space", [&] { QTest::keyClick(p.list(), Qt::Key_Space); }, 0, 0, 1},
        {"a letter", [&] { QTest::keyClick(p.list(), Qt::Key_A); }, 0, 0, 0},
        {"double click",
         [&] { QTest::mouseDClick(p.list()->viewport(), Qt::LeftButton, {}, second); }, 1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The spies are cleared for each case, so each count holds only that case's deed; the
        // selection spy is left out of the loop.
        play.clear();
        remove.clear();
        pause.clear();
        c.act();
        EXPECT_EQ(play.count(), c.play);
        EXPECT_EQ(remove.count(), c.remove);
        EXPECT_EQ(pause.count(), c.pause);
    }

    // A click on another film makes it the selected one and says so.
    chosen.clear();
    QTest::mouseClick(p.list()->viewport(), Qt::LeftButton, {}, p.list()->cellRect(3, 1).center());
    EXPECT_EQ(p.panel.cells().Row(), 3);
    // At least one signal is expected, not exactly one, so a click that reports the change more
    // than once still passes.
    EXPECT_GE(chosen.count(), 1);
}

TEST(FilmListPanel, FilesDroppedOnTheListAreHandedOn)
{
    Panel p;
    QSignalSpy dropped(&p.panel, &FilmListPanel::filesDropped);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/films/a.avi"), QUrl::fromLocalFile("/films/b.avi")});
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    // The drag enters before it drops, at the same point and with the same data, as a real drag
    // from a file manager would.
    QDragEnterEvent enter({20, 40}, offered, &data, Qt::LeftButton, {});
    QApplication::sendEvent(p.list()->viewport(), &enter);
    QDropEvent drop({20, 40}, offered, &data, Qt::LeftButton, {});
    QApplication::sendEvent(p.list()->viewport(), &drop);
    ASSERT_EQ(dropped.count(), 1);
    // The first signal's first argument is the list of local paths, in the order the URLs were
    // given.
    EXPECT_EQ(dropped.at(0).at(0).toStringList(), (QStringList{"/films/a.avi", "/films/b.avi"}));
}

} // namespace

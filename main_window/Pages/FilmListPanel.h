#pragma once

#include <QStringList>
#include <QWidget>

class FilledShape;
class GridControl;
class QColor;

namespace platform {
class FlexGrid;
}

// The library page's film list in its white frame (`Frame_Centro`): the
// visible list (`Lista_Filmes`) inside its outline (`Shape_Centro`). The
// window fills the list's cells and says where the panel goes; the panel
// says what the user did with the list.
class FilmListPanel : public QWidget
{
    Q_OBJECT
public:
    explicit FilmListPanel(QWidget *parent);

    // The list's cells: the rows shown, their selection and column widths.
    platform::FlexGrid &cells();
    const platform::FlexGrid &cells() const;

    // The panel at `area`; the outline and the list fill it.
    void place(const QRect &area);
    // The user's events reach the signals from here on (once): called when
    // the window connects its own, so that they run in the same order.
    void connectEvents();
    // The selection's colour.
    void setAccent(const QColor &accent);
    // The list drawn again (its texts changed under it).
    void repaintList();

Q_SIGNALS:
    // Another film became the selected one (a click, the keys, or code).
    void selectionChanged();
    // The selected film is to be played: a double click or Enter.
    void playRequested();
    // The Delete key on the list.
    void deleteRequested();
    // The space bar on the list: pause, or play when nothing is loaded.
    void pauseOrPlayRequested();
    // Files dropped on the list.
    void filesDropped(const QStringList &files);

private:
    FilledShape *Shape_Centro = nullptr;
    GridControl *Lista_Filmes = nullptr;
    bool connected_ = false;
};

/*
 * Wraps the film list grid in an outlined white frame and turns the grid's events into the panel's
 * own signals. The constructor gives the grid nine columns, with one fixed header row and one
 * fixed column, until the window fills its cells. connectEvents wires the events only once. It
 * also adds a column resizer and a file drop target.
 */
#include "main_window/Pages/FilmListPanel.h"

#include "library/Drops/DropFiles.h"
#include "library/Lista/ColumnResizer.h"
#include "main_window/FilledShape.h"
#include "main_window/GridControl.h"
#include "main_window/WidgetColours.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowColours.h"
#include "platform/Window/Colors.h"
#include "platform/Window/InputCodes.h"

using namespace widget_making;

FilmListPanel::FilmListPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_Centro"));
    setBackgroundColor(this, Qt::white);
    Shape_Centro = makeOutline(this, "Shape_Centro", window_colours::kOutline);
    Lista_Filmes = named(new GridControl(this), "Lista_Filmes");
    platform::FlexGrid &g = Lista_Filmes->cells();
    g.setBackColorBkg(platform::fromQColor(Qt::white));
    g.setCols(9);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(1);
}

platform::FlexGrid &FilmListPanel::cells()
{
    return Lista_Filmes->cells();
}

const platform::FlexGrid &FilmListPanel::cells() const
{
    return Lista_Filmes->cells();
}

void FilmListPanel::place(const QRect &area)
{
    setGeometry(area);
    Shape_Centro->setGeometry(0, 0, width(), height());
    // The list is inset 2 pixels on every side so the outline behind it stays visible.
    Lista_Filmes->setGeometry(2, 2, width() - 4, height() - 4);
}

void FilmListPanel::connectEvents()
{
    // A second call would connect every signal again and emit each signal twice per event.
    if (connected_)
        return;
    connected_ = true;
    platform::FlexGrid *lista = &Lista_Filmes->cells();
    // Three grid events lead to the same signal, so one click can emit selectionChanged more than
    // once, and receivers must tolerate repeats.
    for (auto sinal : {&platform::FlexGrid::Click, &platform::FlexGrid::EnterCell,
                       &platform::FlexGrid::SelChange})
        connect(lista, sinal, this, &FilmListPanel::selectionChanged);
    connect(lista, &platform::FlexGrid::DblClick, this, &FilmListPanel::playRequested);
    // Only the key code is tested, against three keys; any other key emits nothing.
    connect(lista, &platform::FlexGrid::KeyDown, this, [this](int tecla, int) {
        if (tecla == platform::old_key::Enter)
            Q_EMIT playRequested();
        if (tecla == platform::old_key::Delete)
            Q_EMIT deleteRequested();
        if (tecla == platform::old_key::Space)
            Q_EMIT pauseOrPlayRequested();
    });
    // The user may widen the columns; their widths are kept at shutdown.
    new ColumnResizer(Lista_Filmes);
    // The drop target goes on the grid's viewport, the widget under the pointer inside the scroll
    // area, and dropped paths are forwarded unchanged.
    library::FileDropTarget::install(
        Lista_Filmes->viewport(), [this](const QStringList &files) { Q_EMIT filesDropped(files); });
}

void FilmListPanel::setAccent(const QColor &accent)
{
    setGridAccent(Lista_Filmes, accent);
}

void FilmListPanel::repaintList()
{
    // update schedules a repaint for the event loop rather than painting at once.
    Lista_Filmes->update();
}

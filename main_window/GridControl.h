#pragma once

#include "platform/Grid/FlexGridView.h"

// A grid of the main window: a visible grid with a grid of its own.
class GridControl : public platform::FlexGridView
{
public:
    explicit GridControl(QWidget *parent) : platform::FlexGridView(nullptr, parent) {}
    platform::FlexGrid &cells() { return *grid(); }
    const platform::FlexGrid &cells() const { return *grid(); }

    // The height that shows the grid's first `maxRows` rows (hidden rows
    // aside) whole, with its frame: a drop-down list of this height ends on
    // the edge of a row, with neither a cut row nor an empty band at its foot.
    int wholeRowsHeight(int maxRows) const
    {
        const platform::FlexGrid &g = *grid();
        int height = 2 * frameWidth();
        for (int r = 0, shown = 0; r < g.Rows() && shown < maxRows; ++r) {
            const int h = toPixels(g.RowHeight(r));
            height += h;
            shown += h > 0 ? 1 : 0;
        }
        return height;
    }
};

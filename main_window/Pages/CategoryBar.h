#pragma once

#include "library/Catalogue.h"

#include <QColor>
#include <QWidget>

#include <array>

class FilledShape;
class GridControl;

// The library page's category bar (`Barra_Lateral`): its outline and the
// list of the categories with their film counts, "All" first. The window
// places it, fills its counts and filters the films by the category it says
// was chosen.
class CategoryBar : public QWidget
{
    Q_OBJECT
public:
    explicit CategoryBar(QWidget *parent);

    // Takes `area` of the parent and lays the outline and the list out in it.
    void place(const QRect &area);
    // The title, "All" and each category, every count 0.
    void Formatar_Lista_Categorias();
    // "All" and each category (`texts`) with its count.
    void showCounts(const QString &all, const std::array<QString, catalogue::kCategoryCount> &texts,
                    const catalogue::CategoryCounts &counts);
    // The selected row: 1 is "All", 2 onwards the categories in order.
    int selectedRow() const;
    // The colour of the selected row, which is the skin's accent.
    QColor accent() const;
    void setSelectionColour(const QColor &colour);
    // The accent on the selection and the list's highlight.
    void setAccent(const QColor &accent);

Q_SIGNALS:
    // A category was chosen: a click, once on its release, or a selection
    // moved by the keys or by code.
    void categoryChosen();

private:
    FilledShape *Shape_Lista = nullptr;
    GridControl *Lista_Categorias = nullptr;
};

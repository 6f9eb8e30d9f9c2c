#pragma once

#include <QWidget>

#include <array>

class QLabel;
namespace controls {
class Q_Image;
}

// The window's title bar: the program's name, the film playing, the
// minimise, maximise, restore and close buttons, the five tabs (library,
// video, club, preferences, about) and the library's three view icons (list,
// icons, gallery). It owns them and says what the user did with signals; the
// window decides what happens to itself. The window places its search box on
// the bar too (made after the bar's controls, so it stands in front of them).
class TitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit TitleBar(QWidget *parent);

    // The buttons' tips in the language of `languageFile`.
    void loadTexts(const QString &languageFile);
    // Takes the top of the parent, `width` wide, and lays the bar out.
    void place(int width);
    // The maximise button shows in the normal state, the restore button
    // in the maximised one, in the same place.
    void showMaximized(bool maximized);
    // The film playing, after the program's name, cut where it would reach
    // the window's buttons.
    void showTrack(const QString &text);
    // Where the window's buttons end, downwards.
    int buttonsBottom() const;

    // Lays the tab strips out along the bottom of the bar from its left
    // end; when their captions are long, the room around them gives way so
    // that the last strip ends before `right`.
    void placeTabs(int right);
    bool tabSelected(int index) const;
    // Every tab back to its resting look (a property is written only when
    // it differs).
    void resetTabs();
    // Tab `index` in its selected look.
    void selectTab(int index);

    // View icon `view` pressed in, the others out.
    void showViewChosen(int view);
    void setViewIconsVisible(bool visible);
    // The view icons side by side, the last one ending `gap` pixels before
    // `right`, their tops at `top`.
    void placeViewIcons(int right, int gap, int top);
    // Where the first view icon begins: the tabs end before it.
    int viewIconsLeft() const;

Q_SIGNALS:
    void closeClicked();
    void minimizeClicked();
    void maximizeClicked();
    void restoreClicked();
    // A press on the bar or on the program's name starts a drag of the
    // window; `onBar` when it was on the bar itself.
    void dragStarted(bool onBar);
    void dragMoved();
    void dragEnded();
    // A double click on the bar or the name: maximise or restore.
    void doubleClicked();
    // A click anywhere on a tab's strip.
    void tabChosen(int index);
    // A click on a view icon.
    void viewChosen(int view);

private:
    QLabel *Label_Titulo = nullptr;
    QLabel *Label_Faixa = nullptr;
    controls::Q_Image *Botao_Fechar = nullptr;
    controls::Q_Image *Botao_Maximizar = nullptr;
    controls::Q_Image *Botao_Restaurar = nullptr;
    controls::Q_Image *Botao_Minimizar = nullptr;
    // The tabs' strips, icons and captions, in the tabs' order.
    std::array<QWidget *, 5> Separadores{};
    std::array<QLabel *, 5> Icones_Separadores{};
    std::array<QLabel *, 5> Legendas_Separadores{};
    // The library's views, in their order.
    std::array<QLabel *, 3> Icon_Visao{};
    // The view whose icon is pressed in.
    int viewShown_ = 0;

    void createTabs();
    void createViewIcons();
};

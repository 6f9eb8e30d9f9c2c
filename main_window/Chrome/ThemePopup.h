#pragma once

#include <QWidget>

#include <array>

class FilledShape;
class QLabel;

// The theme pop-up that hangs under the toolbar's theme button: a swatch and
// a caption for each of the four colour skins (pink, blue, green, orange).
// It owns them and says which skin the user chose; the window shows and
// hides it and applies the skin.
class ThemePopup : public QWidget
{
    Q_OBJECT
public:
    explicit ThemePopup(QWidget *parent);

    // The skins' names in the language of `languageFile`.
    void loadTexts(const QString &languageFile);
    // Hangs under `button` (the theme button, in the parent's coordinates),
    // 2 pixels over its bottom and as wide, and lays its inside out.
    void place(const QRect &button);
    // The accent of skin `index` (0 to 3), as its swatch shows it.
    QColor accent(int index) const;

Q_SIGNALS:
    // A click on a skin's swatch or caption: `index` is 0 to 3.
    void themeChosen(int index);

private:
    FilledShape *Shape_Frame_Tema = nullptr;
    QWidget *Linha_Frame_Tema = nullptr;
    std::array<QLabel *, 4> Pic_Frame_Tema{};
    std::array<QLabel *, 4> Label_Frame_Tema{};
};

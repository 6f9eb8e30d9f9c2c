#pragma once

#include <QWidget>

#include <array>

namespace controls {
class Q_Shape;
}

// The toolbar under the title bar. Each page has its group of buttons at
// the left (the library's record and folder buttons, the video's full-screen
// and stretch, Preferences' Apply, About's web site, the editor's OK and
// Cancel); the skin and update buttons stand at the right on every page. The
// club's two browser buttons are hosted here too. The bar owns its buttons
// and says with signals what the user did; the window decides which group a
// tab shows.
class ToolBar : public QWidget
{
    Q_OBJECT
public:
    // The groups of buttons a page shows at the left of the bar.
    enum class Group { Library, Video, Preferences, About, Editor };

    explicit ToolBar(QWidget *parent);

    // Takes the club's browser buttons (close, reload) onto the bar, hidden;
    // the club shows them with its browser.
    void hostStreamButtons(controls::Q_Shape *close, controls::Q_Shape *reload);
    // The buttons' captions in the language of `languageFile`; the window
    // re-places the groups after (placeGroups).
    void loadTexts(const QString &languageFile);

    // Takes the parent's width below `top`, at the skin's height, with its
    // bottom line.
    void place(int top, int parentWidth);
    // Lays the groups out. When long captions would run one group under
    // the other, the widest buttons give way (their captions elided, the
    // whole text in their tips): first so that the right group fits beside
    // every page's group, then each page's group in what is left.
    void placeGroups();
    // The club's browser buttons take the place of the library's first
    // buttons (once, at start).
    void placeStreamButtons();
    // The theme button's place in the parent's coordinates (the theme
    // pop-up hangs from it).
    QRect themeButtonGeometry() const;

    // Every page's group hidden, and the club's buttons with them.
    void hideGroups();
    void showGroup(Group group);
    // The version check shows or hides the update button; its room comes
    // from the page's buttons on the next placeGroups.
    void showUpdate(bool shown);
    // Whether the web-site button has a caption (without one it goes
    // nowhere).
    bool webButtonWorded() const;

Q_SIGNALS:
    void addFolderClicked();
    void newClicked();
    void editClicked();
    void deleteClicked();
    void fullScreenClicked();
    void stretchClicked();
    void applyClicked();
    void okClicked();
    void cancelClicked();
    void webClicked();
    void themeClicked();
    void updateClicked();

private:
    QWidget *Linha_Barra_Menu = nullptr;
    controls::Q_Shape *Botao_Adicionar_Pasta = nullptr;
    controls::Q_Shape *Botao_Novo = nullptr;
    controls::Q_Shape *Botao_Editar = nullptr;
    controls::Q_Shape *Botao_Eliminar = nullptr;
    controls::Q_Shape *Botao_Ampliar = nullptr;
    controls::Q_Shape *Botao_Ajustar = nullptr;
    controls::Q_Shape *Botao_Aplicar = nullptr;
    controls::Q_Shape *Botao_Ok = nullptr;
    controls::Q_Shape *Botao_Cancelar = nullptr;
    controls::Q_Shape *Botao_Web = nullptr;
    controls::Q_Shape *Botao_Solicitar = nullptr;
    controls::Q_Shape *Botao_Recentes = nullptr;
    controls::Q_Shape *Botao_Favoritos = nullptr;
    controls::Q_Shape *Botao_Tema = nullptr;
    controls::Q_Shape *Botao_Actualizar = nullptr;
    // The club's, hosted here.
    std::array<controls::Q_Shape *, 2> Botao_Stream{};

    void connectButtons();
};

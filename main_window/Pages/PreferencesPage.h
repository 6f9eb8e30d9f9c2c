#pragma once

#include "main_window/WidgetMaking.h"

#include <QWidget>

class GridControl;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
namespace controls {
class isButton;
}

// The Preferences tab's page: the program's language (a box with its drop-
// down list of the language files), the catalogue's location with the backup
// and clear-all buttons, the update check and the side of the category bar,
// with the strip that confirms a saved choice. The window places it, gives
// it its texts and stored values, reads the choices back on Apply and
// answers what the page says happened.
class PreferencesPage : public QWidget
{
    Q_OBJECT
public:
    explicit PreferencesPage(QWidget *parent);

    void loadTexts(const QString &languageFile);
    // Takes `area` of the parent and lays the controls out in it.
    void place(const QRect &area);

    // The language files of the program folder, in the drop-down list.
    void listLanguages();
    // The language box: a language file's name.
    QString language() const;
    void setLanguage(const QString &name);
    void setCatalogueLocation(const QString &path);
    // The update check: ticked, unticked, or the dimmed third state of a
    // stored value of 2.
    Qt::CheckState updateCheck() const;
    void setUpdateCheck(Qt::CheckState state);
    // The stored side of the category bar: anything but exactly "Left" puts
    // it on the right.
    QString side() const;
    void setSide(const QString &stored);
    bool barOnLeft() const;
    // The strip confirming that the choices were saved.
    void showSaved(bool saved);
    // Closes the language list (a pop-up of the window).
    void closeLanguageList();
    // The skin's accent on the language list's selection.
    void setAccent(const QColor &accent);

Q_SIGNALS:
    // A language was picked from the list; the box holds it already.
    void languageChosen();
    void backupRequested();
    void resetRequested();

private:
    void createInformation();
    void createLanguage();
    void createLocation();
    void createOptions();
    void connectEvents();
    void chooseLanguage();
    void showUpdateCheck();
    void chooseSide(bool left);
    void layOutInformation();

    QWidget *Frame_Informacao = nullptr;
    FilledShape *Shape_Informacao = nullptr;
    QLabel *Image_Informacao = nullptr;
    QLabel *Label_Informacao = nullptr;
    QLabel *Close_Informacao = nullptr;
    QLabel *Label_Frame_Preferencias = nullptr;
    QLabel *Label_Idioma_Programa = nullptr;
    widget_making::TextBox Caixa_Lingua;
    QLineEdit *Text_Lingua = nullptr;
    QLabel *Seta_Lingua = nullptr;
    GridControl *Lista_Linguas = nullptr;
    QLabel *Label_Localizacao_BD = nullptr;
    widget_making::TextBox Caixa_Localizacao_BD;
    QLineEdit *Text_Localizacao_BD = nullptr;
    controls::isButton *Botao_Copia_Seguranca = nullptr;
    controls::isButton *Botao_Reset = nullptr;
    QCheckBox *Check_Actualizacoes = nullptr;
    QLabel *Pic_Actualizacoes = nullptr;
    QLabel *Label_Posicionar_Barra = nullptr;
    QRadioButton *Opcao_Esquerda = nullptr;
    QRadioButton *Opcao_Direita = nullptr;
    QLabel *Pic_Esquerda = nullptr;
    QLabel *Pic_Direita = nullptr;
    QLabel *Label_Posicionamento = nullptr;
};

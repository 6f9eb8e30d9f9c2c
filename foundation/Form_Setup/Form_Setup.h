#pragma once

#include "foundation/Frame/FramedDialog.h"

#include <QLineEdit>
#include <QListWidget>

#include <functional>
#include <vector>

namespace controls {
class isButton;
}

// The first-run setup window: makes sure the program's folders exist, lets
// the user pick the interface language from the language files present,
// stores it as [Preferences] Language and opens the main window with it.
// Cancel, the close button, Esc and a close by the window manager end the
// program without writing anything, taking away the folders it made.
class Form_Setup : public FramedDialog
{
    Q_OBJECT

public:
    // Opens the main window with the chosen language (the start routine
    // builds and shows it).
    using OpenMainWindow = std::function<void(const QString &language)>;
    // Ends the program with an exit status.
    using EndProgram = std::function<void(int status)>;

    // Builds the window and runs its load: folders, language list, stored
    // language, texts. When a folder cannot be created it shows the error,
    // asks `endProgram` for status 1 and stays unloaded (loaded() is false):
    // the start routine must then end instead of showing the window.
    explicit Form_Setup(OpenMainWindow openMainWindow, EndProgram endProgram = {},
                        QWidget *parent = nullptr);

    bool loaded() const { return loaded_; }

    ColourPanel *Barra_Setup = nullptr;
    QLabel *Image_Logo = nullptr;
    QLabel *Label_Bem_Vindo = nullptr;
    QLabel *Label_Defina = nullptr;
    OutlineShape *Shape_Setup = nullptr;
    QLabel *Label_Idioma = nullptr;
    ColourPanel *Barra_Text_Lingua = nullptr;
    QLineEdit *Text_Lingua = nullptr;
    OutlineShape *Contorno_Lingua = nullptr;
    QLabel *Seta_Lingua = nullptr;
    QListWidget *Lista_Linguas = nullptr;
    controls::isButton *Botao_Ok = nullptr;
    controls::isButton *Botao_Cancelar = nullptr;

    // Reads the window's texts from the language named in Text_Lingua.
    void Carregar_Idioma();
    // Creates Languages, Data, Data/Backups and Options where missing.
    // Returns the first folder that could not be created, or empty. The
    // folders it made are taken away again when the setup ends without OK.
    QString Verificar_Pastas();

    // The commands, as the buttons and keys run them.
    void Botao_Ok_Click();
    void Botao_Cancelar_Click();
    // Shows the drop-down list when hidden, hides it when shown.
    void Seta_Lingua_Click();
    // Takes the list's row as the language and switches the texts to it.
    void Lista_Linguas_Click();

protected:
    void Desenhar_Formulario() override;
    void escapePressed() override;
    bool previewKey(QKeyEvent *event) override;
    void closeButtonClicked() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void fillLanguageList();
    void reportFolderFailure(const QString &folder);
    void endProgram(int status);
    // Removes the folders Verificar_Pastas made, those still empty.
    void removeMadeFolders();

    OpenMainWindow openMainWindow_;
    EndProgram endProgram_;
    bool loaded_ = false;
    bool chosen_ = false;              // OK was pressed: closing hands over to the main window
    std::vector<QString> madeFolders_; // by Verificar_Pastas, outermost first
};

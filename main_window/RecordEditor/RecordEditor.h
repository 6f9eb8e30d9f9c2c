#pragma once

#include "foundation/LanguageKeys.h"
#include "main_window/GridControl.h"
#include "main_window/WidgetMaking.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class Class_Dialog_File;
namespace library {
class FilmCatalogue;
}
namespace platform {
class FlexGrid;
}

// What the record editor asks of the main window. The window fills every
// member; what the editor tells, it tells by its signals.
struct RecordEditorHost
{
    // A text of the current language file.
    std::function<QString(const LanguageKey &chave)> languageTextOf;
};

// The record editor: the page (`Frame_Dados`) where a film is written or
// changed, with its error bar, its seven boxes, the category and type
// drop-downs, the rating stars and the cover and video file choices; and
// New, Edit, OK and Cancel. The page owns its controls (they keep their
// design names as objectNames) and reaches the rest of the window only
// through its host; what happened it tells by its signals. The window places
// the page (`layOut`) and shows or hides it with its other pages.
class RecordEditor : public QWidget
{
    Q_OBJECT

public:
    // `filmList` is the visible film list (`Lista_Filmes`): Edit opens its
    // selected film, OK keeps or moves its selection. `catalogue` is the film
    // catalogue: its master grid, and adding or rewriting a film (each saved
    // by the catalogue itself). The editor keeps both for its life.
    RecordEditor(platform::FlexGrid &filmList, library::FilmCatalogue &catalogue,
                 RecordEditorHost host, QWidget *parent);
    ~RecordEditor() override;

    // ---- the toolbar's record buttons on the page
    void Botao_Novo_Click();
    void Botao_Editar_Click();
    void Botao_Cancelar_Click();
    void Botao_Ok_Click();
    // A click on star `Index` (1 to 5) sets the rating.
    void starClicked(int Index);

    // ---- the page
    // The drop-downs' look and their texts from the language file.
    void loadLists();
    // The captions from the language file.
    void Carregar_Idioma();
    // Places the page over `pagina` (in the parent's coordinates) and its
    // controls in it.
    void layOut(const QRect &pagina);
    // The stars, the drop-downs and the file choices, connected once with
    // the library's events; the four boxes of chosen texts take typing from
    // then on.
    void connectEvents();
    // Hides the page with its error bar (the window's other pages show).
    void hidePage();
    // Closes the category and type lists (pop-ups of the window).
    void closeDropDowns();
    // The skin's accent on the lists' selections.
    void setAccent(const QColor &accent);

    // ---- state
    // A film is being written or changed: the library's tab shows the page.
    bool isEditing() const { return Editando_Registo; }
    // Marks the page as holding a film or not, without opening or closing it.
    void setEditing(bool editing) { Editando_Registo = editing; }
    // "novo" or "editar".
    const QString &mode() const { return Mode; }

Q_SIGNALS:
    // The user acted on the page or a record button: open drop-downs and
    // pop-ups close.
    void activated();
    // The pointer moved over the page: hover pictures elsewhere go back.
    void hovered();
    // The page is about to show (the window's other pages hide), and is shown
    // (the toolbar's OK and Cancel with it).
    void opening();
    void opened();
    // The page is about to close (the window's pages hide), and closed: the
    // library comes back with its toolbar and player-bar controls.
    void closing();
    void closed();
    // A film was added or rewritten, and saved by the catalogue: the views
    // built on the films follow.
    void filmWritten();
    // After OK, the list's row now selected (the film written, or the one
    // selected before) is to be shown as selected.
    void filmSelected();
    // A cover file was chosen: it is to be checked as the cover panel will
    // show it.
    void coverChosen(const QString &caminho);
    // A message to the user: kind ("Error", "Information") and text.
    void message(const QString &tipo, const QString &texto);

private:
    void createControls();
    // The drop-down arrows and the page's background areas.
    void connectPageEvents();
    void Formatar_Combo_Categorias();
    void Preenche_Combo_Categorias();
    void Formatar_Combo_Tipo();
    void Preenche_Combo_Tipo();
    // The stars show the rating of `Text3`.
    void Verificar_Estrelas();
    // The file dialogs of the cover and video boxes.
    void Seta_Capa_Click();
    void Seta_Directorio_Click();
    void openEditor();
    void closeEditor();
    void showEditorStars(int n);
    void chooseFile(const QString &titulo, const QString &filtro, QLineEdit *caixa);
    // Long film texts (see KeptText).
    template <typename Box> void showInBox(Box *box, const QString &text);
    template <typename Box> QString textOf(const Box *box) const;
    void putBack(QLineEdit *box, const QString &text);
    void releaseKeptTexts();

    platform::FlexGrid &filmList_;
    library::FilmCatalogue &catalogue_;
    RecordEditorHost host_;
    QString Mode;
    bool Editando_Registo = false;
    // The Id of the film the editor was opened on in "editar": OK writes to
    // it whatever film is selected by then.
    QString editedFilmId_;
    // Film texts longer than their editor box takes, by box: the part the
    // box shows (read-only) and the whole text, which OK writes back while
    // the box still holds that part.
    struct KeptText
    {
        QString shown;
        QString whole;
    };
    QHash<QWidget *, KeptText> keptTexts_;
    // The open-file dialog shared by the cover and video choices.
    std::shared_ptr<Class_Dialog_File> Dialogo_Ficheiro;

    // ---- controls
    QWidget *Frame_Erro = nullptr;
    FilledShape *Shape_Erro = nullptr;
    QLabel *Image_Erro = nullptr;
    QLabel *Label_Erro = nullptr;
    QLabel *Label_Registo = nullptr;
    QLabel *Label_Nome = nullptr;
    QLabel *Label_Categoria = nullptr;
    QLabel *Label_Tipo = nullptr;
    QLabel *Label_Classificacao = nullptr;
    QLabel *Label_Actores = nullptr;
    QLabel *Label_Directorio = nullptr;
    QLabel *Label_Capa = nullptr;
    QLabel *Label_Observacoes = nullptr;
    using TextBox = widget_making::TextBox;
    // The framed text boxes (bar, outline and box, by name).
    TextBox Caixa_Nome, Caixa_Categoria, Caixa_Tipo, Caixa_Actores, Caixa_Directorio, Caixa_Capa,
        Caixa_Observacoes;
    QLineEdit *Text_Nome = nullptr;
    QLineEdit *Text_Categoria = nullptr;
    QLineEdit *Text_Tipo = nullptr;
    QLineEdit *Text_Actores = nullptr;
    QLineEdit *Text_Directorio = nullptr;
    QLineEdit *Text_Capa = nullptr;
    QPlainTextEdit *Text_Observacoes = nullptr;
    QLineEdit *Text3 = nullptr;
    QLabel *Seta_Categoria = nullptr;
    QLabel *Seta_Tipo = nullptr;
    QLabel *Seta_Directorio = nullptr;
    QLabel *Seta_Capa = nullptr;
    GridControl *Combo_Categorias = nullptr;
    GridControl *Combo_Tipo = nullptr;
    std::array<QLabel *, 5> Estrela{};
};

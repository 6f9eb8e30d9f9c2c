// The record editor's operations: New, Edit, Cancel and OK, the rating
// stars and the cover and video file dialogs (the page itself is made, laid
// out and wired in RecordEditorPage.cpp).
#include "main_window/RecordEditor/RecordEditor.h"

#include "foundation/Class_Dialog_File/Class_Dialog_File.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "library/Catalogue.h"
#include "library/FilmCatalogue.h"
#include "library/Textos_Biblioteca.h"
#include "platform/Text/PlainText.h"

using namespace catalogue;

namespace {

// The most characters an editor box is given: a line box takes no more (a
// QLineEdit's own bound), and the comments box is given as many, since its
// layout costs in proportion to its text (a second and hundreds of MB for
// 8 MB of comments, at every opening and every key).
constexpr qsizetype kLongestBoxText = 32767;

QString boxText(const QLineEdit *box)
{
    return box->text();
}

QString boxText(const QPlainTextEdit *box)
{
    return box->toPlainText();
}

void setBoxText(QLineEdit *box, const QString &text)
{
    box->setText(text);
}

void setBoxText(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(text);
}

} // namespace

// A film's text into its editor box. One longer than the box takes shows
// its beginning, read-only (an edit of a part would lose the rest), and is
// kept whole for OK.
template <typename Box> void RecordEditor::showInBox(Box *box, const QString &text)
{
    if (text.size() <= kLongestBoxText) {
        setBoxText(box, text);
        return;
    }
    QString shown = text.left(kLongestBoxText);
    if (shown.back().isHighSurrogate())
        shown.chop(1);
    setBoxText(box, shown);
    box->setReadOnly(true);
    platform::plain_text::setTip(box, host_.languageTextOf(Lng::Main::Tip_Text_Kept_Whole));
    keptTexts_.insert(box, {boxText(box), text});
}

// The text OK takes from a box: the whole text kept for it while the box
// still holds the part it was given.
template <typename Box> QString RecordEditor::textOf(const Box *box) const
{
    const QString held = boxText(box);
    const auto kept = keptTexts_.constFind(const_cast<Box *>(box));
    return kept != keptTexts_.cend() && kept->shown == held ? kept->whole : held;
}

// OK's cleaned text back into its box; a box that keeps a long text keeps
// showing its part, and the cleaned text becomes the one kept.
void RecordEditor::putBack(QLineEdit *box, const QString &text)
{
    const auto kept = keptTexts_.find(box);
    if (kept != keptTexts_.end() && kept->shown == box->text())
        kept->whole = text;
    else
        box->setText(text);
}

// The boxes that kept a long text become boxes as usual again.
void RecordEditor::releaseKeptTexts()
{
    for (auto it = keptTexts_.keyBegin(); it != keptTexts_.keyEnd(); ++it) {
        if (auto *line = qobject_cast<QLineEdit *>(*it))
            line->setReadOnly(false);
        else if (auto *text = qobject_cast<QPlainTextEdit *>(*it))
            text->setReadOnly(false);
        platform::plain_text::setTip(*it, QString());
    }
    keptTexts_.clear();
}

void RecordEditor::openEditor()
{
    Q_EMIT opening();
    show();
    Q_EMIT opened();
    Text_Nome->setFocus();
}

// Closing the page (OK and Cancel): the stored library view with its
// toolbar and player-bar controls, the error bar hidden, the seven boxes
// empty. The rating stays for the next New.
void RecordEditor::closeEditor()
{
    Q_EMIT closing();
    Editando_Registo = false;
    editedFilmId_.clear();
    Q_EMIT closed();
    Frame_Erro->hide();
    for (QLineEdit *t :
         {Text_Nome, Text_Categoria, Text_Tipo, Text_Actores, Text_Directorio, Text_Capa})
        t->clear();
    Text_Observacoes->clear();
    releaseKeptTexts();
}

void RecordEditor::showEditorStars(int n)
{
    const Form_Skin &skins = Form_Skin::instance();
    const QPixmap acesa = skins.picture(QStringLiteral("Estrela_Over"));
    const QPixmap apagada = skins.picture(QStringLiteral("Estrela_Normal"));
    for (int i = 0; i < 5; ++i)
        Estrela[i]->setPixmap(i < n ? acesa : apagada);
}

void RecordEditor::Botao_Novo_Click()
{
    Q_EMIT activated();
    Q_EMIT hovered();
    setLabelText(Label_Registo, host_.languageTextOf(Lng::Main::Title_New));
    releaseKeptTexts();
    Mode = QStringLiteral("novo");
    Editando_Registo = true;
    editedFilmId_.clear();
    openEditor();
}

void RecordEditor::Botao_Editar_Click()
{
    Q_EMIT activated();
    Q_EMIT hovered();
    const platform::FlexGrid &lista = filmList_;
    platform::FlexGrid &mestre = catalogue_.master();
    const auto id = idOfRow(lista, lista.Row());
    const int linha = masterRowOf(mestre, lista, lista.Row());
    if (!id || lista.Rows() < 2 || linha < 1)
        return;
    mestre.setRow(linha);
    setLabelText(Label_Registo, host_.languageTextOf(Lng::Main::Title_Edit));
    const int r = lista.Row();
    releaseKeptTexts();
    showInBox(Text_Nome, lista.TextMatrix(r, ColName));
    showInBox(Text_Categoria, lista.TextMatrix(r, ColCategory));
    showInBox(Text_Tipo, lista.TextMatrix(r, ColType));
    showInBox(Text3, lista.TextMatrix(r, ColRating));
    Verificar_Estrelas();
    showInBox(Text_Actores, lista.TextMatrix(r, ColActors));
    showInBox(Text_Observacoes, lista.TextMatrix(r, ColComments));
    showInBox(Text_Directorio, lista.TextMatrix(r, ColVideo));
    showInBox(Text_Capa, lista.TextMatrix(r, ColCover));
    // OK writes to this film, whatever the player's previous and next
    // buttons select meanwhile.
    editedFilmId_ = QString::number(*id);
    Mode = QStringLiteral("editar");
    Editando_Registo = true;
    openEditor();
}

void RecordEditor::Botao_Cancelar_Click()
{
    Q_EMIT activated();
    closeEditor();
}

void RecordEditor::Botao_Ok_Click()
{
    Q_EMIT activated();
    Frame_Erro->hide();
    Registo_Filme filme{
        QString(),        textOf(Text_Nome),    textOf(Text_Categoria),   textOf(Text_Tipo),
        textOf(Text3),    textOf(Text_Actores), textOf(Text_Observacoes), textOf(Text_Directorio),
        textOf(Text_Capa)};
    // A path the catalogue cannot hold would name another file once its
    // cells are cleaned: it is refused before anything is cleaned, and the
    // page stays open on it. The video path is judged as it is kept, without
    // the blanks at its ends.
    for (auto [caixa, caminho] : {std::pair{Text_Directorio, filme.Directorio.trimmed()},
                                  std::pair{Text_Capa, filme.Capa}}) {
        if (storablePath(caminho))
            continue;
        Q_EMIT message(QStringLiteral("Error"),
                       Textos_Biblioteca::unstorablePathsMessage({caminho}));
        caixa->setFocus();
        return;
    }
    const MissingField falta = validate(filme);
    putBack(Text_Nome, filme.Nome);
    putBack(Text_Categoria, filme.Categoria);
    putBack(Text_Tipo, filme.Tipo);
    putBack(Text_Actores, filme.Actores);
    putBack(Text_Directorio, filme.Directorio);
    const auto erro = [this](const LanguageKey &chave, QLineEdit *caixa) {
        setLabelText(Label_Erro, host_.languageTextOf(chave));
        Frame_Erro->show();
        Frame_Erro->raise();
        caixa->setFocus();
    };
    switch (falta) {
    case MissingField::Name:
        return erro(Lng::Main::Error_Name, Text_Nome);
    case MissingField::Category:
        return erro(Lng::Main::Error_Categorie, Text_Categoria);
    case MissingField::Type:
        return erro(Lng::Main::Error_Type, Text_Tipo);
    case MissingField::None:
        break;
    }

    platform::FlexGrid &lista = filmList_;
    library::FilmCatalogue &catalogo = catalogue_;
    int seleccionada = lista.Row();
    if (Mode == QLatin1String("editar")) {
        const auto id = parseId(editedFilmId_);
        if (id)
            catalogo.rewrite(*id, filme);
    } else {
        if (!catalogo.add(filme)) {
            Q_EMIT message(QStringLiteral("Error"),
                           Textos_Biblioteca::Mensagem(Textos_Biblioteca::CatalogueFull,
                                                       catalogo.filmCount()));
            return;
        }
        // With no film selected before, the new one is.
        if (seleccionada < 1)
            seleccionada = lista.Rows() - 1;
    }
    Q_EMIT filmWritten();
    if (seleccionada >= 1 && seleccionada < lista.Rows())
        lista.select(seleccionada, ColId, seleccionada, lista.Cols() - 1);
    closeEditor();
    Q_EMIT filmSelected();
}

void RecordEditor::hidePage()
{
    hide();
    Frame_Erro->hide();
}

// ---- rating stars of the editor

void RecordEditor::Verificar_Estrelas()
{
    const QString texto = Text3->text();
    bool numero = false;
    const int n = texto.toInt(&numero);
    if (numero && texto.size() == 1 && n >= 0 && n <= 5)
        showEditorStars(n);
}

void RecordEditor::starClicked(int Index)
{
    if (Index < 1 || Index > 5)
        return;
    showEditorStars(Index);
    Text3->setText(QString::number(Index));
}

// ---- file dialogs

void RecordEditor::chooseFile(const QString &titulo, const QString &filtro, QLineEdit *caixa)
{
    if (!Dialogo_Ficheiro)
        Dialogo_Ficheiro = std::make_shared<Class_Dialog_File>();
    Class_Dialog_File &dialogo = *Dialogo_Ficheiro;
    dialogo.setDialogTitle(titulo);
    dialogo.setCancelError(false);
    dialogo.setFilter(filtro);
    dialogo.sethOwner(window());
    dialogo.ShowOpen();
    dialogo.sethIcon(window()->windowIcon());
    if (!dialogo.FileName().isEmpty())
        caixa->setText(dialogo.FileName());
}

void RecordEditor::Seta_Capa_Click()
{
    const QString antes = Text_Capa->text();
    chooseFile(QStringLiteral("Selecionar capa"),
               QStringLiteral("Vizurezov (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|"), Text_Capa);
    if (Text_Capa->text() != antes)
        Q_EMIT coverChosen(Text_Capa->text());
}

void RecordEditor::Seta_Directorio_Click()
{
    chooseFile(QStringLiteral("Selecionar filme"),
               QStringLiteral("Ficheiros de video (*.avi;*.mpg;*.mpeg;*.mpeg;*.wmv)|"
                              "*.avi;*.mpg;*.mpeg;*.mpeg;*.wmv|"),
               Text_Directorio);
}

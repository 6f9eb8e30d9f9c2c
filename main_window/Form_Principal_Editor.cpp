// The record editor page of the main window: New, Edit, Cancel, Delete and
// OK, the rating stars, the category and type drop-downs and the cover and
// video file dialogs.
#include "main_window/Form_Principal.h"

#include "foundation/Class_Dialog_File/Class_Dialog_File.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/Module_Geral.h"
#include "library/Catalogue.h"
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

// A film's text into its editor box. One longer than the box takes shows
// its beginning, read-only (an edit of a part would lose the rest), and is
// kept whole for OK.
template <typename Box> void showInBox(Form_Principal &w, Box *box, const QString &text)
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
    platform::plain_text::setTip(box, Textos_Biblioteca::Main(Lng::Main::Tip_Text_Kept_Whole));
    w.keptTexts_.insert(box, {boxText(box), text});
}

// The text OK takes from a box: the whole text kept for it while the box
// still holds the part it was given.
template <typename Box> QString textOf(const Form_Principal &w, const Box *box)
{
    const QString held = boxText(box);
    const auto kept = w.keptTexts_.constFind(const_cast<Box *>(box));
    return kept != w.keptTexts_.cend() && kept->shown == held ? kept->whole : held;
}

// OK's cleaned text back into its box; a box that keeps a long text keeps
// showing its part, and the cleaned text becomes the one kept.
void putBack(Form_Principal &w, QLineEdit *box, const QString &text)
{
    const auto kept = w.keptTexts_.find(box);
    if (kept != w.keptTexts_.end() && kept->shown == box->text())
        kept->whole = text;
    else
        box->setText(text);
}

// The boxes that kept a long text become boxes as usual again.
void releaseKeptTexts(Form_Principal &w)
{
    for (auto it = w.keptTexts_.keyBegin(); it != w.keptTexts_.keyEnd(); ++it) {
        if (auto *line = qobject_cast<QLineEdit *>(*it))
            line->setReadOnly(false);
        else if (auto *text = qobject_cast<QPlainTextEdit *>(*it))
            text->setReadOnly(false);
        platform::plain_text::setTip(*it, QString());
    }
    w.keptTexts_.clear();
}

void openEditor(Form_Principal &w)
{
    w.Ocultar_Frames();
    w.Frame_Dados->show();
    w.Botao_Ok->show();
    w.Botao_Cancelar->show();
    w.Text_Nome->setFocus();
}

// Closing the page (OK and Cancel): the stored library view with its
// toolbar and player-bar controls, the error bar hidden, the seven boxes
// empty. The rating stays for the next New.
void closeEditor(Form_Principal &w)
{
    w.Ocultar_Frames();
    w.Editando_Registo = false;
    w.Id_Filme_Editado.clear();
    bool numero = false;
    const int vista = Form_Skin::instance().Text_Visualizacao.toInt(&numero);
    w.Icon_Visao_Click(numero ? vista : 0);
    for (QWidget *c : std::initializer_list<QWidget *>{w.Botao_Novo, w.Botao_Editar,
                                                       w.Botao_Eliminar, w.Botao_Adicionar_Pasta})
        c->show();
    w.Frame_Erro->hide();
    for (QLineEdit *t : {w.Text_Nome, w.Text_Categoria, w.Text_Tipo, w.Text_Actores,
                         w.Text_Directorio, w.Text_Capa})
        t->clear();
    w.Text_Observacoes->clear();
    releaseKeptTexts(w);
    for (QWidget *c : std::initializer_list<QWidget *>{w.Frame_Estrelas, w.Botao_Mudo,
                                                       w.Tempo_Estimado, w.Label_Duracao})
        c->show();
}

void showEditorStars(Form_Principal &w, int n)
{
    const Form_Skin &loja = Form_Skin::instance();
    const QPixmap acesa = loja.picture(QStringLiteral("Estrela_Over"));
    const QPixmap apagada = loja.picture(QStringLiteral("Estrela_Normal"));
    for (int i = 0; i < 5; ++i)
        w.Estrela[i]->setPixmap(i < n ? acesa : apagada);
}

} // namespace

void Form_Principal::Botao_Novo_Click()
{
    Ocultar_Objectos();
    Repor_Imagens();
    setLabelText(Label_Registo, Textos_Biblioteca::Main(Lng::Main::Title_New));
    releaseKeptTexts(*this);
    Mode = QStringLiteral("novo");
    Editando_Registo = true;
    Id_Filme_Editado.clear();
    openEditor(*this);
}

void Form_Principal::Botao_Editar_Click()
{
    Ocultar_Objectos();
    Repor_Imagens();
    const platform::FlexGrid &lista = Lista_Filmes->dados();
    const auto id = idOfRow(lista, lista.Row());
    const int linha = masterRowOf(MSFlexGrid1, lista, lista.Row());
    if (!id || lista.Rows() < 2 || linha < 1)
        return;
    MSFlexGrid1.setRow(linha);
    setLabelText(Label_Registo, Textos_Biblioteca::Main(Lng::Main::Title_Edit));
    const int r = lista.Row();
    releaseKeptTexts(*this);
    showInBox(*this, Text_Nome, lista.TextMatrix(r, ColName));
    showInBox(*this, Text_Categoria, lista.TextMatrix(r, ColCategory));
    showInBox(*this, Text_Tipo, lista.TextMatrix(r, ColType));
    showInBox(*this, Text3, lista.TextMatrix(r, ColRating));
    Verificar_Estrelas();
    showInBox(*this, Text_Actores, lista.TextMatrix(r, ColActors));
    showInBox(*this, Text_Observacoes, lista.TextMatrix(r, ColComments));
    showInBox(*this, Text_Directorio, lista.TextMatrix(r, ColVideo));
    showInBox(*this, Text_Capa, lista.TextMatrix(r, ColCover));
    // OK writes to this film, whatever the player's previous and next
    // buttons select meanwhile.
    Id_Filme_Editado = QString::number(*id);
    Mode = QStringLiteral("editar");
    Editando_Registo = true;
    openEditor(*this);
}

void Form_Principal::Botao_Cancelar_Click()
{
    Ocultar_Objectos();
    closeEditor(*this);
}

void Form_Principal::Botao_Ok_Click()
{
    Ocultar_Objectos();
    Frame_Erro->hide();
    Registo_Filme filme{QString(),
                        textOf(*this, Text_Nome),
                        textOf(*this, Text_Categoria),
                        textOf(*this, Text_Tipo),
                        textOf(*this, Text3),
                        textOf(*this, Text_Actores),
                        textOf(*this, Text_Observacoes),
                        textOf(*this, Text_Directorio),
                        textOf(*this, Text_Capa)};
    const MissingField falta = validate(filme);
    putBack(*this, Text_Nome, filme.Nome);
    putBack(*this, Text_Categoria, filme.Categoria);
    putBack(*this, Text_Tipo, filme.Tipo);
    putBack(*this, Text_Actores, filme.Actores);
    putBack(*this, Text_Directorio, filme.Directorio);
    const auto erro = [this](const LanguageKey &chave, QLineEdit *caixa) {
        setLabelText(Label_Erro, Textos_Biblioteca::Main(chave));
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

    platform::FlexGrid &lista = Lista_Filmes->dados();
    int seleccionada = lista.Row();
    if (Mode == QLatin1String("editar")) {
        const auto id = parseId(Id_Filme_Editado);
        if (id)
            Catalogo_.rewrite(*id, filme);
    } else {
        if (!Catalogo_.add(filme)) {
            libraryMessage(QStringLiteral("Error"),
                           Textos_Biblioteca::Mensagem(Textos_Biblioteca::CatalogueFull,
                                                       Catalogo_.filmCount()));
            return;
        }
        // With no film selected before, the new one is.
        if (seleccionada < 1)
            seleccionada = lista.Rows() - 1;
    }
    Apagar_Objectos_Criados();
    Preenche_Lista_Icons();
    Preenche_Lista_Galeria();
    if (seleccionada >= 1 && seleccionada < lista.Rows())
        lista.select(seleccionada, ColId, seleccionada, lista.Cols() - 1);
    closeEditor(*this);
    Guardar_a_Bilbioteca_dos_Filmes();
    Lista_Filmes_EnterCell();
}

void Form_Principal::Botao_Eliminar_Click()
{
    Ocultar_Objectos();
    Repor_Imagens();
    const platform::FlexGrid &lista = Lista_Filmes->dados();
    if (lista.Rows() < 2)
        return;
    // The film is taken now: the answer cannot redirect the delete.
    const auto id = idOfRow(lista, lista.Row());
    const int linha = masterRowOf(MSFlexGrid1, lista, lista.Row());
    if (!id || linha < 1)
        return;
    MSFlexGrid1.setRow(linha);
    if (!askLibraryQuestion(Textos_Biblioteca::messageText(Lng::Message::Question_Delete_Record) +
                            QStringLiteral("\r\n") + lista.TextMatrix(lista.Row(), ColName)))
        return;
    Catalogo_.remove(*id);
    Guardar_a_Bilbioteca_dos_Filmes();
    Limpar_Campos();
    Preenche_Lista_Icons();
    Preenche_Lista_Galeria();
    Lista_Filmes_EnterCell();
}

// ---- rating stars of the editor

void Form_Principal::Verificar_Estrelas()
{
    const QString texto = Text3->text();
    bool numero = false;
    const int n = texto.toInt(&numero);
    if (numero && texto.size() == 1 && n >= 0 && n <= 5)
        showEditorStars(*this, n);
}

void Form_Principal::starClicked(int Index)
{
    if (Index < 1 || Index > 5)
        return;
    showEditorStars(*this, Index);
    Text3->setText(QString::number(Index));
}

// ---- file dialogs

namespace {

void chooseFile(Form_Principal &w, const QString &titulo, const QString &filtro, QLineEdit *caixa)
{
    if (!w.Dialogo_Ficheiro)
        w.Dialogo_Ficheiro = std::make_shared<Class_Dialog_File>();
    Class_Dialog_File &dialogo = *w.Dialogo_Ficheiro;
    dialogo.setDialogTitle(titulo);
    dialogo.setCancelError(false);
    dialogo.setFilter(filtro);
    dialogo.sethOwner(&w);
    dialogo.ShowOpen();
    dialogo.sethIcon(w.windowIcon());
    if (!dialogo.FileName().isEmpty())
        caixa->setText(dialogo.FileName());
}

} // namespace

void Form_Principal::Seta_Capa_Click()
{
    const QString antes = Text_Capa->text();
    chooseFile(*this, QStringLiteral("Selecionar capa"),
               QStringLiteral("Vizurezov (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|"), Text_Capa);
    if (Text_Capa->text() != antes)
        tellIfCoverRefused(Text_Capa->text());
}

void Form_Principal::Seta_Directorio_Click()
{
    chooseFile(*this, QStringLiteral("Selecionar filme"),
               QStringLiteral("Ficheiros de video (*.avi;*.mpg;*.mpeg;*.mpeg;*.wmv)|"
                              "*.avi;*.mpg;*.mpeg;*.mpeg;*.wmv|"),
               Text_Directorio);
}

// The record editor page of the main window: New, Edit, Cancel, Delete and
// OK, the rating stars, the category and type drop-downs and the cover and
// video file dialogs; the page's controls, their layout and the drop-downs'
// filling.
#include "main_window/Cores.h"
#include "main_window/Criacao.h"
#include "main_window/Form_Principal.h"

#include "foundation/Class_Dialog_File/Class_Dialog_File.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/LanguageText.h"
#include "foundation/Module_Geral.h"
#include "library/Catalogue.h"
#include "library/Textos_Biblioteca.h"
#include "platform/Text/PlainText.h"

#include <tuple>

using namespace catalogue;
using namespace Criacao;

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

// ---- the page's controls

namespace {

const Form_Skin &Loja()
{
    return Form_Skin::instance();
}

} // namespace

void Form_Principal::createEditor()
{
    Frame_Dados = Painel(this, "Frame_Dados", Cores::Fundo_Janela);
    Frame_Erro = Painel(Frame_Dados, "Frame_Erro", Cores::Erro_Fundo);
    Shape_Erro = Contorno(Frame_Erro, "Shape_Erro", Cores::Erro_Borda);
    Image_Erro = Imagem(Frame_Erro, "Image_Erro", Desenhos::Erro());
    Label_Erro = Rotulo(Frame_Erro, "Label_Erro");
    Frame_Erro->hide();
    Label_Registo = Rotulo(Frame_Dados, "Label_Registo", Cores::Titulo_Pagina, 12);
    Label_Nome = Rotulo(Frame_Dados, "Label_Nome");
    Label_Categoria = Rotulo(Frame_Dados, "Label_Categoria");
    Label_Tipo = Rotulo(Frame_Dados, "Label_Tipo");
    Label_Classificacao = Rotulo(Frame_Dados, "Label_Classificacao");
    Label_Actores = Rotulo(Frame_Dados, "Label_Actores");
    Label_Directorio = Rotulo(Frame_Dados, "Label_Directorio");
    Label_Capa = Rotulo(Frame_Dados, "Label_Capa");
    Label_Observacoes = Rotulo(Frame_Dados, "Label_Observacoes");

    auto linha = [] {
        auto *t = new QLineEdit;
        t->setFrame(false);
        return t;
    };
    Text_Nome = linha();
    Text_Categoria = linha();
    Text_Tipo = linha();
    Text_Actores = linha();
    Text_Directorio = linha();
    Text_Capa = linha();
    Text_Observacoes = new QPlainTextEdit;
    Text_Observacoes->setFrameShape(QFrame::NoFrame);
    // Like every other box, the comments hand the focus on with Tab (a
    // keyboard user could never leave them otherwise); a comment needs no
    // tab characters.
    Text_Observacoes->setTabChangesFocus(true);
    for (QLineEdit *t : {Text_Categoria, Text_Tipo, Text_Directorio, Text_Capa})
        t->setReadOnly(true);
    Caixa_Nome = createTextBox(Frame_Dados, "Nome", Text_Nome, false);
    Caixa_Categoria = createTextBox(Frame_Dados, "Categoria", Text_Categoria, false);
    Caixa_Tipo = createTextBox(Frame_Dados, "Tipo", Text_Tipo, false);
    Caixa_Actores = createTextBox(Frame_Dados, "Actores", Text_Actores, false);
    Caixa_Directorio = createTextBox(Frame_Dados, "Directorio", Text_Directorio, false);
    Caixa_Capa = createTextBox(Frame_Dados, "Capa", Text_Capa, false);
    Caixa_Observacoes = createTextBox(Frame_Dados, "Observacoes", Text_Observacoes, true);
    Barra_Text_Nome = Caixa_Nome.barra;
    Contorno_Nome = Caixa_Nome.contorno;
    Barra_Text_Categoria = Caixa_Categoria.barra;
    Contorno_Categoria = Caixa_Categoria.contorno;
    Barra_Text_Tipo = Caixa_Tipo.barra;
    Contorno_Tipo = Caixa_Tipo.contorno;
    Barra_Text_Actores = Caixa_Actores.barra;
    Contorno_Actores = Caixa_Actores.contorno;
    Barra_Text_Directorio = Caixa_Directorio.barra;
    Contorno_Directorio = Caixa_Directorio.contorno;
    Barra_Text_Capa = Caixa_Capa.barra;
    Contorno_Capa = Caixa_Capa.contorno;
    Barra_Text_Observacoes = Caixa_Observacoes.barra;
    Contorno_Observacoes = Caixa_Observacoes.contorno;
    Text3 = Nomear(new QLineEdit(Frame_Dados), "Text3");
    Text3->setText("0");
    Text3->hide();

    const QPixmap seta = Form_Skin::instance().picture("Seta_Combo");
    Seta_Categoria = Imagem(Caixa_Categoria.barra, "Seta_Categoria", seta);
    Seta_Tipo = Imagem(Caixa_Tipo.barra, "Seta_Tipo", seta);
    Seta_Directorio = Imagem(Caixa_Directorio.barra, "Seta_Directorio", seta);
    Seta_Capa = Imagem(Caixa_Capa.barra, "Seta_Capa", seta);
    for (QLabel *s : {Seta_Categoria, Seta_Tipo, Seta_Directorio, Seta_Capa}) {
        s->setAlignment(Qt::AlignCenter);
        s->setCursor(Qt::PointingHandCursor);
    }
    Combo_Categorias = Nomear(new Grelha(Frame_Dados), "Combo_Categorias");
    Combo_Tipo = Nomear(new Grelha(Frame_Dados), "Combo_Tipo");
    Combo_Categorias->dados().setCols(2);
    Combo_Categorias->dados().setRows(19);
    Combo_Tipo->dados().setCols(2);
    Combo_Tipo->dados().setRows(5);
    for (Grelha *g : {Combo_Categorias, Combo_Tipo}) {
        g->dados().setFixedCols(0);
        g->dados().setScrollBars(platform::FlexGrid::ScrollVertical);
        g->hide();
    }

    const QPixmap estrela = Form_Skin::instance().picture("Estrela_Normal");
    for (int i = 0; i < 5; ++i) {
        Estrela[i] = Imagem(Frame_Dados, "Estrela", estrela);
        Estrela[i]->setObjectName(QStringLiteral("Estrela%1").arg(i + 1));
    }
    Frame_Dados->hide();
}

void Form_Principal::layOutEditor(int W)
{
    Frame_Dados->setGeometry(1, pagesTop(), W - 2, pagesHeight());
    for (const TextBox *c : {&Caixa_Nome, &Caixa_Categoria, &Caixa_Tipo, &Caixa_Actores,
                             &Caixa_Directorio, &Caixa_Capa, &Caixa_Observacoes})
        Criacao::Desenhar_Caixa_de_Texto(*c);
    const int seta = Loja().width("Seta_Combo");
    for (const auto &[caixa, s] :
         {std::pair{&Caixa_Categoria, Seta_Categoria}, std::pair{&Caixa_Tipo, Seta_Tipo},
          std::pair{&Caixa_Directorio, Seta_Directorio}, std::pair{&Caixa_Capa, Seta_Capa}}) {
        const int h = caixa->barra->height() - 2;
        s->setGeometry(caixa->barra->width() - seta - 1 - 1, 1, seta, h);
        s->raise();
    }

    Frame_Erro->setGeometry(0, 0, Frame_Dados->width(), Loja().height("Botao_Normal"));
    Shape_Erro->setGeometry(-1, -1, Frame_Erro->width() + 2, Frame_Erro->height() + 1);
    Image_Erro->move(8, (Frame_Erro->height() - Image_Erro->height()) / 2);
    Label_Erro->move(Image_Erro->x() + Image_Erro->width() + 6,
                     (Frame_Erro->height() - Label_Erro->height()) / 2);

    const int esquerda = 30;
    Label_Registo->move(esquerda, 30);
    auto abaixo = [&](QWidget *w, QWidget *anterior, int espaco) {
        w->move(esquerda, anterior->y() + anterior->height() + espaco);
    };
    abaixo(Label_Nome, Label_Registo, 20);
    abaixo(Caixa_Nome.barra, Label_Nome, 3);
    abaixo(Label_Categoria, Caixa_Nome.barra, 6);
    abaixo(Caixa_Categoria.barra, Label_Categoria, 3);
    abaixo(Label_Tipo, Caixa_Categoria.barra, 6);
    abaixo(Caixa_Tipo.barra, Label_Tipo, 3);
    abaixo(Label_Classificacao, Caixa_Tipo.barra, 12);
    Estrela[0]->move(Label_Classificacao->x() + Label_Classificacao->width() + 10,
                     Label_Classificacao->y());
    for (int i = 1; i < 5; ++i)
        Estrela[i]->move(Estrela[i - 1]->x() + Estrela[i - 1]->width(), Estrela[0]->y());
    abaixo(Label_Actores, Estrela[0], 12);
    abaixo(Caixa_Actores.barra, Label_Actores, 3);
    abaixo(Label_Directorio, Caixa_Actores.barra, 6);
    abaixo(Caixa_Directorio.barra, Label_Directorio, 3);
    abaixo(Label_Capa, Caixa_Directorio.barra, 6);
    abaixo(Caixa_Capa.barra, Label_Capa, 3);
    abaixo(Label_Observacoes, Caixa_Capa.barra, 6);
    abaixo(Caixa_Observacoes.barra, Label_Observacoes, 3);

    // Each list shows whole rows: the four types, twelve of the categories.
    for (const auto &[caixa, lista, linhas] : {std::tuple{&Caixa_Categoria, Combo_Categorias, 12},
                                               std::tuple{&Caixa_Tipo, Combo_Tipo, 4}}) {
        lista->setGeometry(caixa->barra->x(), caixa->barra->y() + caixa->barra->height() - 1,
                           caixa->barra->width(), lista->wholeRowsHeight(linhas));
        lista->raise();
    }
}

namespace {

QString mainText(const LanguageKey &chave)
{
    return languageText(chave, Module_Geral::Caminho_Idioma);
}

void formatDropDown(platform::FlexGrid &g)
{
    g.setRowHeight(0, 0);
    g.setColWidth(0, 10000);
    g.setColWidth(1, 0);
    // The texts are in column 0, which is not fixed: scrolled to it.
    g.setLeftCol(0);
}

} // namespace

// ---- library: editor drop-downs

void Form_Principal::Formatar_Combo_Categorias()
{
    formatDropDown(Combo_Categorias->dados());
}

void Form_Principal::Preenche_Combo_Categorias()
{
    platform::FlexGrid &g = Combo_Categorias->dados();
    g.Clear();
    int linha = 1;
    for (const LanguageKey &chave : Lng::kCategoryKeys)
        g.setTextMatrix(linha++, 0, mainText(chave));
}

void Form_Principal::Formatar_Combo_Tipo()
{
    formatDropDown(Combo_Tipo->dados());
}

void Form_Principal::Preenche_Combo_Tipo()
{
    platform::FlexGrid &g = Combo_Tipo->dados();
    g.Clear();
    int linha = 1;
    for (const LanguageKey &chave : Lng::kTypeKeys)
        g.setTextMatrix(linha++, 0, mainText(chave));
    g.setRow(2);
}

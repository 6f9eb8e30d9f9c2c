// The record editor's page: its controls with their design state, their
// layout, their captions, the drop-downs' filling and the page's events.
#include "main_window/RecordEditor/RecordEditor.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "main_window/MouseHooks.h"
#include "main_window/WidgetColours.h"
#include "main_window/WindowColours.h"
#include "main_window/WindowPictures.h"

#include <QEvent>
#include <QKeyEvent>

#include <tuple>

using namespace widget_making;

namespace {

// Up and Down in the category and type boxes step through their drop-down
// lists, open or not; the key still reaches the box.
class DropDownKeys : public QObject
{
public:
    // Parented to `pai`, so the filter lives and is deleted with it; it watches only `caixa`.
    DropDownKeys(QObject *pai, GridControl *lista, QLineEdit *caixa)
        : QObject(pai), lista_(lista), caixa_(caixa)
    {
        caixa->installEventFilter(this);
    }

protected:
    // Returns the base filter's answer rather than true, so Up and Down still reach the box after
    // the step.
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        if (alvo == caixa_ && evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            if (tecla == Qt::Key_Up || tecla == Qt::Key_Down)
                Passo(tecla == Qt::Key_Up ? -1 : 1);
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    // Moves the list's selected row by `passo` and copies that row's column-0 text into the box,
    // whether the list is showing or not. Row 0 is the zero-high header, so the step stays within
    // rows 1 to Rows()-1: on row 1, Up gives 0 and nothing changes; on the last row, Down gives
    // Rows() and nothing changes.
    void Passo(int passo)
    {
        platform::FlexGrid &g = lista_->cells();
        const int linha = g.Row() + passo;
        if (linha < 1 || linha >= g.Rows())
            return;
        g.setRow(linha);
        caixa_->setText(g.TextMatrix(linha, 0));
    }

    GridControl *lista_;
    QLineEdit *caixa_;
};

// A click on a row fills the box, closes the pop-ups (`closePopUps`) and
// gives the box the focus.
void connectDropDown(QObject *contexto, const std::function<void()> &closePopUps,
                     GridControl *lista, QLineEdit *caixa)
{
    // The lambdas hold the grid by reference and the box by pointer; `contexto` ends both
    // connections when it is destroyed.
    platform::FlexGrid &g = lista->cells();
    // The row under the mouse becomes the selected row.
    QObject::connect(&g, &platform::FlexGrid::MouseMove, contexto, [&g] {
        // Row 0 (the hidden header) and the row already selected are skipped, so a move within one
        // row selects it once; the whole row, columns 0 to Cols()-1, is selected.
        const int linha = g.MouseRow();
        if (g.Rows() > 1 && linha > 0 && linha != g.Row())
            g.select(linha, 0, linha, g.Cols() - 1);
    });
    QObject::connect(&g, &platform::FlexGrid::Click, contexto, [closePopUps, &g, caixa] {
        // Click reads the selected row rather than the mouse row: MouseMove has already made the
        // row under the pointer the selected one.
        caixa->setText(g.TextMatrix(g.Row(), 0));
        closePopUps();
        caixa->setFocus();
    });
    // Owned by `contexto` as its parent, so no other handle is kept.
    new DropDownKeys(contexto, lista, caixa);
}

} // namespace

RecordEditor::RecordEditor(platform::FlexGrid &filmList, library::FilmCatalogue &catalogue,
                           RecordEditorHost host, QWidget *parent)
    : QWidget(parent), filmList_(filmList), catalogue_(catalogue), host_(std::move(host))
{
    // The page keeps its design name; the controls must exist before connectPageEvents hooks the
    // arrows.
    setObjectName(QStringLiteral("Frame_Dados"));
    setBackgroundColor(this, window_colours::kWindowBack);
    createControls();
    connectPageEvents();
}

RecordEditor::~RecordEditor() = default;

void RecordEditor::createControls()
{
    // The error bar is a panel with an outline, a picture and a caption; it stays hidden until OK
    // finds a missing field.
    Frame_Erro = makePanel(this, "Frame_Erro", window_colours::kErrorBack);
    Shape_Erro = makeOutline(Frame_Erro, "Shape_Erro", window_colours::kErrorBorder);
    Image_Erro = makePicture(Frame_Erro, "Image_Erro", Desenhos::Erro());
    Label_Erro = makeCaption(Frame_Erro, "Label_Erro");
    Frame_Erro->hide();
    Label_Registo = makeCaption(this, "Label_Registo", window_colours::kPageTitle, 12);
    Label_Nome = makeCaption(this, "Label_Nome");
    Label_Categoria = makeCaption(this, "Label_Categoria");
    Label_Tipo = makeCaption(this, "Label_Tipo");
    Label_Classificacao = makeCaption(this, "Label_Classificacao");
    Label_Actores = makeCaption(this, "Label_Actores");
    Label_Directorio = makeCaption(this, "Label_Directorio");
    Label_Capa = makeCaption(this, "Label_Capa");
    Label_Observacoes = makeCaption(this, "Label_Observacoes");

    // The line boxes have no frame of their own: the framed text box built around each gives the
    // border.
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
    // These four start read-only, filled only from the lists and file dialogs, until connectEvents
    // makes them writable.
    for (QLineEdit *t : {Text_Categoria, Text_Tipo, Text_Directorio, Text_Capa})
        t->setReadOnly(true);
    Caixa_Nome = createTextBox(this, "Nome", Text_Nome, false);
    Caixa_Categoria = createTextBox(this, "Categoria", Text_Categoria, false);
    Caixa_Tipo = createTextBox(this, "Tipo", Text_Tipo, false);
    Caixa_Actores = createTextBox(this, "Actores", Text_Actores, false);
    Caixa_Directorio = createTextBox(this, "Directorio", Text_Directorio, false);
    Caixa_Capa = createTextBox(this, "Capa", Text_Capa, false);
    Caixa_Observacoes = createTextBox(this, "Observacoes", Text_Observacoes, true);
    // The rating as text, never shown: it starts at 0, starClicked writes it and
    // Verificar_Estrelas reads it.
    Text3 = named(new QLineEdit(this), "Text3");
    Text3->setText("0");
    Text3->hide();

    // The same arrow picture goes on the bar of each of the four boxes that have a list or a file
    // dialog; layOut places them.
    const QPixmap seta = Form_Skin::instance().picture("Seta_Combo");
    Seta_Categoria = makePicture(Caixa_Categoria.barra, "Seta_Categoria", seta);
    Seta_Tipo = makePicture(Caixa_Tipo.barra, "Seta_Tipo", seta);
    Seta_Directorio = makePicture(Caixa_Directorio.barra, "Seta_Directorio", seta);
    Seta_Capa = makePicture(Caixa_Capa.barra, "Seta_Capa", seta);
    for (QLabel *s : {Seta_Categoria, Seta_Tipo, Seta_Directorio, Seta_Capa}) {
        s->setAlignment(Qt::AlignCenter);
        s->setCursor(Qt::PointingHandCursor);
    }
    Combo_Categorias = named(new GridControl(this), "Combo_Categorias");
    Combo_Tipo = named(new GridControl(this), "Combo_Tipo");
    // Two columns, the second given no width by formatDropDown; row 0 is made zero-high, so the
    // categories have room for 18 texts and the types for four, with a vertical scroll bar for
    // what does not fit.
    Combo_Categorias->cells().setCols(2);
    Combo_Categorias->cells().setRows(19);
    Combo_Tipo->cells().setCols(2);
    Combo_Tipo->cells().setRows(5);
    for (GridControl *g : {Combo_Categorias, Combo_Tipo}) {
        // No fixed column, so column 0, which holds the texts, is an ordinary selectable cell.
        g->cells().setFixedCols(0);
        g->cells().setScrollBars(platform::FlexGrid::ScrollVertical);
        g->hide();
    }

    const QPixmap estrela = Form_Skin::instance().picture("Estrela_Normal");
    // Each star is made with the name Estrela and then renamed Estrela1 to Estrela5, so the five
    // names differ.
    for (int i = 0; i < 5; ++i) {
        Estrela[i] = makePicture(this, "Estrela", estrela);
        Estrela[i]->setObjectName(QStringLiteral("Estrela%1").arg(i + 1));
    }
    // The page stays hidden until openEditor shows it.
    hide();
}

void RecordEditor::layOut(const QRect &pagina)
{
    setGeometry(pagina);
    for (const TextBox *c : {&Caixa_Nome, &Caixa_Categoria, &Caixa_Tipo, &Caixa_Actores,
                             &Caixa_Directorio, &Caixa_Capa, &Caixa_Observacoes})
        widget_making::Desenhar_Caixa_de_Texto(*c);
    // Each arrow sits inside its bar, one pixel below the top, one above the bottom and two short
    // of the right. For a 200 x 20 bar and a 17-pixel arrow it goes at x 181, y 1, 17 wide and 18
    // high.
    const int seta = Form_Skin::instance().width("Seta_Combo");
    for (const auto &[caixa, s] :
         {std::pair{&Caixa_Categoria, Seta_Categoria}, std::pair{&Caixa_Tipo, Seta_Tipo},
          std::pair{&Caixa_Directorio, Seta_Directorio}, std::pair{&Caixa_Capa, Seta_Capa}}) {
        const int h = caixa->barra->height() - 2;
        s->setGeometry(caixa->barra->width() - seta - 1 - 1, 1, seta, h);
        // Raised above the bar's other children, so the box in the bar does not cover it.
        s->raise();
    }

    // The error bar spans the top of the page, as high as the skin's normal button picture.
    Frame_Erro->setGeometry(0, 0, width(), Form_Skin::instance().height("Botao_Normal"));
    // One pixel beyond the frame on the left, top and right: those edges of the outline are
    // clipped by the frame, and its bottom edge lies inside.
    Shape_Erro->setGeometry(-1, -1, Frame_Erro->width() + 2, Frame_Erro->height() + 1);
    // The picture and the caption are centred vertically; the caption starts 6 pixels right of the
    // picture.
    Image_Erro->move(8, (Frame_Erro->height() - Image_Erro->height()) / 2);
    Label_Erro->move(Image_Erro->x() + Image_Erro->width() + 6,
                     (Frame_Erro->height() - Label_Erro->height()) / 2);

    const int esquerda = 30;
    Label_Registo->move(esquerda, 30);
    // Puts `w` at the left margin, `espaco` pixels below the bottom of `anterior`; each call reads
    // the geometry the call before set, so the calls below go in order down the page. With
    // Label_Registo at y 30 and 20 high, Label_Nome lands at y 70.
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
    // The stars follow the rating caption after a 10-pixel gap, each touching the one before, all
    // on the caption's top line.
    Estrela[0]->move(Label_Classificacao->x() + Label_Classificacao->width() + 10,
                     Label_Classificacao->y());
    for (int i = 1; i < 5; ++i)
        Estrela[i]->move(Estrela[i - 1]->x() + Estrela[i - 1]->width(), Estrela[0]->y());
    // Actors are measured from the first star, not from the rating caption, so a star taller than
    // the caption pushes the rest down.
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
        // Each list opens under its bar, over the bar's bottom pixel and as wide as the bar;
        // raised so it covers the boxes below.
        lista->setGeometry(caixa->barra->x(), caixa->barra->y() + caixa->barra->height() - 1,
                           caixa->barra->width(), lista->wholeRowsHeight(linhas));
        lista->raise();
    }
}

namespace {

void formatDropDown(platform::FlexGrid &g)
{
    // Row 0 gets no height, column 0 a width far beyond the list's own and column 1 none, so only
    // the texts of column 0 show.
    g.setRowHeight(0, 0);
    g.setColWidth(0, 10000);
    g.setColWidth(1, 0);
    // The texts are in column 0, which is not fixed: scrolled to it.
    g.setLeftCol(0);
}

// A drop-down's rows: the texts of `keys`, one a row from row 1.
template <std::size_t N>
void fillDropDown(platform::FlexGrid &g, const std::array<LanguageKey, N> &keys,
                  const std::function<QString(const LanguageKey &)> &textOf)
{
    g.Clear();
    // Texts go in from row 1 down, since row 0 is the zero-high header.
    int linha = 1;
    for (const LanguageKey &chave : keys)
        g.setTextMatrix(linha++, 0, textOf(chave));
}

} // namespace

// ---- the drop-downs

void RecordEditor::loadLists()
{
    // Each list is formatted before it is filled.
    Formatar_Combo_Categorias();
    Preenche_Combo_Categorias();
    Formatar_Combo_Tipo();
    Preenche_Combo_Tipo();
}

void RecordEditor::closeDropDowns()
{
    // Hides both lists, whichever one is open.
    Combo_Categorias->hide();
    Combo_Tipo->hide();
}

void RecordEditor::setAccent(const QColor &accent)
{
    for (GridControl *g : {Combo_Categorias, Combo_Tipo})
        setGridAccent(g, accent);
}

void RecordEditor::Formatar_Combo_Categorias()
{
    formatDropDown(Combo_Categorias->cells());
}

void RecordEditor::Preenche_Combo_Categorias()
{
    fillDropDown(Combo_Categorias->cells(), Lng::kCategoryKeys, host_.languageTextOf);
}

void RecordEditor::Formatar_Combo_Tipo()
{
    formatDropDown(Combo_Tipo->cells());
}

void RecordEditor::Preenche_Combo_Tipo()
{
    platform::FlexGrid &g = Combo_Tipo->cells();
    fillDropDown(g, Lng::kTypeKeys, host_.languageTextOf);
    // After filling, the type list's selection starts on row 2, the second text, and Up, Down and
    // clicks move on from there.
    g.setRow(2);
}

// ---- captions and events

void RecordEditor::Carregar_Idioma()
{
    // Only the field captions: Label_Registo gets its text when New or Edit opens the page.
    auto rotulo = [this](QLabel *l, const LanguageKey &chave) {
        setLabelText(l, host_.languageTextOf(chave));
    };
    rotulo(Label_Nome, Lng::Main::Label_Name);
    rotulo(Label_Categoria, Lng::Main::Label_Categorie);
    rotulo(Label_Tipo, Lng::Main::Label_Type);
    rotulo(Label_Classificacao, Lng::Main::Label_Rating);
    rotulo(Label_Actores, Lng::Main::Label_Actors);
    rotulo(Label_Directorio, Lng::Main::Label_Directory);
    rotulo(Label_Capa, Lng::Main::Label_Cover);
    rotulo(Label_Observacoes, Lng::Main::Label_Comments);
}

void RecordEditor::connectPageEvents()
{
    // The arrows toggle their own list and close the other one.
    onMouse(Seta_Categoria, MouseEvent::Clicked, [this] {
        // Opening one list hides the other, so at most one is open at a time; a second click on
        // the same arrow closes it again.
        Combo_Tipo->hide();
        Combo_Categorias->setVisible(!Combo_Categorias->isVisible());
        Combo_Categorias->raise();
    });
    onMouse(Seta_Tipo, MouseEvent::Clicked, [this] {
        Combo_Categorias->hide();
        Combo_Tipo->setVisible(!Combo_Tipo->isVisible());
        Combo_Tipo->raise();
    });
}

void RecordEditor::connectEvents()
{
    // Each call adds another set of handlers, so this runs once; star i calls starClicked with i +
    // 1, from 1 to 5.
    for (int i = 0; i < 5; ++i)
        onMouse(Estrela[i], MouseEvent::Clicked, [this, i] { starClicked(i + 1); });
    // The category and type boxes take any text (the lists only fill them),
    // and the two paths may be typed as well as chosen.
    for (QLineEdit *caixa : {Text_Categoria, Text_Tipo, Text_Directorio, Text_Capa})
        caixa->setReadOnly(false);
    onMouse(Seta_Capa, MouseEvent::Clicked, [this] { Seta_Capa_Click(); });
    onMouse(Seta_Directorio, MouseEvent::Clicked, [this] { Seta_Directorio_Click(); });
    // A click in a list emits activated, through which the window closes open drop-downs and
    // pop-ups.
    const auto activate = [this] { Q_EMIT activated(); };
    connectDropDown(this, activate, Combo_Categorias, Text_Categoria);
    connectDropDown(this, activate, Combo_Tipo, Text_Tipo);
}

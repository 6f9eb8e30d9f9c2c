// The film library's events on the main window: the film list, the category
// bar, the search box, the player bar's stars, the editor's buttons, stars,
// drop-downs and file choices, the Add Folder button, files dropped on the
// list and the cover panel, and the Preferences page's clear-all and backup
// buttons.
#include "main_window/Form_Principal.h"

#include "library/Drops/DropFiles.h"
#include "library/Drops/FilmDrops.h"
#include "library/Lista/ColumnResizer.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

namespace {

// Up and Down in the category and type boxes step through their drop-down
// lists, open or not; the key still reaches the box.
class DropDownKeys : public QObject
{
public:
    DropDownKeys(QObject *pai, Grelha *lista, QLineEdit *caixa)
        : QObject(pai), lista_(lista), caixa_(caixa)
    {
        caixa->installEventFilter(this);
    }

protected:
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
    void Passo(int passo)
    {
        platform::FlexGrid &g = lista_->dados();
        const int linha = g.Row() + passo;
        if (linha < 1 || linha >= g.Rows())
            return;
        g.setRow(linha);
        caixa_->setText(g.TextMatrix(linha, 0));
    }

    Grelha *lista_;
    QLineEdit *caixa_;
};

void connectDropDown(Form_Principal &w, Grelha *lista, QLineEdit *caixa)
{
    platform::FlexGrid &g = lista->dados();
    // The row under the mouse becomes the selected row.
    QObject::connect(&g, &platform::FlexGrid::MouseMove, &w, [&g] {
        const int linha = g.MouseRow();
        if (g.Rows() > 1 && linha > 0 && linha != g.Row())
            g.select(linha, 0, linha, g.Cols() - 1);
    });
    QObject::connect(&g, &platform::FlexGrid::Click, &w, [&w, &g, caixa] {
        caixa->setText(g.TextMatrix(g.Row(), 0));
        w.Ocultar_Objectos();
        caixa->setFocus();
    });
    new DropDownKeys(&w, lista, caixa);
}

} // namespace

void Form_Principal::connectLibraryEvents()
{
    if (eventos_biblioteca_)
        return;
    eventos_biblioteca_ = true;

    platform::FlexGrid *lista = &Lista_Filmes->dados();
    for (auto sinal : {&platform::FlexGrid::Click, &platform::FlexGrid::EnterCell,
                       &platform::FlexGrid::SelChange})
        connect(lista, sinal, this, [this] { Lista_Filmes_Click(); });
    connect(lista, &platform::FlexGrid::DblClick, this, [this] { Lista_Filmes_DblClick(); });
    connect(lista, &platform::FlexGrid::KeyDown, this,
            [this](int tecla, int shift) { Lista_Filmes_KeyDown(tecla, shift); });
    // The user may widen the columns; their widths are kept at shutdown.
    new ColumnResizer(Lista_Filmes);

    // A click on the category bar filters once, on its release; a selection
    // moved by the keys or by code filters at once.
    platform::FlexGrid *categorias = &Lista_Categorias->dados();
    connect(categorias, &platform::FlexGrid::Click, this, [this] { Lista_Categorias_Click(); });
    connect(categorias, &platform::FlexGrid::SelChange, this, [this] {
        if (!(QApplication::mouseButtons() & Qt::LeftButton))
            Lista_Categorias_Click();
    });

    Text_Pesquisa->setMaxLength(20);
    onMouse(Image_Lupa, MouseEvent::Clicked, [this] { Image_Lupa_Click(); });
    connect(Text_Pesquisa, &QLineEdit::returnPressed, this, [this] { Image_Lupa_Click(); });

    for (int i = 0; i < 5; ++i) {
        onMouse(Image_Star[i], MouseEvent::Clicked, [this, i] {
            Ocultar_Objectos();
            Classificar_Filme(i + 1);
        });
        onMouse(Estrela[i], MouseEvent::Clicked, [this, i] { starClicked(i + 1); });
    }

    // The category and type boxes take any text (the lists only fill them),
    // and the two paths may be typed as well as chosen.
    for (QLineEdit *caixa : {Text_Categoria, Text_Tipo, Text_Directorio, Text_Capa})
        caixa->setReadOnly(false);
    connect(Botao_Novo, &controls::Q_Shape::Click, this, [this] { Botao_Novo_Click(); });
    connect(Botao_Editar, &controls::Q_Shape::Click, this, [this] { Botao_Editar_Click(); });
    connect(Botao_Eliminar, &controls::Q_Shape::Click, this, [this] { Botao_Eliminar_Click(); });
    connect(Botao_Cancelar, &controls::Q_Shape::Click, this, [this] { Botao_Cancelar_Click(); });
    connect(Botao_Ok, &controls::Q_Shape::Click, this, [this] { Botao_Ok_Click(); });
    onMouse(Seta_Capa, MouseEvent::Clicked, [this] { Seta_Capa_Click(); });
    onMouse(Seta_Directorio, MouseEvent::Clicked, [this] { Seta_Directorio_Click(); });
    connectDropDown(*this, Combo_Categorias, Text_Categoria);
    connectDropDown(*this, Combo_Tipo, Text_Tipo);

    // Films come in by the Add Folder button and by files dropped on the list
    // or the cover panel, whichever view is shown (the tiles take their drops
    // themselves, Form_Principal_Views.cpp).
    connect(Botao_Adicionar_Pasta, &controls::Q_Shape::Click, this,
            [this] { Botao_Adicionar_Pasta_Click(); });
    library::FileDropTarget::install(Lista_Filmes->viewport(), [this](const QStringList &files) {
        library::dropFilms(filmCatalogueAccess(), files);
    });
    library::FileDropTarget::install(Frame_Capa, [this](const QStringList &files) {
        library::dropCoverOnPanel(filmCatalogueAccess(), files);
    });

    connect(Botao_Reset, &controls::isButton::Click, this, [this] { Botao_Reset_Click(); });
    connect(Botao_Copia_Seguranca, &controls::isButton::Click, this,
            [this] { Criar_Copia_Seguranca(); });
}

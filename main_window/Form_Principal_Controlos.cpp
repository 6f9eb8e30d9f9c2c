// Creation of the main window's frame controls with their design state: title
// bar, tabs, toolbar, player bar and the library views (the editor page is
// made by the record editor, main_window/RecordEditor/).
#include "main_window/Chrome/ResizeGrip.h"
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowColours.h"

#include "controls/Q_Image/q_image.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "media/Club/ClubView.h"
#include "platform/Window/Colors.h"

using namespace widget_making;

void Form_Principal::createTitleBar()
{
    Linha_Lateral_Esquerda = makePanel(this, "Linha_Lateral_Esquerda", window_colours::kLine);
    Linha_Lateral_Direita = makePanel(this, "Linha_Lateral_Direita", window_colours::kLine);

    titleBar_ = new TitleBar(this);
    Barra_Pesquisa = new SearchBox(titleBar_);
    for (int i = 0; i < 3; ++i) {
        Icon_Visao[i] = makePicture(titleBar_, "Icon_Visao",
                                    skinPicture(QStringLiteral("Icon_Visao_Normal(%1)").arg(i)));
        Icon_Visao[i]->setObjectName(QStringLiteral("Icon_Visao(%1)").arg(i));
    }
    Icon_Visao[0]->setPixmap(skinPicture("Icon_Visao_Down(0)"));

    // On a narrow window with long captions (Portuguese at the minimum
    // width) the last tab strip reaches under the view icons and the search
    // box; they stay in front so they are whole and take their own clicks.
    for (QWidget *w : Icon_Visao)
        w->raise();
    Barra_Pesquisa->raise();
}

void Form_Principal::createMenuBar()
{
    Barra_Menu = makePanel(this, "Barra_Menu", window_colours::kMenuBar);
    Linha_Barra_Menu = makePanel(Barra_Menu, "Linha_Barra_Menu", window_colours::kLine);
    Botao_Adicionar_Pasta = makeButton(Barra_Menu, "Botao_Adicionar_Pasta");
    Botao_Novo = makeButton(Barra_Menu, "Botao_Novo");
    Botao_Editar = makeButton(Barra_Menu, "Botao_Editar");
    Botao_Eliminar = makeButton(Barra_Menu, "Botao_Eliminar");
    Botao_Ampliar = makeButton(Barra_Menu, "Botao_Ampliar");
    Botao_Ajustar = makeButton(Barra_Menu, "Botao_Ajustar");
    Botao_Aplicar = makeButton(Barra_Menu, "Botao_Aplicar");
    Botao_Ok = makeButton(Barra_Menu, "Botao_Ok");
    Botao_Cancelar = makeButton(Barra_Menu, "Botao_Cancelar");
    Botao_Web = makeButton(Barra_Menu, "Botao_Web");
    Botao_Solicitar = makeButton(Barra_Menu, "Botao_Solicitar");
    Botao_Recentes = makeButton(Barra_Menu, "Botao_Recentes");
    Botao_Favoritos = makeButton(Barra_Menu, "Botao_Favoritos");
    Botao_Tema = makeButton(Barra_Menu, "Botao_Tema");
    Botao_Actualizar = makeButton(Barra_Menu, "Botao_Actualizar");
    // The two buttons that stay on every tab carry a picture before their
    // caption; the folder import marks its focus with its border.
    for (auto [botao, imagem] : {std::pair{Botao_Tema, Desenhos::Tema()},
                                 std::pair{Botao_Actualizar, Desenhos::Actualizar()}}) {
        botao->setPicture_Normal(imagem);
        botao->setPicture_Hover(imagem);
        botao->setPicture_Down(imagem);
        botao->setGraphical(true);
    }
    Botao_Adicionar_Pasta->setBorderGotFocus(true);
    // The club's browser buttons (close, reload) live in the toolbar.
    for (int i = 0; i < 2; ++i) {
        Botao_Stream[i] = Clube->Botao_Stream(i);
        Botao_Stream[i]->setParent(Barra_Menu);
        Botao_Stream[i]->setObjectName(QStringLiteral("Botao_Stream(%1)").arg(i));
    }
    // Hidden in the design: every page but the library's, the club's buttons
    // (never shown) and the update button (shown by the version check).
    for (QWidget *w :
         {static_cast<QWidget *>(Botao_Ampliar), static_cast<QWidget *>(Botao_Ajustar),
          static_cast<QWidget *>(Botao_Aplicar), static_cast<QWidget *>(Botao_Ok),
          static_cast<QWidget *>(Botao_Cancelar), static_cast<QWidget *>(Botao_Web),
          static_cast<QWidget *>(Botao_Solicitar), static_cast<QWidget *>(Botao_Recentes),
          static_cast<QWidget *>(Botao_Favoritos), static_cast<QWidget *>(Botao_Actualizar),
          static_cast<QWidget *>(Botao_Stream[0]), static_cast<QWidget *>(Botao_Stream[1])})
        w->hide();

    Frame_Tema = makePanel(this, "Frame_Tema", window_colours::kMenuBar);
    Frame_Tema->resize(Frame_Tema->width(), 137);
    Shape_Frame_Tema = makeOutline(Frame_Tema, "Shape_Frame_Tema", QColor(0xC8, 0xC8, 0xC8));
    Linha_Frame_Tema = makePanel(Frame_Tema, "Linha_Frame_Tema", window_colours::kLine);
    const QColor acentos[4] = {window_colours::kPinkAccent, window_colours::kBlueAccent,
                               window_colours::kGreenAccent, window_colours::kOrangeAccent};
    for (int i = 0; i < 4; ++i) {
        Pic_Frame_Tema[i] = makeCaption(Frame_Tema, "Pic_Frame_Tema");
        Pic_Frame_Tema[i]->setObjectName(QStringLiteral("Pic_Frame_Tema(%1)").arg(i));
        Pic_Frame_Tema[i]->resize(17, 15);
        setBackgroundColor(Pic_Frame_Tema[i], acentos[i]);
        Pic_Frame_Tema[i]->setCursor(Qt::PointingHandCursor);
        Label_Frame_Tema[i] = makeCaption(Frame_Tema, "Label_Frame_Tema");
        Label_Frame_Tema[i]->setObjectName(QStringLiteral("Label_Frame_Tema(%1)").arg(i));
        Label_Frame_Tema[i]->setCursor(Qt::PointingHandCursor);
    }
    Frame_Tema->hide();
}

void Form_Principal::createToolBar()
{
    Barra_Botoes = new PlayerBar(this, window_colours::kButtonBar);
    resizeGrip_ = new ResizeGrip(Barra_Botoes);
    // The seek bar and the time captions come with the video screen.
    Barra_Botoes->createTransport();
    // The club browser's status line.
    Label_Video_Stream = Clube->Label_Video_Stream();
    Label_Video_Stream->setParent(Barra_Botoes);
    Label_Video_Stream->hide();
    Barra_Botoes->createRating();
}

void Form_Principal::createLibrary()
{
    // The page shows the catalogue's films and answers what the catalogue
    // tells; what the page tells, the window does.
    libraryPage_ = new LibraryPage(Catalogo_, this);
    connect(libraryPage_, &LibraryPage::message, this,
            [this](const QString &tipo, const QString &texto) { libraryMessage(tipo, texto); });
    connect(libraryPage_, &LibraryPage::activated, this, [this] { Ocultar_Objectos(); });
    connect(libraryPage_, &LibraryPage::hovered, this, [this] { Repor_Imagens(); });
    connect(libraryPage_, &LibraryPage::filmShown, this,
            [this](const QString &estrelas) { Barra_Botoes->showRating(estrelas); });
    connect(libraryPage_, &LibraryPage::playRequested, this,
            [this](int linha) { playFilmOfRow(linha); });
    connect(libraryPage_, &LibraryPage::searchReset, this, [this] { Barra_Pesquisa->clear(); });
    connect(libraryPage_, &LibraryPage::filmsDropped, this,
            [this](const QStringList &files) { filmDrops_.dropFilms(files); });
    connect(
        libraryPage_, &LibraryPage::coverDropped, this,
        [this](int index, const QStringList &files) { filmDrops_.dropCoverOnTile(index, files); });
    // Empty-view captions: element 0 on the icon view, element 1 on the gallery.
    Label_Lista_Vazia = {libraryPage_->iconsFrame()->emptyLabel(),
                         libraryPage_->galleryFrame()->emptyLabel()};
    Label_Clique_Aqui = {libraryPage_->iconsFrame()->clickHereLabel(),
                         libraryPage_->galleryFrame()->clickHereLabel()};
}

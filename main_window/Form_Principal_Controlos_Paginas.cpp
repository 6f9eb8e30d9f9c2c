// Creation of the page controls with their design state: the video screen,
// the video club, the Preferences and About pages; and the window itself.
#include "main_window/Cores.h"
#include "main_window/Criacao.h"
#include "main_window/Form_Principal.h"

#include "controls/Q_Image/q_image.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/Module_Geral.h"

using namespace Criacao;

namespace {
QPixmap Loja(const QString &nome)
{
    return Form_Skin::instance().picture(nome);
}
} // namespace

Form_Principal::Form_Principal(QWidget *parent) : QWidget(parent)
{
    setObjectName("Form_Principal");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Quorlen"));
    // The design size and place: 24000 by 13500 twips at (0, 45).
    setGeometry(0, 3, 1600, 900);
    Criar_Biblioteca();
    Criar_Editor();
    Criar_Video();
    Criar_Loja();
    Criar_Preferencias();
    Criar_Sobre();
    Criar_Barra_Botoes();
    Criar_Barra_Menu();
    Criar_Barra_Titulo();
    // The pop-ups stand over everything else.
    for (QWidget *w : {static_cast<QWidget *>(Frame_Tema), Barra_Volume})
        w->raise();
    Ligar_Eventos();
    Form_Load();
}

Form_Principal::~Form_Principal() = default;

void Form_Principal::Criar_Video()
{
    Frame_Video = Painel(this, "Frame_Video", Qt::black);
    Wmp = Painel(Frame_Video, "Wmp", Qt::black);
    Wmp->hide();
    Imagem_Logo = Imagem(Frame_Video, "Imagem_Logo", Desenhos::Logotipo());
    Botao_FullScreen = Painel(this, "Botao_FullScreen", Cores::Cinza_Escuro);
    Botao_FullScreen->setCursor(Qt::PointingHandCursor);
    Frame_Video->hide();
    Botao_FullScreen->hide();
}

void Form_Principal::Criar_Loja()
{
    Frame_Loja = Painel(this, "Frame_Loja", Cores::Fundo_Janela);
    Frame_Categorias = Painel(Frame_Loja, "Frame_Categorias", Cores::Fundo_Janela);
    Scroll_Frame_Categorias =
        Nomear(new QScrollBar(Qt::Vertical, Frame_Loja), "Scroll_Frame_Categorias");
    Scroll_Frame_Categorias->resize(20, Scroll_Frame_Categorias->height());
    for (int i = 0; i < 25; ++i) {
        Label_Cabecalho_Loja[i] =
            Rotulo(Frame_Categorias, "Label_Cabecalho_Loja", QColor(0x55, 0x55, 0x55));
        Label_Cabecalho_Loja[i]->setObjectName(QStringLiteral("Label_Cabecalho_Loja(%1)").arg(i));
        if (i % 2 == 1)
            Definir_Texto(Label_Cabecalho_Loja[i], QStringLiteral("."));
        else
            Label_Cabecalho_Loja[i]->setCursor(Qt::PointingHandCursor);
    }

    auto pagina = [&](const char *nome, const char *contorno, Forma *&forma) {
        QWidget *p = Painel(Frame_Categorias, nome, Qt::white);
        forma = Contorno(p, contorno, Cores::Contorno);
        return p;
    };
    Frame_Home = pagina("Frame_Home", "Shape_Frame_Home", Shape_Frame_Home);
    Frame_Categoria_Selecionada =
        pagina("Frame_Categoria_Selecionada", "Shape_Frame_Categoria_Selecionada",
               Shape_Frame_Categoria_Selecionada);
    Frame_Filme_Selecionado = pagina("Frame_Filme_Selecionado", "Shape_Frame_Filme_Selecionado",
                                     Shape_Frame_Filme_Selecionado);
    Frame_Categoria_Selecionada->hide();
    Frame_Filme_Selecionado->hide();

    const QPixmap faixa = Loja("Separador_Categoria_Selecionada_Rosa");
    const QColor titulo(0x44, 0x44, 0x44);
    // Featured page.
    Separador_Home = Imagem(Frame_Home, "Separador_Home", faixa);
    Label_Home = Rotulo(Frame_Home, "Label_Home", titulo, 14);
    Frame_Intro_Slide = Painel(Frame_Home, "Frame_Intro_Slide", QColor(0x30, 0x30, 0x30));
    for (int i = 0; i < 5; ++i) {
        const QString n = QStringLiteral("(%1)").arg(i);
        Frame_Slide[i] = Painel(Frame_Intro_Slide, "Frame_Slide", QColor(0x30, 0x30, 0x30));
        Frame_Slide[i]->setObjectName("Frame_Slide" + n);
        Imagem_Slide[i] = Rotulo(Frame_Slide[i], "Imagem_Slide");
        Imagem_Slide[i]->setObjectName("Imagem_Slide" + n);
        Imagem_Slide[i]->setScaledContents(true);
        Botao_Saiba_Mais[i] = Rotulo(Frame_Slide[i], "Botao_Saiba_Mais");
        Botao_Saiba_Mais[i]->setObjectName("Botao_Saiba_Mais" + n);
        Definir_Cor_Fundo(Botao_Saiba_Mais[i], Cores::Acento_Rosa);
        Botao_Saiba_Mais[i]->resize(80, 33);
        Label_Saiba_Mais[i] = Rotulo(Frame_Slide[i], "Label_Saiba_Mais", Qt::white, 12);
        Label_Saiba_Mais[i]->setObjectName("Label_Saiba_Mais" + n);
        Imagem_Bola[i] = Imagem(Frame_Home, "Imagem_Bola", Loja("Bola_Rosa"));
        Imagem_Bola[i]->setObjectName("Imagem_Bola" + n);
        Imagem_Bola[i]->setPixmap(Loja("Bola_Rosa").copy());
        Imagem_Bola[i]->setEnabled(false);
    }
    Shape_Nome_Filme_Slide =
        Contorno(Frame_Home, "Shape_Nome_Filme_Slide", Cores::Contorno, QColor(0xF4, 0xF4, 0xF4));
    Shape_Nome_Filme_Slide->resize(770, 33);
    Seta_Anterior = Rotulo(Frame_Home, "Seta_Anterior", titulo, 14);
    Definir_Texto(Seta_Anterior, QStringLiteral("\u2039"));
    Seta_Seguinte = Rotulo(Frame_Home, "Seta_Seguinte", titulo, 14);
    Definir_Texto(Seta_Seguinte, QStringLiteral("\u203A"));
    Label_Nome_Filme_Slide = Rotulo(Frame_Home, "Label_Nome_Filme_Slide", titulo);
    Label_Nome_Filme_Slide->setAlignment(Qt::AlignCenter);
    Imagem_Bola_Over = Imagem(Frame_Home, "Imagem_Bola_Over", Loja("Bola_Rosa"));

    // Category result page.
    Separador_Categoria_Selecionada =
        Imagem(Frame_Categoria_Selecionada, "Separador_Categoria_Selecionada", faixa);
    Label_Categoria_Selecionada =
        Rotulo(Frame_Categoria_Selecionada, "Label_Categoria_Selecionada", titulo, 14);
    for (int i = 0; i < 6; ++i) {
        const QString n = QStringLiteral("(%1)").arg(i);
        Shape_Resultado_Pesquisa[i] =
            Contorno(Frame_Categoria_Selecionada, "Shape_Resultado_Pesquisa", Cores::Contorno);
        Shape_Resultado_Pesquisa[i]->setObjectName("Shape_Resultado_Pesquisa" + n);
        Picture_Resultado_Pesquisa[i] =
            Rotulo(Frame_Categoria_Selecionada, "Picture_Resultado_Pesquisa");
        Picture_Resultado_Pesquisa[i]->setObjectName("Picture_Resultado_Pesquisa" + n);
        Picture_Resultado_Pesquisa[i]->setScaledContents(true);
        Label_Resultado_Pesquisa[i] =
            Rotulo(Frame_Categoria_Selecionada, "Label_Resultado_Pesquisa");
        Label_Resultado_Pesquisa[i]->setObjectName("Label_Resultado_Pesquisa" + n);
        Label_Resultado_Pesquisa[i]->resize(Label_Resultado_Pesquisa[i]->width(), 12);
        Shape_Resultado_Pesquisa[i]->hide();
        Picture_Resultado_Pesquisa[i]->hide();
        Label_Resultado_Pesquisa[i]->hide();
    }
    Botao_Pagina_0 = Rotulo(Frame_Categoria_Selecionada, "Botao_Pagina(0)", Qt::white);
    Definir_Cor_Fundo(Botao_Pagina_0, Cores::Acento_Rosa);
    Label_Pagina_0 = Rotulo(Frame_Categoria_Selecionada, "Label_Pagina(0)", Qt::white);
    Label_Pagina_0->setAlignment(Qt::AlignCenter);
    Definir_Texto(Label_Pagina_0, QStringLiteral("1"));
    Botao_Pagina_0->hide();
    Label_Pagina_0->hide();
    QWidget *vazios[2] = {Frame_Home, Frame_Categoria_Selecionada};
    for (int i = 0; i < 2; ++i) {
        Label_Nenhum_Filme[i] = Rotulo(vazios[i], "Label_Nenhum_Filme", QColor(0x80, 0x80, 0x80));
        Label_Nenhum_Filme[i]->setObjectName(QStringLiteral("Label_Nenhum_Filme(%1)").arg(i));
        Label_Nenhum_Filme[i]->hide();
    }

    // Film details page.
    Separador_Filme_Selecionado =
        Imagem(Frame_Filme_Selecionado, "Separador_Filme_Selecionado", faixa);
    Label_Filme_Selecionado =
        Rotulo(Frame_Filme_Selecionado, "Label_Filme_Selecionado", titulo, 14);
    Picture_Filme_Selecionado =
        Painel(Frame_Filme_Selecionado, "Picture_Filme_Selecionado", QColor(0x30, 0x30, 0x30));
    Shape_Picture_Filme_Selecionado =
        Contorno(Picture_Filme_Selecionado, "Shape_Picture_Filme_Selecionado", Cores::Contorno);
    Imagem_Calendario = Painel(Picture_Filme_Selecionado, "Imagem_Calendario", Qt::white);
    Shape_Calendario = Contorno(Imagem_Calendario, "Shape_Calendario", Cores::Contorno);
    Shape_Top_Calendario = Painel(Imagem_Calendario, "Shape_Top_Calendario", Cores::Acento_Rosa);
    Shape_Top_Calendario->resize(55, 14);
    for (int i = 0; i < 3; ++i) {
        Label_Calendario[i] = Rotulo(Imagem_Calendario, "Label_Calendario", titulo);
        Label_Calendario[i]->setObjectName(QStringLiteral("Label_Calendario(%1)").arg(i));
        Label_Calendario[i]->setAlignment(Qt::AlignCenter);
    }
    Text_Filme_Selecionado =
        Nomear(new QTextEdit(Frame_Filme_Selecionado), "Text_Filme_Selecionado");
    Text_Filme_Selecionado->setReadOnly(true);
    Text_Filme_Selecionado->setFrameShape(QFrame::NoFrame);
    Text_Filme_Selecionado->resize(770, 80);
    Label_Voltar = Rotulo(Frame_Filme_Selecionado, "Label_Voltar", Cores::Acento_Rosa);
    Label_Voltar->setCursor(Qt::PointingHandCursor);
    Botao_Assistir_Online = Rotulo(Frame_Filme_Selecionado, "Botao_Assistir_Online");
    Definir_Cor_Fundo(Botao_Assistir_Online, Cores::Acento_Rosa);
    Botao_Assistir_Online->resize(100, 36);
    Image_Assistir_Online = Rotulo(Frame_Filme_Selecionado, "Image_Assistir_Online");
    Image_Assistir_Online->resize(20, 20);
    Label_Assistir_Online = Rotulo(Frame_Filme_Selecionado, "Label_Assistir_Online", Qt::white);
    Botao_Like = Rotulo(Frame_Filme_Selecionado, "Botao_Like");
    Definir_Cor_Fundo(Botao_Like, Cores::Acento_Rosa);
    Botao_Like->resize(100, 36);
    Image_Like = Rotulo(Frame_Filme_Selecionado, "Image_Like");
    Image_Like->resize(20, 20);
    Label_Like = Rotulo(Frame_Filme_Selecionado, "Label_Like", Qt::white);

    WebBrowser1 = Painel(Frame_Loja, "WebBrowser1", Qt::white);
    WebBrowser1->hide();
    Frame_Loja->hide();
}

void Form_Principal::Criar_Preferencias()
{
    Frame_Preferencias = Painel(this, "Frame_Preferencias", Cores::Fundo_Janela);
    Frame_Informacao = Painel(Frame_Preferencias, "Frame_Informacao", Cores::Informacao_Fundo);
    Shape_Informacao = Contorno(Frame_Informacao, "Shape_Informacao", Cores::Informacao_Borda,
                                Cores::Informacao_Fundo);
    Image_Informacao = Imagem(Frame_Informacao, "Image_Informacao", Desenhos::Informacao());
    Label_Informacao = Rotulo(Frame_Informacao, "Label_Informacao");
    Close_Informacao = Rotulo(Frame_Informacao, "Close_Informacao");
    Definir_Texto(Close_Informacao, QStringLiteral("x"));
    Close_Informacao->setCursor(Qt::PointingHandCursor);
    Frame_Informacao->hide();

    Label_Frame_Preferencias =
        Rotulo(Frame_Preferencias, "Label_Frame_Preferencias", Cores::Titulo_Pagina, 12);
    Label_Idioma_Programa = Rotulo(Frame_Preferencias, "Label_Idioma_Programa");
    Text_Lingua = new QLineEdit;
    Text_Lingua->setFrame(false);
    Text_Lingua->setReadOnly(true);
    Caixa_Lingua = Criar_Caixa(Frame_Preferencias, "Lingua", Text_Lingua, false);
    Seta_Lingua = Imagem(Caixa_Lingua.barra, "Seta_Lingua", Loja("Icon_Seta_Lingua"));
    Seta_Lingua->setAlignment(Qt::AlignCenter);
    Seta_Lingua->setCursor(Qt::PointingHandCursor);
    Lista_Linguas = Nomear(new Grelha(Frame_Preferencias), "Lista_Linguas");
    Lista_Linguas->dados().setCols(2);
    Lista_Linguas->dados().setRows(1);
    Lista_Linguas->dados().setFixedCols(0);
    // The name column is wider than the list; only the rows scroll.
    Lista_Linguas->dados().setScrollBars(platform::FlexGrid::ScrollVertical);
    Lista_Linguas->hide();

    Label_Localizacao_BD = Rotulo(Frame_Preferencias, "Label_Localizacao_BD");
    Text_Localizacao_BD = new QLineEdit;
    Text_Localizacao_BD->setFrame(false);
    Text_Localizacao_BD->setReadOnly(true);
    Text_Localizacao_BD->setEnabled(false);
    Caixa_Localizacao_BD =
        Criar_Caixa(Frame_Preferencias, "Localizacao_BD", Text_Localizacao_BD, false);
    Barra_Text_Lingua = Caixa_Lingua.barra;
    Contorno_Lingua = Caixa_Lingua.contorno;
    Barra_Text_Localizacao_BD = Caixa_Localizacao_BD.barra;
    Contorno_Localizacao_BD = Caixa_Localizacao_BD.contorno;
    Botao_Copia_Seguranca =
        Nomear(new controls::isButton(Frame_Preferencias), "Botao_Copia_Seguranca");
    Botao_Reset = Nomear(new controls::isButton(Frame_Preferencias), "Botao_Reset");

    Check_Actualizacoes = Nomear(new QCheckBox(Frame_Preferencias), "Check_Actualizacoes");
    Check_Actualizacoes->setTristate(true);
    Check_Actualizacoes->setCheckState(Qt::Checked);
    Pic_Actualizacoes = Imagem(Frame_Preferencias, "Pic_Actualizacoes", Loja("Check_Over"));
    Label_Posicionar_Barra = Rotulo(Frame_Preferencias, "Label_Posicionar_Barra");
    Opcao_Esquerda = Nomear(new QRadioButton(Frame_Preferencias), "Opcao_Esquerda");
    Opcao_Direita = Nomear(new QRadioButton(Frame_Preferencias), "Opcao_Direita");
    Opcao_Esquerda->setChecked(true);
    Pic_Esquerda = Imagem(Frame_Preferencias, "Pic_Esquerda", Loja("Opcao_Over"));
    Pic_Direita = Imagem(Frame_Preferencias, "Pic_Direita", Loja("Opcao_Normal"));
    // The skinned pictures take the place of the boxes' own indicators.
    const QString sem_indicador = QStringLiteral(
        "::indicator { width: 13px; height: 13px; border: none; background: transparent; "
        "image: none; }");
    Check_Actualizacoes->setStyleSheet("QCheckBox" + sem_indicador);
    Opcao_Esquerda->setStyleSheet("QRadioButton" + sem_indicador);
    Opcao_Direita->setStyleSheet("QRadioButton" + sem_indicador);
    for (QLabel *l : {Pic_Actualizacoes, Pic_Esquerda, Pic_Direita}) {
        Definir_Cor_Fundo(l, Cores::Fundo_Janela);
        l->setCursor(Qt::PointingHandCursor);
        l->raise();
    }
    Label_Posicionamento = Rotulo(Frame_Preferencias, "Label_Posicionamento");
    Definir_Texto(Label_Posicionamento, QStringLiteral("Left"));
    Label_Posicionamento->hide();
    Lista_Linguas->raise();
    Frame_Preferencias->hide();
}

void Form_Principal::Criar_Sobre()
{
    Frame_Sobre = Painel(this, "Frame_Sobre", Cores::Fundo_Janela);
    Label_Frame_Sobre = Rotulo(Frame_Sobre, "Label_Frame_Sobre", Cores::Titulo_Pagina, 12);
    Text_About = Nomear(new QPlainTextEdit(Frame_Sobre), "Text_About");
    Text_About->setReadOnly(true);
    Text_About->setFrameShape(QFrame::NoFrame);
    QPalette fundo = Text_About->palette();
    fundo.setColor(QPalette::Base, Cores::Fundo_Janela);
    Text_About->setPalette(fundo);
    Frame_Sobre->hide();
}

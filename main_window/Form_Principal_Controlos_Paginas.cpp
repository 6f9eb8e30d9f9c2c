// Creation of the page controls with their design state: the Preferences
// page; and the window itself, which places the About page (the video page
// and the club page are made in Form_Principal_Video.cpp and
// Form_Principal_Loja.cpp).
#include "main_window/Form_Principal.h"
#include "main_window/Pages/AboutPage.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowColours.h"

#include "controls/Q_Image/q_image.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/Module_Geral.h"
#include "media/Video/VideoScreen.h"
#include "platform/Pictures/Pictures.h"
#include "platform/Text/PlainText.h"
#include "platform/Window/Events.h"
#include "platform/Window/ScrollBarStyle.h"

#include <QTimer>

using namespace widget_making;

namespace {
// Long enough for the display to have drawn the window's first paint.
constexpr int kDecodersAfterFirstPaintMs = 1000;

} // namespace

Form_Principal::Form_Principal(QWidget *parent) : QWidget(parent), MSFlexGrid1(Catalogo_.master())
{
    // The catalogue reads itself on the program's worker threads while the
    // window builds; Carrega_Base_Dados takes it in at its place in the load.
    Catalogo_.startLoading(Module_Geral::programFolder());
    // The cover decoders get ready a moment after the window is first
    // painted: four processes loading the picture libraries held up both the
    // window's building and the display's drawing of its first paint (an
    // empty start from 150 to 230 ms on X). A cover wanted before then
    // starts a decoder of its own.
    platform::whenFirstPainted(this, [this] {
        QTimer::singleShot(kDecodersAfterFirstPaintMs, this,
                           [this] { coverDecoders_ = platform::pictures::prepareDecoders(); });
    });
    // Before any control is made, so that none is polished twice.
    platform::ScrollBarStyle::useForApplication();
    setObjectName("Form_Principal");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    platform::plain_text::setWindowTitle(this, QStringLiteral("Quorlen"));
    // The design size and place: 24000 by 13500 twips at (0, 45).
    setGeometry(0, 3, 1600, 900);
    createLibrary();
    createEditor();
    createClub();
    createPreferences();
    aboutPage_ = new AboutPage(this);
    createToolBar();
    createMenuBar();
    createTitleBar();
    // The video screen puts its seek bar and captions on the player bar and
    // takes the toolbar's stretch and full-screen buttons.
    createVideo();
    // The pop-ups stand over everything else.
    for (QWidget *w : {static_cast<QWidget *>(Frame_Tema), Barra_Volume})
        w->raise();
    connectEvents();
    Form_Load();
}

Form_Principal::~Form_Principal() = default;

void Form_Principal::createPreferences()
{
    Frame_Preferencias = makePanel(this, "Frame_Preferencias", window_colours::kWindowBack);
    Frame_Informacao = makePanel(Frame_Preferencias, "Frame_Informacao", window_colours::kInfoBack);
    Shape_Informacao = makeOutline(Frame_Informacao, "Shape_Informacao",
                                   window_colours::kInfoBorder, window_colours::kInfoBack);
    Image_Informacao = makePicture(Frame_Informacao, "Image_Informacao", Desenhos::Informacao());
    Label_Informacao = makeCaption(Frame_Informacao, "Label_Informacao");
    Close_Informacao = makeCaption(Frame_Informacao, "Close_Informacao");
    setLabelText(Close_Informacao, QStringLiteral("x"));
    Close_Informacao->setCursor(Qt::PointingHandCursor);
    Frame_Informacao->hide();

    Label_Frame_Preferencias =
        makeCaption(Frame_Preferencias, "Label_Frame_Preferencias", window_colours::kPageTitle, 12);
    Label_Idioma_Programa = makeCaption(Frame_Preferencias, "Label_Idioma_Programa");
    Text_Lingua = new QLineEdit;
    Text_Lingua->setFrame(false);
    Text_Lingua->setReadOnly(true);
    Caixa_Lingua = createTextBox(Frame_Preferencias, "Lingua", Text_Lingua, false);
    Seta_Lingua = makePicture(Caixa_Lingua.barra, "Seta_Lingua", skinPicture("Icon_Seta_Lingua"));
    Seta_Lingua->setAlignment(Qt::AlignCenter);
    Seta_Lingua->setCursor(Qt::PointingHandCursor);
    Lista_Linguas = named(new GridControl(Frame_Preferencias), "Lista_Linguas");
    Lista_Linguas->cells().setCols(2);
    Lista_Linguas->cells().setRows(1);
    Lista_Linguas->cells().setFixedCols(0);
    // The name column is wider than the list; only the rows scroll.
    Lista_Linguas->cells().setScrollBars(platform::FlexGrid::ScrollVertical);
    Lista_Linguas->hide();

    Label_Localizacao_BD = makeCaption(Frame_Preferencias, "Label_Localizacao_BD");
    Text_Localizacao_BD = new QLineEdit;
    Text_Localizacao_BD->setFrame(false);
    Text_Localizacao_BD->setReadOnly(true);
    Text_Localizacao_BD->setEnabled(false);
    Caixa_Localizacao_BD =
        createTextBox(Frame_Preferencias, "Localizacao_BD", Text_Localizacao_BD, false);
    Barra_Text_Lingua = Caixa_Lingua.barra;
    Contorno_Lingua = Caixa_Lingua.contorno;
    Barra_Text_Localizacao_BD = Caixa_Localizacao_BD.barra;
    Contorno_Localizacao_BD = Caixa_Localizacao_BD.contorno;
    Botao_Copia_Seguranca =
        named(new controls::isButton(Frame_Preferencias), "Botao_Copia_Seguranca");
    Botao_Reset = named(new controls::isButton(Frame_Preferencias), "Botao_Reset");

    // The dimmed third state comes only from a stored value of 2; clicks
    // toggle between ticked and unticked.
    Check_Actualizacoes = named(new TwoStateCheckBox(Frame_Preferencias), "Check_Actualizacoes");
    Check_Actualizacoes->setTristate(true);
    Check_Actualizacoes->setCheckState(Qt::Checked);
    Pic_Actualizacoes =
        makePicture(Frame_Preferencias, "Pic_Actualizacoes", skinPicture("Check_Over"));
    Label_Posicionar_Barra = makeCaption(Frame_Preferencias, "Label_Posicionar_Barra");
    Opcao_Esquerda = named(new QRadioButton(Frame_Preferencias), "Opcao_Esquerda");
    Opcao_Direita = named(new QRadioButton(Frame_Preferencias), "Opcao_Direita");
    Opcao_Esquerda->setChecked(true);
    Pic_Esquerda = makePicture(Frame_Preferencias, "Pic_Esquerda", skinPicture("Opcao_Over"));
    Pic_Direita = makePicture(Frame_Preferencias, "Pic_Direita", skinPicture("Opcao_Normal"));
    // The skinned pictures take the place of the boxes' own indicators.
    const QString sem_indicador = QStringLiteral(
        "::indicator { width: 13px; height: 13px; border: none; background: transparent; "
        "image: none; }");
    Check_Actualizacoes->setStyleSheet("QCheckBox" + sem_indicador);
    Opcao_Esquerda->setStyleSheet("QRadioButton" + sem_indicador);
    Opcao_Direita->setStyleSheet("QRadioButton" + sem_indicador);
    for (QLabel *l : {Pic_Actualizacoes, Pic_Esquerda, Pic_Direita}) {
        setBackgroundColor(l, window_colours::kWindowBack);
        l->setCursor(Qt::PointingHandCursor);
        l->raise();
    }
    Label_Posicionamento = makeCaption(Frame_Preferencias, "Label_Posicionamento");
    setLabelText(Label_Posicionamento, QStringLiteral("Left"));
    Label_Posicionamento->hide();
    Lista_Linguas->raise();
    Frame_Preferencias->hide();
}

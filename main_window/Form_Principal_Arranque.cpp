// Start-up and shutdown of the main window: the load sequence, the settings
// read from the preferences file, the saved window state, and the keys
// written back when the window closes.
#include "main_window/Form_Principal.h"

#include "controls/Q_Image/q_image.h"
#include "foundation/Config.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/Idioma.h"
#include "foundation/Module_Geral.h"
#include "media/Club/ClubView.h"
#include "media/Video/VideoScreen.h"
#include "platform/Window/Screen.h"

#include <QApplication>
#include <QCloseEvent>

namespace {

using config::Key;

QString Ler(Key chave)
{
    return config::text(chave, Module_Geral::Caminho_Preferencias);
}

void Escrever(Key chave, const QString &valor)
{
    config::setText(chave, valor, Module_Geral::Caminho_Preferencias);
}

} // namespace

void Form_Principal::Form_Load()
{
    using namespace Module_Geral;
    if (Caminho_Preferencias.isEmpty())
        Caminho_Preferencias = programFolder().preferencesFile();
    setBackgroundColor(this, QColor(0xF9, 0xF9, 0xF9));

    // Each step takes its own defaults and never stops the ones after it: a
    // damaged setting must not keep the catalogue from loading.
    Verificar_Opcoes_Programa();
    Carregar_Idioma();
    Twips_Por_Pixel_X = platform::Screen::twipsPerPixelX();
    Twips_Por_Pixel_Y = platform::Screen::twipsPerPixelY();
    Escrever(Key::LocationOfProgram, programFolder().path() + QLatin1Char('/'));
    Escrever(Key::InstalledProgram, QStringLiteral("True"));
    Posicionar_Frames();
    Desenhar_Formulario();
    Iniciando_Programa();
    Ver_Opcoes();
    // Idle player: volume knob at its middle with the player at the same
    // volume, empty captions, seek knob at the start, not muted.
    Video->Iniciar();

    Limpar_Campos();
    Formatar_Lista_Categorias();
    Carrega_Base_Dados();
    Preenche_Lista_Filmes();
    Preenche_Lista_Categorias();
    Formatar_Lista_Filmes();
    listLanguages();
    if (Check_Actualizacoes->checkState() == Qt::Checked)
        Verificar_Actualizacoes();
    Editor->Formatar_Combo_Categorias();
    Editor->Preenche_Combo_Categorias();
    Editor->Formatar_Combo_Tipo();
    Editor->Preenche_Combo_Tipo();
    Editor->Editando_Registo = false;
    Text_Localizacao_BD->setText(programFolder().libraryFile());
    const platform::FlexGrid &lista = Lista_Filmes->cells();
    Video->Faixa_em_Reproducao =
        lista.Rows() < 2 ? QString() : lista.TextMatrix(lista.Row(), catalogue::ColVideo);
    carregado_ = true;
}

void Form_Principal::Verificar_Opcoes_Programa()
{
    Form_Skin &loja = Form_Skin::instance();
    loja.Text_Tela_Cheia = Ler(Key::FullScreen);
    Text_Lingua->setText(Ler(Key::Language));
    loja.Label_Top = Ler(Key::FormTop);
    loja.Label_Left = Ler(Key::FormLeft);
    loja.Label_Height = Ler(Key::FormHeight);
    loja.Label_Width = Ler(Key::FormWidth);
    // Addresses are read whole: a cut one would send the requests elsewhere.
    Servidor = Ler(Key::Server);
    Clube->setServer(club::ClubServer(Servidor));
    Website = Ler(Key::Website);

    const QString skin = Ler(Key::Skin);
    if (!skin.isEmpty()) {
        Aplicar_Skin(skin);
    } else {
        Aplicar_Skin(config::defaultText(Key::Skin));
        Escrever(Key::Skin, config::defaultText(Key::Skin));
    }

    // Anything but exactly "Left" puts the category bar on the right.
    setLabelText(Label_Posicionamento, Ler(Key::PositionSidebar));
    if (Label_Posicionamento->text() == QLatin1String("Left"))
        Opcao_Esquerda->setChecked(true);
    else
        Opcao_Direita->setChecked(true);
    // Setting an option from code runs its click handler, as a user's click.
    if (Opcao_Esquerda->isChecked())
        Opcao_Esquerda_Click();
    else
        Opcao_Direita_Click();

    bool numero = false;
    const int verificar = Ler(Key::CheckForUpdates).toInt(&numero);
    if (numero && verificar >= 0 && verificar <= 2)
        Check_Actualizacoes->setCheckState(verificar == 0   ? Qt::Unchecked
                                           : verificar == 1 ? Qt::Checked
                                                            : Qt::PartiallyChecked);
    Check_Actualizacoes_Click();

    // A view outside 0..2 would leave the library without a page: it is the
    // list view.
    const int vista = Ler(Key::Visualization).toInt(&numero);
    loja.Text_Visualizacao = (numero && vista >= 0 && vista <= 2)
                                 ? QString::number(vista)
                                 : config::defaultText(Key::Visualization);
    Icon_Visao_Click(loja.Text_Visualizacao.toInt());
}

void Form_Principal::Ver_Opcoes()
{
    const QString estado = Form_Skin::instance().Text_Tela_Cheia;
    if (estado == QLatin1String("True"))
        Botao_Maximizar_Click();
    else if (!estado.isEmpty())
        Botao_Restaurar_Click();
    else if (!workArea().contains(geometry()))
        // The design size may not fit a small screen.
        setGeometry(geometry().intersected(workArea()));
}

void Form_Principal::listLanguages()
{
    platform::FlexGrid &g = Lista_Linguas->cells();
    g.setColWidth(0, 0);
    g.setColWidth(1, 10000);
    g.setRowHeight(0, 0);
    g.setRows(1);
    for (const QString &nome : Idioma::listLanguageFiles(Module_Geral::programFolder())) {
        g.setRows(g.Rows() + 1);
        g.setTextMatrix(g.Rows() - 1, 1, nome);
    }
    if (g.Rows() > 1) {
        g.setRow(1);
        g.setCol(0);
        g.setColSel(1);
    }
    // Up to eight languages show at once; more scroll.
    Lista_Linguas->resize(Lista_Linguas->width(), Lista_Linguas->wholeRowsHeight(8));
}

void Form_Principal::saveWindowState()
{
    const Form_Skin &loja = Form_Skin::instance();
    Escrever(Key::FullScreen, loja.Text_Tela_Cheia);
    Escrever(Key::FormTop, loja.Label_Top);
    Escrever(Key::FormLeft, loja.Label_Left);
    Escrever(Key::FormHeight, loja.Label_Height);
    Escrever(Key::FormWidth, loja.Label_Width);
    for (int c = 1; c <= config::kGridFilmColumns; ++c)
        Escrever(config::gridFilmColumn(c), QString::number(Lista_Filmes->cells().ColWidth(c)));
    Escrever(Key::Visualization, loja.Text_Visualizacao);
}

void Form_Principal::closeEvent(QCloseEvent *e)
{
    stopBrowser();
    stopMedia();
    saveWindowState();
    e->accept();
    if (Terminar_Ao_Fechar) {
        QApplication::closeAllWindows();
        QApplication::quit();
    }
}

void Form_Principal::resizeEvent(QResizeEvent *)
{
    if (!isMinimized() && Barra_ControlBox)
        Desenhar_Formulario();
}

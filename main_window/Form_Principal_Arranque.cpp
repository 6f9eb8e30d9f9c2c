// Start-up and shutdown of the main window: the load sequence, the settings
// read from the preferences file, the saved window state, and the keys
// written back when the window closes.
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/CategoryBar.h"
#include "main_window/Pages/FilmListPanel.h"
#include "main_window/Pages/GalleryFrame.h"
#include "main_window/Pages/IconsFrame.h"
#include "main_window/Pages/LibraryPage.h"
#include "main_window/Pages/PreferencesPage.h"
#include "main_window/ProgramUpdates.h"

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

    libraryPage_->Limpar_Campos();
    libraryPage_->Formatar_Lista_Categorias();
    connectLibraryEvents();
    libraryPage_->Carrega_Base_Dados();
    libraryPage_->Preenche_Lista_Filmes();
    libraryPage_->Preenche_Lista_Categorias();
    libraryPage_->Formatar_Lista_Filmes();
    preferencesPage_->listLanguages();
    if (preferencesPage_->updateCheck() == Qt::Checked)
        Verificar_Actualizacoes();
    libraryPage_->loadEditorLists();
    preferencesPage_->setCatalogueLocation(programFolder().libraryFile());
    Video->Faixa_em_Reproducao = libraryPage_->selectedFilmPath();
    loaded_ = true;
}

void Form_Principal::Verificar_Opcoes_Programa()
{
    Form_Skin &skins = Form_Skin::instance();
    skins.Text_Tela_Cheia = Ler(Key::FullScreen);
    preferencesPage_->setLanguage(Ler(Key::Language));
    skins.Label_Top = Ler(Key::FormTop);
    skins.Label_Left = Ler(Key::FormLeft);
    skins.Label_Height = Ler(Key::FormHeight);
    skins.Label_Width = Ler(Key::FormWidth);
    // Addresses are read whole: a cut one would send the requests elsewhere.
    updates_->setServer(Ler(Key::Server));
    Clube->setServer(club::ClubServer(updates_->server()));
    updates_->setWebsite(Ler(Key::Website));

    const QString skin = Ler(Key::Skin);
    if (!skin.isEmpty()) {
        Aplicar_Skin(skin);
    } else {
        Aplicar_Skin(config::defaultText(Key::Skin));
        Escrever(Key::Skin, config::defaultText(Key::Skin));
    }

    preferencesPage_->setSide(Ler(Key::PositionSidebar));

    bool numero = false;
    const int verificar = Ler(Key::CheckForUpdates).toInt(&numero);
    preferencesPage_->setUpdateCheck(!numero || verificar < 0 || verificar > 2
                                         ? preferencesPage_->updateCheck()
                                     : verificar == 0 ? Qt::Unchecked
                                     : verificar == 1 ? Qt::Checked
                                                      : Qt::PartiallyChecked);

    // A view outside 0..2 would leave the library without a page: it is the
    // list view.
    const int vista = Ler(Key::Visualization).toInt(&numero);
    skins.Text_Visualizacao = (numero && vista >= 0 && vista <= 2)
                                  ? QString::number(vista)
                                  : config::defaultText(Key::Visualization);
    Icon_Visao_Click(skins.Text_Visualizacao.toInt());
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

void Form_Principal::saveWindowState()
{
    const Form_Skin &skins = Form_Skin::instance();
    Escrever(Key::FullScreen, skins.Text_Tela_Cheia);
    Escrever(Key::FormTop, skins.Label_Top);
    Escrever(Key::FormLeft, skins.Label_Left);
    Escrever(Key::FormHeight, skins.Label_Height);
    Escrever(Key::FormWidth, skins.Label_Width);
    for (int c = 1; c <= config::kGridFilmColumns; ++c)
        Escrever(config::gridFilmColumn(c),
                 QString::number(libraryPage_->shownFilms().ColWidth(c)));
    Escrever(Key::Visualization, skins.Text_Visualizacao);
}

void Form_Principal::closeEvent(QCloseEvent *e)
{
    stopBrowser();
    stopMedia();
    saveWindowState();
    e->accept();
    if (quitOnClose_) {
        QApplication::closeAllWindows();
        QApplication::quit();
    }
}

void Form_Principal::resizeEvent(QResizeEvent *)
{
    if (!isMinimized() && titleBar_)
        Desenhar_Formulario();
}

// One-time layout at start-up: the tile templates of the icon and gallery
// views and the club browser's toolbar buttons. A resize moves none of it.
void Form_Principal::Iniciando_Programa()
{
    libraryPage_->placeTileTemplates(Form_Skin::instance().size("Icon_Sem_Capa"),
                                     Form_Skin::instance().size("Imagem_Cover_Art"));
    libraryPage_->setGallerySpacing(20);

    // The club browser's two buttons take the place of the library's first
    // toolbar buttons.
    Barra_Menu->placeStreamButtons();
}

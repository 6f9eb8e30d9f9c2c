// Not a test: fills the main window's icon view and gallery with films, with
// and without covers, in two skins, and saves a picture of each for a person
// to look at. Usage: library_views_capturas <output folder>
#include "controls/Q_ProgressBar/q_progressbar.h"
#include "library/Catalogue.h"
#include "library/FilmCatalogue.h"
#include "library/Form_Adicionar_Pasta/Form_Adicionar_Pasta.h"
#include "library/Icons/TileStrip.h"
#include "main_window/Form_Principal.h"

#include "foundation/Module_Geral.h"
#include "main_window/Pages/LibraryPage.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScrollBar>

namespace {

// Draws a 240×320 cover numbered i + 1 and saves it as cover<i>.jpg, returning its path. The hue
// steps by 47 degrees per film so that neighbours differ; i = 8 gives 376 % 360 = 16.
QString writeCover(const QString &folder, int i)
{
    QImage image(240, 320, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((i * 47) % 360, 150, 200));
    QPainter p(&image);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(60);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(i + 1));
    const QString path = QStringLiteral("%1/cover%2.jpg").arg(folder).arg(i);
    image.save(path, "JPG");
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // With no argument the pictures go to /tmp.
    const QString saida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    TempProgramFolder pasta;
    pasta.write("Options/Properties.ini", test_support::PicturePreferences(11400, 16500));
    const auto aberta = test_support::OpenMainWindow(pasta.path());
    Form_Principal &janela = *aberta;

    platform::FlexGrid &vista = test_support::ListOf(janela)->cells();
    library::CoverCache &iconCovers = test_support::IconTiles(janela)->covers();
    library::CoverCache &galleryCovers = test_support::GalleryTiles(janela)->covers();

    // Empties the list to its heading, then shapes it for `films` rows. When covers are asked for,
    // every fourth film (i % 4 == 3) still has none, so both kinds show side by side. Row
    // min(films, 3) is selected across columns 0–8; with no films that is the heading row. Then
    // the icon and gallery views are rebuilt from the list.
    auto fill = [&](int films, bool covers) {
        vista.setRows(1);
        catalogue::shapeGrid(vista);
        vista.setRows(films + 1);
        catalogue::shapeGrid(vista);
        for (int i = 0; i < films; ++i)
            vista.setRowTexts(i + 1, {QString::number(i + 1),
                                      QStringLiteral("A film with a long name %1").arg(i + 1),
                                      "Drama", "Filme", "3", "", "", "/v.avi",
                                      covers && i % 4 != 3 ? writeCover(pasta.path(), i) : ""});
        vista.select(std::min(films, 3), 0, std::min(films, 3), 8);
        test_support::LibraryOf(janela).Apagar_Objectos_Criados();
        test_support::LibraryOf(janela).Preenche_Lista_Icons();
        test_support::LibraryOf(janela).Preenche_Lista_Galeria();
    };
    auto shoot = [&](const QString &name) {
        // Twenty rounds of events and decode waits on both caches, so covers the layout asks for
        // are decoded and shown before the grab.
        for (int i = 0; i < 20; ++i) {
            app.processEvents();
            iconCovers.waitForDecodes();
            galleryCovers.waitForDecodes();
        }
        app.processEvents();
        janela.grab().save(QDir(saida).filePath(name + ".png"));
    };
    // Two skins, plain and with covers, and views 1 and 2 give eight pictures named
    // views_<skin>_<view>_<covers|plain>.
    for (const char *skin : {"Pink", "Blue"}) {
        janela.Aplicar_Skin(skin);
        for (int cobertas = 0; cobertas < 2; ++cobertas) {
            fill(40, cobertas == 1);
            for (int v = 1; v < 3; ++v) {
                janela.Icon_Visao_Click(v);
                shoot(QStringLiteral("views_%1_%2_%3")
                          .arg(skin)
                          .arg(v)
                          .arg(cobertas ? "covers" : "plain"));
            }
        }
    }
    fill(0, false);
    janela.Icon_Visao_Click(1);
    shoot("views_empty");
    // 32767 films with each scroll bar at its end shows the last icons and then the last gallery
    // strip.
    fill(32767, false);
    auto *barra = test_support::Control<QScrollBar>(janela, "Scroll_Lista_Icons");
    barra->setValue(barra->maximum());
    janela.Icon_Visao_Click(1);
    shoot("views_last_icons");
    auto *tira = test_support::Control<QScrollBar>(janela, "Scroll_Frame_Galeria");
    tira->setValue(tira->maximum());
    janela.Icon_Visao_Click(2);
    shoot("views_last_gallery");

    // The folder import window, idle with a folder chosen, and adding.
    Module_Geral::Lingua_Actual = "English";
    // The import window gets a catalogue of its own over the same grid, through FilmDrops.
    library::FilmCatalogue mestre;
    mestre.setView(&vista);
    library::FilmDrops drops(mestre);
    Form_Adicionar_Pasta importar(drops);
    importar.setAccent(test_support::AccentOf(janela));
    importar.show();
    // The folder, counter and current file are set by hand; no search runs.
    importar.Text_Pesquisar_Musica->setText(QDir::homePath() + "/Videos");
    importar.Label_Contador->setText("Files found [12]");
    importar.Label_Ficheiro->setText(QDir::homePath() + "/Videos/Holidays/2019/beach.avi");
    app.processEvents();
    importar.grab().save(QDir(saida).filePath("import_idle.png"));
    // For the adding state, the counter and file labels are hidden, and the progress bar shows
    // film 5 of 11.
    importar.Label_Contador->hide();
    importar.Label_Ficheiro->hide();
    importar.Label_Adicionando->setText("Adding film [ 5 ] to the library ");
    importar.Label_Adicionando->show();
    importar.ProgressBar1->setMax(11);
    importar.ProgressBar1->setValue(5);
    importar.ProgressBar1->show();
    app.processEvents();
    importar.grab().save(QDir(saida).filePath("import_adding.png"));
    return 0;
}

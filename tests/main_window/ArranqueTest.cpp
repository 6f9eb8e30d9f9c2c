// Start-up and shutdown: a table of preferences files against the state the
// window comes up in, the keys written on close, and the next run reopening
// the same state.
#include "tests/main_window/JanelaPrincipal.h"

#include "controls/Q_Shape/q_shape.h"
#include "foundation/LanguageText.h"
#include "library/Catalogue.h"
#include "media/Video/VideoScreen.h"
#include "tests/support/EditorControls.h"

#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using test_support::EditorControls;

namespace {

// Reads the shipped Properties.ini from the source tree and turns Installed_Program=False into
// True, so the window starts as an installed copy would. Only that exact text is replaced. If the
// file can't be opened, readAll gives an empty array, which starts like the "empty file" case.
QByteArray installedFile()
{
    QFile f(QStringLiteral(QUORLEN_SOURCE_DIR) + "/foundation/Options/Properties.ini");
    f.open(QIODevice::ReadOnly);
    return f.readAll().replace("Installed_Program=False", "Installed_Program=True");
}

// Keys of [Settings] in the order they stand in the raw file.
QStringList settingsKeys(const QByteArray &texto)
{
    // Only a line starting with '[' changes the section, and dentro is true only for exactly
    // "[Settings]". Inside it, each line holding '=' adds the text before its first '='.
    // Duplicates are kept and lines without '=' are skipped. For example,
    // "[A]\nx=1\n[Settings]\nSkin=Blue\nFoo\n" gives {"Skin"}.
    QStringList chaves;
    bool dentro = false;
    for (const QByteArray &linha : texto.split('\n')) {
        const QString l = QString::fromUtf8(linha).trimmed();
        if (l.startsWith('['))
            dentro = l == "[Settings]";
        else if (dentro && l.contains('='))
            chaves << l.section('=', 0, 0);
    }
    return chaves;
}

// One preferences file and the state it must give: the skin read back from the file, the accent
// colour, the sidebar label text, the view index (0 list, 1 icons, 2 gallery) and the update
// checkbox state.
struct Caso
{
    const char *nome;
    QByteArray preferencias;
    // This is what the file holds after start, not what was applied. The lower-case case keeps
    // "pink" here while the accent falls back to Rosa.
    QString skin_no_ficheiro;
    QColor acento;
    QString lado;
    int vista;
    Qt::CheckState actualizacoes;
};

// A film added through the editor, as a user does.
void addFilm(Form_Principal &w, const QString &nome)
{
    // Each box is cleared before typing, so text left in the editor can't join the new value.
    // Botao_Ok then commits the record. The path is built from the name, so "Um" gives
    // "/Films/Um.avi".
    QTest::mouseClick(test_support::Button(w, "Botao_Novo"), Qt::LeftButton, {},
                      test_support::Button(w, "Botao_Novo")->rect().center());
    for (auto [caixa, texto] :
         {std::pair{EditorControls(w).Text_Nome, nome},
          std::pair{EditorControls(w).Text_Categoria, QString("Drama")},
          std::pair{EditorControls(w).Text_Tipo, QString("Film")},
          std::pair{EditorControls(w).Text_Directorio, "/Films/" + nome + ".avi"}}) {
        caixa->clear();
        QTest::keyClicks(caixa, texto);
    }
    QTest::mouseClick(test_support::Button(w, "Botao_Ok"), Qt::LeftButton, {},
                      test_support::Button(w, "Botao_Ok")->rect().center());
}

// The film names in the catalogue file, read as the next start reads them.
QStringList filmsInFile(const TempProgramFolder &pasta)
{
    // Loads the catalogue file into a fresh grid, as a new start would. Row 0 is skipped as the
    // header and column 1 holds the names. The file must already have been written, for example by
    // Botao_Fechar_Click.
    platform::FlexGrid g;
    catalogue::load(g, pasta.file("Data/Library.ini"));
    QStringList nomes;
    for (int r = 1; r < g.Rows(); ++r)
        nomes << g.TextMatrix(r, 1);
    return nomes;
}

// Expected accent of each skin. Rosa is also what every default or unreadable skin value must
// give.
const QColor Rosa(0xED, 0x14, 0x49), Azul(0x00, 0xB0, 0xDF), Verde(0x5B, 0xDD, 0x15),
    Laranja(0xFF, 0x80, 0x00);

} // namespace

TEST(Arranque, PreferencesFilesGiveTheirState)
{
    // Each field falls back on its own. Visualization=7 and Visualization=list both give view 0.
    // Check_For_Updates=yes gives Checked. Check_For_Updates=0 gives Unchecked and 2 gives
    // PartiallyChecked. Damaged values leave the other fields as the file set them.
    const Caso casos[] = {
        {"empty file", "", "Pink", Rosa, "Right", 0, Qt::Checked},
        {"fresh installed file", installedFile(), "Pink", Rosa, "Right", 0, Qt::Checked},
        {"blue, left, icons",
         "[Settings]\nSkin=Blue\nVisualization=1\n[Preferences]\nPosition_Sidebar=Left\n"
         "Check_For_Updates=0\n",
         "Blue", Azul, "Left", 1, Qt::Unchecked},
        {"green, gallery", "[Settings]\nSkin=Green\nVisualization=2\n", "Green", Verde, "Right", 2,
         Qt::Checked},
        {"orange, dimmed update choice",
         "[Settings]\nSkin=Orange\n[Preferences]\nCheck_For_Updates=2\n", "Orange", Laranja,
         "Right", 0, Qt::PartiallyChecked},
        {"words in lower case", "[Settings]\nSkin=pink\n[Preferences]\nPosition_Sidebar=left\n",
         "pink", Rosa, "Right", 0, Qt::Checked},
        {"view out of range", "[Settings]\nVisualization=7\n", "Pink", Rosa, "Right", 0,
         Qt::Checked},
        {"view not a number", "[Settings]\nVisualization=list\n", "Pink", Rosa, "Right", 0,
         Qt::Checked},
        {"update choice not a number", "[Preferences]\nCheck_For_Updates=yes\n", "Pink", Rosa,
         "Right", 0, Qt::Checked},
    };
    // Each case gets its own window and folder. Form_Skin::instance() is shared between cases, so
    // each start must set Text_Visualizacao again for the view check to hold.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        JanelaPrincipal j(c.preferencias);
        Form_Principal &w = *j.janela;
        EXPECT_EQ(j.Preferencia("Settings", "Skin"), c.skin_no_ficheiro);
        EXPECT_EQ(test_support::AccentOf(w), c.acento);
        EXPECT_EQ(w.findChild<QLabel *>("Label_Posicionamento")->text(), c.lado);
        EXPECT_EQ(w.findChild<QRadioButton *>("Opcao_Esquerda")->isChecked(), c.lado == "Left");
        EXPECT_EQ(Form_Skin::instance().Text_Visualizacao, QString::number(c.vista));
        QWidget *paginas[3] = {test_support::Control(w, "Frame_Centro"),
                               test_support::Control(w, "Frame_Icons"),
                               test_support::Control(w, "Frame_Galeria")};
        // Exactly one of the three pages is visible: the one at the case's view index.
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(paginas[v]->isVisible(), v == c.vista) << "view " << v;
        EXPECT_EQ(w.findChild<QCheckBox *>("Check_Actualizacoes")->checkState(), c.actualizacoes);
        // Only a fully checked box shows Check_Over; unchecked and partially checked both show
        // Check_Normal. Comparing cacheKey requires the very pixmap the skin hands out, not just
        // one that looks the same.
        const QString imagem = c.actualizacoes == Qt::Checked ? "Check_Over" : "Check_Normal";
        EXPECT_EQ(w.findChild<QLabel *>("Pic_Actualizacoes")->pixmap().cacheKey(),
                  Form_Skin::instance().picture(imagem).cacheKey());
        // Every step ran to the end.
        EXPECT_TRUE(test_support::CatalogueOf(w).loaded());
        // Even an empty file ends the start with Installed_Program=True and a program path ending
        // in "/".
        EXPECT_EQ(j.Preferencia("Settings", "Installed_Program"), "True");
        EXPECT_EQ(j.Preferencia("Path", "Location_Of_Program"), j.pasta.path() + "/");
        EXPECT_EQ(w.findChild<QLineEdit *>("Text_Localizacao_BD")->text(),
                  j.pasta.file("Data/Library.ini"));
        EXPECT_EQ(test_support::VideoOf(w).Faixa_em_Reproducao, "");
        EXPECT_EQ(w.findChild<GridControl *>("Lista_Linguas")->cells().Rows(),
                  3); // header, English, Português
    }
}

TEST(Arranque, DamagedNumbersTakeDefaultsAndTheStartUpGoesOn)
{
    // Numbers that don't parse, are empty or are missing take defaults. Grid_Film_Col_1=wide and
    // the absent Grid_Film_Col_8 both give 1500, while Grid_Film_Col_2=2000 is kept. The window
    // takes its 793 x 600 design size.
    JanelaPrincipal j("[Settings]\nFullScreen=False\nForm_Top=abc\nForm_Left=\nForm_Height=x9\n"
                      "Form_Width=\nGrid_Film_Col_1=wide\nGrid_Film_Col_2=2000\n"
                      "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n");
    Form_Principal &w = *j.janela;
    // The window took the default size; the steps after the window state ran.
    EXPECT_EQ(w.size(), QSize(793, 600));
    EXPECT_TRUE(test_support::CatalogueOf(w).loaded());
    EXPECT_EQ(test_support::ListOf(w)->cells().ColWidth(1), 1500);
    EXPECT_EQ(test_support::ListOf(w)->cells().ColWidth(2), 2000);
    EXPECT_EQ(test_support::ListOf(w)->cells().ColWidth(8), 1500);
    EXPECT_EQ(w.findChild<GridControl *>("Lista_Linguas")->cells().TextMatrix(1, 1), "English");
    // Language=English selects row 1, below the header row.
    EXPECT_EQ(w.findChild<GridControl *>("Lista_Linguas")->cells().Row(), 1);
    EXPECT_EQ(EditorControls(w).Combo_Categorias->cells().TextMatrix(1, 0), "Action");
    // The fourth type entry is the English.lng text, so the start loaded the chosen language file.
    EXPECT_EQ(EditorControls(w).Combo_Tipo->cells().TextMatrix(4, 0),
              languageText(Lng::Main::List_Other, j.pasta.file("Languages/English.lng")));
    EXPECT_FALSE(w.findChild<QLineEdit *>("Text_Localizacao_BD")->text().isEmpty());
}

TEST(Arranque, DamagedGeometryWithATwoFilmCatalogueEndsWithThreeFilmsAfterOneIsAdded)
{
    // The user's two-film catalogue, made by the program itself.
    JanelaPrincipal inicial("[Preferences]\nLanguage=English\nCheck_For_Updates=0\n");
    // The catalogue is made through the editor, and the close writes it. The ASSERT stops the test
    // if the two films aren't in the file, since every later step copies that file.
    addFilm(*inicial.janela, "Um");
    addFilm(*inicial.janela, "Dois");
    inicial.janela->Botao_Fechar_Click();
    ASSERT_EQ(filmsInFile(inicial.pasta), QStringList({"Um", "Dois"}));
    const QByteArray catalogo = inicial.pasta.read("Data/Library.ini");

    // Each damaged value is read before the valid Form_ keys. "1e99" is too large a number, and
    // the last entry damages two keys at once.
    for (const char *estrago : {"Form_Top=abc", "Form_Left=", "Form_Height=x9", "Form_Width=1e99",
                                "FullScreen=Maybe\nForm_Top=--"}) {
        SCOPED_TRACE(estrago);
        JanelaPrincipal j;
        // Both files are written before Iniciar, so that start reads them.
        j.pasta.write("Data/Library.ini", catalogo);
        // The damaged value stands first, where the reader finds it.
        j.pasta.write("Options/Properties.ini",
                      "[Settings]\n" + QByteArray(estrago) +
                          "\nFullScreen=False\nForm_Top=600\nForm_Left=1200\n"
                          "Form_Height=9000\nForm_Width=11900\n"
                          "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n");
        j.Iniciar();
        EXPECT_TRUE(test_support::CatalogueOf(*j.janela).loaded());
        addFilm(*j.janela, "Tres");
        // The added film is appended after the loaded two. A damaged geometry neither blocks the
        // catalogue load nor replaces it.
        EXPECT_EQ(filmsInFile(j.pasta), QStringList({"Um", "Dois", "Tres"}));
    }
}

TEST(Arranque, WindowIsBroughtOntoTheScreenWhenItsTitleBarCannotBeReached)
{
    // Saved positions in twips (15 per pixel) with the default 793 x 600
    // pixel size; a window whose title bar can be taken keeps its place.
    const struct
    {
        const char *nome;
        const char *topo, *esquerda, *altura;
        bool mantida;
    } casos[] = {
        {"on a screen that is gone, taller than any work area", "-300000", "900000", "90000",
         false},
        {"title bar above the screen", "-6000", "1200", "9000", false},
        {"title bar just above the top edge", "-15", "1200", "9000", false},
        {"only a sliver of the title bar at the left", "600", "-11000", "9000", false},
        {"title bar below the work area", "150000", "1200", "9000", false},
        {"partly off at the right, title bar still in reach", "600", "9000", "9000", true},
        {"inside", "600", "1200", "9000", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Form_Width 11900 twips is 793 pixels and Form_Height 9000 is 600, so every case uses the
        // design size unless a case sets its own height.
        JanelaPrincipal j(QByteArray("[Settings]\nFullScreen=False\nForm_Top=") + c.topo +
                          "\nForm_Left=" + c.esquerda + "\nForm_Height=" + c.altura +
                          "\nForm_Width=11900\n[Preferences]\nCheck_For_Updates=0\n");
        const QRect area = test_support::WorkAreaOf(*j.janela);
        const QRect g = j.janela->geometry();
        if (c.mantida) {
            // A kept window keeps its saved place: "600" top and "1200" left give (80, 40).
            // "partly off at the right" gives x = 9000 / 15 = 600.
            EXPECT_EQ(g.topLeft(),
                      QPoint(QByteArray(c.esquerda).toInt() / 15, QByteArray(c.topo).toInt() / 15));
        } else {
            EXPECT_TRUE(area.contains(g)) << g.x() << "," << g.y();
        }
        // The height is cut to the work area. The 90000-twip case asks for 6000 pixels.
        EXPECT_LE(g.height(), area.height());
    }
    // Empty state keeps the design size, cut to the work area.
    JanelaPrincipal k("[Preferences]\nCheck_For_Updates=0\n");
    EXPECT_TRUE(test_support::WorkAreaOf(*k.janela).contains(k.janela->geometry()));
}

TEST(Arranque, ShutdownWritesItsFourteenKeysInOrderAndTheNextRunReopensTheSame)
{
    JanelaPrincipal j("[Settings]\nInstalled_Program=True\nFullScreen=False\nForm_Top=600\n"
                      "Form_Left=1200\nForm_Height=9000\nForm_Width=11900\n"
                      "[Preferences]\nCheck_For_Updates=0\nLanguage=English\n");
    Form_Principal &w = *j.janela;
    // 1200 / 15 = 80 and 600 / 15 = 40, with the design size.
    EXPECT_EQ(w.geometry(), QRect(80, 40, 793, 600));
    // Three changes made before closing (gallery view, maximised, column 3 at 1234 pixels) must
    // all come back on the next start.
    w.Icon_Visao_Click(2);
    test_support::Click(test_support::Control(w, "Botao_Maximizar"));
    test_support::ListOf(w)->cells().setColWidth(3, 1234);
    w.Botao_Fechar_Click();

    const QStringList chaves = settingsKeys(j.pasta.read("Options/Properties.ini"));
    const QStringList esperadas = {"FullScreen",      "Form_Top",        "Form_Left",
                                   "Form_Height",     "Form_Width",      "Grid_Film_Col_1",
                                   "Grid_Film_Col_2", "Grid_Film_Col_3", "Grid_Film_Col_4",
                                   "Grid_Film_Col_5", "Grid_Film_Col_6", "Grid_Film_Col_7",
                                   "Grid_Film_Col_8", "Visualization"};
    // Keys present before keep their place; the new ones follow in order.
    EXPECT_EQ(chaves.mid(chaves.indexOf("FullScreen"), 5), esperadas.mid(0, 5));
    EXPECT_EQ(chaves.mid(chaves.indexOf("Grid_Film_Col_1")), esperadas.mid(5));
    // FullScreen records the maximised state.
    EXPECT_EQ(j.Preferencia("Settings", "FullScreen"), "True");
    // Closed while maximised: the normal geometry of before is kept.
    EXPECT_EQ(j.Preferencia("Settings", "Form_Top"), "600");
    EXPECT_EQ(j.Preferencia("Settings", "Form_Width"), "11900");
    EXPECT_EQ(j.Preferencia("Settings", "Grid_Film_Col_3"), "1234");
    EXPECT_EQ(j.Preferencia("Settings", "Visualization"), "2");

    // Iniciar starts again on the same folder, reading what the close wrote.
    j.Iniciar();
    Form_Principal &v = *j.janela;
    EXPECT_TRUE(test_support::Maximised(v));
    EXPECT_EQ(v.geometry(), test_support::WorkAreaOf(v));
    EXPECT_TRUE(test_support::Control(v, "Frame_Galeria")->isVisible());
    EXPECT_EQ(test_support::ListOf(v)->cells().ColWidth(3), 1234);
    // Restoring returns the window to the saved normal geometry, (80, 40, 793, 600).
    test_support::Click(test_support::Control(v, "Botao_Restaurar"));
    EXPECT_EQ(v.geometry(), QRect(80, 40, 793, 600));
}

TEST(Arranque, FreshFileGetsEveryKeyAfterTheFirstRun)
{
    JanelaPrincipal j(installedFile());
    // Design state: library tab, list view, update button hidden.
    EXPECT_FALSE(test_support::Button(*j.janela, "Botao_Actualizar")->isVisible());
    EXPECT_TRUE(test_support::Control(*j.janela, "Frame_Centro")->isVisible());
    j.janela->Botao_Fechar_Click();
    const QStringList chaves = settingsKeys(j.pasta.read("Options/Properties.ini"));
    // A sample of keys from each group must be in [Settings] after the first close.
    for (const char *chave : {"Skin", "FullScreen", "Form_Top", "Visualization", "Grid_Film_Col_8"})
        EXPECT_TRUE(chaves.contains(chave)) << chave;
    EXPECT_EQ(j.Preferencia("Settings", "Skin"), "Pink");
    EXPECT_EQ(j.Preferencia("Settings", "Visualization"), "0");
    EXPECT_EQ(j.Preferencia("Path", "Location_Of_Program"), j.pasta.path() + "/");
}

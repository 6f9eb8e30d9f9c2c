// The film library driven through the real main window, offscreen: clicks
// on the toolbar, the editor, the stars and the category bar, keys in the
// list, and the catalogue file checked after each change and after a
// restart.
#include "tests/library/catalogue/Fixtures.h"

#include "controls/Q_Shape/q_shape.h"
#include "foundation/Class_Dialog_File/Dialog_Provider.h"
#include "foundation/Class_Ini.h"
#include "foundation/Class_Save_Grid.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/LanguageText.h"
#include "foundation/Module_Geral.h"
#include "library/Backup.h"
#include "library/FilmCatalogue.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/LibraryPage.h"
#include "platform/System/LargePages.h"
#include "platform/Text/TextEncoding.h"
#include "tests/support/EditorControls.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/QuestionBoxes.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <system_error>

using test_support::EditorControls;
using test_support::EditorOf;

using namespace catalogue;

namespace {

// A main window on a temporary program folder in English, whose message
// boxes are recorded and whose question boxes are answered, on the box,
// from a queue ("Sim", "Nao", "" for Esc; Esc once the queue is empty).
struct Janela
{
    explicit Janela(const QByteArray &catalogo = {}, const QByteArray &idioma = "English")
    {
        pasta.write("Options/Properties.ini", "[Preferences]\r\nLanguage=" + idioma + "\r\n");
        if (!catalogo.isNull())
            pasta.write("Data/Library.ini", catalogo);
        Iniciar();
    }
    ~Janela() { Class_Ini::setMessageHook({}); }

    void Iniciar()
    {
        w.reset();
        Class_Ini::setMessageHook([this](const QString &, const QString &t) { mensagens << t; });
        w = test_support::OpenMainWindow(pasta.path(), test_support::RecordMessagesIn(mensagens),
                                         {1100, 750});
    }

    platform::FlexGrid &Mestre() { return test_support::MasterOf(*w); }
    platform::FlexGrid &Lista() { return test_support::ListOf(*w)->cells(); }
    QByteArray Ficheiro() const { return ReadAll(pasta.file("Data/Library.ini")); }
    // The category bar's list, which its page keeps.
    GridControl *Categorias() const
    {
        return test_support::NamedChild<GridControl>(*w, "Lista_Categorias");
    }
    QLineEdit *Pesquisa() const { return test_support::NamedChild<QLineEdit>(*w, "Text_Pesquisa"); }
    QString Categoria(int linha) { return Categorias()->cells().TextMatrix(linha, 1); }

    // The player bar's star `i` (0 to 4).
    QLabel *Estrela(int i) const
    {
        return w->findChild<QLabel *>(QStringLiteral("Image_Star(%1)").arg(i));
    }
    void Clicar(QWidget *c)
    {
        ASSERT_TRUE(c->isVisible()) << c->objectName().toStdString();
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
        QCoreApplication::processEvents();
    }
    void Selecionar(int linha) { Lista().select(linha, 0, linha, Lista().Cols() - 1); }
    // Row `linha` of the category bar clicked (all films 1, Action 2...).
    void clickCategory(int linha)
    {
        Categorias()->cells().select(linha, 0, linha, 1);
        Q_EMIT Categorias()->cells().Click();
    }
    void Escrever(QLineEdit *caixa, const QString &texto)
    {
        caixa->clear();
        QTest::keyClicks(caixa, texto);
    }
    // The films of the file read back as the next start reads them.
    QList<QStringList> filmsInFile()
    {
        platform::FlexGrid g;
        load(g, pasta.file("Data/Library.ini"));
        QList<QStringList> filmes;
        for (int r = 1; r < g.Rows(); ++r)
            filmes << g.rowTexts(r);
        return filmes;
    }

    // The answers to the next question boxes, in their order.
    void answer(const QStringList &words)
    {
        perguntas.answers.clear();
        for (const QString &word : words)
            perguntas.answers << test_support::QuestionBoxes::named(word);
    }

    TempProgramFolder pasta;
    std::unique_ptr<Form_Principal> w;
    QStringList mensagens;
    test_support::QuestionBoxes perguntas{mensagens};
};

QByteArray Antigo()
{
    return ReadAll(DataFile("older_library.ini"));
}

} // namespace

TEST(LibraryWindow, StartUpShowsTheCatalogueWithCountsAndAFilmSurvivesARestart)
{
    Janela j(Antigo());
    EXPECT_TRUE(test_support::CatalogueOf(*j.w).loaded());
    EXPECT_EQ(Cells(j.Lista(), ColName),
              QStringList({"Cidade de Deus", "O Auto da Compadecida", "Les Misérables", "Amélie",
                           "Tropa de Elite"}));
    EXPECT_EQ(j.Lista().TextMatrix(0, ColName), "Name"); // this language's headers
    EXPECT_EQ(j.Mestre().TextMatrix(0, ColCategory), "Category");
    EXPECT_EQ(j.Lista().ColWidth(0), 0);
    EXPECT_EQ(j.Categoria(1), "All (5)");
    EXPECT_EQ(j.Categoria(2), "Action (1)");
    EXPECT_EQ(j.Categoria(5), "Comedy (2)");
    EXPECT_EQ(j.Categoria(13), "Musical (1)");
    EXPECT_EQ(j.Categoria(19), "Another (0)");
    EXPECT_EQ(j.Lista().Row(), 1); // the first film is selected, its stars lit
    EXPECT_EQ(j.Estrela(4)->pixmap().cacheKey(),
              Form_Skin::instance().picture("Estrela_Over_2").cacheKey());

    // New film through the editor: the next Id after the highest (8).
    j.Clicar(test_support::Button(*j.w, "Botao_Novo"));
    EXPECT_TRUE(EditorOf(*j.w).isVisible());
    EXPECT_EQ(EditorOf(*j.w).mode(), "novo");
    j.Escrever(EditorControls(*j.w).Text_Nome, "  Central do Brasil ");
    j.Escrever(EditorControls(*j.w).Text_Categoria, "Drama");
    j.Escrever(EditorControls(*j.w).Text_Tipo, "Film");
    j.Clicar(EditorControls(*j.w).Estrela[3]);
    j.Escrever(EditorControls(*j.w).Text_Directorio, " /Films/Central.AVI ");
    j.Clicar(test_support::Button(*j.w, "Botao_Ok"));
    EXPECT_FALSE(EditorOf(*j.w).isVisible());
    EXPECT_FALSE(EditorOf(*j.w).isEditing());
    EXPECT_EQ(EditorControls(*j.w).Text_Nome->text(), "");
    const QStringList novo = {"9", "Central do Brasil",  "Drama", "Film", "4", "",
                              "",  "/Films/Central.AVI", ""};
    EXPECT_EQ(j.Mestre().rowTexts(6), novo);
    EXPECT_EQ(j.Lista().rowTexts(6), novo);
    EXPECT_EQ(j.Lista().Row(), 1); // the film selected before stays selected
    EXPECT_EQ(j.Categoria(9), "Drama (2)");
    ASSERT_EQ(j.filmsInFile().size(), 6);
    EXPECT_EQ(j.filmsInFile().last(), novo);

    // The next run finds exactly the same catalogue.
    QList<QStringList> antes;
    for (int r = 1; r < j.Mestre().Rows(); ++r)
        antes << j.Mestre().rowTexts(r);
    j.Iniciar();
    QList<QStringList> depois;
    for (int r = 1; r < j.Mestre().Rows(); ++r)
        depois << j.Mestre().rowTexts(r);
    EXPECT_EQ(depois, antes);
    EXPECT_TRUE(j.mensagens.isEmpty()) << j.mensagens.join('\n').toStdString();
}

// The window opens with every film when the system gives no thread for the
// load (it then loads on the window's thread), no large pages for the
// catalogue's rows (they then come from the plain heap), or neither.
TEST(LibraryWindow, StartsWithoutALoadThreadOrLargePages)
{
    constexpr int kFilms = 20000; // rows enough to ask for large pages
    platform::FlexGrid films;
    Fill(films, {});
    films.setRows(kFilms + 1);
    for (int r = 1; r <= kFilms; ++r)
        films.setRowTexts(r, Film(QString::number(r), QString("Film %1").arg(r), "Drama").cells());
    TempProgramFolder made;
    ASSERT_EQ(save(films, made.file("Library.ini"), true), SaveResult::Written);
    const QByteArray catalogue = ReadAll(made.file("Library.ini"));

    struct Refused
    {
        bool thread;
        bool largePages;
    };
    for (const Refused refused :
         {Refused{true, false}, Refused{false, true}, Refused{true, true}}) {
        struct Restore
        {
            ~Restore()
            {
                library::FilmCatalogue::setThreadStartHook({});
                platform::largePagesRefused() = false;
            }
        } restore;
        if (refused.thread)
            library::FilmCatalogue::setThreadStartHook([] {
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            });
        platform::largePagesRefused() = refused.largePages;
        Janela j(catalogue);
        ASSERT_TRUE(j.w);
        EXPECT_TRUE(j.w->isVisible());
        EXPECT_TRUE(test_support::CatalogueOf(*j.w).loaded());
        EXPECT_TRUE(j.mensagens.isEmpty()) << j.mensagens.join('\n').toStdString();
        ASSERT_EQ(j.Lista().Rows(), kFilms + 1);
        EXPECT_EQ(j.Lista().TextMatrix(kFilms, ColName), QString("Film %1").arg(kFilms));
        EXPECT_EQ(j.Categoria(1), QString("All (%1)").arg(kFilms));
    }
}

// Rating, editing and deleting write the film chosen when the action
// started, in a filtered and a searched view, and whatever the selection
// does while the editor is open.
TEST(LibraryWindow, WritesHitTheChosenFilm)
{
    Janela j(Antigo());
    j.clickCategory(5); // Comedy: O Auto (Id 2), Amélie (Id 8, master row 4)
    ASSERT_EQ(Cells(j.Lista(), ColName), QStringList({"O Auto da Compadecida", "Amélie"}));
    j.Selecionar(2);
    EXPECT_EQ(j.Mestre().Row(), 4);
    j.Clicar(j.Estrela(2));
    EXPECT_EQ(j.Mestre().TextMatrix(4, ColRating), "3");
    EXPECT_EQ(j.Lista().TextMatrix(2, ColRating), "3");
    EXPECT_EQ(j.filmsInFile()[3][ColRating], "3");
    EXPECT_EQ(Cells(j.Mestre(), ColRating), QStringList({"5", "4", "3", "3", "0"}));

    // Edit Amélie; the player's next button moves the selection meanwhile.
    j.Clicar(test_support::Button(*j.w, "Botao_Editar"));
    EXPECT_EQ(EditorControls(*j.w).Text_Nome->text(), "Amélie");
    EXPECT_EQ(EditorControls(*j.w).Text3->text(), "3");
    j.Selecionar(1);
    j.Escrever(EditorControls(*j.w).Text_Actores, "Audrey Tautou, Mathieu Kassovitz");
    j.Clicar(test_support::Button(*j.w, "Botao_Ok"));
    EXPECT_EQ(j.Mestre().TextMatrix(4, ColActors), "Audrey Tautou, Mathieu Kassovitz");
    EXPECT_EQ(j.Mestre().TextMatrix(2, ColActors), ""); // O Auto untouched
    EXPECT_EQ(j.Mestre().TextMatrix(4, ColId), "8");

    // Delete from a search: "Nao" and a closed box keep it, "Sim" removes it.
    j.Escrever(j.Pesquisa(), "MIS");
    QTest::keyClick(j.Pesquisa(), Qt::Key_Return);
    ASSERT_EQ(Cells(j.Lista(), ColName), QStringList({"Les Misérables"}));
    j.answer({"Nao", "", "Sim"});
    for (int i = 0; i < 3; ++i) {
        test_support::ListOf(*j.w)->setFocus();
        QTest::keyClick(test_support::ListOf(*j.w), Qt::Key_Delete);
    }
    EXPECT_EQ(j.mensagens.filter("Question").size(), 3);
    EXPECT_EQ(Cells(j.Mestre(), ColName),
              QStringList({"Cidade de Deus", "O Auto da Compadecida", "Amélie", "Tropa de Elite"}));
    EXPECT_EQ(j.Lista().Rows(), 1);
    EXPECT_EQ(j.filmsInFile().size(), 4);
    EXPECT_EQ(j.Categoria(1), "All (4)");
    EXPECT_EQ(j.Categoria(13), "Musical (0)");

    // A film added now takes one more than the highest Id left.
    j.Clicar(test_support::Button(*j.w, "Botao_Novo"));
    j.Escrever(EditorControls(*j.w).Text_Nome, "Bacurau");
    j.Escrever(EditorControls(*j.w).Text_Categoria, "Western");
    j.Escrever(EditorControls(*j.w).Text_Tipo, "Film");
    j.Clicar(test_support::Button(*j.w, "Botao_Ok"));
    EXPECT_EQ(j.Mestre().TextMatrix(j.Mestre().Rows() - 1, ColId), "9");
}

// A damaged catalogue shows every film that can be read and says so; the
// user goes on working, and the first save keeps the damaged file as it
// was in the backups.
TEST(LibraryWindow, ADamagedCatalogueShowsItsFilmsAndKeepsTheOriginal)
{
    QByteArray damaged = Antigo();
    damaged.replace("row:3=", "row:3-");
    Janela j(damaged);
    EXPECT_FALSE(test_support::CatalogueOf(*j.w).loaded());
    ASSERT_EQ(j.mensagens.size(), 1);
    EXPECT_TRUE(j.mensagens[0].startsWith(
        "Error: The catalogue file Data/Library.ini is damaged: 1 film could not be read."))
        << j.mensagens[0].toStdString();
    EXPECT_EQ(j.Lista().Rows(), 5); // four of the five films
    EXPECT_EQ(j.Categoria(1), "All (4)");
    EXPECT_EQ(j.Ficheiro(), damaged); // loading writes nothing

    j.mensagens.clear();
    j.Selecionar(1);
    j.Clicar(j.Estrela(3));
    EXPECT_TRUE(j.mensagens.isEmpty()) << j.mensagens.join('\n').toStdString();
    const QStringList kept =
        QDir(j.pasta.file("Data/Backups")).entryList({"Library(damaged *).ini"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(ReadAll(j.pasta.file("Data/Backups/" + kept[0])), damaged);
    ASSERT_EQ(j.filmsInFile().size(), 4);
    EXPECT_EQ(j.filmsInFile()[0][ColRating], "4");

    // The saved catalogue is whole again.
    j.mensagens.clear();
    j.Iniciar();
    EXPECT_TRUE(test_support::CatalogueOf(*j.w).loaded());
    EXPECT_TRUE(j.mensagens.isEmpty());
    EXPECT_EQ(j.Categoria(1), "All (4)");
}

// The message after a load that was not clean says what happened: how many
// films could not be read (one, several, or none when every film was read),
// that bytes were not UTF-8, or that nothing could be read; and that the
// file is kept.
TEST(LibraryWindow, EachDamageIsToldAsItIs)
{
    struct Caso
    {
        const char *nome;
        std::function<QByteArray(QByteArray)> danificar;
        QByteArray idioma;
        QStringList partes; // in this order in the one message
        int filmes;
    };
    const auto trocar = [](const char *de, const char *para) {
        return [de, para](QByteArray b) {
            EXPECT_TRUE(b.contains(de)) << de;
            return b.replace(de, para);
        };
    };
    const QString guardado = "Before the catalogue is next saved, the damaged file is kept as it "
                             "is in Data/Backups.";
    const Caso casos[] = {
        {"one row lost",
         trocar("row:3=", "row:3-"),
         "English",
         {"Error: The catalogue file Data/Library.ini is damaged: 1 film could not be read.",
          guardado},
         4},
        {"one row lost, in Portuguese",
         trocar("row:3=", "row:3-"),
         "Português",
         {"Error: O ficheiro da biblioteca Data/Library.ini está danificado: não foi possível "
          "ler 1 filme."},
         4},
        {"two rows lost",
         [](QByteArray b) { return b.replace("row:3=", "row:3-").replace("row:4=", "row:4-"); },
         "English",
         {"Error: The catalogue file Data/Library.ini is damaged: 2 films could not be read.",
          guardado},
         3},
        {"a row count smaller than the rows",
         trocar("rows=7", "rows=3"),
         "English",
         {"Error: The catalogue file Data/Library.ini is damaged, but every film in it was read.",
          guardado},
         5},
        {"a byte that is not UTF-8 in a UTF-8 file",
         [](const QByteArray &b) {
             return platform::text_encoding::decode(b).toUtf8().replace("Cidade", "Cidad\xE9");
         },
         "English",
         {"Error: The catalogue file Data/Library.ini is damaged, but every film in it was read.",
          guardado, "Some bytes of the file are not valid UTF-8 text"},
         5},
        {"UTF-16",
         [](const QByteArray &b) {
             const QString texto = QString::fromUtf8(b);
             return QByteArray("\xFF\xFE") +
                    QByteArray(reinterpret_cast<const char *>(texto.utf16()), texto.size() * 2);
         },
         "English",
         {"Error: The catalogue file Data/Library.ini could not be read. It is left as it is, and "
          "it is kept in Data/Backups"},
         0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QByteArray danificado = c.danificar(Antigo());
        Janela j(danificado, c.idioma);
        ASSERT_EQ(j.mensagens.size(), 1) << j.mensagens.join('\n').toStdString();
        qsizetype desde = -1; // where the part before was found
        for (const QString &parte : c.partes) {
            const qsizetype em = j.mensagens[0].indexOf(parte, desde + 1);
            EXPECT_TRUE(desde < 0 ? em == 0 : em > desde)
                << parte.toStdString() << "\nin: " << j.mensagens[0].toStdString();
            desde = std::max(desde + 1, em);
        }
        EXPECT_EQ(j.Lista().Rows() - 1, c.filmes);
        EXPECT_EQ(j.Ficheiro(), danificado);
    }
}

namespace {

// A catalogue of `count` films as the program writes it, each with a
// comment: "Film N", Id N, in row N.
QByteArray FilmsWithComments(int count)
{
    platform::FlexGrid g;
    Fill(g, {});
    for (int n = 1; n <= count; ++n) {
        Registo_Filme f = Film(QString::number(n), QStringLiteral("Film %1").arg(n), "Drama");
        f.Observacoes = QStringLiteral("Comment %1").arg(n);
        g.setRows(g.Rows() + 1);
        g.setRowTexts(g.Rows() - 1, f.cells());
    }
    TempProgramFolder folder;
    EXPECT_EQ(save(g, folder.file("Data/Library.ini"), true), SaveResult::Written);
    return ReadAll(folder.file("Data/Library.ini"));
}

} // namespace

// Damages of a catalogue of 100 films, each told in one exact message that
// counts films, never lines: a line among the rows that holds no film loses
// none, a line break inside a film's cell loses that one film (its
// broken-off end is no film), a row count that disagrees is told beside the
// films read, and a blank row before films moves them, so it is told and
// the original is kept. The first star click keeps the damaged file whole
// in the backups.
TEST(LibraryWindow, EveryDamageCountsFilmsNotLines)
{
    const QString damaged = "Error: The catalogue file Data/Library.ini is damaged";
    const QString allRead = damaged + ", but every film in it was read.";
    const auto counts = [](const QString &announced, int read) {
        return QStringLiteral(" Films the file announces: %1. Films read: %2.")
            .arg(announced)
            .arg(read);
    };
    const auto notRead = [&](int films) {
        return damaged +
               QStringLiteral(": %1 could not be read. The films that could be read are "
                              "shown.")
                   .arg(films == 1 ? QStringLiteral("1 film")
                                   : QStringLiteral("%1 films").arg(films)) +
               counts("100", 100 - films);
    };
    const QString kept =
        " Before the catalogue is next saved, the damaged file is kept as it is in Data/Backups.";
    const auto before = [](const char *at, const char *inserted) {
        return [at, inserted](QByteArray b) {
            EXPECT_TRUE(b.contains(at)) << at;
            return b.replace(at, QByteArray(inserted) + at);
        };
    };
    const auto swap = [](const char *from, const char *to) {
        return [from, to](QByteArray b) {
            EXPECT_TRUE(b.contains(from)) << from;
            return b.replace(from, to);
        };
    };
    const auto cutAt = [](const char *at, int extra) {
        return [at, extra](QByteArray b) { return b.left(b.indexOf(at) + extra); };
    };
    struct Case
    {
        const char *name;
        std::function<QByteArray(QByteArray)> damage;
        QString message;
        int films; // shown
    };
    const Case cases[] = {
        {"a comment among the rows", before("row:40=", "; a note\r\n"), allRead + kept, 100},
        {"a plain text line among the rows", before("row:40=", "seen on TV\r\n"), allRead + kept,
         100},
        {"a key=value line among the rows", before("row:40=", "note=seen on TV\r\n"),
         allRead + kept, 100},
        {"a line of a few TABs among the rows", before("row:40=", "a\tb\tc\r\n"), allRead + kept,
         100},
        {"an LF inside a film's comment", swap("Comment 50", "Comm\nent 50"), notRead(1) + kept,
         99},
        {"a CR LF inside a film's comment", swap("Comment 50", "Comm\r\nent 50"), notRead(1) + kept,
         99},
        {"a row count far too large", swap("rows=101", "rows=5000"),
         damaged +
             ": it announces more films than it holds, so some may not have been read. The "
             "films that could be read are shown." +
             counts("100 in one place, 4999 in another", 100) + kept,
         100},
        {"a row count too small", swap("rows=101", "rows=50"),
         allRead + counts("100 in one place, 49 in another", 100) + kept, 100},
        {"cut inside a film's line", cutAt("row:61=", 12), notRead(40) + kept, 60},
        {"cut after a film's line", cutAt("row:61=", 0), notRead(40) + kept, 60},
        {"the Data section written twice",
         [](QByteArray b) { return b + b.mid(b.indexOf("[Data]")); },
         allRead + " 100 films stood twice in the file, line for line: each is shown once." + kept,
         100},
        {"a film's key lost", swap("row:30=", "row:30-"), notRead(1) + kept, 99},
        {"a film's line under another key", swap("row:30=", "note="), notRead(1) + kept, 99},
        {"a row of nine empty cells",
         [](QByteArray b) {
             const qsizetype at = b.indexOf("row:20=") + 7;
             return b.replace(at, b.indexOf("\r\n", at) - at, "\t\t\t\t\t\t\t\t");
         },
         allRead +
             " 1 row held no text at all and was left out: the films after it are saved under "
             "other row numbers." +
             kept,
         99},
    };
    const QByteArray whole = FilmsWithComments(100);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.damage(whole);
        Janela j(bytes);
        EXPECT_EQ(j.mensagens, QStringList{c.message});
        EXPECT_EQ(j.Lista().Rows() - 1, c.films);
        EXPECT_EQ(j.Ficheiro(), bytes);

        j.mensagens.clear();
        j.Selecionar(1);
        j.Clicar(j.Estrela(3));
        EXPECT_TRUE(j.mensagens.isEmpty()) << j.mensagens.join('\n').toStdString();
        const QStringList backups =
            QDir(j.pasta.file("Data/Backups")).entryList({"Library(damaged *).ini"}, QDir::Files);
        ASSERT_EQ(backups.size(), 1);
        EXPECT_EQ(ReadAll(j.pasta.file("Data/Backups/" + backups[0])), bytes);
        EXPECT_EQ(j.filmsInFile().size(), c.films);
    }
}

namespace {

// Four films whose last cell, where a line end touches it, is an accented
// cover path; Ids 1 to 4.
QList<QStringList> FourFilms()
{
    QList<QStringList> films;
    for (int i = 1; i <= 4; ++i) {
        Registo_Filme f = Film(QString::number(i), QStringLiteral("Noite Ação %1").arg(i), "Drama");
        f.Capa = QStringLiteral("/home/u/capa 8%1 é.jpg").arg(i);
        films << f.cells();
    }
    return films;
}

// The catalogue file the program writes for these films.
QByteArray AsSaved(const QList<QStringList> &films)
{
    platform::FlexGrid g;
    Fill(g, {});
    for (const QStringList &f : films) {
        g.setRows(g.Rows() + 1);
        g.setRowTexts(g.Rows() - 1, f);
    }
    TempProgramFolder folder;
    EXPECT_EQ(save(g, folder.file("Data/Library.ini"), true), SaveResult::Written);
    return ReadAll(folder.file("Data/Library.ini"));
}

// The values of a file's film lines ("row:N=", N from 1), as written.
QStringList FilmLines(const QByteArray &bytes)
{
    QStringList lines;
    for (const QByteArray &line : bytes.split('\n')) {
        const QString text = QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line);
        if (text.startsWith("row:") && !text.startsWith("row:0="))
            lines << text.mid(text.indexOf('=') + 1);
    }
    return lines;
}

// Every line end of the file in turn CR LF, LF, CR and CR CR LF; `films`
// counts the film lines left with a stray CR (a lone CR at the very end of
// the file is the CR LF of a file cut short).
QByteArray EveryLineEndInTurn(const QByteArray &b, int &films)
{
    const char *const ends[] = {"\r\n", "\n", "\r", "\r\r\n"};
    QByteArray turnedBytes;
    films = 0;
    qsizetype from = 0;
    for (qsizetype at = b.indexOf("\r\n"), n = 0; at >= 0; at = b.indexOf("\r\n", from), ++n) {
        const QByteArray line = b.mid(from, at - from);
        const qsizetype form = n % 4;
        turnedBytes += line + ends[form];
        from = at + 2;
        if (line.startsWith("row:") && !line.startsWith("row:0=") &&
            (form == 3 || (form == 2 && from < b.size())))
            ++films;
    }
    return turnedBytes + b.mid(from);
}

} // namespace

// A load is clean only when the next save writes every film line back as it
// stood. Line ends in every form, repeated Ids, a repeated section and a
// damaged heading: what is clean loads without a word; anything else shows
// every film, says what was changed counting films, and the first save (a
// star click) keeps the original in the backups and writes every film.
TEST(LibraryWindow, ACleanLoadWritesEveryFilmBackAndAnyChangeIsToldAndKept)
{
    const QList<QStringList> films = FourFilms();
    const QByteArray saved = AsSaved(films);
    ASSERT_TRUE(saved.contains("\r\nrow:3=3\t"));
    const auto replaced = [](const char *from, const char *to) {
        return [from, to](QByteArray b) {
            EXPECT_TRUE(b.contains(from)) << from;
            return b.replace(from, to);
        };
    };
    // The line end of the first line after `after`.
    const auto lineEnd = [](QByteArray &b, const char *after, const char *to) {
        const qsizetype at = b.indexOf("\r\n", b.indexOf(after));
        b.replace(at, 2, to);
    };
    const QString allRead = "The catalogue file Data/Library.ini is damaged, but every film in "
                            "it was read.";
    int turned = 0;
    EveryLineEndInTurn(saved, turned);
    ASSERT_GE(turned, 1);
    struct Case
    {
        const char *name;
        std::function<QByteArray(QByteArray)> damage;
        QString message; // "" for a clean load
        QList<int> ids;  // each film's Id after the load, in order
    };
    const Case cases[] = {
        {"CR LF, as written", [](QByteArray b) { return b; }, {}, {1, 2, 3, 4}},
        {"LF alone", replaced("\r\n", "\n"), {}, {1, 2, 3, 4}},
        {"CR alone", replaced("\r\n", "\r"), {}, {1, 2, 3, 4}},
        {"CR CR LF",
         replaced("\r\n", "\r\r\n"),
         allRead + " The lines of 4 films held stray CR characters, which were read as line ends.",
         {1, 2, 3, 4}},
        {"a lone CR before a row",
         replaced("\r\nrow:3=", "\rrow:3="),
         allRead + " The line of 1 film held stray CR characters, which were read as line ends.",
         {1, 2, 3, 4}},
        {"mixed",
         [&lineEnd](QByteArray b) {
             lineEnd(b, "[Data]", "\r");
             lineEnd(b, "row:1=", "\n");
             lineEnd(b, "row:2=", "\r");
             lineEnd(b, "row:3=", "\r\r\r\n");
             return b;
         },
         allRead + " The lines of 2 films held stray CR characters, which were read as line ends.",
         {1, 2, 3, 4}},
        {"every line end in turn",
         [](const QByteArray &b) {
             int films = 0;
             return EveryLineEndInTurn(b, films);
         },
         allRead +
             (turned == 1 ? QString(" The line of 1 film held")
                          : QString(" The lines of %1 films held").arg(turned)) +
             " stray CR characters, which were read as line ends.",
         {1, 2, 3, 4}},
        {"a repeated Id",
         replaced("row:3=3\t", "row:3=2\t"),
         allRead + " 1 film had an Id that was missing, repeated or not in plain digits: it now "
                   "has an Id of its own.",
         {1, 2, 5, 4}},
        {"Ids repeated and not in plain digits",
         [](QByteArray b) {
             return b.replace("row:2=2\t", "row:2=1\t").replace("row:4=4\t", "row:4=04\t");
         },
         allRead + " 2 films had an Id that was missing, repeated or not in plain digits: each "
                   "now has an Id of its own.",
         {1, 5, 3, 4}},
        {"the [Data] section twice",
         [](QByteArray b) { return b + b.mid(b.indexOf("\r\n\r\n[Data]")); },
         allRead + " 4 films stood twice in the file, line for line: each is shown once.",
         {1, 2, 3, 4}},
        {"a damaged heading line", replaced("row:0=", "row;0="), allRead, {1, 2, 3, 4}},
    };
    const QString keptText = " Before the catalogue is next saved, the damaged file is kept as "
                             "it is in Data/Backups.";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = c.damage(saved);
        Janela j(original);
        const bool clean = c.message.isEmpty();
        EXPECT_EQ(test_support::CatalogueOf(*j.w).loaded(), clean);
        EXPECT_EQ(j.mensagens,
                  clean ? QStringList() : QStringList("Error: " + c.message + keptText));

        // The first save: a star of the first film.
        j.mensagens.clear();
        j.Selecionar(1);
        j.Clicar(j.Estrela(3));
        EXPECT_TRUE(j.mensagens.isEmpty()) << j.mensagens.join('\n').toStdString();
        const QStringList kept =
            QDir(j.pasta.file("Data/Backups")).entryList({"Library(damaged *).ini"}, QDir::Files);
        EXPECT_EQ(kept.size(), clean ? 0 : 1);
        if (!kept.isEmpty()) {
            EXPECT_EQ(ReadAll(j.pasta.file("Data/Backups/" + kept[0])), original);
        }
        QStringList expected;
        for (int i = 0; i < films.size(); ++i) {
            QStringList f = films[i];
            f[ColId] = QString::number(c.ids[i]);
            if (i == 0)
                f[ColRating] = "4";
            expected << f.join('\t');
        }
        EXPECT_EQ(FilmLines(j.Ficheiro()), expected);
    }
}

TEST(LibraryWindow, AFailedSaveSaysSoAndTheProgramGoesOn)
{
    Janela j(Antigo());
    // The catalogue's place can no longer be written: a folder stands there.
    QFile::remove(j.pasta.file("Data/Library.ini"));
    QDir().mkpath(j.pasta.file("Data/Library.ini/x"));
    j.Clicar(j.Estrela(0));
    ASSERT_EQ(j.mensagens.size(), 1);
    EXPECT_TRUE(j.mensagens[0].startsWith("Error: "));
    EXPECT_TRUE(j.w->isVisible());
    EXPECT_TRUE(QFileInfo(j.pasta.file("Data/Library.ini/x")).isDir());
    EXPECT_EQ(j.Mestre().TextMatrix(1, ColRating), "1"); // kept in memory
}

// A star click on a catalogue large enough to be encoded on worker threads,
// one of which runs out of memory: the save is refused with the usual
// message, the file stays as it was, and the program goes on (the next star
// click saves).
TEST(LibraryWindow, AWorkerOutOfMemoryFailsTheSaveAndTheProgramGoesOn)
{
    struct ResetHook
    {
        ~ResetHook() { Class_Save_Grid::setRowRunHook({}); }
    } resetHook;
    platform::FlexGrid films;
    Fill(films, {});
    films.setRows(5001);
    for (int r = 1; r < films.Rows(); ++r)
        films.setRowTexts(r, Film(QString::number(r), QString("Film %1").arg(r), "Drama").cells());
    TempProgramFolder made;
    ASSERT_EQ(save(films, made.file("Library.ini"), true), SaveResult::Written);
    const QByteArray before = ReadAll(made.file("Library.ini"));
    Janela j(before);

    Class_Save_Grid::setRowRunHook([](int run) {
        if (run == 0)
            throw std::bad_alloc();
    });
    j.Clicar(j.Estrela(2));
    EXPECT_EQ(j.mensagens, QStringList("Error: " + languageText(Lng::Message::Error_Save_Library,
                                                                Module_Geral::Caminho_Idioma)));
    EXPECT_TRUE(j.w->isVisible());
    EXPECT_EQ(j.Ficheiro(), before);
    EXPECT_EQ(j.Mestre().TextMatrix(1, ColRating), "3"); // kept in memory

    Class_Save_Grid::setRowRunHook({});
    j.mensagens.clear();
    j.Clicar(j.Estrela(3));
    EXPECT_TRUE(j.mensagens.isEmpty()) << j.mensagens.join('\n').toStdString();
    const QList<QStringList> saved = j.filmsInFile();
    ASSERT_EQ(saved.size(), 5000);
    EXPECT_EQ(saved[0][ColRating], "4");
}

TEST(LibraryWindow, EditorChecksNameCategoryAndTypeInOrder)
{
    Janela j;
    j.Clicar(test_support::Button(*j.w, "Botao_Novo"));
    struct Case
    {
        const char *nome, *categoria, *tipo;
        const char *erro;
        const char *foco;
    };
    const Case cases[] = {
        {"   ", "", "", "Please enter the film's name.", "Text_Nome"},
        {"", "Drama", "Film", "Please enter the film's name.", "Text_Nome"},
        {"Name", " ", "", "Please choose a category.", "Text_Categoria"},
        {"Name", "Drama", "", "Please choose a type.", "Text_Tipo"},
    };
    for (const Case &c : cases) {
        j.Escrever(EditorControls(*j.w).Text_Nome, c.nome);
        j.Escrever(EditorControls(*j.w).Text_Categoria, c.categoria);
        j.Escrever(EditorControls(*j.w).Text_Tipo, c.tipo);
        j.Clicar(test_support::Button(*j.w, "Botao_Ok"));
        EXPECT_TRUE(EditorControls(*j.w).Frame_Erro->isVisible()) << c.erro;
        EXPECT_EQ(EditorControls(*j.w).Label_Erro->text(), c.erro);
        EXPECT_TRUE(test_support::NamedChild<QLineEdit>(*j.w, c.foco)->hasFocus()) << c.erro;
        EXPECT_TRUE(EditorOf(*j.w).isVisible());
        EXPECT_EQ(j.Mestre().Rows(), 1);
        EXPECT_EQ(EditorControls(*j.w).Text_Nome->text(),
                  QString(c.nome).trimmed()); // trimmed in its box
    }
    EXPECT_FALSE(QFileInfo::exists(j.pasta.file("Data/Library.ini")));

    // The drop-down lists step with Up and Down, from row 1 and row 2.
    EditorControls(*j.w).Text_Categoria->setFocus();
    QTest::keyClick(EditorControls(*j.w).Text_Categoria, Qt::Key_Down);
    EXPECT_EQ(EditorControls(*j.w).Text_Categoria->text(), "Animation");
    QTest::keyClick(EditorControls(*j.w).Text_Categoria, Qt::Key_Up);
    QTest::keyClick(EditorControls(*j.w).Text_Categoria, Qt::Key_Up);
    EXPECT_EQ(EditorControls(*j.w).Text_Categoria->text(), "Action");
    QTest::keyClick(EditorControls(*j.w).Text_Tipo, Qt::Key_Down);
    EXPECT_EQ(EditorControls(*j.w).Text_Tipo->text(), "Trailer");

    // Cancel writes nothing and empties the boxes; the rating stays.
    j.Clicar(EditorControls(*j.w).Estrela[1]);
    j.Clicar(test_support::Button(*j.w, "Botao_Cancelar"));
    EXPECT_FALSE(EditorOf(*j.w).isVisible());
    EXPECT_FALSE(EditorControls(*j.w).Frame_Erro->isVisible());
    EXPECT_EQ(EditorControls(*j.w).Text_Categoria->text(), "");
    EXPECT_EQ(EditorControls(*j.w).Text3->text(), "2");
    EXPECT_EQ(j.Mestre().Rows(), 1);
    EXPECT_FALSE(QFileInfo::exists(j.pasta.file("Data/Library.ini")));
}

TEST(LibraryWindow, ClearAllAsksAndTheEmptyCatalogueHasNoFile)
{
    Janela j(Antigo());
    j.answer({""});
    test_support::LibraryOf(*j.w).clearAll();
    EXPECT_EQ(j.Mestre().Rows(), 6);
    j.answer({"Sim"});
    test_support::LibraryOf(*j.w).clearAll();
    EXPECT_EQ(j.Mestre().Rows(), 1);
    EXPECT_EQ(j.Lista().Rows(), 1);
    EXPECT_FALSE(QFileInfo::exists(j.pasta.file("Data/Library.ini")));
    EXPECT_EQ(j.Categoria(1), "All (0)");
    EXPECT_TRUE(j.mensagens.last().startsWith("Information: "));
    j.Iniciar();
    EXPECT_EQ(j.Mestre().Rows(), 1);
}

namespace {

// Delete as a user asks for it, by its key on the list, by the toolbar's
// button, or clear-all by its button on the Preferences page; the library
// tab is shown again afterwards.
struct Removal
{
    const char *name;
    std::function<void(Janela &)> act;
    int rowsAfterYes; // of the master grid, its heading included
};

const Removal kRemovals[] = {
    {"Delete key",
     [](Janela &j) {
         test_support::ListOf(*j.w)->setFocus();
         QTest::keyClick(test_support::ListOf(*j.w), Qt::Key_Delete);
     },
     5},
    {"toolbar's Delete", [](Janela &j) { j.Clicar(test_support::Button(*j.w, "Botao_Eliminar")); },
     5},
    {"clear all",
     [](Janela &j) {
         j.Clicar(test_support::Tab(*j.w, 3));
         j.Clicar(j.w->findChild<controls::isButton *>("Botao_Reset"));
         j.Clicar(test_support::Tab(*j.w, 0));
     },
     1},
};

} // namespace

// Delete and clear-all ask in a box of their own and go ahead only on that
// box's yes: No, Esc, its close button or the window manager's close keep
// every film, also right after an earlier box was answered yes.
TEST(LibraryWindow, DeleteAndClearAllGoAheadOnlyOnTheirOwnBoxsYes)
{
    using test_support::QuestionBoxes;
    const struct
    {
        const char *name;
        QuestionBoxes::Answer answer;
    } noAnswers[] = {
        {"No", QuestionBoxes::no()},
        {"Esc", QuestionBoxes::escape()},
        {"close button", QuestionBoxes::closeButton()},
        {"window manager's close", QuestionBoxes::windowManagerClose()},
    };
    for (const Removal &removal : kRemovals) {
        SCOPED_TRACE(removal.name);
        Janela j(Antigo());
        const QByteArray before = j.Ficheiro();
        for (const auto &no : noAnswers) {
            SCOPED_TRACE(no.name);
            Module_Geral::Resposta_Mensagem = "Sim"; // as an earlier box's yes leaves it
            j.mensagens.clear();
            j.perguntas.answers = {no.answer};
            removal.act(j);
            EXPECT_EQ(j.mensagens.filter("Question: ").size(), 1);
            EXPECT_EQ(j.Mestre().Rows(), 6);
            EXPECT_EQ(j.Lista().Rows(), 6);
            EXPECT_TRUE(j.Ficheiro() == before) << "the file changed";
        }
        j.perguntas.answers = {QuestionBoxes::yes()};
        removal.act(j);
        EXPECT_EQ(j.Mestre().Rows(), removal.rowsAfterYes);
        EXPECT_EQ(j.filmsInFile().size(), removal.rowsAfterYes - 1);
    }
}

// However the window takes the page's messages (at once, not at all, or
// later from its event loop), Delete and clear-all ask in a box of their
// own, and a box closed without an answer keeps every film, whatever answer
// an earlier box left behind.
TEST(LibraryWindow, AQuestionIsAskedWhateverTakesThePagesMessages)
{
    const struct
    {
        const char *name;
        std::function<void(Janela &)> wire;
    } ways[] = {
        {"at once", [](Janela &) {}},
        {"not at all",
         [](Janela &j) {
             QObject::disconnect(&test_support::LibraryOf(*j.w), &LibraryPage::message, nullptr,
                                 nullptr);
         }},
        {"later",
         [](Janela &j) {
             LibraryPage &page = test_support::LibraryOf(*j.w);
             QObject::disconnect(&page, &LibraryPage::message, nullptr, nullptr);
             // To where the window's messages go, as the window takes them.
             QObject::connect(&page, &LibraryPage::message, j.w.get(),
                              test_support::RecordMessagesIn(j.mensagens), Qt::QueuedConnection);
         }},
    };
    for (const auto &way : ways)
        for (const Removal &removal : kRemovals) {
            SCOPED_TRACE(testing::Message()
                         << "messages taken " << way.name << ", " << removal.name);
            Janela j(Antigo());
            const QByteArray before = j.Ficheiro();
            way.wire(j);
            Module_Geral::Resposta_Mensagem = "Sim"; // as an earlier box's yes leaves it
            j.mensagens.clear();
            j.answer({""});
            removal.act(j);
            QCoreApplication::processEvents(); // what is taken later, now
            EXPECT_EQ(j.mensagens.filter("Question: ").size(), 1);
            EXPECT_EQ(j.Mestre().Rows(), 6);
            EXPECT_TRUE(j.Ficheiro() == before) << "the file changed";
        }
}

// A library page that was given no way to ask (no window gave it one)
// takes every answer as no: Delete and clear-all keep every film, whatever
// answer an earlier box left behind.
TEST(LibraryWindow, APageWithNoWayToAskKeepsEveryFilm)
{
    TempProgramFolder pasta;
    pasta.write("Data/Library.ini", Antigo());
    const QByteArray before = ReadAll(pasta.file("Data/Library.ini"));
    test_support::UseProgramFolder(pasta.path());
    QWidget window;
    window.resize(1100, 750);
    library::FilmCatalogue films;
    LibraryPage page(films, &window);
    page.hostEditor();
    ASSERT_TRUE(page.Carrega_Base_Dados());
    page.Preenche_Lista_Filmes();
    window.show();
    QStringList boxes;
    const test_support::QuestionBoxes answers(boxes);
    ASSERT_EQ(test_support::ListOf(window)->cells().Row(), 1);

    Module_Geral::Resposta_Mensagem = "Sim"; // as an earlier box's yes leaves it
    test_support::ListOf(window)->setFocus();
    QTest::keyClick(test_support::ListOf(window), Qt::Key_Delete);
    page.clearAll();
    EXPECT_EQ(films.filmCount(), 5);
    EXPECT_TRUE(ReadAll(pasta.file("Data/Library.ini")) == before) << "the file changed";
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

// Clear-all says the catalogue was cleared only when it was: when its save is
// refused, the error is the one message and the file keeps every film.
TEST(LibraryWindow, ClearAllSaysClearedOnlyWhenTheFileWasCleared)
{
    QUORLEN_MOUNT_HERE_OR_IN_A_CHILD();
    SmallDisk disk(1024);
    ASSERT_TRUE(disk.mounted());
    QByteArray damaged = Antigo();
    damaged.replace("row:3=", "row:3-");
    struct Case
    {
        const char *name;
        // Lays out the folder before the start; false when it cannot here.
        std::function<bool(Janela &)> before;
        // What makes the save fail once the window is up.
        std::function<void(Janela &)> after;
        QStringList kinds; // of the boxes Clear shows, in order
        bool fileGone;
    };
    const Case cases[] = {
        {"a writable folder",
         [](Janela &j) {
             j.pasta.write("Data/Library.ini", Antigo());
             return true;
         },
         [](Janela &) {},
         {"Question", "Information"},
         true},
        {"a damaged file that cannot first be kept",
         [&](Janela &j) {
             j.pasta.write("Data/Library.ini", damaged);
             return true;
         },
         [](Janela &j) { j.pasta.write("Data/Backups", "a file in the folder's place"); },
         {"Question", "Error"},
         false},
        {"a folder in the file's place",
         [](Janela &) { return true; },
         [](Janela &j) { QDir().mkpath(j.pasta.file("Data/Library.ini/x")); },
         {"Question", "Error"},
         false},
        {"a disk that went read-only",
         [&](Janela &j) {
             QFile::copy(DataFile("older_library.ini"), disk.file("Library.ini"));
             QDir(j.pasta.file("Data")).removeRecursively();
             return QFile::link(disk.path(), j.pasta.file("Data"));
         },
         [&](Janela &) { ASSERT_TRUE(disk.makeReadOnly()); },
         {"Question", "Error"},
         false},
    };
    for (const Case &c : cases) {
        Janela j;
        ASSERT_TRUE(c.before(j)) << c.name;
        j.Iniciar();
        const QByteArray held = j.Ficheiro();
        c.after(j);
        j.mensagens.clear();
        j.answer({"Sim"});
        test_support::Click(test_support::Tab(*j.w, 3));
        j.Clicar(j.w->findChild<controls::isButton *>("Botao_Reset"));
        QStringList kinds;
        for (const QString &m : j.mensagens)
            kinds << m.section(':', 0, 0);
        EXPECT_EQ(kinds, c.kinds) << c.name;
        EXPECT_EQ(j.Mestre().Rows(), 1) << c.name;
        if (c.fileGone)
            EXPECT_FALSE(QFileInfo::exists(j.pasta.file("Data/Library.ini"))) << c.name;
        else
            EXPECT_EQ(j.Ficheiro(), held) << c.name;
    }
}

// Every save refills the category bar, a star click's too, and the bar is
// read in the language picked on the Preferences page: its counts and names
// then match the films each row shows.
TEST(LibraryWindow, AStarClickRefillsTheCategoryBarInTheLanguagePicked)
{
    platform::FlexGrid filmes;
    Fill(filmes, {Film("1", "Cidade de Deus", QString::fromUtf8("Acção")),
                  Film("2", "Tropa de Elite", QString::fromUtf8("Acção")),
                  Film("3", "Amélie", "Comedy"), Film("4", "Central do Brasil", "Drama")});
    TempProgramFolder origem;
    ASSERT_EQ(save(filmes, origem.file("Data/Library.ini"), true), SaveResult::Written);
    Janela j(ReadAll(origem.file("Data/Library.ini")));
    EXPECT_EQ(j.Categoria(2), "Action (0)");

    j.Clicar(test_support::Tab(*j.w, 3));
    j.Clicar(j.w->findChild<QLabel *>("Seta_Lingua"));
    const QRect portugues = j.w->findChild<GridControl *>("Lista_Linguas")->cellRect(2, 1);
    ASSERT_FALSE(portugues.isEmpty());
    QTest::mouseClick(j.w->findChild<GridControl *>("Lista_Linguas")->viewport(), Qt::LeftButton,
                      {}, portugues.center());
    ASSERT_EQ(j.w->findChild<QLineEdit *>("Text_Lingua")->text(), QString::fromUtf8("Português"));
    j.Clicar(test_support::Tab(*j.w, 0));
    j.Selecionar(4);
    j.Clicar(j.Estrela(2));
    EXPECT_EQ(j.filmsInFile()[3][ColRating], "3");
    EXPECT_EQ(j.Categoria(1), "Todos (4)");
    EXPECT_EQ(j.Categoria(2), QString::fromUtf8("Acção (2)"));
    EXPECT_EQ(j.Categoria(5), QString::fromUtf8("Comédia (0)"));
    EXPECT_EQ(j.Categoria(9), "Drama (1)");

    GridControl *barra = j.Categorias();
    QTest::mouseClick(barra->viewport(), Qt::LeftButton, {},
                      QPoint(10, barra->cellRect(2, 1).center().y()));
    EXPECT_EQ(Cells(j.Lista(), ColName), QStringList({"Cidade de Deus", "Tropa de Elite"}));
    EXPECT_TRUE(j.mensagens.isEmpty()) << j.mensagens.join('\n').toStdString();
}

// The backup through the window: the question only for a second copy of the
// day, and every failure reported with the program still open.
TEST(LibraryWindow, BackupAnswersAndFailures)
{
    Janela j(Antigo());
    const QString copia = backup::backupPath(j.pasta.path(), QDate::currentDate());
    const QByteArray catalogo = j.Ficheiro();
    test_support::Click(test_support::Tab(*j.w, 3));
    struct Case
    {
        const char *name;
        std::function<void()> prepare;
        QStringList answers;
        QStringList kinds; // of the boxes shown, in order
        QByteArray copy;   // what the copy holds afterwards
    };
    const Case cases[] = {
        {"first copy makes the folder", [] {}, {}, {"Information"}, catalogo},
        {"Nao keeps the old copy",
         [&] { j.pasta.write("Data/Backups/" + QFileInfo(copia).fileName(), "old"); },
         {"Nao"},
         {"Question"},
         "old"},
        {"Esc keeps the old copy", [] {}, {""}, {"Question"}, "old"},
        {"Sim replaces it", [] {}, {"Sim"}, {"Question", "Information"}, catalogo},
        {"no catalogue is an error",
         [&] { QFile::rename(j.pasta.file("Data/Library.ini"), j.pasta.file("Data/Kept.ini")); },
         {"Sim"},
         {"Error"},
         catalogo},
        {"an unusable backups folder is an error",
         [&] {
             QFile::rename(j.pasta.file("Data/Kept.ini"), j.pasta.file("Data/Library.ini"));
             QDir(j.pasta.file("Data/Backups")).removeRecursively();
             j.pasta.write("Data/Backups", "a file");
         },
         {"Sim"},
         {"Error"},
         QByteArray()},
    };
    QDir(j.pasta.file("Data/Backups")).removeRecursively();
    for (const Case &c : cases) {
        c.prepare();
        j.mensagens.clear();
        j.answer(c.answers);
        j.Clicar(j.w->findChild<controls::isButton *>("Botao_Copia_Seguranca"));
        QStringList kinds;
        for (const QString &m : j.mensagens)
            kinds << m.section(':', 0, 0);
        EXPECT_EQ(kinds, c.kinds) << c.name;
        EXPECT_EQ(ReadAll(copia), c.copy) << c.name;
        EXPECT_TRUE(j.w->isVisible()) << c.name;
    }
    EXPECT_FALSE(copia.contains(QStringLiteral("/Library(") + "/"));
}

// The drop-down lists open on their arrows, follow the mouse and fill their
// box with the row clicked.
TEST(LibraryWindow, DropDownListsPickWithTheMouse)
{
    Janela j;
    j.Clicar(test_support::Button(*j.w, "Botao_Novo"));
    j.Clicar(EditorControls(*j.w).Seta_Categoria);
    GridControl *lista = EditorControls(*j.w).Combo_Categorias;
    ASSERT_TRUE(lista->isVisible());
    const QRect celula = lista->cellRect(3, 0);
    ASSERT_FALSE(celula.isEmpty()); // the text column is in view
    // Two moves, so the second is a move wherever the pointer was before.
    QTest::mouseMove(lista->viewport(), lista->cellRect(5, 0).center());
    EXPECT_EQ(lista->cells().Row(), 5);
    QTest::mouseMove(lista->viewport(), celula.center());
    EXPECT_EQ(lista->cells().Row(), 3);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_EQ(EditorControls(*j.w).Text_Categoria->text(), "Adventure");
    EXPECT_FALSE(lista->isVisible());

    j.Clicar(EditorControls(*j.w).Seta_Tipo);
    j.Clicar(EditorControls(*j.w).Seta_Categoria); // one list at a time
    EXPECT_FALSE(EditorControls(*j.w).Combo_Tipo->isVisible());
    EXPECT_TRUE(lista->isVisible());
    j.Clicar(EditorControls(*j.w).Seta_Categoria);
    EXPECT_FALSE(lista->isVisible());
}

namespace {

// Answers the open-file dialogs from a queue (an empty entry is a cancel)
// and records what they were asked.
struct Dialogos : DialogProvider
{
    FileDialogAnswer chooseFile(const FileDialogRequest &pedido) override
    {
        pedidos << pedido;
        FileDialogAnswer resposta;
        if (!respostas.isEmpty() && !respostas.first().isEmpty())
            resposta.files << respostas.first();
        if (!respostas.isEmpty())
            respostas.removeFirst();
        return resposta;
    }
    std::optional<QString> chooseFolder(const FolderDialogRequest &) override { return {}; }
    std::optional<QColor> chooseColour(QWidget *, QColor, const QList<QColor> &) override
    {
        return {};
    }
    std::optional<QFont> chooseFont(QWidget *, const QFont &) override { return {}; }

    QStringList respostas;
    QList<FileDialogRequest> pedidos;
};

} // namespace

TEST(LibraryWindow, CoverAndVideoDialogsFillTheirBoxesAndACancelChangesNothing)
{
    auto dialogos = std::make_shared<Dialogos>();
    DialogProvider::setCurrent(dialogos);
    Janela j;
    j.Clicar(test_support::Button(*j.w, "Botao_Novo"));
    dialogos->respostas = {"/covers/Poster.JPG", "/films/Some Film.AVI", ""};
    j.Clicar(EditorControls(*j.w).Seta_Capa);
    j.Clicar(EditorControls(*j.w).Seta_Directorio);
    j.Clicar(EditorControls(*j.w).Seta_Capa); // cancelled
    EXPECT_EQ(EditorControls(*j.w).Text_Capa->text(), "/covers/Poster.JPG");
    EXPECT_EQ(EditorControls(*j.w).Text_Directorio->text(),
              "/films/Some Film.AVI"); // never case-changed
    EditorControls(*j.w).Text_Nome->setFocus();
    EXPECT_EQ(EditorControls(*j.w).Text_Directorio->text(), "/films/Some Film.AVI");
    ASSERT_EQ(dialogos->pedidos.size(), 3);
    EXPECT_EQ(dialogos->pedidos[0].title, "Selecionar capa");
    EXPECT_EQ(dialogos->pedidos[0].patterns, QStringList({"*.jpg;*.jpeg;*.bmp"}));
    EXPECT_EQ(dialogos->pedidos[1].title, "Selecionar filme");
    DialogProvider::setCurrent(nullptr);
}

// A mouse click on the category bar and Enter in the search box, as a user
// does them; the search box empties on the next category.
TEST(LibraryWindow, CategoryBarClickAndSearchBox)
{
    Janela j(Antigo());
    j.Escrever(j.Pesquisa(), "e");
    QTest::keyClick(j.Pesquisa(), Qt::Key_Return);
    EXPECT_EQ(j.Lista().Rows(), 6); // "e" is in every name
    j.Escrever(j.Pesquisa(), "auto");
    QTest::keyClick(j.Pesquisa(), Qt::Key_Return);
    EXPECT_EQ(Cells(j.Lista(), ColName), QStringList({"O Auto da Compadecida"}));

    GridControl *barra = j.Categorias();
    // The bar's text column is wider than the bar: a point near its left.
    const auto linha = [barra](int r) { return QPoint(10, barra->cellRect(r, 1).center().y()); };
    const QPoint comedia = linha(5);
    QTest::mouseClick(barra->viewport(), Qt::LeftButton, {}, comedia);
    EXPECT_EQ(Cells(j.Lista(), ColName), QStringList({"O Auto da Compadecida", "Amélie"}));
    EXPECT_EQ(j.Pesquisa()->text(), "");
    EXPECT_EQ(j.Lista().Row(), 1);
    EXPECT_EQ(j.Mestre().Row(), 2); // the selected film's master row

    j.Escrever(j.Pesquisa(), "zzz");
    QTest::keyClick(j.Pesquisa(), Qt::Key_Return);
    EXPECT_EQ(j.Lista().Rows(), 1);
    EXPECT_EQ(j.Mestre().Row(), 2); // nothing selected: the display stays
    QTest::mouseClick(barra->viewport(), Qt::LeftButton, {}, linha(1));
    EXPECT_EQ(j.Lista().Rows(), 6);
}

// Enter and a double click play the selected film; one without a video file
// is told so and nothing else changes. The keys on an empty list do nothing.
TEST(LibraryWindow, PlayingAFilmWithoutAVideoFile)
{
    Janela j;
    test_support::ListOf(*j.w)->setFocus();
    QTest::keyClick(test_support::ListOf(*j.w), Qt::Key_Return);
    QTest::keyClick(test_support::ListOf(*j.w), Qt::Key_Delete);
    j.Clicar(j.Estrela(2));
    EXPECT_TRUE(j.mensagens.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(j.pasta.file("Data/Library.ini")));

    j.Clicar(test_support::Button(*j.w, "Botao_Novo"));
    j.Escrever(EditorControls(*j.w).Text_Nome, "No file");
    j.Escrever(EditorControls(*j.w).Text_Categoria, "Drama");
    j.Escrever(EditorControls(*j.w).Text_Tipo, "Film");
    j.Clicar(test_support::Button(*j.w, "Botao_Ok"));
    ASSERT_EQ(j.Lista().Rows(), 2);
    EXPECT_EQ(j.Lista().Row(), 1); // the first film of an empty list is selected
    const QPoint celula = test_support::ListOf(*j.w)->cellRect(1, 1).center();
    QTest::mouseDClick(test_support::ListOf(*j.w)->viewport(), Qt::LeftButton, {}, celula);
    test_support::ListOf(*j.w)->setFocus();
    QTest::keyClick(test_support::ListOf(*j.w), Qt::Key_Return);
    ASSERT_EQ(j.mensagens.size(), 2);
    for (const QString &m : j.mensagens)
        EXPECT_EQ(m, "Information: This film has no video file to play. Edit it and choose one.");
    EXPECT_TRUE(
        test_support::Control(*j.w, "Frame_Centro")->isVisible()); // still on the library page
}

// A name and comments longer than the editor's boxes take (8 MB each): Edit
// shows their beginning, read-only, and OK after a change of the rating
// writes both back whole; the next New has boxes as usual. A rating cell as
// long stays whole while the stars are not touched.
TEST(LibraryWindow, TextsLongerThanTheEditorsBoxesAreKeptWhole)
{
    const QString nome = QString("Long name ").repeated(800 * 1024) + "end";
    const QString notas = QString("Long comment ").repeated(640 * 1024);
    platform::FlexGrid filmes;
    Registo_Filme longo = Film("1", nome, "Drama", "2");
    longo.Observacoes = notas;
    const QString nota = QString(100000, '4');
    Fill(filmes, {longo, Film("2", "Amélie", "Comedy", nota)});
    TempProgramFolder origem;
    ASSERT_EQ(save(filmes, origem.file("Data/Library.ini"), true), SaveResult::Written);
    Janela j(ReadAll(origem.file("Data/Library.ini")));
    j.Selecionar(1);
    j.Clicar(test_support::Button(*j.w, "Botao_Editar"));
    EXPECT_TRUE(EditorControls(*j.w).Text_Nome->isReadOnly());
    EXPECT_TRUE(nome.startsWith(EditorControls(*j.w).Text_Nome->text()));
    EXPECT_GE(EditorControls(*j.w).Text_Nome->text().size(), 1000);
    EXPECT_FALSE(EditorControls(*j.w).Text_Nome->toolTip().isEmpty());
    EXPECT_TRUE(EditorControls(*j.w).Text_Observacoes->isReadOnly());
    EXPECT_TRUE(notas.startsWith(EditorControls(*j.w).Text_Observacoes->toPlainText()));
    EXPECT_LT(EditorControls(*j.w).Text_Observacoes->toPlainText().size(), 100000);
    EXPECT_FALSE(EditorControls(*j.w).Text_Actores->isReadOnly());
    j.Clicar(EditorControls(*j.w).Estrela[4]);
    j.Clicar(test_support::Button(*j.w, "Botao_Ok"));
    const QList<QStringList> gravados = j.filmsInFile();
    ASSERT_EQ(gravados.size(), 2);
    EXPECT_TRUE(gravados[0][ColName] == nome) << gravados[0][ColName].size() << " characters";
    EXPECT_TRUE(gravados[0][ColComments] == notas) << gravados[0][ColComments].size();
    EXPECT_EQ(gravados[0][ColRating], "5");

    j.Selecionar(2);
    j.Clicar(test_support::Button(*j.w, "Botao_Editar"));
    j.Clicar(test_support::Button(*j.w, "Botao_Ok"));
    EXPECT_TRUE(j.filmsInFile()[1][ColRating] == nota);

    j.Clicar(test_support::Button(*j.w, "Botao_Novo"));
    EXPECT_FALSE(EditorControls(*j.w).Text_Nome->isReadOnly());
    EXPECT_TRUE(EditorControls(*j.w).Text_Nome->toolTip().isEmpty());
    EXPECT_FALSE(EditorControls(*j.w).Text_Observacoes->isReadOnly());
    EXPECT_EQ(EditorControls(*j.w).Text_Nome->text(), "");
    EXPECT_TRUE(j.mensagens.isEmpty()) << j.mensagens.join('\n').toStdString();
}

TEST(LibraryWindow, AFullCatalogueSaysSoAndKeepsTheEditorOpen)
{
    Janela j;
    platform::FlexGrid &m = j.Mestre();
    // More than the most it can hold, as a file of another program may: the
    // message gives the real count.
    const int held = kMaxFilms + 5;
    m.setRows(held + 1);
    for (int r = 1; r <= held; ++r)
        m.setRowTexts(r, Film(QString::number(r), "F", "Drama").cells());
    j.Clicar(test_support::Button(*j.w, "Botao_Novo"));
    j.Escrever(EditorControls(*j.w).Text_Nome, "One too many");
    j.Escrever(EditorControls(*j.w).Text_Categoria, "Drama");
    j.Escrever(EditorControls(*j.w).Text_Tipo, "Film");
    j.Clicar(test_support::Button(*j.w, "Botao_Ok"));
    ASSERT_EQ(j.mensagens.size(), 1);
    EXPECT_TRUE(j.mensagens[0].startsWith("Error: The catalogue is full: it holds 32772 films"))
        << j.mensagens[0].toStdString();
    EXPECT_EQ(m.Rows(), held + 1);
    EXPECT_TRUE(EditorOf(*j.w).isVisible());
    EXPECT_EQ(EditorControls(*j.w).Text_Nome->text(), "One too many");
}

// The highest Id is the largest a cell holds (18 digits): New gives the
// next films the lowest Ids no film holds, never one of 19 digits (which
// would not read back, and which both new films would share). An edit hits
// only its own film, and the next start finds the catalogue clean, every
// film with its Id.
TEST(LibraryWindow, NewFilmsAfterTheLargestIdKeepIdsOfTheirOwnAcrossARestart)
{
    platform::FlexGrid filmes;
    Fill(filmes, {Film("999999999999999999", "Last", "Drama"), Film("2", "Second", "Drama")});
    TempProgramFolder origem;
    ASSERT_EQ(save(filmes, origem.file("Data/Library.ini"), true), SaveResult::Written);
    Janela j(ReadAll(origem.file("Data/Library.ini")));
    for (const char *nome : {"New one", "New two"}) {
        j.Clicar(test_support::Button(*j.w, "Botao_Novo"));
        j.Escrever(EditorControls(*j.w).Text_Nome, nome);
        j.Escrever(EditorControls(*j.w).Text_Categoria, "Drama");
        j.Escrever(EditorControls(*j.w).Text_Tipo, "Film");
        j.Clicar(test_support::Button(*j.w, "Botao_Ok"));
    }
    EXPECT_EQ(Cells(j.Mestre(), ColId), QStringList({"999999999999999999", "2", "1", "3"}));

    // Edit the first new film: the other keeps its text.
    j.Selecionar(3);
    j.Clicar(test_support::Button(*j.w, "Botao_Editar"));
    j.Escrever(EditorControls(*j.w).Text_Nome, "New one, edited");
    j.Clicar(test_support::Button(*j.w, "Botao_Ok"));
    EXPECT_EQ(Cells(j.Mestre(), ColName),
              QStringList({"Last", "Second", "New one, edited", "New two"}));

    j.Iniciar();
    EXPECT_TRUE(j.mensagens.isEmpty()) << j.mensagens.join('\n').toStdString();
    EXPECT_EQ(Cells(j.Mestre(), ColId), QStringList({"999999999999999999", "2", "1", "3"}));
    EXPECT_EQ(Cells(j.Mestre(), ColName),
              QStringList({"Last", "Second", "New one, edited", "New two"}));
}

// A cover or video file chosen in the editor whose name holds a TAB or a
// line break cannot be kept in the catalogue as it is: OK refuses it with a
// message naming the file, the page stays open with the path as chosen,
// and nothing is added; once a path it can hold is chosen, OK adds the
// film. (A name, which is the user's text, is cleaned as before.)
TEST(LibraryWindow, AChosenPathTheCatalogueCannotHoldIsRefusedAndTheEditorStaysOpen)
{
    auto dialogos = std::make_shared<Dialogos>();
    DialogProvider::setCurrent(dialogos);
    Janela j;
    const QString aviso = " cannot be kept in the catalogue: its name holds a TAB or a line "
                          "break, which the catalogue file cannot store. Rename the file and "
                          "try again.";
    j.Clicar(test_support::Button(*j.w, "Botao_Novo"));
    j.Escrever(EditorControls(*j.w).Text_Nome, "Film");
    j.Escrever(EditorControls(*j.w).Text_Categoria, "Drama");
    j.Escrever(EditorControls(*j.w).Text_Tipo, "Film");
    // Covers that are pictures, so that the check of a chosen cover has
    // nothing to tell, whenever it ends.
    QTemporaryDir capas;
    const auto picture = [&capas](const QString &name) {
        const QString path = capas.path() + "/" + name;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    };
    const struct
    {
        QString path;
        bool cover;
    } chosen[] = {
        {picture("a\tb.jpg"), true}, {picture("a\u2028b.jpg"), true}, {"/films/a\nb.avi", false},
        {"/films/a\rb.avi", false},  {" /films/a\r\nb.avi ", false},
    };
    for (const auto &c : chosen) {
        SCOPED_TRACE(c.path.toUtf8().toPercentEncoding().toStdString());
        EditorControls(*j.w).Text_Capa->clear();
        EditorControls(*j.w).Text_Directorio->clear();
        dialogos->respostas = {c.path};
        j.Clicar(c.cover ? EditorControls(*j.w).Seta_Capa : EditorControls(*j.w).Seta_Directorio);
        j.mensagens.clear();
        j.Clicar(test_support::Button(*j.w, "Botao_Ok"));
        EXPECT_EQ(j.mensagens,
                  QStringList{"Error: The file " + (c.cover ? c.path : c.path.trimmed()) + aviso});
        EXPECT_TRUE(EditorOf(*j.w).isVisible());
        EXPECT_EQ((c.cover ? EditorControls(*j.w).Text_Capa : EditorControls(*j.w).Text_Directorio)
                      ->text(),
                  c.path);
        EXPECT_EQ(j.Mestre().Rows(), 1);
    }
    EditorControls(*j.w).Text_Directorio->clear();
    const QString capa = picture("a b.jpg");
    dialogos->respostas = {capa};
    j.Clicar(EditorControls(*j.w).Seta_Capa);
    j.Clicar(test_support::Button(*j.w, "Botao_Ok"));
    EXPECT_FALSE(EditorOf(*j.w).isVisible());
    ASSERT_EQ(j.filmsInFile().size(), 1);
    EXPECT_EQ(j.filmsInFile()[0][ColCover], capa);
    DialogProvider::setCurrent(nullptr);
}

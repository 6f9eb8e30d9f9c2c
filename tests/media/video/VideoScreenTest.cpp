#include "LimitedGStreamer.h"
#include "TestFilm.h"

#include "foundation/LanguageText.h"
#include "media/Video/Barra_Progresso.h"
#include "media/Video/Barra_Volume.h"
#include "media/Video/Frame_Video.h"
#include "media/Video/Module_Video.h"
#include "media/Video/VideoScreen.h"
#include "media/Wmp/PlayerEngine.h"
#include "media/Wmp/Wmp.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/System/Engines.h"
#include "platform/System/ProgramClock.h"
#include "tests/support/Hang.h"
#include "tests/support/QtValuePrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>

// The engine this program links (see PlayerEngineLinked.cpp).
extern "C" PlayerEngine *quorlen_create_player(PlayerEngine::Events events, QStringList *missing);

namespace {

struct Filmes
{
    QTemporaryDir dir;
    QString longo;   // 6 s, with '#' and '?' in its name
    QString segundo; // 6 s
    QString curto;   // 1 s
    QString lixo;    // not a film at all
    QString mp4;     // 4 s, its index at the start
};

Filmes *filmes = nullptr;

// Lets the event loop run until `condicao` holds; false, and a failure that
// says so, when it hung.
bool Esperar(const std::function<bool()> &condicao)
{
    const bool feito = test_support::waitUntil(condicao);
    if (!feito)
        ADD_FAILURE() << "hung";
    return feito;
}

// The main window as the screen sees it: a film list, a message box, a
// video tab, and Play and Pause buttons on a player bar.
class VideoScreenTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        filmes = new Filmes;
        if (!FilmOfTheParentTest().isEmpty()) {
            // A child of a test whose GStreamer may not even write films.
            filmes->longo = FilmOfTheParentTest();
            return;
        }
        filmes->longo = writeFilm(filmes->dir.path(), "long #1?.avi", 6);
        filmes->segundo = writeFilm(filmes->dir.path(), "second.avi", 6);
        filmes->curto = writeFilm(filmes->dir.path(), "short.avi", 1);
        filmes->mp4 = writeMp4Film(filmes->dir.path(), "web.mp4", 4);
        filmes->lixo = filmes->dir.filePath("garbage.avi");
        QFile f(filmes->lixo);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(4096, 'x'));
    }
    static void TearDownTestSuite()
    {
        delete filmes;
        filmes = nullptr;
    }

    void SetUp() override
    {
        ASSERT_FALSE(filmes->longo.isEmpty()) << "gst-launch-1.0 could not write a film";
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        bar = new QWidget(window.get());
        bar->setGeometry(0, 537, 800, 63);
        play = new QWidget(bar);
        pausa = new QWidget(bar);

        Films({});
        MakeScreen();
        window->show();
    }

    // A new screen, as the window makes it: no engine loaded yet.
    void MakeScreen()
    {
        screen.reset();
        VideoHost host;
        host.languageTextOf = [this](const LanguageKey &k) { return textos(k); };
        host.pageBand = [] { return band; };
        host.transportShown = [this] { return transporteVisivel; };
        screen = std::make_unique<VideoScreen>(list, host, window.get(), bar);
        VideoScreen *s = screen.get();
        QObject::connect(s, &VideoScreen::rowStepped, [this](int r) { list.setRow(r); });
        QObject::connect(s, &VideoScreen::userActed, [this] { ++closes; });
        QObject::connect(s, &VideoScreen::playingOffPage,
                         [this] { screen->Frame_Video_()->show(); });
        QObject::connect(s, &VideoScreen::userMessage,
                         [this](const QString &kind, const QString &text) {
                             messages.append(kind + ":" + text);
                         });
        QObject::connect(s, &VideoScreen::trackChanged, [this](const QString &t) { faixa = t; });
        QObject::connect(s, &VideoScreen::fillingWindow, [this] { ++maximises; });
        // As the window's player bar shows them.
        QObject::connect(s, &VideoScreen::playingShown, [this](bool playing) {
            play->setVisible(!playing);
            pausa->setVisible(playing);
        });
        screen->Barra_Progresso_()->setGeometry(0, 0, 800, Barra_Progresso::Altura);
        screen->Barra_Volume_()->move(700, 400);
        screen->placeVideoFrame(band);
        screen->Iniciar();
    }

    void TearDown() override
    {
        screen.reset();
        window.reset();
    }

    // The list holds `films`; the selected row stays when it still holds a
    // film, else row 1 is selected.
    void Films(const std::vector<QStringList> &films)
    {
        const int selected = list.Row();
        const int n = int(films.size());
        list.setCols(9);
        list.setRows(1 + n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < films[r].size(); ++c)
                list.setTextMatrix(r + 1, c, films[r][c]);
        list.setRow(selected >= 1 && selected <= n ? selected : 1);
    }

    static QStringList Filme(const QString &name, const QString &path)
    {
        return {"1", name, "Action", "Filme", "0", "", "", path, ""};
    }

    Wmp *player() const { return screen->Player(); }
    Barra_Progresso *seekBar() const { return screen->Barra_Progresso_(); }

    // Plays row `r` from the idle screen and waits until the film runs.
    void PlayRow(int r)
    {
        list.setRow(r);
        screen->Botao_Play_Click();
        ASSERT_TRUE(Esperar([&] { return player()->duration() > 0 && player()->isPlaying(); }));
    }

    // The idle screen of the end of a film.
    void ExpectIdle()
    {
        EXPECT_EQ(player()->URL(), "");
        EXPECT_EQ(screen->Faixa_em_Reproducao, "");
        EXPECT_FALSE(screen->Timer_Duracao.isActive());
        EXPECT_FALSE(screen->Timer_Slider_Video.isActive());
        EXPECT_TRUE(play->isVisible());
        EXPECT_FALSE(pausa->isVisible());
        EXPECT_FALSE(screen->Em_Reproducao());
        EXPECT_FALSE(seekBar()->Slide()->isVisible());
        EXPECT_TRUE(screen->Frame_Video_()->Imagem_Logo()->isVisible());
        EXPECT_EQ(screen->Label_Duracao()->text(), "__:__");
    }

    static inline const QRect band{0, 125, 800, 412};
    std::unique_ptr<QWidget> window;
    QWidget *bar = nullptr;
    QWidget *play = nullptr;
    QWidget *pausa = nullptr;
    // The film list the screen plays from: a heading row, then the films
    // (Films), row 1 selected unless a test selects another.
    platform::FlexGrid list;
    std::unique_ptr<VideoScreen> screen;
    bool transporteVisivel = true; // the video or library tab is selected
    int closes = 0;
    int maximises = 0;
    QStringList messages;
    QString faixa;
    // Language texts read as "Section/Key", so a test sees which text went
    // where; the tests of messages read the shipped English texts.
    std::function<QString(const LanguageKey &)> textos = [](const LanguageKey &k) {
        return QString::fromLatin1(k.section) + "/" + QString::fromLatin1(k.name);
    };
};

// The system's words for `error`, in the language this run speaks.
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString English(const LanguageKey &key)
{
    return languageText(key,
                        QStringLiteral(QUORLEN_SOURCE_DIR "/foundation/Languages/English.lng"));
}

// An English text with its %1 and %2 filled in.
QString English(const LanguageKey &key, const QString &um, const QString &dois = {})
{
    QString texto = English(key);
    EXPECT_TRUE(texto.contains("%1")) << key.name;
    return texto.replace("%2", dois).replace("%1", um);
}

TEST_F(VideoScreenTest, PlayPauseAndResumeKeepTheLoadedFilm)
{
    Films({Filme("Long", filmes->longo), Filme("Second", filmes->segundo)});
    // The playback engine is loaded by the first film, not by the screen.
    EXPECT_FALSE(player()->hasEngine());
    PlayRow(1);
    EXPECT_TRUE(player()->hasEngine());
    EXPECT_EQ(player()->URL(), filmes->longo); // '#' and '?' stay part of the name
    EXPECT_EQ(faixa, " (Long)");
    EXPECT_TRUE(pausa->isVisible());
    EXPECT_FALSE(play->isVisible());
    EXPECT_TRUE(screen->Timer_Duracao.isActive());
    EXPECT_TRUE(screen->Timer_Slider_Video.isActive());
    EXPECT_TRUE(seekBar()->Slide()->isVisible());
    EXPECT_FALSE(screen->Frame_Video_()->Imagem_Logo()->isVisible());

    screen->Botao_Pausa_Click();
    EXPECT_FALSE(player()->isPlaying());
    EXPECT_FALSE(screen->Timer_Duracao.isActive());
    EXPECT_TRUE(screen->Timer_Slider_Video.isActive()); // the knob keeps its place
    EXPECT_TRUE(play->isVisible());
    EXPECT_FALSE(screen->Em_Reproducao());

    // Another row selected: Play resumes the paused film, not the selection.
    list.setRow(2);
    screen->Botao_Play_Click();
    EXPECT_EQ(player()->URL(), filmes->longo);
    EXPECT_TRUE(screen->Em_Reproducao());
    EXPECT_TRUE(Esperar([&] { return player()->isPlaying(); }));

    // The library's play command opens its row in place of the loaded film.
    screen->playRow(2);
    EXPECT_EQ(player()->URL(), filmes->segundo);
    EXPECT_EQ(screen->Faixa_em_Reproducao, filmes->segundo);
    EXPECT_EQ(faixa, " (Second)");
    EXPECT_TRUE(pausa->isVisible());
    EXPECT_TRUE(Esperar([&] { return player()->isPlaying(); }));
}

TEST_F(VideoScreenTest, PreviousAndNextStepThroughTheListWithoutWrapping)
{
    Films({Filme("Long", filmes->longo), Filme("Second", filmes->segundo), Filme("No file", "")});
    PlayRow(1);

    screen->Botao_Seguinte_Click();
    EXPECT_EQ(list.Row(), 2);
    EXPECT_EQ(player()->URL(), filmes->segundo);
    EXPECT_EQ(faixa, " (Second)");
    EXPECT_TRUE(screen->Em_Reproducao());

    // Onto a row without a file: a message, the previous film stays loaded.
    screen->Botao_Seguinte_Click();
    EXPECT_EQ(list.Row(), 3);
    EXPECT_EQ(messages, QStringList{"Information:Message/Error_Record_Not_Location"});
    EXPECT_EQ(screen->Faixa_em_Reproducao, "");
    EXPECT_EQ(player()->URL(), filmes->segundo);
    EXPECT_TRUE(play->isVisible());

    // Next on the last row: stopped at the list end, film kept, captions reset.
    screen->Botao_Seguinte_Click();
    EXPECT_EQ(list.Row(), 3);
    EXPECT_EQ(player()->URL(), filmes->segundo);

    screen->Botao_Anterior_Click();
    screen->Botao_Anterior_Click();
    EXPECT_EQ(list.Row(), 1);
    EXPECT_EQ(player()->URL(), filmes->longo);
    ASSERT_TRUE(Esperar([&] { return player()->isPlaying(); }));

    screen->Botao_Anterior_Click();
    EXPECT_EQ(list.Row(), 1);
    EXPECT_EQ(player()->URL(), filmes->longo);
    EXPECT_EQ(screen->Faixa_em_Reproducao, filmes->longo);
    EXPECT_FALSE(player()->isPlaying());
    EXPECT_FALSE(screen->Timer_Duracao.isActive());
    EXPECT_TRUE(screen->Timer_Slider_Video.isActive());
    EXPECT_EQ(seekBar()->knobLeft(), 0);
    EXPECT_EQ(screen->Tempo_Estimado()->text(), "__:__  /  ");
    EXPECT_TRUE(play->isVisible());

    // Play then plays the film still loaded.
    screen->Botao_Play_Click();
    EXPECT_EQ(player()->URL(), filmes->longo);
    EXPECT_TRUE(Esperar([&] { return player()->isPlaying(); }));
}

TEST_F(VideoScreenTest, TheEndOfAFilmResetsTheScreenEvenBetweenTicks)
{
    Films({Filme("Short", filmes->curto)});
    PlayRow(1);
    // No timer tick is run: the player's own end-of-media event resets.
    screen->Timer_Slider_Video.stop();
    ASSERT_TRUE(Esperar([&] { return player()->URL().isEmpty(); }));
    ExpectIdle();

    // After the reset Play opens the selected row again.
    PlayRow(1);
    EXPECT_EQ(player()->URL(), filmes->curto);
}

// At its end a film's position reads its length before the idle screen's
// empty captions, even when the caption timer's last tick came well before
// the end: the end writes it. Here the timers tick once, early, and the
// seek bar takes the film near its end.
TEST_F(VideoScreenTest, AtItsEndTheFilmsPositionReadsItsLength)
{
    Films({Filme("Long", filmes->longo)});
    // The position caption's texts as it paints them, each change once.
    QStringList painted;
    struct PaintWatch : QObject
    {
        QStringList &painted;
        explicit PaintWatch(QStringList &p) : painted(p) {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            const QString text = static_cast<QLabel *>(watched)->text();
            if (event->type() == QEvent::Paint && (painted.isEmpty() || painted.back() != text))
                painted << text;
            return false;
        }
    } watch(painted);
    PlayRow(1);
    screen->Timer_Duracao.stop();
    screen->Timer_Slider_Video.stop();
    screen->Timer_Duracao_Timer();
    screen->Label_Duracao()->installEventFilter(&watch);
    QTest::mouseClick(seekBar(), Qt::LeftButton, {}, QPoint(600, 3));
    ASSERT_TRUE(test_support::waitUntil([&] { return player()->URL().isEmpty(); }))
        << "hung: the film never ended";
    ExpectIdle();
    QCoreApplication::processEvents(); // the idle screen's paint
    ASSERT_GE(painted.size(), 2) << painted.join(" | ").toStdString();
    EXPECT_EQ(painted.mid(painted.size() - 2), (QStringList{"00:06", "__:__"}))
        << painted.join(" | ").toStdString();
    screen->Label_Duracao()->removeEventFilter(&watch);
}

TEST_F(VideoScreenTest, AFilmEndingBehindAnotherTabLeavesThatTabsPlayerBarEmpty)
{
    Films({Filme("Short", filmes->curto)});
    PlayRow(1);
    // The club tab is selected: its tab rule hid both buttons.
    transporteVisivel = false;
    play->hide();
    pausa->hide();
    ASSERT_TRUE(Esperar([&] { return player()->URL().isEmpty(); }));
    EXPECT_FALSE(screen->Em_Reproducao());
    EXPECT_FALSE(play->isVisible());
    EXPECT_FALSE(pausa->isVisible());
}

// A film that cannot play says why: its file is gone, is not a file or
// cannot be read (the player is not even asked), or the player refused it
// with its own words. The record's "no video file" text belongs to an empty
// cell alone.
TEST_F(VideoScreenTest, FilmsThatCannotPlayReturnToTheIdleScreenAndSayWhy)
{
    textos = [](const LanguageKey &k) { return English(k); };
    const QDir dir(filmes->dir.path());
    const QString folder = dir.filePath("a folder.avi");
    dir.mkpath(folder);
    const QString pipe = dir.filePath("a pipe.avi");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString loop = dir.filePath("loop.avi");
    QFile::link(dir.filePath("loop2.avi"), loop);
    QFile::link(loop, dir.filePath("loop2.avi"));
    const QString text = dir.filePath("notes %2.avi"); // a "%2" in a name stays as it is
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("A text file, not a film.\n");
    notes.close();
    const QString longName = dir.filePath(QString(300, 'n') + ".avi");
    const QString details = English(Lng::Message::Error_Details).replace("%1", "");

    const struct
    {
        QString path;
        QString message; // the whole message, or its start before the engine's words
        bool engineSaysMore;
    } cases[] = {
        {dir.filePath("gone.avi"),
         English(Lng::Message::Error_Video_Missing, dir.filePath("gone.avi")), false},
        {dir.filePath("no folder/film.avi"),
         English(Lng::Message::Error_Video_Missing, dir.filePath("no folder/film.avi")), false},
        {folder, English(Lng::Message::Error_Video_Not_A_File, folder), false},
        {pipe, English(Lng::Message::Error_Video_Not_A_File, pipe), false},
        {"/dev/null", English(Lng::Message::Error_Video_Not_A_File, "/dev/null"), false},
        {loop, English(Lng::Message::Error_Video_Unreadable, loop, systemReason(ELOOP)), false},
        {longName,
         English(Lng::Message::Error_Video_Unreadable,
                 longName.left(150) + QChar(0x2026) + longName.right(150),
                 systemReason(ENAMETOOLONG)),
         false},
        {text, English(Lng::Message::Error_Video_Refused, text) + "\r\n\r\n" + details, true},
        {filmes->lixo,
         English(Lng::Message::Error_Video_Refused, filmes->lixo) + "\r\n\r\n" + details, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.left(100).toStdString());
        messages.clear();
        Films({Filme("Broken", c.path)});
        list.setRow(1);
        screen->Botao_Play_Click();
        ASSERT_TRUE(Esperar([&] { return !messages.isEmpty(); }));
        ASSERT_EQ(messages.size(), 1);
        if (c.engineSaysMore) {
            EXPECT_TRUE(messages[0].startsWith("Error:" + c.message)) << messages[0].toStdString();
            EXPECT_GT(messages[0].size(), ("Error:" + c.message).size()) << "the engine's words";
        } else {
            EXPECT_EQ(messages[0], "Error:" + c.message);
        }
        ExpectIdle();
    }
}

// Without its engine library the player names the file the installation
// lacks, or the one it cannot load with the loader's words.
TEST_F(VideoScreenTest, AnEngineThatCannotBeLoadedNamesItsFile)
{
    textos = [](const LanguageKey &k) { return English(k); };
    QTemporaryDir lib;
    const QString file = lib.filePath("libquorlen_player_engine.so");
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        if (damaged) {
            QFile broken(file);
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
            broken.write("not a library");
        }
        MakeScreen();
        player()->setEngineLoader([&] {
            return platform::engines::resolveIn(lib.path(), platform::engines::kPlayerLibrary,
                                                platform::engines::kPlayerEntry);
        });
        messages.clear();
        Films({Filme("Long", filmes->longo)});
        list.setRow(1);
        screen->Botao_Play_Click();
        ASSERT_TRUE(Esperar([&] { return !messages.isEmpty(); }));
        const QString expected = "Error:" + English(damaged ? Lng::Message::Error_Player_Damaged
                                                            : Lng::Message::Error_Player_Missing,
                                                    file);
        ASSERT_EQ(messages.size(), 1);
        if (damaged) {
            EXPECT_TRUE(messages[0].startsWith(expected + "\r\n\r\nDetails: "))
                << messages[0].toStdString();
            // The loader's own words, in the language it speaks here.
            ASSERT_EQ(::dlopen(QFile::encodeName(file).constData(), RTLD_NOW), nullptr);
            const QString loaderSays = QString::fromLocal8Bit(::dlerror());
            ASSERT_TRUE(loaderSays.startsWith(file + ": ")) << loaderSays.toStdString();
            // A long path is cut in its middle: the file's name and the
            // loader's reason end the message.
            EXPECT_TRUE(
                messages[0].contains(QFileInfo(file).fileName() + loaderSays.mid(file.size())))
                << messages[0].toStdString();
        } else {
            EXPECT_EQ(messages[0], expected);
        }
        ExpectIdle();
        EXPECT_FALSE(player()->hasEngine());
    }
}

// A film whose header reads but whose stream is damaged says so, with the
// decoder's or the demuxer's own words, instead of "ending" in silence (its
// sound alone played, or nothing); the intact film it was made from plays.
// GStreamer's sentence may be translated; the words of the library below it
// (in brackets) are not, and are what the test looks for. The player looks
// at a film two ways at once (GStreamer's AVI demuxer stalls on some
// damage either way), and the demuxer words a film cut after its header
// differently in each. The program clock stands still: the verdict comes
// from the film, not from a bound.
TEST_F(VideoScreenTest, AFilmWithAGoodHeaderAndADamagedStreamSaysWhy)
{
    textos = [](const LanguageKey &k) { return English(k); };
    const platform::ManualClock clock;
    const QDir dir(filmes->dir.path());
    const struct
    {
        const char *name;
        FilmDamage damage;
        QStringList words; // one of them
    } cases[] = {
        {"noise.avi", FilmDamage::GarbagePictures, {"Not a JPEG file: starts with 0x"}},
        {"zeros.avi", FilmDamage::ZeroPictures, {"Not a JPEG file: starts with 0x00 0x00"}},
        {"cut.avi",
         FilmDamage::CutAfterHeader,
         {"didn't receive a complete header", "Could not get/create index"}},
        {"mpeg-4 label.avi", FilmDamage::WrongCodec, {"no valid frames found"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString film = writeDamagedFilm(filmes->longo, dir.filePath(c.name), c.damage);
        ASSERT_FALSE(film.isEmpty());
        messages.clear();
        Films({Filme("Damaged", film)});
        list.setRow(1);
        screen->Botao_Play_Click();
        ASSERT_TRUE(test_support::waitUntil([&] { return !messages.isEmpty(); }))
            << "hung: silence";
        // One message, not one per failure: the player tells a film's first
        // failure alone, and a later one of this film would show as the next
        // film's message (the intact film's below, after the last).
        ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
        const QString expected = "Error:" + English(Lng::Message::Error_Video_Damaged, film) +
                                 "\r\n\r\n" + English(Lng::Message::Error_Details, "");
        EXPECT_TRUE(messages[0].startsWith(expected)) << messages[0].toStdString();
        EXPECT_TRUE(std::any_of(c.words.begin(), c.words.end(), [&](const QString &w) {
            return messages[0].contains(w);
        })) << messages[0].toStdString();
        ExpectIdle();
    }

    messages.clear();
    Films({Filme("Intact", filmes->longo)});
    PlayRow(1);
    ASSERT_TRUE(Esperar([&] { return !player()->currentFrame().isNull(); }));
    EXPECT_TRUE(Esperar([&] { return player()->currentPosition() >= 1.5; }));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_TRUE(player()->isPlaying());
}

// A broken film is told as soon as the player knows it is broken, from what
// the film does (GStreamer's error, decoders that give nothing, an end that
// comes before anything played or well before the film's length), never
// after a wait: the program clock stands still, so that no bound of the
// player's can pass. A film with nothing to play says so before a picture
// or a moment of it is shown, and every film leaves the idle screen, never
// a black one with Pause. The message names the cause: a damaged film with
// the words of the library below GStreamer where it has some (GStreamer's
// own sentence may be translated, these are not), a file the player cannot
// open with GStreamer's words.
TEST_F(VideoScreenTest, BrokenFilmsAreToldAtOnceAndLeaveTheIdleScreen)
{
    ASSERT_FALSE(filmes->mp4.isEmpty()) << "gst-launch-1.0 could not write an MP4";
    textos = [](const LanguageKey &k) { return English(k); };
    const platform::ManualClock clock;
    const QDir dir(filmes->dir.path());
    const QString empty = dir.filePath("empty.avi");
    const QString letter = dir.filePath("letter.mp4");
    for (const auto &[path, bytes] :
         {std::pair{empty, QByteArray()}, std::pair{letter, QByteArray("Dear all,\nsee you.\n")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    const auto damaged = [&](const char *name, const QString &film, FilmDamage damage) {
        return writeDamagedFilm(film, dir.filePath(name), damage);
    };
    const struct
    {
        const char *what;
        QString path;
        LanguageKey cause;
        // In the details: the library's words; "" when there are none; null
        // when they are GStreamer's own, in the language it speaks here.
        const char *words;
        bool playsAPart; // what lies before the damage plays first
    } cases[] = {
        {"an AVI whose stream and index are noise",
         damaged("noise stream.avi", filmes->longo, FilmDamage::NoiseAfterHeader),
         Lng::Message::Error_Video_Damaged, "Could not get/create index", false},
        {"an AVI cut in its first picture",
         damaged("cut avi.avi", filmes->longo, FilmDamage::CutInFirstPicture),
         Lng::Message::Error_Video_Damaged, "", false},
        {"an MP4 with its index first, cut after it",
         damaged("cut index.mp4", filmes->mp4, FilmDamage::CutAfterHeader),
         Lng::Message::Error_Video_Damaged, "", false},
        {"an MP4 with its index first, cut halfway",
         damaged("cut halfway.mp4", filmes->mp4, FilmDamage::CutHalfway),
         Lng::Message::Error_Video_Damaged, "", true},
        {"an empty file", empty, Lng::Message::Error_Video_Refused, nullptr, false},
        {"a letter", letter, Lng::Message::Error_Video_Refused, nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.path.isEmpty());
        messages.clear();
        Films({Filme("Broken", c.path)});
        list.setRow(1);
        screen->Botao_Play_Click();
        bool shown = false; // a picture, or a position past the start
        ASSERT_TRUE(test_support::waitUntil([&] {
            shown = shown || !player()->currentFrame().isNull() || player()->currentPosition() > 0;
            return !messages.isEmpty();
        })) << "hung: no message";
        ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
        const QString expected = "Error:" + English(c.cause, c.path);
        if (c.words && !*c.words) {
            EXPECT_EQ(messages[0], expected);
        } else {
            const QString details = "\r\n\r\n" + English(Lng::Message::Error_Details, "");
            EXPECT_TRUE(messages[0].startsWith(expected + details)) << messages[0].toStdString();
            EXPECT_GT(messages[0].size(), (expected + details).size()) << "the engine's words";
            if (c.words) {
                EXPECT_TRUE(messages[0].contains(c.words)) << messages[0].toStdString();
            }
        }
        EXPECT_TRUE(c.playsAPart || !shown) << "told only after it had played";
        ExpectIdle();
        EXPECT_FALSE(player()->isPlaying());
    }

    // Each film said one thing, and nothing of them is left over: a good
    // film plays after them without a word.
    messages.clear();
    Films({Filme("Intact", filmes->mp4)});
    PlayRow(1);
    ASSERT_TRUE(test_support::waitUntil([&] { return player()->currentPosition() >= 1; }))
        << "hung";
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_TRUE(player()->isPlaying());
}

// On a system that lacks GStreamer elements the player is made of, Play says
// which are missing instead of ending the program inside Qt; on one that has
// them but lacks what a film's format needs (its decoder, its demuxer), Play
// of that film names what is missing. Each case runs in a child process with
// a GStreamer of its own (see LimitedGStreamer.h).
TEST_F(VideoScreenTest, ASystemThatLacksMediaElementsSaysWhichOnPlay)
{
    QStringList noDemuxer = LimitedGStreamer::basePlugins();
    noDemuxer.removeAll("avi");
    noDemuxer << "jpeg";
    QStringList noSound = LimitedGStreamer::basePlugins();
    noSound.removeAll("autodetect");
    noSound << "jpeg";
    const struct
    {
        const char *what;
        QStringList plugins;
        QString message;
    } cases[] = {
        {"no plug-ins at all",
         {},
         English(Lng::Message::Error_Player_Elements_Missing,
                 "uridecodebin, decodebin, typefind, multiqueue, filesrc, input-selector, queue, "
                 "identity, fakesink, videoconvert, audioconvert, audioresample, volume, "
                 "autoaudiosink")},
        {"no sound output", noSound,
         English(Lng::Message::Error_Player_Elements_Missing, "autoaudiosink")},
        {"no decoder of the film's pictures", LimitedGStreamer::basePlugins(),
         English(Lng::Message::Error_Video_No_Decoder, filmes->longo, "JPEG decoder")},
        {"no reader of the film's container", noDemuxer,
         English(Lng::Message::Error_Video_No_Decoder, filmes->longo,
                 "Audio Video Interleave (AVI) demuxer")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const LimitedGStreamer gstreamer(c.plugins);
        const LimitedGStreamer::Run run =
            gstreamer.runTest("VideoScreenTest.PlayTheFilmOfTheParentTest", filmes->longo);
        EXPECT_FALSE(run.crashed) << run.output.right(3000).toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.right(3000).toStdString();
        // Each Play tells the cause once: a second failure of the first Play
        // would have shown as the second Play's message.
        EXPECT_EQ(run.said, QStringList(2, "Error:" + c.message));
    }
}

// The child of the test above: plays its film twice and tells the messages.
TEST_F(VideoScreenTest, PlayTheFilmOfTheParentTest)
{
    if (FilmOfTheParentTest().isEmpty())
        GTEST_SKIP() << "run by the test above, in a process of its own";
    textos = [](const LanguageKey &k) { return English(k); };
    Films({Filme("Film", FilmOfTheParentTest())});
    for (int plays = 1; plays <= 2; ++plays) {
        screen->Botao_Play_Click();
        ASSERT_TRUE(test_support::waitUntil([&] { return messages.size() >= plays; }))
            << "hung: no message";
        ExpectIdle();
    }
    for (const QString &m : messages)
        TellParent(m);
}

namespace {

// The real engine, with the events it raises kept so that a test can act
// out the engine failing in the middle of a film.
PlayerEngine::Events engineEvents;

PlayerEngine *CreateWatchedEngine(PlayerEngine::Events events, QStringList *missing)
{
    engineEvents = events;
    return quorlen_create_player(std::move(events), missing);
}

} // namespace

// An error of the engine once the film plays says that the film stopped,
// with the engine's words, and leaves the idle screen.
TEST_F(VideoScreenTest, AFilmThatFailsWhilePlayingSaysItStopped)
{
    textos = [](const LanguageKey &k) { return English(k); };
    player()->setEngineLoader([] {
        platform::engines::Engine engine;
        engine.entry = reinterpret_cast<QFunctionPointer>(&CreateWatchedEngine);
        return engine;
    });
    Films({Filme("Long", filmes->longo)});
    PlayRow(1);
    ASSERT_TRUE(engineEvents.failed);
    engineEvents.failed("Internal data stream error.");
    engineEvents.failed("Internal data stream error."); // told once
    EXPECT_EQ(messages,
              QStringList{"Error:" + English(Lng::Message::Error_Video_Stopped, filmes->longo) +
                          "\r\n\r\n" +
                          English(Lng::Message::Error_Details, "Internal data stream error.")});
    ExpectIdle();
    engineEvents = {};
}

namespace {

// The real engine, whose looks at a film wait where the test says: a look
// reads the program clock from its own thread, first as it starts, and this
// clock holds each look there (standing still, as the program clock of a
// test does) until the test lets that look go on.
struct HeldLooks
{
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;  // looks that have read the clock
    int released = 0; // looks 1 to `released` may go on
    int ended = 0;    // looks whose thread has ended
};
// For the program's life: a look's thread may end after its test.
HeldLooks heldLooks;

// Counts the end of its look's thread.
struct LookThreadEnd
{
    ~LookThreadEnd()
    {
        const std::lock_guard lock(heldLooks.mutex);
        ++heldLooks.ended;
        heldLooks.changed.notify_all();
    }
};

qint64 HeldClock()
{
    thread_local const LookThreadEnd end;
    thread_local int look = 0;
    std::unique_lock lock(heldLooks.mutex);
    if (look == 0) {
        look = ++heldLooks.started;
        heldLooks.changed.notify_all();
    }
    const bool released =
        heldLooks.changed.wait_for(lock, std::chrono::milliseconds(test_support::kHangMs),
                                   [] { return look <= heldLooks.released; });
    if (!released)
        ADD_FAILURE() << "hung: look " << look << " was never let go";
    return 0;
}

PlayerEngine *CreateEngineWithHeldLooks(PlayerEngine::Events events, QStringList *missing)
{
    events.clockMs = &HeldClock;
    return quorlen_create_player(std::move(events), missing);
}

} // namespace

// Opening the same file again drops the look at it and starts another.
// The dropped look ends without a verdict, which must not be taken for the
// new look's: a damaged film would then play unchecked. Here the dropped
// look ends first, while the new one is held, and the film is still told
// damaged, with the decoder's words, and shows nothing before.
TEST_F(VideoScreenTest, AFilmOpenedAgainIsJudgedByItsOwnLook)
{
    textos = [](const LanguageKey &k) { return English(k); };
    const QString film = writeDamagedFilm(
        filmes->longo, QDir(filmes->dir.path()).filePath("again.avi"), FilmDamage::GarbagePictures);
    ASSERT_FALSE(film.isEmpty());
    HeldLooks &looks = heldLooks;
    player()->setEngineLoader([] {
        platform::engines::Engine engine;
        engine.entry = reinterpret_cast<QFunctionPointer>(&CreateEngineWithHeldLooks);
        return engine;
    });
    const auto count = [&](const int HeldLooks::*what) {
        const std::lock_guard lock(looks.mutex);
        return looks.*what;
    };
    const auto release = [&](int upTo) {
        const std::lock_guard lock(looks.mutex);
        looks.released = upTo;
        looks.changed.notify_all();
    };
    Films({Filme("Damaged", film)});
    screen->playRow(1);
    ASSERT_TRUE(test_support::waitUntil([&] { return count(&HeldLooks::started) == 1; }))
        << "hung: no look";
    screen->playRow(1);
    ASSERT_TRUE(test_support::waitUntil([&] { return count(&HeldLooks::started) == 2; }))
        << "hung: no second look";

    // The first look, dropped, ends; whatever it hands over is handed over
    // before the second goes on.
    bool shown = false; // a picture, or a position past the start
    const auto watch = [&] {
        shown = shown || !player()->currentFrame().isNull() || player()->currentPosition() > 0;
    };
    release(1);
    ASSERT_TRUE(test_support::waitUntil([&] {
        watch();
        return count(&HeldLooks::ended) == 1;
    })) << "hung: the dropped look never ended";
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
        watch();
    }
    release(2);
    ASSERT_TRUE(test_support::waitUntil([&] {
        watch();
        return !messages.isEmpty();
    })) << "hung: no message";
    ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
    EXPECT_TRUE(messages[0].startsWith("Error:" + English(Lng::Message::Error_Video_Damaged, film)))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("Not a JPEG file: starts with 0x"))
        << messages[0].toStdString();
    EXPECT_FALSE(shown) << "the damaged film showed before its verdict";
    ExpectIdle();
}

TEST_F(VideoScreenTest, PlayWithNothingToPlayOpensNothing)
{
    // An empty list: only the pop-ups close.
    screen->Botao_Play_Click();
    screen->Botao_Seguinte_Click();
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(player()->URL(), "");

    // Start-up remembered one film's path, but the selected row has none.
    Films({Filme("Long", filmes->longo), Filme("No file", "")});
    screen->Faixa_em_Reproducao = filmes->longo;
    list.setRow(2);
    screen->Botao_Play_Click();
    EXPECT_EQ(messages, QStringList{"Information:Message/Error_Record_Not_Location"});
    EXPECT_EQ(player()->URL(), "");
    EXPECT_FALSE(screen->Timer_Duracao.isActive());
    EXPECT_TRUE(play->isVisible());
}

TEST_F(VideoScreenTest, SeekByPressAndDragOnTheBar)
{
    // While nothing is loaded the knob is hidden and a press does nothing.
    QTest::mouseClick(seekBar(), Qt::LeftButton, {}, QPoint(400, 3));
    EXPECT_EQ(seekBar()->knobLeft(), 0);

    // The window lays a track picture over the whole bar; presses still reach it.
    auto *track = new QLabel(seekBar());
    track->setGeometry(seekBar()->rect());
    track->show();

    Films({Filme("Long", filmes->longo)});
    PlayRow(1);
    screen->Botao_Pausa_Click();
    const double length = player()->duration();
    auto expectPosition = [&](double seconds) {
        EXPECT_TRUE(Esperar([&] { return std::abs(player()->currentPosition() - seconds) < 0.3; }))
            << "at " << player()->currentPosition() << ", wanted " << seconds;
    };

    // A press: the knob's right edge goes to the point, the film follows.
    QTest::mouseClick(seekBar(), Qt::LeftButton, {}, QPoint(400, 3));
    EXPECT_EQ(seekBar()->knobLeft(), 392);
    EXPECT_EQ(seekBar()->Image_Progresso()->width(), 392);
    const QImage drawn = seekBar()->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(395, 3), QColor(0xE9, 0x1E, 0x63)); // the knob, over the track
    expectPosition(std::floor((392 - 3) / 782.0f * length));

    // A drag far right stops at the right clamp; the seek comes at the release.
    QTest::mousePress(seekBar(), Qt::LeftButton, {}, QPoint(396, 3));
    QTest::mouseMove(seekBar(), QPoint(2000, 3));
    EXPECT_EQ(seekBar()->knobLeft(), 784);
    QTest::mouseRelease(seekBar(), Qt::LeftButton, {}, QPoint(2000, 3));
    expectPosition(std::floor(781 / 782.0f * length));
    EXPECT_FALSE(seekBar()->A_Arrastar_Slide());

    // A press at the very left asks for a time before the start: held at 0.
    QTest::mouseClick(seekBar(), Qt::LeftButton, {}, QPoint(1, 3));
    expectPosition(0);

    // A press in the end zone: the next tick of the seek-bar timer ends the film.
    QTest::mouseClick(seekBar(), Qt::LeftButton, {}, QPoint(799, 3));
    screen->Timer_Slider_Video_Timer();
    ExpectIdle();
    EXPECT_GE(closes, 4); // every click on the bar closes the pop-ups
}

TEST_F(VideoScreenTest, TimersMoveTheKnobAndWriteTheCaptions)
{
    Films({Filme("Long", filmes->longo)});
    PlayRow(1);
    ASSERT_TRUE(Esperar([&] { return player()->currentPosition() >= 1.2; }));
    screen->Botao_Pausa_Click();

    screen->Timer_Duracao_Timer();
    EXPECT_EQ(screen->Tempo_Estimado()->text(), "00:06  /  ");
    EXPECT_EQ(screen->Label_Duracao()->text(),
              Module_Video::Formatar_Duracao(player()->currentPosition()));
    EXPECT_EQ(screen->Label_Duracao()->x(),
              screen->Tempo_Estimado()->x() + screen->Tempo_Estimado()->width());

    screen->Timer_Slider_Video_Timer();
    const int expected =
        Module_Video::timerPosition(seekBar()->Geometria(), player()->currentPosition(), 6);
    EXPECT_EQ(seekBar()->knobLeft(), expected);
    EXPECT_GT(expected, 3);
    EXPECT_EQ(seekBar()->Image_Progresso()->width(), expected);
}

// The line reads "length  /  position". The length is the film's own,
// rounded as the position is, so that near its end the position does not
// read past it: at 5.6 s of a film of 5.7 s both read 00:06.
TEST_F(VideoScreenTest, TheLengthShownIsTheFilmsAndThePositionNeverPassesIt)
{
    const QString film = writeFilm(filmes->dir.path(), "five and seven tenths.avi", 5.7);
    ASSERT_FALSE(film.isEmpty());
    Films({Filme("Odd", film)});
    PlayRow(1);
    screen->Botao_Pausa_Click();
    EXPECT_NEAR(player()->duration(), 5.7, 0.05);
    player()->setCurrentPosition(5.6);
    ASSERT_TRUE(test_support::waitUntil([&] {
        return std::abs(player()->currentPosition() - 5.6) < 0.05;
    })) << "hung at "
        << player()->currentPosition();
    screen->Timer_Duracao_Timer();
    EXPECT_EQ(screen->Tempo_Estimado()->text(), "00:06  /  ");
    EXPECT_EQ(screen->Label_Duracao()->text(), "00:06");
}

// "__:__  /  __:__" reads as one caption: both halves are drawn in one grey.
TEST_F(VideoScreenTest, TimeCaptionsShareOneGrey)
{
    bar->setAutoFillBackground(true);
    QPalette dark = bar->palette();
    dark.setColor(QPalette::Window, QColor(0x19, 0x19, 0x19));
    bar->setPalette(dark);
    QLabel *captions[] = {screen->Tempo_Estimado(), screen->Label_Duracao()};
    for (QLabel *c : captions) {
        c->show();
        c->adjustSize();
    }
    captions[0]->move(26, 30);
    captions[1]->move(captions[0]->x() + captions[0]->width(), 30);
    const QImage picture = bar->grab().toImage();
    // The lightest pixel of each caption is its text colour (the underscores
    // are solid strokes).
    QRgb lightest[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const QRect r = captions[i]->geometry();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(picture.pixel(x, y)) > qGray(lightest[i]))
                    lightest[i] = picture.pixel(x, y);
    }
    EXPECT_GT(qGray(lightest[0]), 0x19 + 40) << "no text was drawn";
    EXPECT_EQ(QColor(lightest[0]), QColor(lightest[1]));
}

TEST_F(VideoScreenTest, VolumePopUpSetsThePlayerVolumeInSteps)
{
    Barra_Volume *popup = screen->Barra_Volume_();
    // At start the caption and the player agree.
    EXPECT_EQ(player()->volume(), 50);
    EXPECT_EQ(popup->Label_Slide_Som()->text(), "50");

    screen->Botao_Mudo_Click();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(closes, 0); // the speaker does not close the other pop-ups

    QWidget *track = popup->Picture_Slide_Som();
    const struct
    {
        int y;
        int volume;
    } presses[] = {{0, 100}, {11, 80}, {45, 50}, {81, 5}, {30, 70}};
    for (const auto &p : presses) {
        QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(2, p.y));
        EXPECT_EQ(popup->volumeKnobTop(), p.y);
        EXPECT_EQ(player()->volume(), p.volume) << p.y;
        EXPECT_EQ(popup->Label_Slide_Som()->text(), QString::number(p.volume));
        EXPECT_EQ(popup->Fundo_Slide_Som()->height(), p.y);
    }

    // Dragging the knob to the bottom stops at 83: the quietest step, never 0.
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(8, 32));
    QTest::mouseMove(track, QPoint(8, 300));
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(8, 300));
    EXPECT_EQ(popup->volumeKnobTop(), 83);
    EXPECT_EQ(player()->volume(), 5);

    // Hovering the knob re-applies its place.
    popup->setVolumeKnobTop(5);
    QTest::mouseMove(track, QPoint(8, 7));
    EXPECT_EQ(player()->volume(), 100);
    EXPECT_EQ(popup->Label_Slide_Som()->text(), "100");

    // A volume set on the player from elsewhere shows in the caption too.
    player()->setVolume(30);
    EXPECT_EQ(popup->Label_Slide_Som()->text(), "30");

    screen->Botao_Mudo_Click();
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(VideoScreenTest, PageFillingModeSurvivesTheLayoutAndHasWaysOut)
{
    Botao_FullScreen *strip = screen->Botao_FullScreen_();
    Frame_Video *page = screen->Frame_Video_();
    page->show();
    strip->show();
    EXPECT_EQ(page->geometry(), band);
    EXPECT_EQ(strip->geometry(), QRect(327, 125, 145, 5));

    // Hover lights the strip; the window's hover reset greys it again.
    QTest::mouseMove(strip, QPoint(10, 2));
    EXPECT_NE(strip->Cor(), Botao_FullScreen::restColor());
    screen->resetFullScreenButton();
    EXPECT_EQ(strip->Cor(), Botao_FullScreen::restColor());

    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(10, 2));
    EXPECT_TRUE(screen->Video_Tela_Cheia());
    EXPECT_EQ(maximises, 1);
    EXPECT_EQ(page->geometry(), window->rect());
    EXPECT_EQ(strip->geometry(), QRect(327, 0, 145, 5));
    EXPECT_EQ(strip->toolTip(), "Main/Button_FullScreen_2");
    EXPECT_EQ(screen->Player()->geometry(), page->rect());

    // The window's layout pass keeps the page over the whole window.
    screen->placeVideoFrame(band);
    EXPECT_EQ(page->geometry(), window->rect());

    // The strip again, Esc, or a double click on the page lead back.
    const std::function<void()> waysOut[] = {
        [&] { QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(10, 2)); },
        [&] { QTest::keyClick(window.get(), Qt::Key_Escape); },
        [&] { QTest::mouseDClick(page, Qt::LeftButton, {}, QPoint(5, 50)); },
    };
    int way = 0;
    for (const auto &leave : waysOut) {
        SCOPED_TRACE(way++);
        if (!screen->Video_Tela_Cheia())
            QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(10, 2));
        ASSERT_TRUE(screen->Video_Tela_Cheia());
        leave();
        EXPECT_FALSE(screen->Video_Tela_Cheia());
        EXPECT_EQ(page->geometry(), band);
        EXPECT_EQ(strip->geometry(), QRect(327, 125, 145, 5));
        EXPECT_EQ(strip->toolTip(), "Main/Button_FullScreen_1");
    }
}

TEST_F(VideoScreenTest, StretchAndThePlayersOwnFullScreen)
{
    Films({Filme("Long", filmes->longo)});
    PlayRow(1);
    ASSERT_TRUE(Esperar([&] { return !player()->currentFrame().isNull(); }));
    const QSize page = player()->size();
    ASSERT_EQ(page, band.size());

    // Stretched, the 160 x 120 picture fills the page's height, centred;
    // not stretched it keeps its own size.
    EXPECT_TRUE(player()->stretchToFit());
    EXPECT_EQ(player()->pictureRect(page), QRect(125, 0, 549, 412));
    screen->Botao_Ajustar_Click();
    EXPECT_FALSE(player()->stretchToFit());
    EXPECT_EQ(player()->pictureRect(page), QRect(320, 146, 160, 120));
    screen->Botao_Ajustar_Click();
    EXPECT_TRUE(player()->stretchToFit());

    // The player's own full screen, left by Esc or by a double click.
    const std::function<void(QWidget *)> waysOut[] = {
        [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); },
        [](QWidget *w) { QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(20, 20)); },
    };
    for (const auto &leave : waysOut) {
        screen->Botao_Ampliar_Click();
        ASSERT_TRUE(player()->fullScreen());
        QWidget *full = player()->fullScreenWindow();
        EXPECT_TRUE(full->isWindow());
        EXPECT_TRUE(full->isVisible());
        leave(full);
        EXPECT_FALSE(player()->fullScreen());
        EXPECT_TRUE(player()->isPlaying());
    }
    EXPECT_EQ(closes, 5); // Play and both buttons close the pop-ups; leaving is no click
}

} // namespace

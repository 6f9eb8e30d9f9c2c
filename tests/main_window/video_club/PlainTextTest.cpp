// Text from outside the program shown in the real main window: films of the
// catalogue, file names, a club server's answers, a language file and a
// setting, each holding markup. Every label, button and tip of every window
// shows the characters themselves, and nothing the markup names is read.
#include "tests/main_window/JanelaPrincipal.h"
#include "tests/media/club/SampleClub.h"
#include "tests/support/ClubIdle.h"
#include "tests/support/Hang.h"
#include "tests/support/HostileAnswers.h"
#include "tests/support/TestHttpServer.h"

#include "controls/isButton/isbutton.h"
#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/MessageText.h"
#include "main_window/Pages/LibraryPage.h"
#include "media/Club/ClubView.h"
#include "media/Video/VideoScreen.h"
#include "platform/System/ProgramClock.h"
#include "platform/Web/WebBrowser.h"
#include "tests/support/EditorControls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

using test_support::EditorControls;
using test_support::EditorOf;

namespace {

// A FIFO that blocks whoever opens it to read, and a watch that tells
// whether anybody did: opening its writing end without waiting succeeds only
// while a reader has it open. The watch lets the reader go at once (it reads
// an empty file), so a program that reads it fails the test instead of
// hanging it.
class WatchedFifo
{
public:
    WatchedFifo() : path_(dir_.filePath("cover.png"))
    {
        created_ = ::mkfifo(QFile::encodeName(path_).constData(), 0600) == 0;
        watch_ = std::thread([this] {
            while (!stop_) {
                const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    opened_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~WatchedFifo()
    {
        stop_ = true;
        watch_.join();
    }
    bool created() const { return created_; }
    bool opened() const { return opened_; }
    void forget() { opened_ = false; }
    QString path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
    bool created_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread watch_;
};

// What Qt makes of a tip: the text it shows, and whether it shows markup of
// the text's own (a picture, a link, a bold or slanted letter) or would load
// anything for it. A tip that looks like HTML is read as HTML.
struct ShownTip
{
    QString text;
    bool markup = false;
};

class ResourceWatch : public QTextDocument
{
public:
    bool asked = false;

protected:
    QVariant loadResource(int, const QUrl &) override
    {
        asked = true;
        return {};
    }
};

ShownTip shownTip(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return {tip, false};
    ResourceWatch document;
    document.setHtml(tip);
    bool markup = document.asked;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            markup = markup || format.isImageFormat() || format.isAnchor() ||
                     format.fontWeight() > QFont::Normal || format.fontItalic() ||
                     format.fontUnderline();
        }
    return {document.toPlainText(), markup};
}

QString nameOf(const QWidget *w)
{
    QString name = w->metaObject()->className() + QStringLiteral(" ") + w->objectName();
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        name = p->objectName() + '/' + name;
    return name;
}

// Walks every label, button and tip of every window: a fault for each that
// Qt would read as markup; the texts the others show go into `shown`.
QStringList markupFaults(QStringList &shown)
{
    QStringList faults;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        QList<QWidget *> widgets = top->findChildren<QWidget *>();
        widgets.prepend(top);
        for (QWidget *w : widgets) {
            // Qt's own tip label shows a tip, what setTip made of it.
            if (w->objectName() == QLatin1String("qtooltip_label")) {
                const ShownTip tip = shownTip(static_cast<QLabel *>(w)->text());
                if (tip.markup)
                    faults << "the tip shown reads its text as markup: " + tip.text.left(60);
                continue;
            }
            if (const auto *label = qobject_cast<QLabel *>(w)) {
                const Qt::TextFormat format = label->textFormat();
                if (format == Qt::RichText || format == Qt::MarkdownText ||
                    (format == Qt::AutoText && Qt::mightBeRichText(label->text())))
                    faults << nameOf(w) + " reads its text as markup: " + label->text().left(60);
                else
                    shown << label->text();
            }
            // A button's text is never markup (an '&' before a letter makes
            // it the access key, as designed).
            if (const auto *button = qobject_cast<QAbstractButton *>(w))
                shown << button->text();
            if (const auto *line = qobject_cast<QLineEdit *>(w))
                shown << line->text();
            if (const auto *box = qobject_cast<QPlainTextEdit *>(w))
                shown << box->toPlainText();
            // isButton draws its own tip, its text escaped (IsButtonTest).
            if (w->toolTip().isEmpty() || qobject_cast<controls::isButton *>(w))
                continue;
            const ShownTip tip = shownTip(w->toolTip());
            if (tip.markup)
                faults << nameOf(w) + " shows its tip as markup: " + w->toolTip().left(60);
            else
                shown << tip.text;
        }
    }
    return faults;
}

QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The walk over every window now, as one assertion with the stage's name;
// each text of `expected` must be shown somewhere as written (but for the
// line breaks a message box puts in to wrap it).
void expectPlain(const char *stage, const QStringList &expected)
{
    SCOPED_TRACE(stage);
    QStringList shown;
    const QStringList faults = markupFaults(shown);
    EXPECT_TRUE(faults.isEmpty()) << ('\n' + faults.join('\n')).toStdString();
    for (const QString &text : expected)
        EXPECT_TRUE(std::any_of(
            shown.begin(), shown.end(),
            [&](const QString &s) { return withoutSpaces(s).contains(withoutSpaces(text)); }))
            << "not shown as written: " << text.toStdString();
}

// Runs `action`, which opens a message box of the window; the walk runs on
// the box while it is up, then the box is answered with its No or OK.
void withBox(const char *stage, const QStringList &expected, const std::function<void()> &action)
{
    bool seen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<Form_Mensagem *>(top);
            if (!box || !box->isVisible() || seen)
                continue;
            seen = true;
            expectPlain(stage, expected);
            QWidget *answer = box->Botao_Nao->isVisible() ? box->Botao_Nao : box->Botao_Ok;
            QTest::mouseClick(answer, Qt::LeftButton, {}, answer->rect().center());
        }
    });
    watch.start(10);
    action();
    watch.stop();
    EXPECT_TRUE(seen) << stage << ": no message box";
}

void click(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    ASSERT_TRUE(test_support::waitForClubIdle(w)) << "hung: the club's requests never ended";
}

// The English language file with some of its texts replaced, section by
// section.
QByteArray languageWith(const QByteArray &english,
                        const QList<std::tuple<QByteArray, QByteArray, QString>> &changes)
{
    QByteArray out;
    QByteArray section;
    for (QByteArray line : english.split('\n')) {
        const QByteArray bare = line.trimmed();
        if (bare.startsWith('['))
            section = bare.mid(1, bare.indexOf(']') - 1);
        for (const auto &[inSection, key, text] : changes)
            if (section == inSection && bare.startsWith(key + '='))
                line = key + '=' + text.toUtf8() + (line.endsWith('\r') ? "\r" : "");
        out += line + '\n';
    }
    return out.chopped(1);
}

} // namespace

// A table of outside texts with markup, each put where the program takes it
// from, walked through the library, a message box, the club's pages and the
// online film: no label or tip reads one as markup, each shows as written,
// and a picture that the markup names is never opened.
TEST(PlainTextWindow, OutsideTextShowsAsWrittenInEveryLabelAndTip)
{
    // The club's time-outs wait on a clock that stands still: a starved
    // machine's answers come before them.
    platform::ManualClock relogio;
    WatchedFifo fifo;
    ASSERT_TRUE(fifo.created());
    {
        // The watch sees a reader, and lets it go.
        QFile reader(fifo.path());
        ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
        EXPECT_TRUE(reader.readAll().isEmpty());
    }
    ASSERT_TRUE(fifo.opened());
    fifo.forget();
    const QString image = QStringLiteral("<img src=\"%1\">").arg(fifo.path());
    const QString link = QStringLiteral("<a href=\"http://127.0.0.1:9/\">link</a>");

    // The catalogue's texts and file names.
    const QString film = "<b>Film</b> " + image;
    const QString category = image + " Drama";
    const QString type = link + " type";
    const QString actors = "<i>Actors</i> &amp; more";
    const QString comments = "<b>Comments</b> " + image;
    QTemporaryDir files;
    const QString video = files.filePath("<b>missing</b> " + image + ".avi");
    const QString cover = files.filePath("<b>cover</b>.png");
    // A language file's texts and a setting.
    const QString tab = QStringLiteral("<b>Library</b> tab");
    const QString closeTip = image + " Close";
    const QString question = QStringLiteral("<i>Delete</i> &amp; go?");
    const QString boxTip = link + " close";
    const QString sidebar = QStringLiteral("<b>Left</b>");
    // The club server's answers.
    const QStringList titles = {QStringLiteral("<img src=\"/dev/zero\">"), "<b>bold</b>",
                                image + " title", link, QStringLiteral("&amp; &lt;")};

    SampleClub club;
    TestHttpServer server([&club](const QByteArray &target) { return club.reply(target); });
    ASSERT_TRUE(server.listening());
    club.setRoot(server.root());
    const auto films = [&](const QString &key) {
        QList<QStringList> list;
        for (int i = 0; i < titles.size(); ++i) {
            QStringList f = club.film(key, i);
            f[1] = titles[i];
            f[3] = "<b>About</b> " + image; // the description
            f[4] = "<b>1</b>";              // day, month and year
            f[5] = image;
            f[6] = link;
            list << f;
        }
        return SampleClub::answer(list);
    };
    club.setPageReply("destaque", {200, films("destaque"), "text/xml"});
    for (const QString &key : SampleClub::genreKeys())
        club.setPageReply(key, {200, films(key), "text/xml"});

    TempProgramFolder folder;
    folder.write("Languages/Hostile.lng",
                 languageWith(folder.read("Languages/English.lng"),
                              {{"Main", "Tab_Library", tab},
                               {"Main", "Button_Close", closeTip},
                               {"Message", "Question_Delete_Record", question},
                               {"Message", "Button_Close", boxTip}}));
    folder.write("Options/Properties.ini",
                 "[Preferences]\nLanguage=Hostile\nCheck_For_Updates=0\nPosition_Sidebar=" +
                     sidebar.toUtf8() + "\n[Settings]\nFullScreen=False\n[Information]\nServer=" +
                     server.root().toUtf8() + "\n");
    auto window = test_support::OpenMainWindow(folder.path(), {}, {1200, 800});
    Form_Principal &w = *window;
    expectPlain("start", {tab, closeTip});

    // A film added through the editor, as a user would.
    EditorOf(w).Botao_Novo_Click();
    EditorControls(w).Text_Nome->setText(film);
    EditorControls(w).Text_Categoria->setText(category);
    EditorControls(w).Text_Tipo->setText(type);
    EditorControls(w).Text_Actores->setText(actors);
    EditorControls(w).Text_Observacoes->setPlainText(comments);
    EditorControls(w).Text_Directorio->setText(video);
    EditorControls(w).Text_Capa->setText(cover);
    EditorOf(w).Botao_Ok_Click();
    ASSERT_EQ(test_support::ListOf(w)->cells().Rows(), 2);
    test_support::ListOf(w)->cells().setRow(1);
    test_support::LibraryOf(w).Lista_Filmes_Click();
    expectPlain("library", {});
    EditorOf(w).Botao_Editar_Click();
    expectPlain("editor", {film, category, type, actors, comments, video, cover});
    EditorOf(w).Botao_Cancelar_Click();

    withBox("delete question", {question, film, boxTip},
            [&] { test_support::LibraryOf(w).deleteSelectedFilm(); });
    // A message bounds a value from outside, keeping its start and end: the
    // path is longer than that under a long temporary folder.
    withBox("missing film", {message_text::bounded(video)},
            [&] { test_support::VideoOf(w).playRow(1); });

    // The club: the featured films, a genre's tiles, a film's details and
    // the film online.
    click(test_support::Tab(w, 2));
    club::ClubView &clubView = test_support::ClubOf(w);
    ASSERT_TRUE(test_support::waitUntil([&] { return clubView.Grelha_Destaque().Rows() > 0; }))
        << "hung";
    expectPlain("featured", {titles[0]});
    click(clubView.Label_Cabecalho_Loja(2));
    ASSERT_TRUE(test_support::waitUntil([&] { return clubView.tileShown(0); })) << "hung";
    expectPlain("genre", titles);
    click(clubView.Picture_Resultado_Pesquisa(1));
    ASSERT_TRUE(clubView.Frame_Filme_Selecionado()->isVisible());
    expectPlain("details", {titles[1], "<b>1</b>"});
    // The film's name stands in the player bar until the page reports.
    click(clubView.Label_Assistir_Online());
    expectPlain("online", {titles[1]});
    ASSERT_TRUE(test_support::waitUntil([&] { return clubView.WebBrowser1()->hasView(); }))
        << "hung";
    expectPlain("page", {});

    EXPECT_FALSE(fifo.opened()) << "a picture named by markup was read";
}

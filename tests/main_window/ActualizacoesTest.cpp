// The version check against a local server, and the start of the updater.
#include "main_window/Verificacao_Versao.h"
#include "tests/main_window/JanelaPrincipal.h"

#include "controls/Q_Shape/q_shape.h"
#include "foundation/LanguageText.h"
#include "main_window/ProgramUpdates.h"
#include "platform/System/ProgramClock.h"
#include "tests/support/Hang.h"
#include "tests/support/HostileAnswers.h"
#include "tests/support/SanitizerHeap.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>
#include <optional>

namespace {

using test_support::waitUntil;

// Preferences with Check_For_Updates=0, so a window built from them starts no check of its own and
// each test starts checks itself; the start-up test shows that with 0 the server gets no request.
const QByteArray Sem_Verificacao = "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n";

// Builds a plain-text reply with the given HTTP status and body, so each case below differs only
// in status and body.
TestHttpServer::Reply Resposta(int estado, const QByteArray &corpo)
{
    return {estado, corpo, "text/plain"};
}

// The check asks without waiting; the test waits for its end.
bool checkEnded(Form_Principal &w)
{
    // False when waitUntil gives up while the window still reports a check in flight.
    return waitUntil([&] { return !test_support::UpdatesOf(w).checking(); });
}

// The outcome of a check against `servidor`, the test's server. A check
// the server holds ends only by its time-out: the clock is moved past it
// once the server has the request.
class Check
{
public:
    // The check starts in the initializer list. resultado_ is declared before pedido_, so the
    // callback writes into an optional that already exists. The lambda captures this, so a Check
    // must stay where it was built while the request can still answer.
    Check(platform::ManualClock &relogio, TestHttpServer &servidor)
        : relogio_(relogio), servidor_(servidor),
          pedido_(Verificacao_Versao::Verificar(
              servidor.root(), Verificacao_Versao::Tempo_Limite_ms,
              [this](Verificacao_Versao::Resultado r) { resultado_ = r; }))
    {
    }
    // Becomes true only once the callback has stored a Resultado.
    bool ended() const { return resultado_.has_value(); }
    // Lets the event loop run until the outcome, or until the server let
    // go; false when it hung.
    bool waitForServer()
    {
        // held() > 0 means the server has the request and is keeping it, so from here only a
        // release or the time-out can end the check.
        return waitUntil([&] { return ended() || servidor_.held() > 0; });
    }
    std::optional<Verificacao_Versao::Resultado> outcome() const { return resultado_; }
    // Moves the clock by `ms` and lets whatever that ends end.
    void advance(qint64 ms)
    {
        // ManualClock moves only when told, so the time-out fires here and never on its own during
        // the test.
        relogio_.advance(ms);
        // Runs the event loop once, so timers that fell due at the new time deliver before the
        // caller checks ended().
        QCoreApplication::processEvents();
    }

private:
    platform::ManualClock &relogio_;
    TestHttpServer &servidor_;
    std::optional<Verificacao_Versao::Resultado> resultado_;
    // Declared last so resultado_ is initialised before the request that fills it starts.
    platform::HttpRequest pedido_;
};

} // namespace

TEST(Actualizacoes, LocalVersionRunsTheNumbersTogether)
{
    EXPECT_EQ(Verificacao_Versao::localVersionText(),
              QString::number(QUORLEN_VERSION_MAJOR) + QString::number(QUORLEN_VERSION_MINOR) +
                  QString::number(QUORLEN_VERSION_REVISION));
    // Numbers, not texts: 1.0.10 is newer than 1.0.6.
    EXPECT_TRUE(Verificacao_Versao::hasNewerVersion("106", "1010"));
    // 2 is less than 106, so this is not newer, even though "2" sorts after "106" as text.
    EXPECT_FALSE(Verificacao_Versao::hasNewerVersion("106", "2"));
}

TEST(Actualizacoes, ServerAnswersDecideTheUpdateButton)
{
    // Before the window: the check's time-out waits on it.
    platform::ManualClock relogio;
    const QString local = Verificacao_Versao::localVersionText();
    // The versions one above and one below local, made as numbers, so the newer and older cases
    // hold for any version.
    const QByteArray mais = QByteArray::number(local.toLongLong() + 1);
    const QByteArray menos = QByteArray::number(local.toLongLong() - 1);
    struct Caso
    {
        const char *nome;
        TestHttpServer::Reply resposta;
        bool visivel_antes;
        bool visivel_depois;
    };
    // Each case gives the reply, the button's visibility before the check and the expected
    // visibility after it. A 404 leaves the button as it was in both directions. A body that does
    // not read as a number hides it, as does a time-out.
    const Caso casos[] = {
        {"newer", Resposta(200, mais), false, true},
        {"same", Resposta(200, local.toLatin1()), true, false},
        {"older", Resposta(200, menos), true, false},
        {"older but longer as text", Resposta(200, "99"), true, false},
        {"newer with a line break", Resposta(200, mais + "\r\n"), false, true},
        {"HTML page", Resposta(200, "<html><body>HTTP Error 500</body></html>"), true, false},
        {"empty body", Resposta(200, ""), true, false},
        {"404 keeps the button hidden", Resposta(404, mais), false, false},
        {"404 keeps the button shown", Resposta(404, ""), true, true},
        {"time-out", hostile::neverAnswering(), true, false},
    };
    // One window serves every case. Each case points it at a fresh server and sets the button
    // first, so the outcome cannot carry over from the case before.
    JanelaPrincipal j(Sem_Verificacao);
    Form_Principal &w = *j.janela;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TestHttpServer servidor([&](const QByteArray &) { return c.resposta; });
        test_support::UpdatesOf(w).setServer(servidor.root());
        test_support::Button(w, "Botao_Actualizar")->setVisible(c.visivel_antes);
        test_support::UpdatesOf(w).check();
        // A silent reply never answers. The clock goes to one millisecond before the time-out to
        // show the check has not given up and the button has not changed. The last millisecond
        // then ends it.
        if (c.resposta.silent) {
            // Nothing ends it but its time-out, and nothing before that.
            ASSERT_TRUE(waitUntil([&] { return !servidor.requests().isEmpty(); }))
                << "hung: the check never reached the server";
            relogio.advance(Verificacao_Versao::Tempo_Limite_ms - 1);
            QCoreApplication::processEvents();
            EXPECT_TRUE(test_support::UpdatesOf(w).checking())
                << "the check gave up before its time-out";
            EXPECT_EQ(test_support::Button(w, "Botao_Actualizar")->isVisible(), c.visivel_antes);
            relogio.advance(1);
        }
        ASSERT_TRUE(checkEnded(w)) << "hung: the check never ended";
        EXPECT_EQ(test_support::Button(w, "Botao_Actualizar")->isVisible(), c.visivel_depois);
        // Exactly one request per check, at this path with an empty query after the "?".
        EXPECT_EQ(servidor.requests(), QList<QByteArray>{"/quorlen/servidor/verificarversao.asp?"});
        EXPECT_TRUE(waitUntil([&] { return servidor.openConnections() == 0; }))
            << "hung: the check's connection stays open";
    }
    // No server at all: hidden, at once.
    const RefusingPort recusa;
    test_support::UpdatesOf(w).setServer(QStringLiteral("http://127.0.0.1:%1").arg(recusa.port()));
    test_support::Button(w, "Botao_Actualizar")->show();
    test_support::UpdatesOf(w).check();
    ASSERT_TRUE(checkEnded(w)) << "hung: the check never ended";
    EXPECT_FALSE(test_support::Button(w, "Botao_Actualizar")->isVisible());
}

// A hostile server can neither hold the start-up past the check's time-out
// nor swell the program: the check gives up, at its time-out or at the
// answer's bound, and the update button goes.
TEST(Actualizacoes, HostileServerEndsTheCheckWithinItsBounds)
{
    platform::ManualClock relogio;
    // The shared hostile servers, plus one that streams a body with no stated length and never
    // ends it.
    QList<hostile::Server> servidores = hostile::servers();
    servidores.append(
        {"an endless body of no length", hostile::Worst::Floods, [](const QByteArray &, int) {
             return hostile::held(hostile::endless(TestHttpServer::Stream::EndlessBody));
         }});
    for (const hostile::Server &hostil : servidores) {
        SCOPED_TRACE(hostil.name);
        TestHttpServer servidor;
        servidor.setHandler([&](const QByteArray &alvo) {
            // The index of the current request: it is already counted in requests(), so the first
            // request gets 0.
            return hostil.reply(alvo, int(servidor.requests().size()) - 1);
        });
        // Measures memory growth from here, so only this case's traffic counts against the 32 MiB
        // bound.
        const hostile::PeakMemory memoria;
        Check verificacao(relogio, servidor);
        ASSERT_TRUE(verificacao.waitForServer()) << "hung: the check never reached the server";
        ASSERT_FALSE(verificacao.ended()) << "the check ended while the server held it";
        // Bytes streamed while the server held the request are left out, so hasDoneItsWorst judges
        // only what was sent after the release.
        const qint64 antes = servidor.streamedBytes();
        servidor.release();
        ASSERT_TRUE(waitUntil([&] {
            // Either the check ended, or the server has sent its worst up to DefaultMaxBytes and
            // only the time-out is left.
            return verificacao.ended() || hostil.hasDoneItsWorst(servidor.streamedBytes() - antes,
                                                                 platform::Http::DefaultMaxBytes);
        })) << "hung: the check neither ended nor went on";
        // Still running, so only the time-out can end it: one millisecond short must not end it,
        // the last one must.
        if (!verificacao.ended()) {
            verificacao.advance(Verificacao_Versao::Tempo_Limite_ms - 1);
            EXPECT_FALSE(verificacao.ended()) << "the check gave up before its time-out";
            verificacao.advance(1);
        }
        ASSERT_TRUE(waitUntil([&] { return verificacao.ended(); }))
            << "hung: the time-out did not end the check";
        // Every hostile server ends with the button hidden.
        EXPECT_EQ(verificacao.outcome(), Verificacao_Versao::Resultado::Ocultar);
        EXPECT_TRUE(waitUntil([&] { return servidor.openConnections() == 0; }))
            << "hung: the check's connection stays open";
        EXPECT_LT(memoria.growthMiB(), 32.0);
    }
}

TEST(Actualizacoes, TheStartUpChecksOnlyWhenTheChoiceIsTicked)
{
    // The clock stands still: however slow the machine, the answer comes
    // before the time-out.
    platform::ManualClock relogio;
    const QString local = Verificacao_Versao::localVersionText();
    for (const bool marcado : {true, false}) {
        SCOPED_TRACE(marcado);
        const TestHttpServer::Reply resposta =
            Resposta(200, QByteArray::number(local.toLongLong() + 1));
        TestHttpServer servidor([&](const QByteArray &) { return resposta; });
        // Preferences built per round with the server's address, so the window's own start-up is
        // what starts the check.
        JanelaPrincipal j("[Preferences]\nCheck_For_Updates=" + QByteArray(marcado ? "1" : "0") +
                          "\n[Information]\nServer=" + servidor.root().toLatin1() + "\n");
        // With the choice unticked no check starts, so this passes at once and the server sees no
        // request.
        ASSERT_TRUE(checkEnded(*j.janela)) << "hung: the check never ended";
        EXPECT_EQ(servidor.requests().size(), marcado ? 1 : 0);
        // The answer is one above local, so the button shows only when a check actually ran.
        EXPECT_EQ(test_support::Button(*j.janela, "Botao_Actualizar")->isVisible(), marcado);
    }
}

TEST(Actualizacoes, LongAddressesAreReadWhole)
{
    platform::ManualClock relogio;
    // Longer than the 254 characters an interface text is cut to.
    const QByteArray pasta(300, 'p');
    const QByteArray sitio = "https://example.org/" + QByteArray(300, 's');
    const QString local = Verificacao_Versao::localVersionText();
    const TestHttpServer::Reply resposta =
        Resposta(200, QByteArray::number(local.toLongLong() + 1));
    TestHttpServer servidor([&](const QByteArray &) { return resposta; });
    JanelaPrincipal j("[Preferences]\nCheck_For_Updates=1\n[Information]\nServer=" +
                      servidor.root().toLatin1() + "/" + pasta + "\nWebsite=" + sitio + "\n");
    ASSERT_TRUE(checkEnded(*j.janela)) << "hung: the check never ended";
    EXPECT_EQ(test_support::UpdatesOf(*j.janela).website(), QString::fromLatin1(sitio));
    // The request path holds all 300 folder characters, which proves the Server value was not cut.
    EXPECT_EQ(servidor.requests(),
              QList<QByteArray>{"/" + pasta + "/quorlen/servidor/verificarversao.asp?"});
}

TEST(Actualizacoes, UpdateButtonStartsTheUpdaterAndCloses)
{
    JanelaPrincipal j(Sem_Verificacao);
    const QString marca = j.pasta.file("Options/ran");
    // The updater is a shell script that creates a marker file, so the test can see that it
    // actually ran.
    j.pasta.write("Options/Update", "#!/bin/sh\ntouch \"" + marca.toUtf8() + "\"\n");
    // Owner execute permission lets the script start. The second test leaves this out to get an
    // updater that cannot start.
    QFile::setPermissions(j.pasta.file("Options/Update"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Form_Principal &w = *j.janela;
    test_support::Button(w, "Botao_Actualizar")->show();
    // Shown first, so the check below proves the click hides it.
    test_support::Control(w, "Frame_Tema")->show();
    // Clicks at (3, 3), inside the button, rather than at its centre.
    QTest::mouseClick(test_support::Button(w, "Botao_Actualizar"), Qt::LeftButton, {}, {3, 3});
    EXPECT_FALSE(test_support::UpdatesOf(w).updaterFailedToStart());
    EXPECT_FALSE(test_support::Control(w, "Frame_Tema")->isVisible());
    EXPECT_FALSE(w.isVisible());
    // Closing saved the window state.
    EXPECT_FALSE(j.Preferencia("Settings", "Visualization").isEmpty());
    // The updater runs apart from the window, so the marker can appear only after the click
    // returns.
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(marca); })) << "hung: the updater never ran";
}

TEST(Actualizacoes, MissingUpdaterIsReportedAndTheWindowStays)
{
    JanelaPrincipal j(Sem_Verificacao);
    Form_Principal &w = *j.janela;
    // Missing, then present but not executable.
    for (bool presente : {false, true}) {
        SCOPED_TRACE(presente);
        // Written without execute permission, so starting it fails just as with a missing file.
        if (presente)
            j.pasta.write("Options/Update", "not a program");
        // Cleared each round, so exactly one message is expected per failed start.
        j.mensagens.clear();
        test_support::Button(w, "Botao_Actualizar")->show();
        QTest::mouseClick(test_support::Button(w, "Botao_Actualizar"), Qt::LeftButton, {}, {3, 3});
        EXPECT_TRUE(test_support::UpdatesOf(w).updaterFailedToStart());
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(j.mensagens.size(), 1);
        // The expected text is "Error: " followed by the language file's Error_Update_Not_Started
        // text.
        EXPECT_EQ(j.mensagens[0], "Error: " + languageText(Lng::Message::Error_Update_Not_Started,
                                                           j.pasta.file("Languages/English.lng")));
    }
}

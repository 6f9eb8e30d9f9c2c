// The version check against a local server, and the start of the updater.
#include "main_window/Verificacao_Versao.h"
#include "tests/main_window/JanelaPrincipal.h"

#include "foundation/LanguageText.h"
#include "tests/support/HostileAnswers.h"
#include "tests/support/SanitizerHeap.h"
#include "tests/support/StallMeter.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>
#include <optional>

namespace {

const QByteArray Sem_Verificacao = "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n";

TestHttpServer::Reply Resposta(int estado, const QByteArray &corpo)
{
    return {estado, corpo, "text/plain"};
}

// A server that takes the request and never answers within any time-out.
TestHttpServer::Reply noAnswer()
{
    TestHttpServer::Reply resposta = Resposta(200, "");
    resposta.delayMs = 600000;
    return resposta;
}

// The check asks without waiting; the test waits for its end.
bool checkEnded(Form_Principal &w)
{
    return QTest::qWaitFor([&] { return !w.updates().checking(); }, 30000);
}

void checkAndWait(Form_Principal &w)
{
    w.Verificar_Actualizacoes();
    ASSERT_TRUE(checkEnded(w));
}

Verificacao_Versao::Resultado outcomeOf(const QString &servidor, int tempoMs)
{
    std::optional<Verificacao_Versao::Resultado> resultado;
    const platform::HttpRequest pedido = Verificacao_Versao::Verificar(
        servidor, tempoMs, [&](Verificacao_Versao::Resultado r) { resultado = r; });
    // A minute only bounds a hang; a check that never ends is a failure,
    // never the answer "keep".
    if (!QTest::qWaitFor([&] { return resultado.has_value(); }, 60000))
        ADD_FAILURE() << "the version check gave no outcome";
    return resultado.value_or(Verificacao_Versao::Resultado::Manter);
}

} // namespace

TEST(Actualizacoes, LocalVersionRunsTheNumbersTogether)
{
    EXPECT_EQ(Verificacao_Versao::localVersionText(),
              QString::number(QUORLEN_VERSION_MAJOR) + QString::number(QUORLEN_VERSION_MINOR) +
                  QString::number(QUORLEN_VERSION_REVISION));
    // Numbers, not texts: 1.0.10 is newer than 1.0.6.
    EXPECT_TRUE(Verificacao_Versao::hasNewerVersion("106", "1010"));
    EXPECT_FALSE(Verificacao_Versao::hasNewerVersion("106", "2"));
}

TEST(Actualizacoes, ServerAnswersDecideTheUpdateButton)
{
    const QString local = Verificacao_Versao::localVersionText();
    const QByteArray mais = QByteArray::number(local.toLongLong() + 1);
    const QByteArray menos = QByteArray::number(local.toLongLong() - 1);
    struct Caso
    {
        const char *nome;
        TestHttpServer::Reply resposta;
        bool visivel_antes;
        bool visivel_depois;
    };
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
        {"time-out", noAnswer(), true, false},
    };
    JanelaPrincipal j(Sem_Verificacao);
    Form_Principal &w = *j.janela;
    w.updates().setCheckTimeout(300);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TestHttpServer servidor([&](const QByteArray &) { return c.resposta; });
        w.updates().setServer(servidor.root());
        test_support::Button(w, "Botao_Actualizar")->setVisible(c.visivel_antes);
        checkAndWait(w);
        EXPECT_EQ(test_support::Button(w, "Botao_Actualizar")->isVisible(), c.visivel_depois);
        EXPECT_EQ(servidor.requests(), QList<QByteArray>{"/quorlen/servidor/verificarversao.asp?"});
    }
    // No server at all: hidden, no waiting beyond the time-out.
    w.updates().setServer("http://127.0.0.1:1");
    test_support::Button(w, "Botao_Actualizar")->show();
    checkAndWait(w);
    EXPECT_FALSE(test_support::Button(w, "Botao_Actualizar")->isVisible());
}

// A hostile server cannot hold the start-up past the check's time-out nor
// swell the program: the check gives up and the update button stays hidden.
TEST(Actualizacoes, HostileServerEndsTheCheckWithinItsBounds)
{
    using Stream = TestHttpServer::Stream;
    constexpr int kTimeout = 2000;
    // What the end of the check may take past its time-out: under
    // AddressSanitizer, with the test programs run side by side, the test's
    // own server (on this thread) and the check run several times slower.
#ifdef QUORLEN_TEST_ASAN
    constexpr int kSlackMs = 3000;
#else
    constexpr int kSlackMs = 1000;
#endif
    for (const Stream stream :
         {Stream::EndlessChunked, Stream::EndlessBody, Stream::EndlessHeaders, Stream::Trickle}) {
        SCOPED_TRACE(int(stream));
        TestHttpServer::Reply reply = stream == Stream::Trickle
                                          ? hostile::slowBody(QByteArray(4096, '9'), 1, 20)
                                          : hostile::endless(stream);
        TestHttpServer servidor([&](const QByteArray &) { return reply; });
        const hostile::PeakMemory memoria;
        // The window thread's own time: a starved processor does not
        // stretch it, a check that holds the start does.
        const test_support::ThreadClock relogio;
        EXPECT_EQ(outcomeOf(servidor.root(), kTimeout), Verificacao_Versao::Resultado::Ocultar);
        EXPECT_LT(relogio.elapsed(), kTimeout + kSlackMs);
        EXPECT_LT(memoria.growthMiB(), 32.0);
    }
}

TEST(Actualizacoes, TheStartUpChecksOnlyWhenTheChoiceIsTicked)
{
    const QString local = Verificacao_Versao::localVersionText();
    for (const bool marcado : {true, false}) {
        SCOPED_TRACE(marcado);
        const TestHttpServer::Reply resposta =
            Resposta(200, QByteArray::number(local.toLongLong() + 1));
        TestHttpServer servidor([&](const QByteArray &) { return resposta; });
        JanelaPrincipal j("[Preferences]\nCheck_For_Updates=" + QByteArray(marcado ? "1" : "0") +
                          "\n[Information]\nServer=" + servidor.root().toLatin1() + "\n");
        ASSERT_TRUE(checkEnded(*j.janela));
        EXPECT_EQ(servidor.requests().size(), marcado ? 1 : 0);
        EXPECT_EQ(test_support::Button(*j.janela, "Botao_Actualizar")->isVisible(), marcado);
    }
}

TEST(Actualizacoes, LongAddressesAreReadWhole)
{
    // Longer than the 254 characters an interface text is cut to.
    const QByteArray pasta(300, 'p');
    const QByteArray sitio = "https://example.org/" + QByteArray(300, 's');
    const QString local = Verificacao_Versao::localVersionText();
    const TestHttpServer::Reply resposta =
        Resposta(200, QByteArray::number(local.toLongLong() + 1));
    TestHttpServer servidor([&](const QByteArray &) { return resposta; });
    JanelaPrincipal j("[Preferences]\nCheck_For_Updates=1\n[Information]\nServer=" +
                      servidor.root().toLatin1() + "/" + pasta + "\nWebsite=" + sitio + "\n");
    ASSERT_TRUE(checkEnded(*j.janela));
    EXPECT_EQ(j.janela->updates().website(), QString::fromLatin1(sitio));
    EXPECT_EQ(servidor.requests(),
              QList<QByteArray>{"/" + pasta + "/quorlen/servidor/verificarversao.asp?"});
}

TEST(Actualizacoes, UpdateButtonStartsTheUpdaterAndCloses)
{
    JanelaPrincipal j(Sem_Verificacao);
    const QString marca = j.pasta.file("Options/ran");
    j.pasta.write("Options/Update", "#!/bin/sh\ntouch \"" + marca.toUtf8() + "\"\n");
    QFile::setPermissions(j.pasta.file("Options/Update"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Form_Principal &w = *j.janela;
    test_support::Button(w, "Botao_Actualizar")->show();
    test_support::Control(w, "Frame_Tema")->show();
    QTest::mouseClick(test_support::Button(w, "Botao_Actualizar"), Qt::LeftButton, {}, {3, 3});
    EXPECT_FALSE(w.updates().updaterFailedToStart());
    EXPECT_FALSE(test_support::Control(w, "Frame_Tema")->isVisible());
    EXPECT_FALSE(w.isVisible());
    // Closing saved the window state.
    EXPECT_FALSE(j.Preferencia("Settings", "Visualization").isEmpty());
    // (A minute only bounds a hang: a starved processor takes long.)
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marca); }, 60000));
}

TEST(Actualizacoes, MissingUpdaterIsReportedAndTheWindowStays)
{
    JanelaPrincipal j(Sem_Verificacao);
    Form_Principal &w = *j.janela;
    // Missing, then present but not executable.
    for (bool presente : {false, true}) {
        SCOPED_TRACE(presente);
        if (presente)
            j.pasta.write("Options/Update", "not a program");
        j.mensagens.clear();
        test_support::Button(w, "Botao_Actualizar")->show();
        QTest::mouseClick(test_support::Button(w, "Botao_Actualizar"), Qt::LeftButton, {}, {3, 3});
        EXPECT_TRUE(w.updates().updaterFailedToStart());
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(j.mensagens.size(), 1);
        EXPECT_EQ(j.mensagens[0], "Error: " + languageText(Lng::Message::Error_Update_Not_Started,
                                                           j.pasta.file("Languages/English.lng")));
    }
}

/*
 * Verificar trims the server address, appends the request path and starts an HTTP request, and the
 * answer is turned into a button outcome by resultadoDe. That outcome compares the trimmed,
 * all-digit body with this build's version digits. Both are compared as whole numbers after
 * leading zeros are dropped, so length decides before character order. No state is shared between
 * calls.
 */
#include "main_window/Verificacao_Versao.h"

#include "platform/System/Version.h"

#include "platform/Net/Http.h"

#include <QUrl>

namespace Verificacao_Versao {

QString localVersionText()
{
    return QString::number(platform::Version::major()) +
           QString::number(platform::Version::minor()) +
           QString::number(platform::Version::revision());
}

namespace {

bool onlyDigits(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString withoutLeadingZeros(const QString &digitos)
{
    qsizetype i = 0;
    // Stops one short of the end so that an all-zero string keeps its last digit: "000" gives "0",
    // never an empty string.
    while (i + 1 < digitos.size() && digitos.at(i) == QLatin1Char('0'))
        ++i;
    return digitos.mid(i);
}

// Compares two digit strings as whole numbers of any length.
int compareNumbers(const QString &a, const QString &b)
{
    const QString x = withoutLeadingZeros(a);
    const QString y = withoutLeadingZeros(b);
    // Once leading zeros are gone, the longer string is the larger number: "0042" against "7"
    // compares "42" with "7" and wins on length alone.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    // At equal length, character order equals numeric order because only digits reach here; the
    // result is a sign, not only -1 or 1.
    return x.compare(y);
}

} // namespace

bool hasNewerVersion(const QString &local, const QByteArray &resposta)
{
    const QString remota = QString::fromLatin1(resposta).trimmed();
    // A local text that is not all digits also gives false, so a malformed build version never
    // shows the button.
    if (!onlyDigits(remota) || !onlyDigits(local))
        return false;
    return compareNumbers(local, remota) < 0;
}

Resultado resultadoDe(const platform::HttpResponse &resposta)
{
    // Tested before the status, so the status of an unfinished response is never read.
    if (!resposta.completed())
        return Resultado::Ocultar;
    if (resposta.status != 200)
        return Resultado::Manter;
    return hasNewerVersion(localVersionText(), resposta.body) ? Resultado::Mostrar
                                                              : Resultado::Ocultar;
}

platform::HttpRequest Verificar(const QString &servidor, int tempoLimiteMs,
                                std::function<void(Resultado)> feito)
{
    QString base = servidor.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base + QLatin1String(Caminho_Pedido));
    // An empty address asks for nothing: the request fails as not a web one.
    if (base.isEmpty() || !url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        url = QUrl();
    return platform::Http::start(
        url,
        [feito = std::move(feito)](const platform::HttpResponse &resposta) {
            // An empty callback still lets the request run; its outcome is then dropped.
            if (feito)
                feito(resultadoDe(resposta));
        },
        tempoLimiteMs);
}

} // namespace Verificacao_Versao

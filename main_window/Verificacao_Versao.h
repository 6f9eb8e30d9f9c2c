#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Net/Http.h"

#include <functional>

// The online version check, kept apart from the window so that the rule can be
// tested on its own.
namespace Verificacao_Versao {

// Path appended to the server address; it ends in "?" and carries no query.
inline constexpr const char *Caminho_Pedido = "/quorlen/servidor/verificarversao.asp?";

// Upper bound of the request: a dead server must not hold up the start-up.
inline constexpr int Tempo_Limite_ms = 5000;

// Major, minor and revision of this build written together: 1.0.6 gives "106".
QString localVersionText();

// True when the server's body names a newer version than `local`. Only a
// trimmed body of digits counts (an error page or an empty body never does),
// and the two are compared as whole numbers, so "1010" is newer than "106".
bool hasNewerVersion(const QString &local, const QByteArray &resposta);

// What the check does with the update button.
enum class Resultado { Mostrar, Ocultar, Manter };

// What a server's answer asks of the update button. No answer (refused,
// time-out) hides the button; a complete answer with another status than 200
// leaves it as it is; a 200 answer shows it only for a newer version.
Resultado resultadoDe(const platform::HttpResponse &resposta);

// Asks `servidor` (scheme and host, e.g. "http://example.org") for the latest
// version without waiting for it; `feito` gets the outcome later, on this
// thread, unless the handle has been dropped by then. An address that is no
// web address hides the button (told as late as an answer).
platform::HttpRequest Verificar(const QString &servidor, int tempoLimiteMs,
                                std::function<void(Resultado)> feito);

} // namespace Verificacao_Versao

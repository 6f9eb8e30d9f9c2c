#include "foundation/Idioma.h"

namespace Idioma {

bool Nome_Valido(const QString &) { return false; }
QString Caminho_Ficheiro(const platform::ProgramFolder &folder, const QString &)
{
    return folder.file(QStringLiteral("Languages/.lng"));
}
QStringList Listar_Idiomas(const platform::ProgramFolder &) { return {}; }

} // namespace Idioma

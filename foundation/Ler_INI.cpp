#include "foundation/Ler_INI.h"

QString Ler_INI(const QString &, const QString &, const QString &) { return {}; }
QString Ler_INI_Inteiro(const QString &, const QString &, const QString &) { return {}; }
void Escrever_INI(const QString &, const QString &, const QString &, const QString &) {}

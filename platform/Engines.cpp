#include "platform/Engines.h"

#include <QCoreApplication>
#include <QLibrary>

#include <dlfcn.h>

namespace platform::engines {

QString folder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/lib");
}

QFunctionPointer resolve(const char *library, const char *entry, QString *error)
{
    QLibrary file(folder() + QStringLiteral("/lib%1.so").arg(QLatin1String(library)));
    // Never unloaded: objects made by the library live until the program ends.
    if (file.load()) {
        if (QFunctionPointer f = file.resolve(entry))
            return f;
    }
    // Linked into this program already (test programs link the engines).
    if (void *f = ::dlsym(RTLD_DEFAULT, entry))
        return reinterpret_cast<QFunctionPointer>(f);
    if (error)
        *error = file.errorString();
    return nullptr;
}

} // namespace platform::engines

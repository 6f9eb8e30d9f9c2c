#include "platform/System/Engines.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace platform::engines {

QString folder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/lib");
}

Engine resolveIn(const QString &libraryFolder, const char *library, const char *entry)
{
    Engine found;
    found.file = libraryFolder + QStringLiteral("/lib%1.so").arg(QLatin1String(library));
    // A dangling link is as missing as no file at all; anything else that
    // stands there is tried, and the loader says what is wrong with it.
    if (!QFileInfo::exists(found.file)) {
        found.problem = Engine::Problem::Missing;
        return found;
    }
    QLibrary loaded(found.file);
    // Never unloaded: objects made by the library live until the program ends.
    if (!loaded.load()) {
        found.problem = Engine::Problem::Unloadable;
        found.reason = loaded.errorString();
        return found;
    }
    found.entry = loaded.resolve(entry);
    if (!found.entry) {
        // Qt keeps no words of its own for a symbol that is not there.
        found.problem = Engine::Problem::NoEntry;
        found.reason = QStringLiteral("undefined symbol: %1").arg(QLatin1String(entry));
    }
    return found;
}

Engine resolve(const char *library, const char *entry)
{
    Engine found = resolveIn(folder(), library, entry);
    if (found)
        return found;
    // Linked into this program already (test programs link the engines).
    if (void *f = ::dlsym(RTLD_DEFAULT, entry)) {
        found.entry = reinterpret_cast<QFunctionPointer>(f);
        found.problem = Engine::Problem::None;
        found.reason.clear();
    }
    return found;
}

} // namespace platform::engines

#pragma once

#include <QString>

namespace platform {

// The program's version resource, fixed at build time by CMake.
struct Version
{
    static QString productName() { return QStringLiteral(QUORLEN_PRODUCT_NAME); }
    static int major() { return QUORLEN_VERSION_MAJOR; }
    static int minor() { return QUORLEN_VERSION_MINOR; }
    static int revision() { return QUORLEN_VERSION_REVISION; }
    static QString legalCopyright() { return QStringLiteral(QUORLEN_LEGAL_COPYRIGHT); }
};

} // namespace platform

#pragma once

#include <QString>

// Paths of the build and source trees, for tests that need the built data files (master, catalogue)
// or the resources.
inline QString buildDir() {
    return QStringLiteral(VENTILARI_BUILD_DIR);
}
inline QString sourceDir() {
    return QStringLiteral(VENTILARI_SOURCE_DIR);
}

#pragma once

#include <QColor>

// The desktop colours the windows were designed with, taken from the application's palette so that they
// follow the desktop's theme.
namespace SystemColours {

QColor appWorkspace();   // background of workspaces and side bars
QColor highlightText();  // text on a highlight or workspace background
QColor inactiveBorder(); // subdued text, e.g. the title of a disabled button

} // namespace SystemColours

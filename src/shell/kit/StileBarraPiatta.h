#pragma once

class QToolBar;

namespace modGenerale {

// Gives the toolbar the flat button style (buttons raise only under the pointer). Never fails.
void StileBarraPiatta(QToolBar* toolbar);

} // namespace modGenerale

#pragma once

#include "shell/modLavori.h"

class QWidget;

// How the job operations get a project window: made, given its paths, Tag and caption, bound to its job and
// shown maximised among the windows of the host the job operations give it.
namespace FabbricaProgetto {

// A window that fails to bind is destroyed and the failure passes to the job operation.
QWidget* CreaFinestra(const modLavori::FinestraNuova& nuova);

// Hands CreaFinestra to the job operations.
void Installa();

} // namespace FabbricaProgetto

// Compiled as a library of the subsystem-logic layer is. The first two includes (a lower layer and the
// file's own layer) must be found, the third reaches up to the windows and must not be: the build fails
// on it, and only on it.
#include "core/Database.h"
#include "drawing/ImpostazioniDisegno.h"
#include "shell/mMain.h"

// Compiled as the pipe network's core is, on the core layer. The first two includes (the core and the
// network core itself) must be found; the third, the drawing control, must not: the build fails on it.
#include "core/AppError.h"
#include "network/core/TrattoRete.h"
#include "platform/cad/DrawingStore.h"

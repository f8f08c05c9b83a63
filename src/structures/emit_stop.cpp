#include "structures/emit_stop.h"

// Nothing to do: the type exists so that content naming it loads.

TORNADO_REGISTER_COMPONENT(EmitStop);

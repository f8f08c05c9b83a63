// The component types of the game's structures subsystem.
#include "platform/registry.h"
#include "structures/delete_objecttimer.h"
#include "structures/desable.h"
#include "structures/destroy_game_obj.h"
#include "structures/emit_stop.h"
#include "structures/enable_timer.h"
#include "structures/fade_out.h"
#include "structures/material_change.h"
#include "structures/particalstart.h"
#include "structures/power_on.h"
#include "structures/sink_speed.h"
#include "structures/sinkobjects.h"
#include "structures/smoke_stack.h"
#include "structures/splash.h"
#include "structures/walldestroy.h"

// Adds the fourteen structure component types to the registry it is given, one call per type. Each
// type is a template argument here, so its header has to be included above; a new structure
// component needs both its include and its own add line in this list.
void register_structures_components(engine::ComponentRegistry& r) {
    r.add<Walldestroy>();
    r.add<particalstart>();
    r.add<MaterialChange>();
    r.add<PowerON>();
    r.add<SmokeStack>();
    r.add<Sinkobjects>();
    r.add<SinkSpeed>();
    r.add<Splash>();
    r.add<FadeOut>();
    r.add<DestroyGameOBJ>();
    r.add<DeleteObjecttimer>();
    r.add<desable>();
    r.add<EmitStop>();
    r.add<EnableTimer>();
}

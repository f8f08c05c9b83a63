// Makes a scene object breakable: houses, trees, fuel stations, silos, roof
// tiles, turbine parts, aircraft, vehicle parts, armed objects and the
// missile catcher. A break brings a broken version into being in its place.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/refs.h"
#include "platform/registry.h"

class Walldestroy : public engine::Component {
  public:
    static constexpr std::string_view kType = "Walldestroy";
    bool GoHighARMED = false;      // armed once it reaches the high zone
    bool ARMEDspawn = false;       // armed: the fuse runs and a landing breaks it
    bool particaltrigger = false;  // removes any "Scud" that touches it
    bool Sparks = false;           // vehicle part that sparks when it lands
    engine::ObjectHandle SparksIT;
    bool Rooftile = false;
    bool planechopper = false;
    bool Silo = false;
    bool SiloSub = false;
    bool FuelStation = false;
    bool WindowHouse = false;
    bool Trees = false;
    bool DeleteSpawnT = false;
    bool WindTurbine = false;
    engine::MaterialRef mytexture;   // the damaged look
    engine::ObjectHandle Vehicle;    // body re-dressed by a sparking part
    engine::TemplateList Wall;       // broken versions for landings, the fuse, aircraft, silos
    engine::TemplateList WindowExp;  // broken versions for the destruction volume, vehicles, "Gen1"
    engine::ObjectHandle Plane;      // aircraft body: the broken version takes its place
    engine::ObjectHandle PlaneMain;  // aircraft root, removed with the body
    engine::TemplateList DestroyPopup;
    bool PopUPS = false;
    static void describe(engine::Fields<Walldestroy>& f);

    void on_start() override;
    void on_trigger_begin(engine::SceneObject& other) override;
    void on_collision_begin(engine::SceneObject& other) override;

  private:
    engine::Routine SetExplosion();  // the armed fuse
    engine::Routine Timer3();        // a released turbine part gains its weight

    // Picks a template from `list` and brings a copy into being at `position`
    // and `rotation`, at this object's local scale when `own_scale`. An empty
    // list brings nothing.
    engine::SceneObject* break_into(const engine::TemplateList& list, engine::Vec3 position,
                                    engine::Quat rotation, bool own_scale = false);
    engine::SceneObject* break_here(const engine::TemplateList& list, bool own_scale = false);
    void popup_step();
    void dress(const engine::ObjectHandle& target);
    void remove_self(double delay = 0.0);

    // Latches: false until the first frame, then each fires once.
    bool off = false;     // aircraft, silo, sparks, roof tile, silo part, start of the fuse
    bool off2 = false;    // armed landing and the "File1" break
    bool off4 = false;    // house, tree, fuel station and vanishing object, shared
    bool onoff5 = false;  // release of a turbine part
    bool onoff6 = false;  // break of a released turbine part
    engine::ObjectHandle PLASTIC;  // "PlasticPaper", whose debris set a house burst starts
};

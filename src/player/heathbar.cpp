#include "player/heathbar.h"

#include "effects/fanrotate.h"
#include "platform/physics/physics_components.h"
#include "platform/prefs.h"
#include "platform/scene_object.h"

std::int32_t Heathbar::curHealth = 100;
std::int32_t Heathbar::curArmor = 100;
std::int32_t Heathbar::curfuel = 121;

void Heathbar::reset_vitals() {
    curHealth = 100;
    curArmor = 100;
    curfuel = 121;
}

void Heathbar::describe(engine::Fields<Heathbar>& f) {
    f.field("PlaneCrash", &Heathbar::PlaneCrash)
        .field("ExtraFuel", &Heathbar::ExtraFuel)
        .field("playsoundclip", &Heathbar::playsoundclip)
        .field("Bulletdam1", &Heathbar::Bulletdam1)
        .field("Bulletdam2", &Heathbar::Bulletdam2)
        .field("Bulletdam3", &Heathbar::Bulletdam3)
        .field("Bulletdam4", &Heathbar::Bulletdam4)
        .field("Bulletdam5", &Heathbar::Bulletdam5)
        .field("Fuelalarm", &Heathbar::Fuelalarm)
        .field("Cam1", &Heathbar::Cam1)
        .field("Cam2", &Heathbar::Cam2)
        .field("Cam3", &Heathbar::Cam3)
        .field("Cam4", &Heathbar::Cam4)
        .field("CANvas1", &Heathbar::CANvas1)
        .field("CANvas2", &Heathbar::CANvas2)
        .field("timeUpdate", &Heathbar::timeUpdate)
        .field("maxHealth", &Heathbar::maxHealth)
        .field("maxArmor", &Heathbar::maxArmor)
        .field("maxfuel", &Heathbar::maxfuel)
        .field("damage", &Heathbar::damage)
        .field("ICBMdamage", &Heathbar::ICBMdamage)
        .field("ICBMdamagelarge", &Heathbar::ICBMdamagelarge)
        .field("damagegun", &Heathbar::damagegun)
        .field("damageAAplane", &Heathbar::damageAAplane)
        .field("onoff1", &Heathbar::onoff1)
        .field("onoff2", &Heathbar::onoff2)
        .field("onoff3", &Heathbar::onoff3)
        .field("onoff4", &Heathbar::onoff4)
        .field("onoff5", &Heathbar::onoff5)
        .field("onoff6", &Heathbar::onoff6)
        .field("onoff8", &Heathbar::onoff8)
        .field("Healthboost", &Heathbar::Healthboost)
        .field("healthBarLength", &Heathbar::healthBarLength)
        .field("armorBarLength", &Heathbar::armorBarLength)
        .field("fuelBarLength", &Heathbar::fuelBarLength)
        .tests_tag("Bullet")
        .tests_tag("AAbullet")
        .tests_tag("AAPlane")
        .tests_tag("Missile")
        .tests_tag("ICBMsmall")
        .tests_tag("ICBMBig")
        .tests_tag("Health");
}

namespace {
// Health and armour: held between 0 and the maximum, and a maximum of 0 or
// less made 1 afterwards (the value is limited first, so it ends at 0).
void adjust_limited(std::int32_t& current, std::int32_t& maximum, float& bar, std::int32_t adj) {
    current += adj;
    if (current < 0) current = 0;
    if (current > maximum) current = maximum;
    if (maximum <= 0) maximum = 1;
    bar = static_cast<float>(current) / static_cast<float>(maximum) * Heathbar::kFullBar;
}
}  // namespace

void Heathbar::AdjustCurrentHealth(std::int32_t adj) {
    adjust_limited(curHealth, maxHealth, healthBarLength, adj);
}

void Heathbar::AdjustCurrentArmor(std::int32_t adj) {
    adjust_limited(curArmor, maxArmor, armorBarLength, adj);
}

void Heathbar::AdjustCurrentFuel(std::int32_t adj) {
    if (timeUpdate >= 0.1f) return;
    curfuel += adj;
    if (ExtraFuel == 0) curfuel -= 1;
    // Guarded like health and armour, so a maximum of 0 never divides. Fuel
    // itself has no limits: it goes on below 0.
    if (maxfuel <= 0) maxfuel = 1;
    fuelBarLength = static_cast<float>(curfuel) / static_cast<float>(maxfuel) * kFullBar;
}

void Heathbar::on_start() {
    ExtraFuel = prefs().get_int("extrafuel");
    for (const engine::ObjectHandle* o :
         {&Bulletdam1, &Bulletdam2, &Bulletdam3, &Bulletdam4, &Bulletdam5, &Fuelalarm})
        set_active(*o, false);
    curfuel = 150;
    curArmor = 100;
    curHealth = 100;
    // The HUD reads the bars from the store before the first update: full
    // bars for the fresh unit, not what the last play left there.
    healthBarLength = armorBarLength = fuelBarLength = kFullBar;
    prefs().set_float("playerhealth", healthBarLength);
    prefs().set_float("playerarmor", armorBarLength);
    prefs().set_float("playerfuel", fuelBarLength);
}

void Heathbar::on_frame(float dt) {
    timeUpdate -= dt;
    // The set-up's 150 is cut to the 120 of a full tank just before the first update.
    if (timeUpdate < 0.8f && curfuel > 120) curfuel = 120;
    if (timeUpdate < 0) periodic_update();
}

void Heathbar::periodic_update() {
    AdjustCurrentHealth(0);
    AdjustCurrentArmor(0);
    AdjustCurrentFuel(0);
    prefs().set_float("playerhealth", healthBarLength);
    prefs().set_float("playerarmor", armorBarLength);
    prefs().set_float("playerfuel", fuelBarLength);

    // Each stage of damage shows once and stays, whatever is mended later.
    struct Stage {
        bool& latch;
        bool reached;
        const engine::ObjectHandle& dressing;
    };
    const Stage stages[] = {{onoff1, curArmor <= 49, Bulletdam4},
                            {onoff2, curArmor <= 9, Bulletdam1},
                            {onoff3, curHealth <= 89, Bulletdam2},
                            {onoff4, curHealth <= 39, Bulletdam3},
                            {onoff5, curHealth <= 19, Bulletdam5}};
    for (const Stage& s : stages)
        if (s.latch && s.reached) {
            set_active(s.dressing, true);
            s.latch = false;
        }

    // At exactly 30 the alarm keeps its state.
    if (onoff8 && curfuel < 30) {
        set_active(Fuelalarm, true);
        onoff8 = false;
    }
    if (!onoff8 && curfuel > 30) {
        set_active(Fuelalarm, false);
        onoff8 = true;
    }

    if (onoff6 && curHealth <= 0) {
        lose_unit();
        onoff6 = false;
    }
    timeUpdate = 1.2f;
}

void Heathbar::armour_hit(std::int32_t d) {
    // Armour may go below 0 here; the next update sets it to 0.
    if (curArmor >= 1)
        curArmor -= d;
    else
        curHealth -= d;
}

void Heathbar::on_trigger_begin(engine::SceneObject& other) {
    if (other.has_tag("Bullet")) armour_hit(damage);
    if (other.has_tag("AAbullet")) armour_hit(damagegun);
    // An attack plane goes straight for health; mind the case, "AAplane" is a
    // weapon effect of another kind.
    if (other.has_tag("AAPlane")) curHealth -= damageAAplane;
    if (other.has_tag("Missile")) armour_hit(damage);
    if (other.has_tag("ICBMsmall")) armour_hit(ICBMdamage);
    if (other.has_tag("ICBMBig")) armour_hit(ICBMdamagelarge);
    if (other.has_tag("Health")) curHealth += Healthboost;
}

void Heathbar::lose_unit() {
    engine::SceneObject& unit = object();
    engine::RigidBody* body = unit.get_component_in_parents<engine::RigidBody>();
    if (engine::SceneObject* wreck =
            instantiate_one_of(PlaneCrash, unit.position(), unit.rotation()))
        if (auto* wreck_body = wreck->get_component_in_children<engine::RigidBody>();
            wreck_body && body)
            wreck_body->set_velocity(body->velocity());
    if (body) {
        body->set_use_gravity(true);
        body->set_kinematic(false);
        body->set_freeze({}, {});
    }
    if (auto* spin = unit.get_component<Fanrotate>()) spin->set_enabled(true);
    LossSound();
    set_active(Cam1, true);
    for (const engine::ObjectHandle* o : {&Cam2, &Cam3, &Cam4, &CANvas1, &CANvas2})
        set_active(*o, false);
}

engine::Routine Heathbar::LossSound() {
    co_await engine::wait_seconds(4);
    play_one_of(playsoundclip, object().position(), 1.0f);
    co_await engine::wait_seconds(5);
}

TORNADO_REGISTER_COMPONENT(Heathbar);

// The tally category table as the game runs it: for each of the sixteen, a
// point source's flag adds to its counter, which the figures report under the
// category's name and the controller writes on the category's HUD line with
// its suffix, found by name or set by the designer.
#include "mission/tally_categories.h"

#include <gtest/gtest.h>

#include <ostream>

#include "game/figures.h"
#include "mission/level_goals.h"
#include "mission_fixture.h"

using namespace mission_test;
using nlohmann::json;

namespace {

struct CategoryRow {
    const char* category;    // the counter, the AddPoints flag and the reported figure
    const char* shown;       // the controller's switch for the HUD line
    const char* suffix;      // the controller's field written after the count
    const char* line;        // the label the controller finds by name; null: the designer sets...
    const char* line_field;  // ...this controller field
};

[[maybe_unused]] void PrintTo(const CategoryRow& r, std::ostream* os) {
    *os << r.category;
}

const CategoryRow kRows[] = {
    {"House", "Housetextbool", "HouseEnterCopy", "HouseText", nullptr},
    {"Barn", "Barntextbool", "BarnEnterCopy", "BarnText", nullptr},
    {"Shed", "Shedtextbool", "ShedEnterCopy", "siloText", nullptr},
    {"fuelstation", "fuelstationtextbool", "fuelstationEnterCopy", "FuelText", nullptr},
    {"Windturbine", "Windturbinetextbool", "WindTurbineEnterCopy", "Windtext", nullptr},
    {"SolarPanel", "SolarPaneltextbool", "SolarEnterCopy", "solarText", nullptr},
    {"Bus", "Bustextbool", "BusEnterCopy", nullptr, "Bustext"},
    {"Truck", "Trucktextbool", "TruckEnterCopy", nullptr, "Trucktext"},
    {"Car", "Cartextbool", "CarEnterCopy", "CarText", nullptr},
    {"StormChasers", "StormChaserstextbool", "StormChaEnterCopy", nullptr, "StormChaserstext"},
    {"PowerLine", "PowerLinetextbool", "PowerlineEnterCopy", "powerText", nullptr},
    {"Tracktor", "Tracktortextbool", "TracktorEnterCopy", nullptr, "Tracktortext"},
    {"AirPlane", "AirPlanetextbool", "AirPlaneEnterCopy", nullptr, "AirPlanetext"},
    {"Harvester", "Harvestertextbool", "HavesterEnterCopy", nullptr, "Harvestertext"},
    {"Sheep", "Sheeptextbool", "SheepEnterCopy", nullptr, "Sheeptext"},
    {"Cows", "Cowstextbool", "CowEnterCopy", nullptr, "Cowstext"},
};

class TallyCategoryTest : public ::testing::TestWithParam<CategoryRow> {
  protected:
    void SetUp() override { Countdown::reset_all(); }
    void TearDown() override { Countdown::reset_all(); }
};

json label_object(const std::string& name) {
    return {{"name", name}, {"components", json::array({{{"type", "Label"}}})}};
}

TEST_P(TallyCategoryTest, APointSourceCountsOnItsHudLine) {
    const CategoryRow& r = GetParam();
    json scene = fixture_scene();
    // The level's own lines off; this category's on, with its suffix.
    json fields = {{"Housetextbool", false}, {"Shedtextbool", false}, {"Cartextbool", false}};
    fields[r.shown] = true;
    fields[r.suffix] = " wrecked";
    const std::string label = r.line ? r.line : "DesignerLine";
    if (!r.line) {
        scene["objects"].push_back(label_object(label));
        fields[r.line_field] = label;
    }
    scene["objects"].push_back({{"name", "Wreck"},
                                {"components", json::array({{{"type", "AddPoints"},
                                                             {r.category, true},
                                                             {"Singalpoint", 2},
                                                             {"PointVALUE", 5}}})}});
    auto eng = testing_support::make_engine();
    load_level(*eng, fields, scene);
    eng->run_for(0.1);

    const auto figures = game_figures();
    ASSERT_EQ(figures.size(), 3u);  // the damage points, this one category, the recorded time
    EXPECT_EQ(figures[1], (std::pair<std::string, double>{r.category, 2}));
    EXPECT_EQ(text_of(*eng, label), "2 wrecked");
}

INSTANTIATE_TEST_SUITE_P(Table, TallyCategoryTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.category); });

TEST(TallyCategoryTable, LinesSharingALabelShowTheOneWrittenLast) {
    Countdown::reset_all();
    json scene = fixture_scene();
    scene["objects"].push_back(label_object("Shared"));
    auto eng = testing_support::make_engine();
    load_level(*eng,
               {{"Bustextbool", true},
                {"Bustext", "Shared"},
                {"BusEnterCopy", " buses"},
                {"Cowstextbool", true},
                {"Cowstext", "Shared"},
                {"CowEnterCopy", " cows"}},
               scene);
    Countdown::Bus = 1;
    Countdown::Cows = 2;
    eng->run_for(0.1);
    EXPECT_EQ(text_of(*eng, "Shared"), "2 cows");  // the cows line comes after the bus line
    Countdown::reset_all();
}

// Every category a level goal names has a HUD line found by name and a tick
// mark: the controller ticks it, the generator lays both out.
TEST(TallyCategoryTable, GoalCategoriesHaveALineAndATick) {
    for (const mission::LevelGoals& lv : mission::level_goals())
        for (const mission::Goal& g : lv.goals) {
            SCOPED_TRACE("LEVEL" + std::to_string(lv.number));
            ASSERT_NE(g.category, nullptr);
            EXPECT_NE(g.category->tick, nullptr);
            EXPECT_FALSE(g.category->tick_name.empty());
            EXPECT_FALSE(g.category->line_name.empty());
        }
}

}  // namespace

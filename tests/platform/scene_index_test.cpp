// Lookups by name and by tag read an index that the scene keeps; whatever
// happens to the objects, they give what a scan over the scene gives: active
// objects that are not being removed, the first in scene order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_engine.h"

using namespace engine;

namespace {

// The random steps below draw a name with range_int(0, 5), whose upper bound is left out, so they
// hand out "Crate" to "Renamed" but not "Nobody". That last entry is there to be looked up; kTags
// works the same way.
const char* const kNames[] = {"Crate", "Target", "Tree", "Yard", "Renamed", "Nobody"};
const char* const kTags[] = {"Untagged", "Ground", "Scud", "high", "Nobody"};

// What the lookups gave before there was an index.
std::vector<SceneObject*> scan(Scene& s, bool by_tag, const std::string& key) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : s.all_objects())
        if (o->active_in_scene() && (by_tag ? o->tag() : o->name()) == key) out.push_back(o);
    return out;
}

void expect_index_is_scan(Scene& s, const std::string& after) {
    SCOPED_TRACE(after);
    for (const char* name : kNames) {
        // When the scan finds nothing the lookup has to give nullptr; front() on an empty vector
        // is undefined, so that case is split off.
        std::vector<SceneObject*> all = scan(s, false, name);
        EXPECT_EQ(s.find(name), all.empty() ? nullptr : all.front()) << name;
    }
    for (const char* tag : kTags) {
        std::vector<SceneObject*> all = scan(s, true, tag);
        // The vectors compare pointer by pointer, so the right objects in the wrong order fail as
        // well.
        EXPECT_EQ(s.find_all_with_tag(tag), all) << tag;
        EXPECT_EQ(s.find_with_tag(tag), all.empty() ? nullptr : all.front()) << tag;
    }
}

TEST(SceneIndex, GivesWhatAScanGivesWhateverHappensToTheObjects) {
    auto eng = testing_support::make_engine(11);
    ASSERT_TRUE(eng->load_scene_now("test_scene_index"));
    ContentErrors errors;
    const ObjectDef* copy = eng->content().template_def("test_scene_index_copy", errors);
    ASSERT_NE(copy, nullptr);
    Scene& s = *eng->scene();
    Random& r = eng->random();
    expect_index_is_scan(s, "loaded");
    int found = 0;
    // HasFailure ends the run at the first step that differs, so the trace names the change that
    // broke the index and not its after-effects.
    for (int i = 0; i < 1500 && !HasFailure(); ++i) {
        // The list is copied anew at each step, since the last step may have added or removed
        // objects and left older pointers dangling.
        std::vector<SceneObject*> objects = s.all_objects();
        SceneObject& o = *objects[static_cast<std::size_t>(r.range_int(0, int(objects.size())))];
        // This may pick the same object as o, or one below it, so case 6 also asks for such moves.
        SceneObject& other =
            *objects[static_cast<std::size_t>(r.range_int(0, int(objects.size())))];
        std::string what = o.name() + ": ";  // o may be gone after a frame
        switch (r.range_int(0, 9)) {
            case 0:
                o.set_name(kNames[r.range_int(0, 5)]);
                what += "renamed";
                break;
            case 1:
                o.set_tag(kTags[r.range_int(0, 4)]);
                what += "re-tagged";
                break;
            case 2:
                o.set_active(!o.active_self());
                what += "switched";
                break;
            case 3:
                s.remove(o, r.range_int(0, 2) * 0.05);
                what += "removed";
                break;
            case 4:
                s.instantiate(*copy, Vec3(0), identity_rotation());
                what += "copied";
                break;
            case 5: {
                // Half of the new objects hang under o and half have no parent. The tag is set
                // before the object is brought into being.
                SceneObject& made =
                    s.create_object(kNames[r.range_int(0, 5)], r.range_int(0, 2) ? &o : nullptr);
                made.set_tag(kTags[r.range_int(0, 4)]);
                s.bring_into_being(made);
                what += "made";
                break;
            }
            case 6:
                o.set_parent(r.range_int(0, 3) ? &other : nullptr);
                what += "moved";
                break;
            // The draw runs from 0 to 8, so 7 and 8 land here and about two steps in nine run a
            // frame.
            default:
                eng->frame();
                what += "frame";
                break;
        }
        expect_index_is_scan(s, "step " + std::to_string(i) + ", " + what);
        found += s.find("Target") != nullptr;
    }
    EXPECT_GT(found, 300);  // the scene did not just empty out
    EXPECT_GT(s.object_count(), 20u);
}

}  // namespace

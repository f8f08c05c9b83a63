// SDL's finger events become the game's fingers: each its own pointer in
// drawable pixels, kept in the order they touched, moved and lifted by id;
// SDL's mouse copies of a touch are left out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/window.h"

namespace engine {
namespace {

void push_finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST(TouchWindow, FingersArePointersOfTheirOwnUntilLifted) {
    WindowOptions o;
    o.width = 640, o.height = 360;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    auto w = Window::open(o, error);
    ASSERT_TRUE(w) << error;
    const float pw = static_cast<float>(w->drawable_width());
    const float ph = static_cast<float>(w->drawable_height());
    RawInput in;
    w->poll(in);

    push_finger(SDL_FINGERDOWN, 30, 0.25f, 0.5f);
    push_finger(SDL_FINGERDOWN, 40, 0.75f, 0.5f);
    SDL_Event copy{};  // SDL's mouse copy of the first touch
    copy.type = SDL_MOUSEBUTTONDOWN;
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    ASSERT_EQ(SDL_PushEvent(&copy), 1);
    w->poll(in);
    ASSERT_EQ(in.touches.size(), 2u);
    EXPECT_EQ(in.touches[0].id, 30);
    EXPECT_EQ(in.touches[0].at, (Vec2{0.25f * pw, 0.5f * ph}));
    EXPECT_EQ(in.touches[1].id, 40);
    EXPECT_TRUE(in.pointer_held);

    push_finger(SDL_FINGERMOTION, 30, 0.1f, 0.9f);
    w->poll(in);
    ASSERT_EQ(in.touches.size(), 2u);
    EXPECT_EQ(in.touches[0].at, (Vec2{0.1f * pw, 0.9f * ph})) << "moved in place, order kept";

    push_finger(SDL_FINGERUP, 30, 0.1f, 0.9f);
    w->poll(in);
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].id, 40);
    EXPECT_TRUE(in.pointer_held);

    push_finger(SDL_FINGERUP, 40, 0.75f, 0.5f);
    w->poll(in);
    EXPECT_TRUE(in.touches.empty());
    EXPECT_FALSE(in.pointer_held) << "the mouse copy held nothing";
}

}  // namespace
}  // namespace engine

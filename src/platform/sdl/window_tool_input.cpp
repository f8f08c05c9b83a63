// The keys and buttons only tools read (the level editor's): F2, the
// modifiers, the right and middle buttons, the wheel, letters and Delete.
// The game's own input is read in window.cpp; this sees the same events.
#include <SDL.h>

#include "platform/sdl/window.h"

namespace engine {

void Window::handle_tool_input(const SDL_Event& event, ToolInput& tool) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                tool.ctrl = tool.shift = tool.secondary_held = tool.middle_held = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            if (event.button.button == SDL_BUTTON_RIGHT)
                tool.secondary_held = event.type == SDL_MOUSEBUTTONDOWN;
            if (event.button.button == SDL_BUTTON_MIDDLE)
                tool.middle_held = event.type == SDL_MOUSEBUTTONDOWN;
            break;
        case SDL_MOUSEWHEEL:
            tool.wheel += event.wheel.preciseY;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const bool first = down && !event.key.repeat;
            const SDL_Keycode k = event.key.keysym.sym;
            if (k == SDLK_LCTRL || k == SDLK_RCTRL) tool.ctrl = down;
            if (k == SDLK_LSHIFT || k == SDLK_RSHIFT) tool.shift = down;
            if (!first) break;
            if (k >= SDLK_a && k <= SDLK_z) tool.letters += static_cast<char>('a' + (k - SDLK_a));
            if (k == SDLK_F2) tool.edit_pressed = true;
            if (k == SDLK_DELETE) tool.delete_pressed = true;
            if (k == SDLK_ESCAPE) tool.escape_pressed = true;
            if (k == SDLK_TAB) tool.tab_pressed = true;
            if (k == SDLK_LEFT) tool.arrows[0] = true;
            if (k == SDLK_RIGHT) tool.arrows[1] = true;
            if (k == SDLK_UP) tool.arrows[2] = true;
            if (k == SDLK_DOWN) tool.arrows[3] = true;
            break;
        }
        default:
            break;
    }
}

}  // namespace engine

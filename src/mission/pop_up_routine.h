// The one routine behind every pop-up text: clears the label, fades it in,
// types the message one character per pause, holds, fades it out, and marks
// its pop-up idle again 1 s into the 1.1 s fade-out, so a next text may start
// on top of the fading one.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace mission {

struct TypeOut {
    engine::ObjectHandle label;     // the object whose Label is written
    engine::ObjectHandle animator;  // plays "BigText" first and "BigTextin" last; empty: no states
    double letter_pause = 1.0;      // seconds after each character, the last one included
};

// Runs as a routine of `owner`; `idle` is cleared at once and set at the end.
engine::Routine type_out(engine::Component& owner, bool& idle, TypeOut how, std::string message,
                         float delay);

}  // namespace mission

// What a run ended with, as the fields of a JSON object: the scene, the game
// time, whether it quit, the mission figures and where the tornado stands.
// `sim --json` prints them in its "end" event; a recording made by `play
// --record` notes them at its end, so its replay can be checked against them.
#pragma once

#include <string>

namespace engine {
class Engine;
}

// ,"scene":"LEVEL1","game_time":12.5,...,"state_hash":"..."  (each field with a leading comma)
std::string end_state_fields(engine::Engine& eng);

std::string json_escape(const std::string& s);
// The shortest text that reads back as the same double.
std::string json_number(double v);

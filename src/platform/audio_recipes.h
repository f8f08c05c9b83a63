// Reading the game's sound recipes (content/sounds.json, sounds/*.json): a
// JSON object mapping each clip name to its envelope, volume and oscillator layers.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"

namespace engine {

// Parses `json_text`; on failure returns false and sets `error` to
// "FILE:/json/pointer: what". Recipes come out sorted by clip name.
bool load_sound_recipes(const std::string& json_text, const std::string& file_name,
                        std::vector<SoundRecipe>& recipes, std::string& error);

}  // namespace engine

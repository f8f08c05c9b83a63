// The host the tornado command runs on: the desktop's in a build with the
// window, the standard library's in one without; and the content folder each
// sub-command plays from.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

namespace engine {
struct EngineConfig;
}

std::shared_ptr<engine::Host> app_host();

// Fills the config's host and content folder: the --content folder as given
// (messages name it), else the host's own. Without one, prints one line naming
// where it looked and returns false. Only a game played by a player (`play`)
// gets the desktop's host; the others find their content as it does but run
// on the standard library's, which opens no links.
bool choose_content(const std::string& given, engine::EngineConfig& config, const char* command,
                    bool played = false);

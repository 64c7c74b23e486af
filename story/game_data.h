#pragma once
// Everything the story needs, read and checked once at start.
#include <memory>
#include <string>

#include "common/story_data.h"
#include "story/script.h"

namespace game {

struct GameData {
    StoryData story;
    std::shared_ptr<Script> script01, script02;
};

bool loadGameData(const std::string& assetDir, double stageWidth, GameData& out, LoadError& err);

}  // namespace game

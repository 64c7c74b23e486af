/*
 * Loads the story tables and both chapter scripts, then hands them to the main stage. Each script
 * is parsed and then checked against its own chapter's lines and choices, and the first failure
 * ends the load with its place in err.
 */
#include "story/game_data.h"

#include "shell/main_stage.h"

namespace game {

std::shared_ptr<MainStage> MainStage::start(eng::Stage& stage, GameConfig config, const GameData& data, Trace* trace) {
    auto root = std::make_shared<MainStage>(stage, std::move(config), data.story);
    root->script01 = data.script01;
    root->script02 = data.script02;
    root->trace = trace;
    stage.setRoot(root);
    // Comes last: the scripts, the trace and the stage's root are all in place before boot runs.
    root->boot();
    return root;
}

bool loadGameData(const std::string& assetDir, double W, GameData& out, LoadError& err) {
    if (!loadStory(assetDir, out.story, err)) return false;
    auto script = [&](const char* name, const std::vector<RawLine>& lines, const ChoiceTable& choices, std::shared_ptr<Script>& dst) {
        std::string path = assetDir + "/story/" + name, text;
        if (!readFile(path, text)) {
            err = {path, 0, "cannot read the file"};
            return false;
        }
        dst = std::make_shared<Script>();
        return parseScript(path, text, W, *dst, err) && checkScript(*dst, lines, choices, err);
    };
    return script("script01.txt", out.story.a01, out.story.xx01, out.script01) &&
           script("script02.txt", out.story.a02, out.story.xx02, out.script02);
}

}  // namespace game

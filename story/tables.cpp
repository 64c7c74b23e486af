// Builds the two chapter tables from the story as written, with the protagonist's name spliced in.
#include "shell/main_stage.h"

namespace game {

namespace {

DialogueTable build(const std::vector<RawLine>& raw, const std::string& jsm, MainStage& root) {
    DialogueTable t;
    t.reserve(raw.size());
    for (auto& r : raw) {
        DialogueLine d;
        d.index = r.index;
        d.speaker = spliceName(r.speaker, jsm);
        if (!r.portraitKey.empty()) {
            d.portrait = r.portraitKey + "_mc";
            if (auto* p = root.get<eng::Clip>(d.portrait)) d.portraitRef = std::static_pointer_cast<eng::Clip>(p->shared_from_this());
            d.expression = r.expression;
        }
        d.size = r.size;
        d.interval = r.interval;
        d.text = spliceName(r.text, jsm);
        if (r.hasFemale) d.female = spliceName(r.female, jsm);
        t.push_back(std::move(d));
    }
    return t;
}

}  // namespace

void MainStage::剧情文本() {
    a01 = build(story.a01, jsm, *this);
    a02 = build(story.a02, jsm, *this);
}

}  // namespace game

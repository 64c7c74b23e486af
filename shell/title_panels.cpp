// The three information panels that open over the title: roster, production, how to play.
#include "shell/main_stage.h"
#include "shell/screen_objects.h"

namespace game {

using namespace eng;

namespace {
Made hiddenPanel(const std::string& n) {
    auto p = std::make_shared<Clip>(n, 1);
    p->visible = false;
    return p;
}
}  // namespace

Made makeRosterPanel(MainStage&, const std::string& n) { return hiddenPanel(n); }
Made makeProductionPanel(MainStage&, const std::string& n) { return hiddenPanel(n); }
Made makeHelpPanel(MainStage&, const std::string& n) { return hiddenPanel(n); }

}  // namespace game

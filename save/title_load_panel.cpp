// The load panel of the title screen.
#include "shell/main_stage.h"
#include "shell/screen_objects.h"

namespace game {

Made makeTitleLoadPanel(MainStage&, const std::string& n) {
    auto p = std::make_shared<eng::Clip>(n, 1);
    p->visible = false;
    return p;
}

}  // namespace game

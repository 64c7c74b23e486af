// The settings box: music, effect and voice levels, return to the title, quit.
#include "shell/main_stage.h"

namespace game {

using namespace eng;

void MainStage::makeSettingsBox() {}
void MainStage::fillVolumeButtons() {}
void MainStage::显示提示框(const Event&) {}

}  // namespace game

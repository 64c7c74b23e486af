// The save store and the in-game save and load panel.
#include "shell/main_stage.h"

namespace game {

using namespace eng;

void MainStage::存档整合() {}
void MainStage::makeSavePanel() {}
void MainStage::显示存档(const Event&) {}
void MainStage::显示加载(const Event&) {}

}  // namespace game

#include "platform_main.h"

namespace game {

void adaptToPlatform(GameConfig&, eng::Stage&, Trace*&) {}

}  // namespace game

/*
 * On the desktop the platform hook leaves configuration and stage untouched.
 */
#include "platform_main.h"

namespace game {

void adaptToPlatform(GameConfig&, eng::Stage&) {}

}  // namespace game

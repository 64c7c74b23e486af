// The shop: two pages of four items over the story.
#include "shell/main_stage.h"
#include "shell/screen_objects.h"

namespace game {

using namespace eng;

Made makeShop(MainStage&, const std::string& n) {
    auto p = std::make_shared<Clip>(n, 1);
    p->visible = false;
    return p;
}

// Until the shelves are built the story goes straight on past the shop.
void MainStage::显示商店() {}

}  // namespace game

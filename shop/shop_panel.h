#pragma once
// The shop of the play screen: the panel gmk_mc with its four shelf slots wpl01_mc..wpl04_mc, two
// pages of four items. The story waits while it is open and goes on by one line when the player
// confirms leaving.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display.h"
#include "stage.h"

namespace game {

class MainStage;
class ShopPanel;

// The eight items in shelf order: item k (1..8) is page 1 slot k, or page 2 slot k - 4.
struct ShopItem {
    const char* name;
    int price;
};
const std::array<ShopItem, 8>& shopItems();

// One shelf slot. Frame 1 "待售" (for sale, with the buy button), frame 2 "已出售" (sold, without).
class ShelfItem : public eng::Clip {
public:
    explicit ShelfItem(const std::string& name);
    MainStage* fj = nullptr;   // the root
    ShopPanel* cfj = nullptr;  // the panel
    std::vector<std::string> wpsz;  // the eight descriptions, by item (0..7)

    void 鼠标移入(const eng::Event& e);  // hover: highlight and description
    void 金钱不够(const eng::Event& e);  // buy
};

class ShopPanel : public eng::Clip {
public:
    ShopPanel();
    ~ShopPanel() override;
    MainStage* fj01 = nullptr;

    int ym = 1;                          // the page shown
    std::array<std::string, 8> mz_wp;    // mz_wp01..mz_wp08: item names
    std::array<int, 8> jg_wp{};          // jg_wp01..jg_wp08: prices
    std::array<bool, 8> wp_mm{};         // wp_mm01..wp_mm08: sold during this visit
    bool isOpen() const { return open_; }
    bool guarding() const { return guard_ != nullptr; }

    // Wires the panel to the root once it is on it: texts, handlers, the arrows' bobbing.
    void attach(MainStage& root);
    // Opens the shelves; the story waits until the player leaves, then `afterLeaving` runs (its next step).
    void 显示商店(std::function<void()> afterLeaving);
    void 离开商店(const eng::Event& e);
    void 购物结束();
    // Leaves at once, without the question and without moving the story on (a restore or a
    // screen change puts another moment in place of the shop's).
    void close();
    void 强关侦听();
    void 货架编号01() { fillPage(1); }
    void 货架编号02() { fillPage(2); }
    void 下一页(const eng::Event& e);
    void 上一页(const eng::Event& e);
    void 左动态按钮();
    void 右动态按钮();

    ShelfItem* slot(int s) const;  // 1..4
    int itemOf(const std::string& name) const;  // 0..7, or -1

private:
    void fillPage(int page);
    void flip(int page);
    void slideOut(int s, int page);
    void slideBack(int s, int page);
    void hoverIfPointed(int s);
    void bob(eng::DisplayObject& arrow, double home, double dx);
    void startGuard();
    void stopGuard();
    std::shared_ptr<eng::Timer> guard_;
    std::weak_ptr<eng::Stage> guardStage_;  // where the key guard is hooked, while that stage lasts
    bool open_ = false;
    std::function<void()> afterLeaving_;
};

}  // namespace game

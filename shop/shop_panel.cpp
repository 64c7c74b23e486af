// The shop: two pages of four items over the story. Hovering an item shows the protagonist's
// thought about it in the dialogue box; buying spends the money (chapter two only) and may raise a
// hidden stat. The story waits while the shop is open and goes on by one line once the player
// confirms leaving.
#include "shop/shop_panel.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "common/dialogue_line.h"
#include "common/story_data.h"
#include "shell/main_stage.h"
#include "shell/screen_objects.h"
#include "shell/sway_arrow.h"
#include "shell/trace.h"

namespace game {

using namespace eng;

namespace {

constexpr uint32_t kInk = 0x2B2730FF;
constexpr uint32_t kCream = 0xFFF6E8FF;
// The panel stands 20 px clear of the settings gear (x 1080) and its rows run 44 px from either
// edge, so the buy buttons sit at the rows' right end.
constexpr double kPanelX = 300, kPanelW = 760;
constexpr double kSlotX = 344;  // where the slots stand when still
constexpr double kBuyX = 532;   // the buy button, in a row 672 wide
constexpr double kSlotOutX = 1350;
constexpr double kSlideSeconds = 0.2;
const char* const kSpaceKey = "空格按下01";
const char* const kGuardKey = "强关侦听";

std::string two(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// The thoughts on the eight items, by item; an item missing from the file shows its bare name.
std::vector<std::string> loadDescriptions(const std::string& assetDir) {
    std::vector<std::string> out;
    for (auto& it : shopItems()) out.push_back(std::string(it.name) + "：");
    std::string text;
    if (!readFile(assetDir + "/text/shop.tsv", text)) return out;
    for (auto& row : readTsv(text)) {
        if (row.fields.size() != 4) continue;
        int k = std::atoi(row.fields[0].c_str());
        if (k >= 1 && k <= 8) out[k - 1] = row.fields[3];
    }
    return out;
}

}  // namespace

const std::array<ShopItem, 8>& shopItems() {
    static const std::array<ShopItem, 8> items{{
        {"蓝玫瑰项链", 888},
        {"手提包", 555},
        {"精致礼盒", 920},
        {"战士玩偶", 810},
        {"费丽罗", 108},
        {"妹汁", 999},
        {"心形吊坠", 2388},
        {"蓝玫瑰花束", 99},
    }};
    return items;
}

// ---------------------------------------------------------------- shelf slot

ShelfItem::ShelfItem(const std::string& n) : Clip(n, 2) {
    setLabel(1, "待售");
    setLabel(2, "已出售");
    setPicture(1, "ui/shelf_sale");
    setPicture(2, "ui/shelf_sold");
    auto icon = std::make_shared<Clip>("djtb_mc", 8);
    for (int k = 1; k <= 8; ++k) icon->setPicture(k, "ui/item_" + std::to_string(k));
    icon->x = 12;
    icon->y = 12;
    icon->mouseEnabled = false;
    addChild(icon);
    auto name = addChild(textField("wpm_txt", 132, 20, kBuyX - 152, 40, 28, kInk));
    name->mouseEnabled = false;
    name->wrap = false;
    auto price = addChild(textField("jg_txt", 164, 74, kBuyX - 184, 28, 22, kInk));
    price->mouseEnabled = false;
    auto glow = addChild(pictureClip("gq_mc", "ui/shelf_highlight"));
    glow->visible = false;
    glow->mouseEnabled = false;
    // The hover area covers the slot left of the buy button.
    auto area = addChild(std::make_shared<Clip>("dj_mc", 1));
    area->setHitArea(0, 0, kBuyX - 10, 124);
    auto buy = addChild(button("gm_btn", "ui/buy_btn", kBuyX, 38, 120, 48));
    auto word = buy->addChild(textField("label", 42, 10, 70, 28, 22, kCream, Align::Center));
    word->text = "购买";
    word->mouseEnabled = false;
    // Only the look for sale carries the buy button.
    setAction(1, [this] { child("gm_btn")->visible = true; });
    setAction(2, [this] { child("gm_btn")->visible = false; });
}

void ShelfItem::鼠标移入(const Event&) {
    for (int s = 1; s <= 4; ++s) cfj->slot(s)->child("gq_mc")->visible = false;
    int k = cfj->itemOf(get<TextField>("wpm_txt")->text);
    auto* box = fj->text("dhk_mc.wb_txt");
    // The line of the shop scene may still be typing: it would write over the description.
    fj->stopTypewriter();
    if (k < 0) {
        if (box) box->text = "没有找到物品信息！！";
        return;
    }
    child("gq_mc")->visible = true;
    if (box) box->text = wpsz[k];
}

void ShelfItem::金钱不够(const Event&) {
    auto& root = *fj;
    const std::string name = get<TextField>("wpm_txt")->text;
    const int price = std::atoi(get<TextField>("jg_txt")->text.c_str());
    auto buyNote = [&](const char* result) {
        root.note("buy", "\"item\":" + Trace::quote(name) + ",\"price\":" + std::to_string(price) + ",\"result\":\"" + result +
                             "\",\"rmb\":" + std::to_string(root.rmb) + ",\"hp\":" + std::to_string(root.hp));
    };
    // A purchase needs strictly more money than the price.
    if (root.rmb <= price) {
        root.上浮提示("太贵了，现在身上的钱根本买不起啊。。。。。");
        buyNote("too dear");
        return;
    }
    if (root.zs == 1) {
        root.上浮提示("再买东西这个月连泡面都没得吃了！");
        buyNote("refused");
        return;
    }
    root.音效("交易成功");
    root.抖动效果(*this, 30);
    gotoAndStop("已出售");
    root.rmb -= price;
    if (auto* money = cfj->get<TextField>("rmb_txt")) money->text = std::to_string(root.rmb);
    root.上浮提示("花费" + std::to_string(price) + "软妹币购买了" + name + "!,似乎有未知的能力增加了！！");
    int k = cfj->itemOf(name);
    if (k < 0) {
        if (auto* box = root.text("dhk_mc.wb_txt")) box->text = "没有找到已销售物品信息！！";
    } else {
        cfj->wp_mm[k] = true;
        if (k == 4) root.hp += 100;  // 费丽罗
    }
    buyNote("bought");
}

// ---------------------------------------------------------------- panel

ShopPanel::ShopPanel() : Clip("gmk_mc", 1) {
    setPicture(1, "ui/shop_panel");
    picX = kPanelX;
    picY = 14;
    visible = false;
    for (int k = 0; k < 8; ++k) {
        mz_wp[k] = shopItems()[k].name;
        jg_wp[k] = shopItems()[k].price;
    }
    auto label = addChild(textField("rmb_label", kPanelX + 90, 632, 70, 34, 22, kCream));
    label->text = "余额";
    label->mouseEnabled = false;
    addChild(textField("rmb_txt", kPanelX + 150, 632, 150, 34, 24, kCream))->mouseEnabled = false;
    for (int s = 1; s <= 4; ++s) {
        auto slot = addChild(std::make_shared<ShelfItem>("wpl" + two(s) + "_mc"));
        slot->x = kSlotX;
        slot->y = 84 + 128 * (s - 1);
        slot->cfj = this;
    }
    const double middle = kPanelX + kPanelW / 2;
    addChild(swayArrow("zuo_btn", "ui/fyz_btn", middle - 130, 624, 56, -10));
    addChild(swayArrow("you_btn", "ui/fyy_btn", middle + 80, 624, 56, +10));
    addChild(textField("yema_txt", middle - 60, 630, 120, 44, 26, kCream, Align::Center))->mouseEnabled = false;
    addChild(button("lk_btn", "ui/exit_btn", kPanelX + kPanelW - 70, 618, 64, 64));
    setAction(1, [this] {
        左动态按钮();
        右动态按钮();
    });
}

ShopPanel::~ShopPanel() {
    if (auto stage = guardStage_.lock()) stage->keys().off(Ev::KeyUp, kGuardKey);
}

void ShopPanel::attach(MainStage& root) {
    fj01 = &root;
    auto descriptions = loadDescriptions(root.config.assetDir);
    for (int s = 1; s <= 4; ++s) {
        auto* sl = slot(s);
        sl->fj = &root;
        sl->wpsz = descriptions;
        sl->child("dj_mc")->on(Ev::Over, "鼠标移入", [sl](const Event& e) { sl->鼠标移入(e); });
        sl->child("gm_btn")->on(Ev::Click, "金钱不够", [sl](const Event& e) { sl->金钱不够(e); });
    }
    ym = 1;
    get<TextField>("yema_txt")->text = "1";
    货架编号01();
    child("lk_btn")->on(Ev::Click, "离开商店", [this](const Event& e) { 离开商店(e); });
    child("you_btn")->on(Ev::Click, "下一页", [this](const Event& e) { 下一页(e); });
    child("zuo_btn")->on(Ev::Click, "上一页", [this](const Event& e) { 上一页(e); });
}

ShelfItem* ShopPanel::slot(int s) const { return get<ShelfItem>("wpl" + two(s) + "_mc"); }

int ShopPanel::itemOf(const std::string& name) const {
    for (int k = 0; k < 8; ++k)
        if (mz_wp[k] == name) return k;
    return -1;
}

void ShopPanel::fillPage(int page) {
    for (int s = 1; s <= 4; ++s) {
        int k = 4 * (page - 1) + s;  // 1..8
        auto* sl = slot(s);
        sl->get<Clip>("djtb_mc")->gotoAndStop(k);
        sl->get<TextField>("wpm_txt")->text = mz_wp[k - 1];
        sl->get<TextField>("jg_txt")->text = std::to_string(jg_wp[k - 1]);
        sl->gotoAndStop(wp_mm[k - 1] ? "已出售" : "待售");
    }
}

void ShopPanel::显示商店(std::function<void()> afterLeaving) {
    auto& root = *fj01;
    afterLeaving_ = std::move(afterLeaving);
    wp_mm.fill(false);
    ym = 1;
    get<TextField>("yema_txt")->text = "1";
    货架编号01();
    for (int s = 1; s <= 4; ++s) slot(s)->child("gq_mc")->visible = false;
    startGuard();
    get<TextField>("rmb_txt")->text = std::to_string(root.rmb);
    root.setSpeaker(nameTagText(root.jsm));
    visible = true;
    // Opened again while open, the shopkeeper is already standing aside.
    bool again = open_;
    open_ = true;
    if (auto* qr = root.obj("qr_btn")) qr->x = root.W() + 100;
    if (auto* keeper = root.obj("grcr_mc"); keeper && !again)
        root.stage.tweens().to(*keeper, {{Prop::X, root.W() / 5}, {Prop::Y, keeper->y + 200}}, 1);
    root.showStoryButtons(false);
    root.note("shop", "\"state\":\"opened\",\"rmb\":" + std::to_string(root.rmb));
}

// While the shop is open the space bar must not move the story on behind it, and the thoughts
// written into the dialogue box always stand under the protagonist's name.
void ShopPanel::强关侦听() {
    const std::string tag = nameTagText(fj01->jsm);  // in brackets, as every speaker of the story
    if (auto* name = fj01->text("dhk_mc.jsm_txt"); name && name->text != tag) fj01->setSpeaker(tag);
    fj01->stage.keys().off(Ev::KeyUp, kSpaceKey);
}

void ShopPanel::startGuard() {
    auto& stage = fj01->stage;
    强关侦听();
    std::weak_ptr<DisplayObject> ref = weak_from_this();
    guardStage_ = stage.ref();
    // Every frame, and also in front of the space bar's own handler: a line that ends typing
    // attaches that handler again, and a key released before the next frame must still do nothing.
    stage.keys().on(Ev::KeyUp, kGuardKey, [ref](const Event&) {
        if (auto p = ref.lock()) static_cast<ShopPanel*>(p.get())->强关侦听();
    });
    if (!guard_) {
        guard_ = stage.timer(1000.0 / stage.fps, 0, [this](Timer&) { 强关侦听(); }, ref);
        guard_->start();
    }
}

void ShopPanel::stopGuard() {
    if (guard_) guard_->stop();
    guard_.reset();
    fj01->stage.keys().off(Ev::KeyUp, kGuardKey);
}

void ShopPanel::离开商店(const Event&) {
    stopGuard();
    // With the guard stopped, a line still typing would attach the space bar again when it ends,
    // and the story could move on behind the question.
    fj01->stopTypewriter();
    std::weak_ptr<DisplayObject> ref = weak_from_this();
    fj01->显示确认框(
        "已经不需要再挑选物品了吗？",
        [ref] {
            if (auto p = ref.lock()) static_cast<ShopPanel*>(p.get())->购物结束();
        },
        [ref] {
            // Still shopping: the space bar stays dead until the player really leaves.
            auto p = ref.lock();
            if (p && static_cast<ShopPanel*>(p.get())->open_) static_cast<ShopPanel*>(p.get())->startGuard();
        });
}

void ShopPanel::购物结束() {
    auto& root = *fj01;
    auto next = std::exchange(afterLeaving_, {});
    close();
    if (auto* qr = root.obj("qr_btn")) qr->x = root.W() - 100;
    if (auto* keeper = root.obj("grcr_mc"))
        root.stage.tweens().to(*keeper, {{Prop::X, root.W() / 2}, {Prop::Y, keeper->y - 200}}, 1);
    if (next) next();
}

void ShopPanel::close() {
    auto& root = *fj01;
    bool was = open_;
    afterLeaving_ = {};  // closed by a restore or a screen change: the story goes on from elsewhere
    stopGuard();
    visible = false;
    open_ = false;
    // A page turn cut short: the slots stand still again and both arrows work.
    for (int s = 1; s <= 4; ++s) {
        root.stage.tweens().killAll(*slot(s));
        slot(s)->x = kSlotX;
        slot(s)->alpha = 1;
    }
    child("you_btn")->on(Ev::Click, "下一页", [this](const Event& e) { 下一页(e); });
    child("zuo_btn")->on(Ev::Click, "上一页", [this](const Event& e) { 上一页(e); });
    root.showStoryButtons(true);
    if (was) root.note("shop", "\"state\":\"closed\",\"rmb\":" + std::to_string(root.rmb));
}

// ---------------------------------------------------------------- pages

void ShopPanel::下一页(const Event&) {
    if (ym != 1) return;
    ym = 2;
    child("zuo_btn")->off(Ev::Click, "上一页");
    get<TextField>("yema_txt")->text = "2";
    slideOut(4, 2);
}

void ShopPanel::上一页(const Event&) {
    if (ym != 2) return;
    ym = 1;
    get<TextField>("yema_txt")->text = "1";
    child("you_btn")->off(Ev::Click, "下一页");
    slideOut(4, 1);
}

// Slots leave one after the other, 4, 3, 2, 1; the new page comes back 1, 2, 3, 4.
void ShopPanel::slideOut(int s, int page) {
    fj01->stage.tweens().to(*slot(s), {{Prop::X, kSlotOutX}, {Prop::Alpha, 0}}, kSlideSeconds, {.onComplete = [this, s, page] {
        if (s > 1) return slideOut(s - 1, page);
        fillPage(page);
        // The highlight marked an item of the page that has gone.
        for (int k = 1; k <= 4; ++k) slot(k)->child("gq_mc")->visible = false;
        slideBack(1, page);
    }});
}

void ShopPanel::slideBack(int s, int page) {
    if (s == 4) {
        if (page == 2)
            child("zuo_btn")->on(Ev::Click, "上一页", [this](const Event& e) { 上一页(e); });
        else
            child("you_btn")->on(Ev::Click, "下一页", [this](const Event& e) { 下一页(e); });
    }
    fj01->stage.tweens().to(*slot(s), {{Prop::X, kSlotX}, {Prop::Alpha, 1}}, kSlideSeconds, {.onComplete = [this, s, page] {
        hoverIfPointed(s);
        if (s < 4) slideBack(s + 1, page);
    }});
}

// A slot that comes back under a pointer resting there is hovered, as if the pointer had just
// entered it: its description replaces the one of the page that has gone.
void ShopPanel::hoverIfPointed(int s) {
    auto& stage = fj01->stage;
    DisplayObject* hit = stage.hitTest(stage.pointerX(), stage.pointerY());
    auto* area = slot(s)->child("dj_mc");
    if (!hit || !area->contains(hit)) return;
    slot(s)->鼠标移入(Event{Ev::Over, hit, area, stage.pointerX(), stage.pointerY()});
}

void ShopPanel::左动态按钮() { bob(*child("zuo_btn"), child("zuo_btn")->x, -10); }
void ShopPanel::右动态按钮() { bob(*child("you_btn"), child("you_btn")->x, 10); }

// Out by dx and home again, a second each way, for as long as the arrow lives.
void ShopPanel::bob(DisplayObject& arrow, double home, double dx) {
    std::weak_ptr<DisplayObject> ref = arrow.weak_from_this();
    fj01->stage.tweens().to(arrow, {{Prop::X, home + dx}}, 1, {.onComplete = [this, ref, home, dx] {
        auto a = ref.lock();
        if (!a) return;
        fj01->stage.tweens().to(*a, {{Prop::X, home}}, 1, {.onComplete = [this, ref, home, dx] {
            if (auto b = ref.lock()) bob(*b, home, dx);
        }});
    }});
}

// ---------------------------------------------------------------- root

Made makeShop(MainStage& fj, const std::string&) {
    auto p = std::make_shared<ShopPanel>();
    p->attach(fj);
    // The story waits while it is open; the settings button stays in use over it.
    MainStage* m = &fj;
    fj.overlays.add({"gmk_mc", {kPlay}, Modal::StoryWaits, [m] { return m->shopOpen(); }, [m] { m->closeShop(); }});
    return p;
}

void MainStage::显示商店(std::function<void()> afterLeaving) {
    if (auto* shop = get<ShopPanel>("gmk_mc")) shop->显示商店(std::move(afterLeaving));
}

bool MainStage::shopOpen() const {
    auto* shop = get<ShopPanel>("gmk_mc");
    return shop && shop->isOpen();
}

void MainStage::closeShop() {
    if (auto* shop = get<ShopPanel>("gmk_mc")) shop->close();
}

}  // namespace game

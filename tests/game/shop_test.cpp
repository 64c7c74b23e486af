// The shop: what opening it does to the play screen, the purchase rules, the page flip, the sold
// look, and leaving by the confirm box with the story going on by exactly one line.
#include "game_fixture.h"
#include "shop/shop_panel.h"

using namespace game;
using namespace game::testing;

namespace {

class Shop : public GameFixture {
protected:
    ShopPanel* shop = nullptr;

    // Opens the shop of a chapter the way its script does, from the line before.
    void open(int zs, int money) {
        root->zs = zs;
        root->rmb = money;
        root->i = zs == 2 ? 357 : 211;
        root->第一流程();
        stage.advance(0);
        shop = root->get<ShopPanel>("gmk_mc");
        ASSERT_TRUE(shop && shop->visible);
    }
    static std::string slot(int s) { return "gmk_mc.wpl0" + std::to_string(s) + "_mc"; }
    ShelfItem* shelf(int s) { return root->get<ShelfItem>(slot(s)); }
    void hover(int s) {
        auto* area = root->obj(slot(s) + ".dj_mc");
        double x = area->hitX + area->hitW / 2, y = area->hitY + area->hitH / 2;
        area->localToGlobal(x, y);
        stage.pointerMove(x, y);
        stage.advance(0);
    }
    bool buy(int s) { return click(slot(s) + ".gm_btn"); }
    void flip(bool next) {
        ASSERT_TRUE(click(next ? "gmk_mc.you_btn" : "gmk_mc.zuo_btn"));
        wait(1.7);
    }
    // The texts of the tips shown since `mark` (a position in the trace).
    std::vector<std::string> tipsSince(size_t mark) {
        std::vector<std::string> out;
        std::string s = log.str().substr(mark);
        const std::string key = "\"ev\":\"tip\",\"text\":\"";
        for (size_t p = s.find(key); p != std::string::npos; p = s.find(key, p + 1)) {
            size_t a = p + key.size();
            out.push_back(s.substr(a, s.find('"', a) - a));
        }
        return out;
    }
    std::vector<std::string> pageNames() {
        std::vector<std::string> out;
        for (int s = 1; s <= 4; ++s) out.push_back(shelf(s)->get<eng::TextField>("wpm_txt")->text);
        return out;
    }
    // The slot shows its sold look: frame 2 and no buy button.
    bool sold(int s) { return shelf(s)->currentFrame() == 2 && !shelf(s)->child("gm_btn")->visible; }
    void leave(bool confirm) {
        ASSERT_TRUE(click("gmk_mc.lk_btn"));
        wait(1.1);
        ASSERT_TRUE(click(confirm ? "qrk_mc.qr_btn" : "qrk_mc.qx_btn"));
    }
};

}  // namespace

TEST_F(Shop, OpeningClearsTheStageForShopping) {
    startNewGame();
    auto* keeper = root->obj("grcr_mc");
    double y0 = keeper->y;
    open(2, 500);
    EXPECT_EQ(text("gmk_mc.yema_txt"), "1");
    EXPECT_EQ(text("gmk_mc.rmb_txt"), "500");
    EXPECT_EQ(pageNames(), (std::vector<std::string>{"蓝玫瑰项链", "手提包", "精致礼盒", "战士玩偶"}));
    EXPECT_EQ(text(slot(2) + ".jg_txt"), "555");
    EXPECT_EQ(root->clip(slot(3) + ".djtb_mc")->currentFrame(), 3);
    EXPECT_EQ(root->obj("qr_btn")->x, root->W() + 100);
    for (const char* b : {"dhk_mc.save_btn", "dhk_mc.load_btn", "dhk_mc.auto_btn"}) EXPECT_FALSE(root->obj(b)->visible) << b;
    wait(1.1);
    EXPECT_DOUBLE_EQ(keeper->x, root->W() / 5);
    EXPECT_DOUBLE_EQ(keeper->y, y0 + 200);
    EXPECT_EQ(text("dhk_mc.jsm_txt"), "【小明】");  // bracketed as in play
}

TEST_F(Shop, HoverWritesTheThoughtAtOnceUnderTheProtagonistsName) {
    startNewGame();
    open(2, 500);
    hover(2);  // while the shop's line is still typing
    wait(5);
    EXPECT_EQ(text("dhk_mc.wb_txt"), "手提包：我那个旧包边角早就磨破了，是时候换个像样的新包了。");
    EXPECT_EQ(text("dhk_mc.jsm_txt"), "【小明】");  // bracketed as in play
    hover(4);
    EXPECT_EQ(text("dhk_mc.wb_txt").rfind("战士玩偶：", 0), 0u);
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(shelf(s)->child("gq_mc")->visible, s == 4) << s;
}

struct Purchase {
    const char* what;
    int zs, money, page, slot;
    const char* tip;
    int moneyAfter, hpGain;
};

TEST_F(Shop, PurchaseRules) {
    const std::string tooDear = "太贵了，现在身上的钱根本买不起啊。。。。。";
    const std::string noodles = "再买东西这个月连泡面都没得吃了！";
    std::vector<Purchase> cases{
        {"money equal to the price is too little", 2, 555, 1, 2, tooDear.c_str(), 555, 0},
        {"the chocolates in chapter two", 2, 555, 2, 1, "花费108软妹币购买了费丽罗!,似乎有未知的能力增加了！！", 447, 100},
        {"the bouquet in chapter two", 2, 555, 2, 4, "花费99软妹币购买了蓝玫瑰花束!,似乎有未知的能力增加了！！", 456, 0},
        {"chapter one refuses what the money covers", 1, 555, 2, 4, noodles.c_str(), 555, 0},
        {"chapter one says too dear first", 1, 555, 2, 3, tooDear.c_str(), 555, 0},
    };
    startNewGame();
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.zs, c.money);
        if (c.page == 2) flip(true);
        int hp = root->hp;
        size_t mark = log.str().size();
        ASSERT_TRUE(buy(c.slot));
        EXPECT_EQ(tipsSince(mark), std::vector<std::string>{c.tip});
        EXPECT_EQ(root->rmb, c.moneyAfter);
        EXPECT_EQ(text("gmk_mc.rmb_txt"), std::to_string(c.moneyAfter));
        EXPECT_EQ(root->hp, hp + c.hpGain);
        bool bought = c.moneyAfter != c.money;
        EXPECT_EQ(sold(c.slot), bought);
        EXPECT_EQ(log.str().find("\"ev\":\"sfx\",\"label\":\"交易成功\"", mark) != std::string::npos, bought);
        if (bought) {
            // The slot shakes for 30 steps of 50 ms and comes to rest where it was.
            wait(0.5);
            EXPECT_NE(shelf(c.slot)->x, 344.0);
            wait(1.2);
            EXPECT_EQ(shelf(c.slot)->x, 344.0);
        }
        leave(true);
        wait(1.1);
    }
}

TEST_F(Shop, PageFlipSlidesTheSlotsOutAndBackWithTheArrowsDead) {
    startNewGame();
    open(2, 500);
    ASSERT_TRUE(click("gmk_mc.you_btn"));
    EXPECT_EQ(text("gmk_mc.yema_txt"), "2");
    wait(0.3);  // slot 4 is out, slot 3 on its way, 2 and 1 still in place
    EXPECT_EQ(shelf(4)->x, 1350.0);
    EXPECT_EQ(shelf(4)->alpha, 0.0);
    EXPECT_GT(shelf(3)->x, 344.0);
    EXPECT_EQ(shelf(2)->x, 344.0);
    // Both arrows do nothing now: the page is set and the way back is detached.
    click("gmk_mc.zuo_btn");
    click("gmk_mc.you_btn");
    EXPECT_EQ(shop->ym, 2);
    wait(0.6);  // 0.9 s: all out, page 2 filled, slot 1 coming back
    EXPECT_EQ(pageNames()[0], "费丽罗");
    EXPECT_LT(shelf(1)->x, 1350.0);
    EXPECT_EQ(shelf(4)->x, 1350.0);
    wait(0.75);  // 1.65 s: done
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(shelf(s)->x, 344.0) << s;
        EXPECT_EQ(shelf(s)->alpha, 1.0) << s;
    }
    EXPECT_EQ(pageNames(), (std::vector<std::string>{"费丽罗", "妹汁", "心形吊坠", "蓝玫瑰花束"}));
    flip(false);
    EXPECT_EQ(shop->ym, 1);
    EXPECT_EQ(pageNames()[0], "蓝玫瑰项链");
}

TEST_F(Shop, SoldLookSurvivesFlipsAndNotTheNextVisit) {
    startNewGame();
    open(2, 500);
    flip(true);
    ASSERT_TRUE(buy(1));
    flip(false);
    for (int s = 1; s <= 4; ++s) EXPECT_FALSE(sold(s)) << s;
    flip(true);
    EXPECT_TRUE(sold(1));
    EXPECT_FALSE(root->obj(slot(1) + ".gm_btn")->visible);
    // Leaving on page 2 and coming back: page 1, everything for sale again.
    leave(true);
    wait(1.1);
    EXPECT_FALSE(shop->visible);
    open(2, 500);
    EXPECT_EQ(shop->ym, 1);
    EXPECT_EQ(text("gmk_mc.yema_txt"), "1");
    EXPECT_EQ(pageNames()[0], "蓝玫瑰项链");
    for (bool f : shop->wp_mm) EXPECT_FALSE(f);
    flip(true);
    EXPECT_FALSE(sold(1));
}

TEST_F(Shop, SpaceBarIsDeadWhileOpenAndLeavingMovesOnOneLine) {
    startNewGame();
    open(2, 500);
    ASSERT_EQ(root->i, 358);
    // Long after the shop's line has been typed the story still takes no input.
    for (int k = 0; k < 100; ++k) {
        wait(0.1);
        space();
    }
    EXPECT_EQ(root->i, 358);
    EXPECT_FALSE(stage.keys().has(eng::Ev::KeyUp, "空格按下01"));
    // Cancelling the question keeps the shop open and the space bar dead.
    leave(false);
    wait(1.1);
    EXPECT_TRUE(shop->visible);
    space();
    EXPECT_EQ(root->i, 358);
    leave(true);
    EXPECT_FALSE(shop->visible);
    EXPECT_FALSE(root->obj("qrk_mc")->visible);
    EXPECT_EQ(root->i, 359);
    EXPECT_EQ(root->obj("qr_btn")->x, root->W() - 100);
    for (const char* b : {"dhk_mc.save_btn", "dhk_mc.load_btn", "dhk_mc.auto_btn"}) EXPECT_TRUE(root->obj(b)->visible) << b;
    // One confirm moves the story on once; then the space bar works as before.
    wait(10);
    EXPECT_EQ(root->i, 359);
    ASSERT_TRUE(advance());
    EXPECT_EQ(root->i, 360);
}

TEST_F(Shop, LeavingWhileTheLineStillTypesStillMovesOnOneLine) {
    startNewGame();
    open(2, 500);
    ASSERT_TRUE(root->typing());
    ASSERT_TRUE(click("gmk_mc.lk_btn"));
    wait(10);
    space();
    EXPECT_EQ(root->i, 358);
    ASSERT_TRUE(click("qrk_mc.qr_btn"));
    EXPECT_EQ(root->i, 359);
}

TEST_F(Shop, LeavingThePlayScreenTakesTheShopAndItsGuardAway) {
    startNewGame();
    open(2, 500);
    ASSERT_TRUE(click("tg_btn"));
    wait(1.1);
    ASSERT_TRUE(click("tsk_mc.fh_btn"));
    ASSERT_EQ(root->currentLabel(), kTitle);
    EXPECT_EQ(root->obj("gmk_mc"), nullptr);
    EXPECT_FALSE(stage.keys().has(eng::Ev::KeyUp, "强关侦听"));
    space();  // no handler left behind
}

// A page turn brings four other items under a pointer that may rest where it was: the slot it
// rests on is hovered again as it comes back, and no highlight is left on an item not pointed at.
TEST_F(Shop, AfterAPageTurnTheDescriptionFollowsThePointer) {
    startNewGame();
    open(2, 500);
    const std::string box = "dhk_mc.wb_txt";
    auto restOn = [&](int s) {  // where slot s stands when still, whether it is there or not
        auto* area = root->obj(slot(s) + ".dj_mc");
        stage.pointerMove(344 + area->hitW / 2, shelf(s)->y + area->hitH / 2);
        stage.advance(0);
    };
    auto lit = [&] {
        std::vector<int> out;
        for (int s = 1; s <= 4; ++s)
            if (shelf(s)->child("gq_mc")->visible) out.push_back(s);
        return out;
    };
    hover(2);
    EXPECT_EQ(text(box), shelf(2)->wpsz[1]);
    // The pointer goes to the arrow, and back onto the second row while its slot is away.
    ASSERT_TRUE(click("gmk_mc.you_btn"));
    wait(0.5);
    restOn(2);
    EXPECT_EQ(text(box), shelf(2)->wpsz[1]) << "nothing to hover while the slot is away";
    wait(1.2);
    EXPECT_EQ(pageNames()[1], "妹汁");
    EXPECT_EQ(text(box), shelf(2)->wpsz[5]);
    EXPECT_EQ(lit(), std::vector<int>{2});
    // Turned back with the pointer left on the arrow: no item is marked that the words are not about.
    flip(false);
    EXPECT_EQ(pageNames()[1], "手提包");
    EXPECT_TRUE(lit().empty());
    EXPECT_EQ(text(box), shelf(2)->wpsz[5]);

    // With the leave question up, the slots coming back under the pointer are behind the question.
    ASSERT_TRUE(click("gmk_mc.you_btn"));
    ASSERT_TRUE(click("gmk_mc.lk_btn"));
    restOn(3);
    wait(1.7);
    EXPECT_TRUE(lit().empty());
    EXPECT_EQ(text(box), shelf(2)->wpsz[5]);
    ASSERT_TRUE(click("qrk_mc.qx_btn"));
    wait(1.1);

    // Leaving the play screen in the middle of a turn: nothing of it runs on the title.
    ASSERT_TRUE(click("gmk_mc.zuo_btn"));
    restOn(1);
    ASSERT_TRUE(click("tg_btn"));
    wait(1.1);  // the settings box has arrived; the last slots are still away
    ASSERT_GT(shelf(4)->x, 344.0);
    ASSERT_TRUE(click("tsk_mc.fh_btn"));
    wait(2);
    EXPECT_EQ(root->currentLabel(), kTitle);
    EXPECT_EQ(root->obj("gmk_mc"), nullptr);
}

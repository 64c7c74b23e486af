// What the player looks at is not covered by something else: a pointed place card leaves its
// neighbours whole, staff-roll plates never run into each other nor over the pictures, tips rest
// clear of the cards and shelf rows they speak of, and the shop stays clear of the settings gear.
// Measured on the display tree, from the pictures' sizes, as the window would draw it.
#include <algorithm>
#include <functional>

#include "game/game_fixture.h"
#include "pictures.h"

using namespace game;
using namespace game::testing;

namespace {

struct Rect {
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
    bool empty() const { return r <= l || b <= t; }
    void add(const Rect& o) {
        if (o.empty()) return;
        l = std::min(l, o.l), t = std::min(t, o.t), r = std::max(r, o.r), b = std::max(b, o.b);
    }
    bool overlaps(const Rect& o) const { return !empty() && !o.empty() && l < o.r && o.l < r && t < o.b && o.t < b; }
};

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "[" << r.l << ".." << r.r << " x " << r.t << ".." << r.b << "]";
}

// The stage rectangle of a local rectangle of an object (objects here are not rotated).
Rect onStage(const eng::DisplayObject& o, double x, double y, double w, double h) {
    double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    o.localToGlobal(x0, y0);
    o.localToGlobal(x1, y1);
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// What an object draws, children included, as one rectangle on the stage; hidden parts draw nothing.
Rect drawn(const eng::DisplayObject& o) {
    Rect r;
    if (!o.visible) return r;
    if (auto* c = dynamic_cast<const eng::Clip*>(&o); c && !c->picture().empty()) {
        auto size = eng::pictures::size(c->picture());
        r.add(onStage(o, c->picX, c->picY, size.w, size.h));
    } else if (auto* s = dynamic_cast<const eng::Shape*>(&o)) {
        r.add(onStage(o, 0, 0, s->w, s->h));
    } else if (auto* b = dynamic_cast<const eng::Button*>(&o)) {
        r.add(onStage(o, 0, 0, b->w, b->h));
    } else if (auto* t = dynamic_cast<const eng::TextField*>(&o); t && !t->text.empty()) {
        r.add(onStage(o, 0, 0, t->w, t->h));
    }
    for (auto& ch : o.children()) r.add(drawn(*ch));
    return r;
}

class NoOverlap : public GameFixture {
protected:
    // The newest floating tip on the stage (the tips carry a plate; staff-roll rows do not).
    eng::DisplayObject* newestTip() {
        eng::DisplayObject* tip = nullptr;
        for (auto& c : root->children())
            if (c->name == "提示信息" && c->child("plate")) tip = c.get();
        return tip;
    }
    // Follows the newest tip from its start to its end: while it shows, it covers none of `clear`.
    void tipKeepsClear(const std::string& what, const std::vector<const eng::DisplayObject*>& clear) {
        auto* tip = newestTip();
        ASSERT_TRUE(tip) << what;
        std::weak_ptr<eng::DisplayObject> ref = tip->weak_from_this();
        int shown = 0;
        for (double t = 0; t < 4.3 && !ref.expired(); t += 0.05) {
            if (tip->visible && tip->alpha > 0.02) {
                ++shown;
                Rect r = drawn(*tip);
                for (auto* o : clear)
                    EXPECT_FALSE(r.overlaps(drawn(*o))) << what << " at " << t << " s: the tip " << r << " covers " << o->path() << " "
                                                        << drawn(*o);
            }
            wait(0.05);
        }
        EXPECT_GT(shown, 40) << what;
    }
    void openShop(int zs, int rmb) {
        root->zs = zs;
        root->rmb = rmb;
        root->i = zs == 1 ? 211 : 357;
        root->第一流程();
        wait(1.1);
        ASSERT_TRUE(root->shopOpen());
    }
    std::vector<const eng::DisplayObject*> shelfRows() {
        std::vector<const eng::DisplayObject*> out;
        for (int s = 1; s <= 4; ++s)
            for (const char* part : {"wpm_txt", "jg_txt", "gm_btn", "djtb_mc"})
                out.push_back(root->obj("gmk_mc.wpl0" + std::to_string(s) + "_mc." + part));
        out.push_back(root->obj("tg_btn"));
        return out;
    }
    void pointAt(const eng::DisplayObject& o) {
        Rect r = drawn(o);
        stage.pointerMove((r.l + r.r) / 2, (r.t + r.b) / 2);
        stage.advance(0);
    }
};

const char* const kCards[4] = {"ddxx01_mc", "ddxx02_mc", "ddxx03_mc", "ddxx04_mc"};

}  // namespace

// Pointing at a place card grows it (with an overshoot) while the others stay as they are; going
// straight on to the next card shrinks one while the other grows. At no moment does a card, name
// plate included, reach a neighbour or leave the stage.
TEST_F(NoOverlap, NoPlaceCardCoversANeighbour) {
    startNewGame();
    const std::vector<std::string> places{"公司门前", "家路黄昏", "望月超市", "公司前台"};
    for (int count : {2, 3, 4}) {
        root->地点选项显示(count, {"公司正门口", "回家", "望月超市", "留在工作室"}, places);
        wait(1.1);  // the cards shrink into place
        auto check = [&](const std::string& when) {
            for (int k = 0; k < count; ++k) {
                Rect a = drawn(*root->obj(kCards[k]));
                EXPECT_GE(a.l, 0) << count << " places, " << when << ": card " << k + 1 << " " << a;
                EXPECT_LE(a.r, root->W()) << count << " places, " << when << ": card " << k + 1 << " " << a;
                for (int j = k + 1; j < count; ++j) {
                    Rect b = drawn(*root->obj(kCards[j]));
                    EXPECT_FALSE(a.overlaps(b)) << count << " places, " << when << ": card " << k + 1 << " " << a << " covers card "
                                                << j + 1 << " " << b;
                }
            }
        };
        for (int k = 0; k < count; ++k) {
            pointAt(*root->obj(kCards[k]));
            for (int step = 0; step < 30; ++step) {
                wait(0.02);
                check("pointing at card " + std::to_string(k + 1));
            }
        }
        stage.pointerMove(root->W() / 2, 860);
        wait(0.6);
        root->地点选项关闭();
    }
}

// Every row of the roll rises on its own band; two bands never meet, none lies over the framed
// picture, and a row is gone (faded out) before its band reaches the top edge.
TEST_F(NoOverlap, NoStaffRollPlateOverlapsAnother) {
    startNewGame();
    root->goScreen(kEnding);
    Rect picture = drawn(*root->obj("pmd_mc"));
    ASSERT_FALSE(picture.empty());
    int seen = 0;
    for (double t = 0; t < 72; t += 0.1) {
        wait(0.1);
        std::vector<std::pair<Rect, std::string>> bands;
        for (auto& c : root->children()) {
            if (c->name != "提示信息" || !c->visible || c->alpha <= 0) continue;
            auto* band = c->child("band");
            auto* words = c->get<eng::TextField>("ts_txt");
            if (!band || !band->visible || !words) continue;
            Rect r = drawn(*band);
            if (r.b <= 0 || r.t >= root->H()) continue;  // off the stage
            ++seen;
            EXPECT_GE(r.t, 0) << "at " << t << " s \"" << words->text << "\" is cut by the top edge " << r;
            EXPECT_FALSE(r.overlaps(picture)) << "at " << t << " s \"" << words->text << "\" " << r << " lies over the picture "
                                              << picture;
            EXPECT_LE(r.r, root->W()) << words->text;
            for (auto& [other, text] : bands)
                EXPECT_FALSE(r.overlaps(other)) << "at " << t << " s \"" << words->text << "\" " << r << " runs into \"" << text
                                                << "\" " << other;
            bands.push_back({r, words->text});
        }
    }
    EXPECT_GT(seen, 1000);
}

// A tip rests where it hides nothing the player is looking at: "保存成功！" below the nine cards
// it speaks of, the shop's tips clear of every row's name, price, icon and buy button (and of the
// gear), in both chapters and for the longest purchase tip.
TEST_F(NoOverlap, TipsRestClearOfWhatTheySpeakOf) {
    startNewGame();
    ASSERT_TRUE(click("dhk_mc.save_btn"));
    wait(0.5);
    ASSERT_TRUE(click("cd_mc.cd00_mc"));
    wait(1.1);
    ASSERT_TRUE(click("qrk_mc.qr_btn"));
    std::vector<const eng::DisplayObject*> cards;
    for (int n = 0; n < 9; ++n) cards.push_back(root->obj("cd_mc.cd0" + std::to_string(n) + "_mc"));
    tipKeepsClear("保存成功！", cards);
    ASSERT_TRUE(click("cd_mc.lk_btn"));

    struct Case {
        const char* what;
        int zs, rmb, slot;
    } cases[] = {
        {"chapter one's refusal", 1, 5000, 2},
        {"too dear", 2, 100, 3},
        {"the purchase of the dearest item", 2, 99999, 3},
    };
    for (auto& c : cases) {
        openShop(c.zs, c.rmb);
        if (std::string(c.what).find("dearest") != std::string::npos) {
            ASSERT_TRUE(click("gmk_mc.you_btn"));
            wait(1.7);
        }
        ASSERT_TRUE(click("gmk_mc.wpl0" + std::to_string(c.slot) + "_mc.gm_btn"));
        tipKeepsClear(c.what, shelfRows());
        root->closeShop();
    }
}

// The shop's panel stands clear of the settings gear, and its rows end as far from the panel's
// right edge as they begin from its left.
TEST_F(NoOverlap, TheShopStandsClearOfTheGearWithRowsAcrossIt) {
    startNewGame();
    openShop(2, 500);
    auto* shop = root->get<eng::Clip>("gmk_mc");
    auto size = eng::pictures::size(shop->picture());
    Rect panel = onStage(*shop, shop->picX, shop->picY, size.w, size.h);
    Rect gear = drawn(*root->obj("tg_btn"));
    EXPECT_FALSE(panel.overlaps(gear)) << "the shop " << panel << " runs under the gear " << gear;
    for (int s = 1; s <= 4; ++s) {
        Rect row = drawn(*root->get<eng::Clip>("gmk_mc.wpl0" + std::to_string(s) + "_mc"));
        EXPECT_NEAR(panel.r - row.r, row.l - panel.l, 2) << "row " << s << " " << row << " in " << panel;
    }
}

// On the creation screen the chosen figure's badge, the name field with its word and the dice
// button each stand on their own.
TEST_F(NoOverlap, CreationsBadgeFieldAndDiceStandApart) {
    enterCreation();
    ASSERT_EQ(root->currentLabel(), kCreation);
    for (const char* figure : {"bz_mc", "gz_mc"}) {
        ASSERT_TRUE(click(figure));
        const char* mark = std::string(figure) == "bz_mc" ? "sgk01_mc" : "sgk02_mc";
        const char* parts[] = {mark, "sr_plate", "sjxm_btn"};
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) {
                Rect ra = drawn(*root->obj(parts[a])), rb = drawn(*root->obj(parts[b]));
                EXPECT_FALSE(ra.overlaps(rb)) << parts[a] << " " << ra << " touches " << parts[b] << " " << rb;
            }
    }
}

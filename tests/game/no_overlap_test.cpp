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
    }
    for (auto& ch : o.children()) r.add(drawn(*ch));
    return r;
}

class NoOverlap : public GameFixture {
protected:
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

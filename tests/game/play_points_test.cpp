// The play benchmark (tools/bench/window_play.py) plays the real window with clicks at fixed
// stage points, read from tools/bench/play_points.txt. When the layout moves a button away from its
// point, the benchmark no longer reaches the ending: each point must land on what it is there for.
#include <fstream>
#include <map>
#include <sstream>

#include "game_fixture.h"

using namespace game;
using namespace game::testing;

namespace {

struct Point {
    double x = -1, y = -1;
};

std::map<std::string, Point> playPoints() {
    std::map<std::string, Point> out;
    std::ifstream in(ORROWEN_SOURCE_ASSETS "/../tools/bench/play_points.txt");
    EXPECT_TRUE(in) << "no tools/bench/play_points.txt";
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string name;
        Point p;
        if (row >> name >> p.x >> p.y) out[name] = p;
    }
    return out;
}

class PlayPoints : public GameFixture {
protected:
    std::map<std::string, Point> points = playPoints();

    // The object a click at the named point reaches, or one of its parts.
    ::testing::AssertionResult lands(const std::string& point, const std::string& path) {
        auto it = points.find(point);
        if (it == points.end()) return ::testing::AssertionFailure() << "no point " << point;
        const eng::DisplayObject* want = root->obj(path);
        if (!want) return ::testing::AssertionFailure() << "no object " << path;
        const eng::DisplayObject* hit = stage.hitTest(it->second.x, it->second.y);
        for (auto* o = hit; o; o = o->parent())
            if (o == want) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << point << " (" << it->second.x << ", " << it->second.y << ") lands on "
                                             << (hit ? hit->path() : std::string("nothing")) << ", not " << path;
    }
};

}  // namespace

TEST_F(PlayPoints, EachLandsOnWhatThePlayBenchmarkClicks) {
    startNewGame();
    for (int count : {2, 3}) {
        root->选项显示(count, "甲", "乙", "丙");
        wait(1.1);
        EXPECT_TRUE(lands("first_answer", "xx01_mc")) << count << " answers";
        root->选项关闭();
    }
    const std::vector<std::string> places{"公司门前", "家路黄昏", "望月超市", "公司前台"};
    for (int count : {2, 3, 4}) {
        root->地点选项显示(count, {"公司正门口", "回家", "望月超市", "留在工作室"}, places);
        wait(1.1);  // the cards shrink into place
        EXPECT_TRUE(lands("first_place", "ddxx01_mc")) << count << " places";
        root->地点选项关闭();
        wait(1.1);
    }
    // Chapter one's shop, opened the way its script does from the line before.
    root->zs = 1;
    root->rmb = 700;
    root->i = 211;
    root->第一流程();
    wait(1.1);
    ASSERT_TRUE(root->shopOpen());
    EXPECT_TRUE(lands("shop_exit", "gmk_mc.lk_btn"));
}

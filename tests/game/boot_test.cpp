// From start-up to the title: the preloader, the logo chain, the warning and the opening.
#include "game_fixture.h"

using namespace game;
using namespace game::testing;

namespace {

class Boot : public GameFixture {};

// The preloader with its real reading of the content, before anything else has happened.
struct Preload : ::testing::Test {
    eng::Stage stage{1150, 900, 30};
    std::shared_ptr<MainStage> root;
    void SetUp() override {
        auto& data = sharedData();
        GameConfig config{ORROWEN_SOURCE_ASSETS, "/tmp/orrowen-preload-test"};
        config.showLoading = true;
        root = MainStage::start(stage, config, data);
    }
};

}  // namespace

TEST_F(Preload, TextAndBarFollowTheLoadedFraction) {
    struct Case {
        double loaded, total;
        const char* text;
        double scale;
    } cases[] = {{0, 100, "0%", 0}, {50, 100, "50%", 0.5}, {1, 200, "1%", 0.005}, {994, 1000, "99%", 0.994},
                 {2, 3, "67%", 2.0 / 3}, {100, 100, "100%", 1}};
    for (auto& c : cases) {
        root->jzz(c.loaded, c.total);
        EXPECT_EQ(root->text("jzz_txt")->text, c.text) << c.loaded << "/" << c.total;
        EXPECT_DOUBLE_EQ(root->obj("jzz_mc")->scaleX, c.scale);
    }
}

// With nothing to wait for (no window to rasterise), the bar is full, the done text shows for a
// frame and the logo follows; how the bar follows the pictures is PreloadPictures below.
TEST_F(Preload, SaysItIsDoneThenGoesToTheLogo) {
    for (int k = 0; k < 2000 && root->obj("jzz_mc")->scaleX < 1; ++k) stage.advance(1);
    EXPECT_EQ(root->text("jzz_txt")->text, "已经加载完毕！");
    EXPECT_EQ(root->currentLabel(), "");
    stage.advance(30);
    EXPECT_EQ(root->currentLabel(), kLogo);
}

TEST_F(Boot, LogoChainTimesAndTheSkipButtonOnlyDuringTheOpening) {
    struct Step {
        double at;
        const char* object;
        double alpha;
    } steps[] = {{2.0, "logo_mc", 1}, {3.0, "logo01_txt", 1}, {5.0, "logo03_txt", 1}, {8.0, "logo_mc", 0},
                 {11.0, "zy_txt", 1}, {14.0 - 0.01, "zy_txt", 0.0001}};
    for (auto& s : steps) {
        stage.advanceTo(s.at * 1000);
        EXPECT_NEAR(root->obj(s.object)->alpha, s.alpha, 0.01) << s.object << " at " << s.at;
    }
    EXPECT_NEAR(root->obj("logo01_txt")->x, 613, 1e-9);
    EXPECT_NEAR(root->obj("logo03_txt")->x, 717, 1e-9);
    // At rest the logo, the glint and the caption's words stand centred on the stage, as the warning does.
    auto wordsCentre = [&](const char* piece) {
        auto* word = root->get<eng::TextField>(std::string(piece) + ".word");
        double x = word->w / 2, y = 0;
        word->localToGlobal(x, y);
        return x;
    };
    EXPECT_NEAR((wordsCentre("logo01_txt") + wordsCentre("logo03_txt")) / 2, root->W() / 2, 1e-9);
    EXPECT_NEAR(wordsCentre("logo02_txt"), root->W() / 2, 1e-9);
    EXPECT_EQ(root->obj("logo_mc")->x, root->W() / 2);
    EXPECT_EQ(root->obj("fgp_mc")->x, root->W() / 2);
    EXPECT_EQ(root->obj("fh_mc")->x, root->W() / 2);
    // Clicking where the skip button will be does nothing before the opening.
    EXPECT_FALSE(click("tiao_btn"));
    EXPECT_EQ(root->currentLabel(), kLogo);
    wait(0.1);
    EXPECT_TRUE(root->obj("op_mc")->visible);
    EXPECT_EQ(root->dqbgm, "OP曲");
    EXPECT_TRUE(click("tiao_btn"));
    EXPECT_EQ(root->currentLabel(), kTitle);
    EXPECT_EQ(root->dqbgm, "love");
}

TEST_F(Boot, TheOpeningRunsItsFullLengthToTheTitle) {
    wait(14);
    wait(3467 / 30.0 - 0.1);
    EXPECT_EQ(root->currentLabel(), kLogo);
    wait(0.2);
    EXPECT_EQ(root->currentLabel(), kTitle);
}

TEST_F(Boot, TheEndingLeadsBackThroughTheWholeLogoSequence) {
    startNewGame();
    root->goScreen(kEnding);
    root->goScreen(kLogo);
    EXPECT_FALSE(root->obj("tiao_btn")->visible);
    wait(14.1);
    EXPECT_TRUE(root->obj("tiao_btn")->visible);
}

// The opening tells the window which pictures come next: made during the logo, its first two
// scenes and the title (a skip may come at once); then each scene the one after it.
TEST_F(Boot, TheOpeningAsksAheadForItsNextSceneAndTheTitle) {
    std::vector<std::string> asked;
    stage.onPrefetch = [&](const std::string& key) { asked.push_back(key); };
    auto wasAsked = [&](const std::string& key) { return std::find(asked.begin(), asked.end(), key) != asked.end(); };
    root->goScreen(kTitle);  // the logo's objects go, to be made afresh
    asked.clear();
    root->goScreen(kLogo);
    for (const char* key : {"bg/早上", "bg/公司门前", "ui/title_bg", "ui/chuyin_mc", "ui/menu_row"})
        EXPECT_TRUE(wasAsked(key)) << key;
    EXPECT_FALSE(wasAsked("bg/公司前台"));
    wait(14 + 289 / 30.0 + 0.2);  // into the second scene
    EXPECT_TRUE(wasAsked("bg/公司前台"));
    EXPECT_TRUE(wasAsked("portraits/rcpn/开心A"));
    stage.onPrefetch = nullptr;
}

// The preloader waits for the window to make the logo screen's pictures ready, the bar following
// them, and only for those: the opening's and the title's are asked as the logo begins (above). A
// window that never finishes holds it five seconds at most.
TEST(PreloadPictures, WaitsForTheLogosPicturesThenGoesOn) {
    struct Case {
        const char* what;
        double readyAfterMs;  // after they are asked; < 0: never
        double doneAfterMs;
    } cases[] = {{"ready after a second", 1000, 1000}, {"never ready", -1, 5000}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Stage stage{1150, 900, 30};
        std::vector<std::string> asked;
        double askedAt = -1;
        stage.onPrefetch = [&](const std::string& key) {
            asked.push_back(key);
            if (askedAt < 0) askedAt = stage.now();
        };
        // One of the pictures is ready half way, the rest at readyAfterMs.
        stage.prefetchBacklog = [&] {
            if (askedAt < 0) return 0;
            double t = stage.now() - askedAt;
            if (c.readyAfterMs >= 0 && t >= c.readyAfterMs) return 0;
            int n = static_cast<int>(asked.size());
            return c.readyAfterMs >= 0 && t >= c.readyAfterMs / 2 ? n - 1 : n;
        };
        GameConfig config{ORROWEN_SOURCE_ASSETS, "/tmp/orrowen-preload-test"};
        config.showLoading = true;
        auto root = MainStage::start(stage, config, sharedData());
        double done = -1;
        bool partWay = false;
        for (int k = 0; k < 2000 && done < 0; ++k) {
            double bar = root->obj("jzz_mc")->scaleX;
            partWay |= bar > 0 && bar < 1 && root->text("jzz_txt")->text != "0%";
            if (root->text("jzz_txt")->text == "已经加载完毕！") done = stage.now();
            stage.advance(16);
        }
        ASSERT_GE(askedAt, 0);
        EXPECT_NEAR(done - askedAt, c.doneAfterMs, 40);
        if (c.readyAfterMs >= 0) EXPECT_TRUE(partWay) << "the bar follows the pictures as they come";
        for (const char* key : {"ui/logo_mc", "ui/fh_mc", "ui/fgp_mc", "ui/tiao_btn"})
            EXPECT_NE(std::find(asked.begin(), asked.end(), key), asked.end()) << key;
        for (const char* key : {"bg/早上", "ui/title_bg"})
            EXPECT_EQ(std::find(asked.begin(), asked.end(), key), asked.end()) << key << " is not waited for";
        stage.onPrefetch = nullptr;
        stage.prefetchBacklog = nullptr;
    }
}

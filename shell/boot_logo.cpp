// From start-up to the title: the preloader, the logo with its caption and glint, the content
// warning and the opening movie.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "shell/main_stage.h"
#include "shell/opening.h"
#include "shell/screen_objects.h"

namespace game {

using namespace eng;

namespace {

// The pictures of the logo and the content warning, and the skip button of the opening.
const char* const kLogoPicture = "ui/logo_mc";
const char* const kGlintPicture = "ui/fgp_mc";
const char* const kSignPicture = "ui/fh_mc";
const char* const kSkipPicture = "ui/tiao_btn";

// The logo stands in the middle of the stage (as the warning after it does); its caption, whose
// pieces come to rest at x 613..769, is drawn shifted to stand centred under it.
constexpr double kLogoX = 575;
constexpr double kCaptionShift = kLogoX - (613 + 3 * 52 / 2.0);

}  // namespace

namespace {
std::string logoText(MainStage& fj, const std::string& key) { return keyed(readKeyed(fj.config.assetDir + "/text/logo.tsv"), key); }

// The glint sweeps a streak of light across the logo over its 60 frames.
class Glint : public Clip {
public:
    Glint() : Clip("fgp_mc", 60) {
        x = kLogoX, y = 300;
        mouseChildren = false;
        streak = addChild(pictureClip("streak", kGlintPicture));
        streak->picX = -60, streak->picY = -200;
        setAction(1, [this] { stop(); });
        pose(1);
    }
    Clip* streak;

protected:
    void frameChanged(int, int to) override { pose(to); }

private:
    void pose(int f) {
        double k = (f - 1) / 59.0;
        streak->x = -220 + 440 * k;
        streak->alpha = f == 1 ? 0 : std::sin(k * M_PI);
    }
};
}  // namespace

Made makePreloadTrack(MainStage&, const std::string& n) { return pictureClip(n, "ui/jzz_track", 275, 500); }

// The fill, scaled horizontally by the loaded fraction over its track.
Made makePreloadBar(MainStage&, const std::string& n) {
    auto bar = pictureClip(n, "ui/jzz_fill", 275, 500);
    bar->scaleX = 0;
    return bar;
}

Made makePreloadText(MainStage&, const std::string& n) { return textField(n, 375, 540, 400, 40, 26, 0xFFF6E8FF, Align::Center); }

Made makeLogoObject(MainStage& fj, const std::string& n) {
    if (n == "logo_mc") {
        auto logo = pictureClip(n, kLogoPicture, kLogoX, 300);
        logo->picX = -180, logo->picY = -180;
        return logo;
    }
    if (n == "fgp_mc") return std::make_shared<Glint>();
    if (n == "fh_mc") {
        auto sign = pictureClip(n, kSignPicture, 575, 280);
        sign->picX = -80, sign->picY = -80;
        return sign;
    }
    if (n == "zy_txt") {
        auto t = textField(n, 225, 380, 700, 200, 28, 0xFFF6E8FF, Align::Center);
        t->text = logoText(fj, n);
        return t;
    }
    // Caption pieces start right of where they come to rest, at x 613, 665 and 717. Their words
    // are drawn 116 px left of the piece's x (kCaptionShift), so that the three, 52 px apart,
    // stand centred under the logo in the middle of the stage.
    int k = n[5] - '1';
    auto piece = std::make_shared<Clip>(n, 1);
    piece->x = 613 + 52 * k + 120;
    piece->y = 520;
    auto t = piece->addChild(textField("word", kCaptionShift, 0, 52, 60, 44, 0xFFF6E8FF, Align::Center));
    t->bold = true;
    t->text = logoText(fj, n);
    return piece;
}

Made makeSkipButton(MainStage& fj, const std::string& n) {
    auto b = button(n, kSkipPicture, fj.W() - 150, fj.H() - 80, 120, 48, "跳过");
    return b;
}

// What the preloader loads is what the logo screen shows: its pictures, rasterised by the window
// (in the background, on its loader thread), the bar following them. Everything later is made
// ready while the logo plays: the opening asks for its first scenes and the title's pictures as
// the logo screen begins, and each scene for the next. A window that cannot say how far it is gets
// five seconds at most.
void MainStage::enterPreload() {
    if (!config.showLoading) {
        // Headless: nothing to rasterise.
        jzz(1, 1);
        stage.after(0, [this] { yjz(); }, weak_from_this());
        return;
    }
    const std::vector<std::string> keys{kLogoPicture, kGlintPicture, kSignPicture, kSkipPicture};
    // The bar's total is the bytes of the pictures' files; it fills a picture's share as each is ready.
    double total = 0;
    for (auto& k : keys) {
        std::error_code ec;
        auto n = std::filesystem::file_size(config.assetDir + "/pictures/" + k + ".svg", ec);
        total += ec ? 1.0 : static_cast<double>(n);
    }
    // From the first step on: the window hooks itself to the stage after the root is made.
    auto poll = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> self = poll;
    auto asked = std::make_shared<int>(0);
    auto started = std::make_shared<double>(0);
    *poll = [this, keys, asked, started, total, self] {
        if (*asked == 0) {
            for (auto& k : keys) stage.prefetch(k);
            *asked = std::max(1, stage.prefetchPending());
            *started = stage.now();
        }
        int left = std::min(*asked, stage.prefetchPending());
        jzz(total * (*asked - left) / *asked, total);
        if (left == 0 || stage.now() - *started > 5000)
            yjz();
        else if (auto p = self.lock())
            stage.after(16, [p] { (*p)(); }, weak_from_this());
    };
    stage.after(0, [poll] { (*poll)(); }, weak_from_this());
}

void MainStage::jzz(double loaded, double total) {
    double f = total > 0 ? loaded / total : 1;
    text("jzz_txt")->text = std::to_string(static_cast<int>(std::floor(f * 100 + 0.5))) + "%";
    obj("jzz_mc")->scaleX = f;
}

void MainStage::yjz() {
    text("jzz_txt")->text = logoText(*this, "jzz_txt");
    // In the window the done text is drawn (a frame) before the logo comes: the logo's first
    // frame is due within 0.3 s of the start.
    if (config.showLoading)
        stage.after(20, [this] { goScreen(kLogo); }, weak_from_this());
    else
        goScreen(kLogo);
}

void MainStage::startLogo() {
    // Made ready while the logo plays, besides the opening's first scenes and the title (which the
    // opening asks for): the skip button's look under the pointer and the game's own pointer, which
    // the title shows from its first frame.
    for (const std::string& key : {std::string(kSkipPicture) + "_hover", std::string("ui/sb_mc")}) stage.prefetch(key);
    obj("tiao_btn")->visible = false;
    for (const char* n : {"fh_mc", "logo_mc", "logo01_txt", "logo02_txt", "logo03_txt", "zy_txt"}) obj(n)->alpha = 0;
    obj("tiao_btn")->on(Ev::Click, "跳过OP", [this](const Event& e) { 跳过OP(e); });
    stage.tweens().to(*obj("logo_mc"), {{Prop::Alpha, 1}}, 2, {.onComplete = [this] { LOGO名字01(); }});
}

void MainStage::LOGO名字01() {
    stage.tweens().to(*obj("logo01_txt"), {{Prop::Alpha, 1}, {Prop::X, 613}}, 1, {.onComplete = [this] { LOGO名字02(); }});
}

void MainStage::LOGO名字02() {
    stage.tweens().to(*obj("logo02_txt"), {{Prop::Alpha, 1}, {Prop::X, 665}}, 1, {.onComplete = [this] { LOGO名字03(); }});
}

void MainStage::LOGO名字03() {
    stage.tweens().to(*obj("logo03_txt"), {{Prop::Alpha, 1}, {Prop::X, 717}}, 1, {.onComplete = [this] { 标识闪光(); }});
}

void MainStage::标识闪光() {
    stage.tweens().to(*obj("fgp_mc"), {{Prop::Frame, 60}}, 1, {.onComplete = [this] { LOGO影藏(); }});
}

void MainStage::LOGO影藏() {
    for (const char* n : {"logo_mc", "logo01_txt", "logo02_txt"}) stage.tweens().to(*obj(n), {{Prop::Alpha, 0}}, 2);
    stage.tweens().to(*obj("logo03_txt"), {{Prop::Alpha, 0}}, 2, {.onComplete = [this] { 腐化标志(); }});
}

void MainStage::腐化标志() {
    stage.tweens().to(*obj("fh_mc"), {{Prop::Alpha, 1}}, 3);
    stage.tweens().to(*obj("zy_txt"), {{Prop::Alpha, 1}}, 3, {.onComplete = [this] { 警示影藏(); }});
}

void MainStage::警示影藏() {
    stage.tweens().to(*obj("fh_mc"), {{Prop::Alpha, 0}}, 3);
    stage.tweens().to(*obj("zy_txt"), {{Prop::Alpha, 0}}, 3, {.onComplete = [this] { 进入OP(); }});
}

void MainStage::进入OP() {
    auto* op = clip("op_mc");
    op->visible = true;
    obj("tiao_btn")->visible = true;
    BGM切换("OP曲");
    op->play();
    note("opening", "");
}

void MainStage::跳过OP(const Event&) { goScreen(kTitle); }

}  // namespace game

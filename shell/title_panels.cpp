// The roster, production and help panels of the title. Panels sit at (75, 70) over the title; all
// positions below are inside the panel (its plate is 1000 x 760).
#include "shell/title_panels.h"

#include <algorithm>

#include "common/characters.h"
#include "common/story_data.h"
#include "shell/game_version.h"
#include "shell/main_stage.h"
#include "shell/screen_objects.h"
#include "shell/sway_arrow.h"
#include "shell/trace.h"

namespace game {

using namespace eng;

namespace {
constexpr double kPanelX = 75, kPanelY = 70;
constexpr uint32_t kCream = 0xFFF6E8FF;

// The help page's picture, large and centred under its paragraph; the production panel's picture
// at the right, as tall as the text beside it, its caption under it.
constexpr double kHelpPictureX = 500, kHelpPictureScale = 1.15;
constexpr double kProductionPictureX = 950, kProductionPictureScale = 1.72;

// Help and production pass this list although they make no lhz_btn or lhy_btn, so a name in it
// need not have a child.
const std::vector<std::string> kAllControls = {"fyz_btn", "fyy_btn", "lhz_btn", "lhy_btn", "exit_btn"};

// Plate, back button and page arrows: what every panel of this screen carries.
void addFrame(TitlePanel& p, double fyzX, double fyzY, double fyyX, double fyyY) {
    p.x = kPanelX, p.y = kPanelY;
    // The plate turns about its middle.
    auto plate = pictureClip("zzbg_mc", "ui/zzbg_mc", 500, 380);
    // Shifting the picture back by half of 1000 x 760 leaves its corner at the panel's (0, 0),
    // while the turn is about (500, 380).
    plate->picX = -500, plate->picY = -380;
    // Every constructor calls addFrame first, which puts the plate behind all the children that
    // follow.
    p.addChild(plate);
    // The sign gives the side it swings to: with -10 the pointer area runs from fyzX - 10 to fyzX
    // + 56, with +10 from fyyX to fyyX + 66.
    p.addChild(swayArrow("fyz_btn", "ui/fyz_btn", fyzX, fyzY, 56, -10));
    p.addChild(swayArrow("fyy_btn", "ui/fyy_btn", fyyX, fyyY, 56, +10));
    p.addChild(button("exit_btn", "ui/exit_btn", 914, 30, 64, 64));
}

std::shared_ptr<TextField> header(const std::string& n, double x, double y, double w, int size) {
    auto t = textField(n, x, y, w, 64, size, kCream);
    t->bold = true;
    t->wrap = false;
    return t;
}

// The box ends at 150 + 580 = 730, inside the plate's 760, so longer text has no more room below.
std::shared_ptr<TextField> body(double x, double w) {
    auto t = textField("wb_txt", x, 150, w, 580, 22, kCream);
    t->lineSpacing = 1.5;
    return t;
}

// The roster's two kinds of arrows carry words that tell them apart: the discs change the person,
// the chevrons under the portrait the pose (with the pose shown and the number of poses).
PanelEntry rosterEntry() {
    // The third value of each row repeats the x the constructor gives that child (mz_txt 55, lh_mc
    // 386), so change the two together.
    return {{{"mz_txt", -300, 55, 0.2}, {"xb_txt", -300, 363, 0.2}, {"zy_txt", -300, 473, 0.2}, {"wb_txt", -700, 55, 0.2},
             {"lh_mc", 1200, 386, 1}},
            {"fyz_btn", "fyy_btn", "lhz_btn", "lhy_btn", "exit_btn", "fy_txt", "lhzs_mc"},
            {"lhz_btn", "lhy_btn", "fyz_btn", "fyy_btn", "exit_btn", "fy_txt", "lhzs_mc"}};
}
PanelEntry productionEntry() {
    return {{{"mz_txt", -300, 55, 0.2}, {"xb_txt", -300, 363, 0.2}, {"zy_txt", -300, 473, 0.2}, {"wb_txt", -1100, 55, 0.2},
             {"lh_mc", 1300, kProductionPictureX, 1}},
            kAllControls,
            {"exit_btn"}};
}
PanelEntry helpEntry() {
    // The page arrows are not in the last list; 操作显示 decides by the page whether each one shows.
    return {{{"mz_txt", -300, 55, 0.2}, {"wb_txt", -900, 55, 0.2}, {"lh_mc", 1800, kHelpPictureX, 1}}, kAllControls, {"exit_btn"}};
}

// Rows with fewer than the wanted fields are dropped, so callers can index up to fields - 1
// without checking. A file that cannot be read gives an empty list.
std::vector<std::vector<std::string>> rowsOf(const std::string& path, size_t fields) {
    std::vector<std::vector<std::string>> out;
    std::string text;
    if (!readFile(path, text)) return out;
    for (auto& r : readTsv(text))
        if (r.fields.size() >= fields) out.push_back(r.fields);
    return out;
}

// The row whose first field is the decimal index k, or nullptr.
const std::vector<std::string>* rowAt(const std::vector<std::vector<std::string>>& rows, int k) {
    // The match is on text, so a row numbered "03" is not found for 3. File order does not matter,
    // and of two rows with one index the first wins. The result points into rows, which must
    // outlive it.
    for (auto& r : rows)
        if (r[0] == std::to_string(k)) return &r;
    return nullptr;
}
}  // namespace

// The list has seven entries whatever the file holds, since the portrait key comes from
// kCharacters and only the words come from the file. Entry k therefore belongs to character k, and
// the panel can page through all of them.
std::vector<RosterEntry> loadRoster(const std::string& assetDir) {
    auto rows = rowsOf(assetDir + "/text/roster.tsv", 5);
    std::vector<RosterEntry> out;
    for (int k = 0; k < 7; ++k) {
        RosterEntry e;
        e.index = k;
        e.portrait = portraitClip(kCharacters[k]);
        if (auto* r = rowAt(rows, k)) e.name = (*r)[1], e.sex = (*r)[2], e.job = (*r)[3], e.description = (*r)[4];
        out.push_back(e);
    }
    return out;
}

std::vector<HelpPage> loadHelp(const std::string& assetDir) {
    auto rows = rowsOf(assetDir + "/text/help.tsv", 4);
    std::vector<HelpPage> out;
    for (int k = 0; k < 6; ++k) {
        HelpPage p;
        p.index = k;
        p.picture = kHelpLabels[k];
        // The file's third field replaces the default label, and must be one of the frame labels
        // set in HelpPanel's constructor, because 角色赋值 jumps to it by name.
        if (auto* r = rowAt(rows, k)) p.heading = (*r)[1], p.picture = (*r)[2], p.text = (*r)[3];
        out.push_back(p);
    }
    return out;
}

// ---------------------------------------------------------------- roster

RosterPanel::RosterPanel(std::string n) : TitlePanel(std::move(n), rosterEntry()) {
    addFrame(*this, 850, 380, 920, 380);
    addChild(header("mz_txt", 55, 40, 290, 36));
    addChild(header("xb_txt", 363, 40, 90, 36));
    addChild(header("zy_txt", 473, 46, 400, 28));
    addChild(body(55, 320));
    // The portrait stands in a window of lighter blue and behind a sill that hides where the
    // picture ends; the sill carries the pose arrows and the pose label, under the figure.
    auto window = addChild(std::make_shared<Shape>("lh_window", 404, 600, 0x9FD3FF38, 18));
    window->x = 394, window->y = 124;
    window->mouseEnabled = false;
    // RosterPortraits: one sub-clip per character, one frame per pose; only the first shows.
    auto lh = std::make_shared<Clip>("lh_mc", 1);
    lh->x = 386, lh->y = 128;
    lh->scaleX = lh->scaleY = 0.7;
    for (auto& who : kCharacters) {
        // The sub-clip's name comes from portraitClip, as does RosterEntry::portrait; 角色赋值 and
        // shownPortrait find the clip by that match.
        const std::string key = portraitClip(who), k = who.key;
        auto c = std::make_shared<Clip>(key, 3);
        for (int f = 1; f <= 3; ++f) {
            c->setPicture(f, "portraits/" + k + "/pose" + std::to_string(f));
            c->setLabel(f, "pose" + std::to_string(f));
        }
        // Compares addresses, so the loop variable has to stay a reference. The first character
        // matches the starting dqy of 0.
        c->visible = &who == &kCharacters[0];
        lh->addChild(c);
    }
    addChild(lh);
    // Added after the portrait so that it covers it. It runs from 384 to 808 against the window's
    // 394 to 798, and from 700 to 748 over the window's foot at 724.
    auto sill = addChild(std::make_shared<Shape>("lh_sill", 424, 48, 0x1C2947FF, 16));
    sill->x = 384, sill->y = 700;
    sill->mouseEnabled = false;
    auto rim = addChild(std::make_shared<Shape>("lh_rim", 396, 2, 0xFFF6E880));
    rim->x = 398, rim->y = 700;
    rim->mouseEnabled = false;
    addChild(swayArrow("lhz_btn", "ui/lhz_btn", 404, 702, 44, -10));
    addChild(swayArrow("lhy_btn", "ui/lhy_btn", 744, 702, 44, +10));
    auto turn = addChild(textField("fy_txt", 830, 444, 166, 30, 20, kCream, Align::Center));
    turn->text = "切换角色";
    turn->mouseEnabled = false;
    // The pose label stands on the sill, between the pose arrows.
    auto pose = addChild(std::make_shared<Clip>("lhzs_mc", 1));
    // 596 is the middle of the sill (384 + 212) and also halfway between the pose arrows; the
    // label's parts are laid out from -75 to 75 around it.
    pose->x = 596, pose->y = 709;
    pose->mouseEnabled = false;
    pose->mouseChildren = false;
    pose->addChild(std::make_shared<Shape>("plate", 150, 30, 0x1C2947F0, 15))->x = -75;
    pose->addChild(textField("wb_txt", -75, 2, 150, 26, 18, kCream, Align::Center));
    // The rest of the setup needs fj, which takeLink fetches, so it waits for frame 1 instead of
    // running in the constructor.
    setAction(1, [this] { firstFrame(); });
}

void RosterPanel::showPose() {
    auto* c = shownPortrait();
    // The full path is needed because the panel has a wb_txt of its own, the description.
    auto* label = get<TextField>("lhzs_mc.wb_txt");
    if (!c || !label) return;
    label->text = "姿势 " + std::to_string(c->currentFrame()) + " / " + std::to_string(c->totalFrames());
}

void RosterPanel::firstFrame() {
    takeLink();
    // Without the link nothing is loaded: kcsz stays empty, and the range checks in 角色赋值 and
    // shownPortrait turn them into no-ops.
    if (!fj) return;
    bobArrows({"lhz_btn", "fyz_btn"}, {"lhy_btn", "fyy_btn"});
    dqy = 0;
    kcsz = loadRoster(fj->config.assetDir);
    for (const char* a : {"fyz_btn", "fyy_btn"})
        find(a)->on(Ev::Click, "更换角色", [this](const Event& e) { 更换角色(e); });
    // Only fills the panel in; the entry itself starts when MainStage::openPanel calls 加载角色.
    角色赋值();
}

void RosterPanel::更换角色(const Event& e) {
    fj->音效("翻页");
    int n = static_cast<int>(kcsz.size());
    bool back = e.current && e.current->name == "fyz_btn";
    // Wraps round at both ends: with seven entries, back from 0 goes to 6 and forward from 6 goes
    // to 0. An event without a current object counts as forward.
    dqy = back ? (dqy == 0 ? n - 1 : dqy - 1) : (dqy >= n - 1 ? 0 : dqy + 1);
    // The new person's words and portrait go in first, so the entry that 加载角色 starts already
    // carries them.
    角色赋值();
    加载角色();
}

void RosterPanel::角色赋值() {
    // Also covers the empty list, for which 0 is out of range.
    if (dqy < 0 || dqy >= static_cast<int>(kcsz.size())) return;
    const RosterEntry& r = kcsz[dqy];
    auto* lh = find("lh_mc");
    // Shows the one matching sub-clip and hides the rest. The clip's frame is not reset here, so
    // the pose label has to be read again from the clip by showPose.
    for (auto& c : lh->children()) c->visible = c->name == r.portrait;
    get<TextField>("mz_txt")->text = r.name;
    get<TextField>("xb_txt")->text = r.sex;
    get<TextField>("zy_txt")->text = r.job;
    get<TextField>("wb_txt")->text = r.description;
    find("lhz_btn")->on(Ev::Click, "立绘前页", [this](const Event& e) { 立绘前页(e); });
    find("lhy_btn")->on(Ev::Click, "立绘后页", [this](const Event& e) { 立绘后页(e); });
    showPose();
    if (fj) fj->note("roster_entry", "\"dqy\":" + std::to_string(dqy) + ",\"name\":" + Trace::quote(r.name));
}

// Returns the sub-clip of the person at dqy, or nullptr when dqy is out of range; callers must
// check.
Clip* RosterPanel::shownPortrait() const {
    if (dqy < 0 || dqy >= static_cast<int>(kcsz.size())) return nullptr;
    return get<Clip>("lh_mc." + kcsz[dqy].portrait);
}

void RosterPanel::立绘前页(const Event&) {
    // Stops at the first pose instead of wrapping as the characters do; there the click only
    // rewrites the same label.
    if (auto* c = shownPortrait(); c && c->currentFrame() > 1) c->gotoAndStop(c->currentFrame() - 1);
    showPose();
}

void RosterPanel::立绘后页(const Event&) {
    // The last pose is the clip's own frame count, 3 as built in the constructor, so forward from
    // pose 3 stays put.
    if (auto* c = shownPortrait(); c && c->currentFrame() < c->totalFrames()) c->gotoAndStop(c->currentFrame() + 1);
    showPose();
}

// ---------------------------------------------------------------- how to play

HelpPanel::HelpPanel(std::string n) : TitlePanel(std::move(n), helpEntry()) {
    addFrame(*this, 40, 456, 904, 456);
    addChild(header("mz_txt", 55, 40, 600, 36));
    addChild(body(55, 890));
    auto lh = std::make_shared<Clip>("lh_mc", 6);
    for (int f = 1; f <= 6; ++f) {
        lh->setPicture(f, "ui/help_" + std::to_string(f));
        // Frames count from 1 and labels from 0, so frame 1 carries kHelpLabels[0].
        lh->setLabel(f, kHelpLabels[f - 1]);
    }
    lh->x = kHelpPictureX, lh->y = 300;
    // The offset is scaled with the clip: the picture starts 280 * 1.15 = 322 left of x, at 178.
    lh->picX = -280;
    lh->scaleX = lh->scaleY = kHelpPictureScale;
    addChild(lh);
    setAction(1, [this] { firstFrame(); });
}

void HelpPanel::firstFrame() {
    takeLink();
    if (!fj) return;
    bobArrows({"fyz_btn"}, {"fyy_btn"});
    dqy = 0;
    // Page 0 has nothing before it; from then on 操作显示 sets both arrows.
    find("fyz_btn")->visible = false;
    kcsz = loadHelp(fj->config.assetDir);
    for (const char* a : {"fyz_btn", "fyy_btn"})
        find(a)->on(Ev::Click, "更换角色", [this](const Event& e) { 更换角色(e); });
    角色赋值();
}

void HelpPanel::更换角色(const Event& e) {
    fj->音效("翻页");
    bool back = e.current && e.current->name == "fyz_btn";
    // Holds at the ends where the roster wraps: with six pages, back from 0 stays 0 and forward
    // from 5 stays 5. The clamp needs at least one page, which holds because the click is bound
    // only after loadHelp has returned its six.
    dqy = std::clamp(dqy + (back ? -1 : 1), 0, static_cast<int>(kcsz.size()) - 1);
    角色赋值();
    加载角色();
}

void HelpPanel::角色赋值() {
    if (dqy < 0 || dqy >= static_cast<int>(kcsz.size())) return;
    const HelpPage& p = kcsz[dqy];
    get<TextField>("mz_txt")->text = p.heading;
    get<Clip>("lh_mc")->gotoAndStop(p.picture);
    get<TextField>("wb_txt")->text = p.text;
    if (fj) fj->note("help_page", "\"dqy\":" + std::to_string(dqy) + ",\"heading\":" + Trace::quote(p.heading));
}

// Shows an arrow only where there is a page to turn to: page 0 has just the forward one, page 5
// just the back one, the pages between have both.
void HelpPanel::操作显示() {
    find("fyz_btn")->visible = dqy > 0;
    // The cast comes before the subtraction so that an empty list gives -1 and hides the arrow,
    // where an unsigned size would wrap to a huge number.
    find("fyy_btn")->visible = dqy < static_cast<int>(kcsz.size()) - 1;
    find("exit_btn")->visible = true;
    if (fj) fj->note("panel_ready", "\"panel\":" + Trace::quote(name));
}

// ---------------------------------------------------------------- production

ProductionPanel::ProductionPanel(std::string n) : TitlePanel(std::move(n), productionEntry()) {
    addFrame(*this, 600, 670, 680, 670);
    addChild(header("mz_txt", 55, 40, 290, 36));
    addChild(header("xb_txt", 363, 46, 100, 28));
    addChild(header("zy_txt", 473, 46, 400, 28));
    addChild(body(55, 320));
    auto lh = pictureClip("lh_mc", "ui/zzxg_lh", kProductionPictureX, 150);
    lh->picX = -320;
    lh->scaleX = lh->scaleY = kProductionPictureScale;
    addChild(lh);
    // Laid exactly over the picture; it never takes the pointer, so the picture keeps it.
    auto kb = pictureClip("kb_mc", "ui/kb_mc", kProductionPictureX, 150);
    kb->picX = -320;
    kb->scaleX = kb->scaleY = kProductionPictureScale;
    // If the overlay took the pointer, showing it would send Out to the picture beneath, which
    // hides the overlay again, and the two would flicker.
    kb->mouseEnabled = false;
    kb->mouseChildren = false;
    // Sits inside kb_mc and so grows with it: the 320 box comes out 550.4 wide, its top at 150 +
    // 306 * 1.72, about 676 in the panel, and size 14 draws as about 24.
    auto caption = textField("kb_txt", -320, 306, 320, 40, 14, kCream, Align::Center);
    kb->addChild(caption);
    addChild(kb);
    setAction(1, [this] { firstFrame(); });
}

void ProductionPanel::firstFrame() {
    takeLink();
    if (!fj) return;
    bobArrows({"fyz_btn"}, {"fyy_btn"});
    find("kb_mc")->visible = false;
    auto* lh = find("lh_mc");
    // The picture itself listens, not the overlay, which is deaf to the pointer and hidden most of
    // the time.
    lh->on(Ev::Over, "苦逼显示", [this](const Event& e) { 苦逼显示(e); });
    lh->on(Ev::Out, "苦逼隐藏", [this](const Event& e) { 苦逼隐藏(e); });
}

void ProductionPanel::加载角色() {
    // Put away before the shared entry starts, or an overlay left showing would stay at its old
    // place while the picture comes in.
    find("kb_mc")->visible = false;
    TitlePanel::加载角色();
}

void ProductionPanel::苦逼显示(const Event&) {
    auto* kb = find("kb_mc");
    // The picture may still be on its way in, so the overlay takes the x it has at this moment. It
    // is read once per Over and does not follow later movement.
    kb->x = find("lh_mc")->x;
    kb->visible = true;
}

void ProductionPanel::苦逼隐藏(const Event&) { find("kb_mc")->visible = false; }

// ---------------------------------------------------------------- factories

Made makeRosterPanel(MainStage&, const std::string& n) { return std::make_shared<RosterPanel>(n); }

// Needs nothing from the stage here: like the roster, this panel loads its pages in firstFrame.
Made makeHelpPanel(MainStage&, const std::string& n) { return std::make_shared<HelpPanel>(n); }

// The production panel's words come with the panel, as placed.
Made makeProductionPanel(MainStage& m, const std::string& n) {
    auto p = std::make_shared<ProductionPanel>(n);
    // Read here because the constructor has no stage to ask for the asset folder.
    auto texts = readKeyed(m.config.assetDir + "/text/production.tsv");
    // Each key names its field, "mz" filling "mz_txt". The lookups are not checked, so the
    // constructor must keep making all four, and kb_txt inside kb_mc for the line below.
    for (const char* f : {"mz", "xb", "zy", "wb"}) p->get<TextField>(std::string(f) + "_txt")->text = withVersion(keyed(texts, f));
    p->get<TextField>("kb_mc.kb_txt")->text = keyed(texts, "kb");
    return p;
}

}  // namespace game

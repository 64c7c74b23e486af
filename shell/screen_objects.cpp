/*
 * Holds the table of what stands on the root's frames, with the function that makes each object,
 * and small builders for placed pictures, texts and buttons. The table is written with one unnamed
 * row for the portraits, which withPortraits expands into named rows the first time placements()
 * is called. The builders only create and position an object; the caller adds it to a parent.
 */
#include "shell/screen_objects.h"

#include "common/characters.h"
#include "shell/main_stage.h"

namespace game {

using namespace eng;

namespace {

// Stands in a list of placements for the seven portraits, one per character in their order.
Placement portraits() { return {"", {5}, makeCharacterPortrait}; }

// An empty name marks the row to expand; named rows pass through in their order. The new rows go
// in where the unnamed one stood, so the portraits keep its depth in the drawing order.
std::vector<Placement> withPortraits(std::vector<Placement> list) {
    std::vector<Placement> out;
    for (auto& p : list) {
        if (!p.name.empty()) {
            out.push_back(std::move(p));
            continue;
        }
        // Frames and maker are copied here, not moved as above, because every character's row
        // needs its own.
        for (auto& c : kCharacters) out.push_back({portraitClip(c), p.frames, p.make});
    }
    return out;
}

}  // namespace

// Frames: 1 preload, 2 LOGO, 3 title, 4 creation, 5 play, 6 ending. Listed bottom to top.
const std::vector<Placement>& placements() {
    // Built once and kept for the rest of the run, so the returned reference stays valid. A row's
    // position is its depth: the portraits lie over bg_mc but under zz_mc, and qrk_mc, listed
    // after dhk_mc, covers the dialogue box. Moving a row changes what hides what, even when its
    // frames stay the same.
    static const std::vector<Placement> table = withPortraits({
        {"jzz_track", {1}, makePreloadTrack},
        {"jzz_mc", {1}, makePreloadBar},
        {"jzz_txt", {1}, makePreloadText},
        {"logo_mc", {2}, makeLogoObject},
        {"fgp_mc", {2}, makeLogoObject},
        {"logo01_txt", {2}, makeLogoObject},
        {"logo02_txt", {2}, makeLogoObject},
        {"logo03_txt", {2}, makeLogoObject},
        {"fh_mc", {2}, makeLogoObject},
        {"zy_txt", {2}, makeLogoObject},
        {"op_mc", {2}, makeOpening},
        {"tiao_btn", {2}, makeSkipButton},
        {"title_bg", {3}, makeTitleBackdrop},
        {"chuyin_mc", {3}, makeTitleArt},
        {"start_btn", {3}, makeMenuRow},
        {"jzjd_btn", {3}, makeMenuRow},
        {"jsjj_btn", {3}, makeMenuRow},
        {"zzxg_btn", {3}, makeMenuRow},
        {"yxcz_btn", {3}, makeMenuRow},
        {"tcyx_btn", {3}, makeMenuRow},
        {"ants_mc", {3}, makeMenuPointer},
        {"jzjd_mc", {3}, makeTitleLoadPanel},
        {"jsjj_mc", {3}, makeRosterPanel},
        {"zzxg_mc", {3}, makeProductionPanel},
        {"yxcz_mc", {3}, makeHelpPanel},
        {"creation_bg", {4}, makeCreationBackdrop},
        {"bz_mc", {4}, makeMaleFigure},
        {"gz_mc", {4}, makeFemaleFigure},
        {"sgk01_mc", {4}, makeMaleMark},
        {"sgk02_mc", {4}, makeFemaleMark},
        {"sr_plate", {4}, makeNameFieldPlate},
        {"sr_txt", {4}, makeNameField},
        {"sjxm_btn", {4}, makeRandomNameButton},
        {"bg_mc", {5}, makeBackground},
        portraits(),
        {"edbj_mc", {6}, makeEndingBackdrop},
        {"pmd_mc", {6}, makeSlideshow},
        {"hgd_mc", {6}, makeAffinityReadout},
        {"dz_mc", {5}, makePlaceHint},
        {"zz_mc", {5}, makeOverlay},
        {"gmk_mc", {5}, makeShop},
        {"xx01_mc", {5}, makeTextOption1},
        {"xx02_mc", {5}, makeTextOption2},
        {"xx03_mc", {5}, makeTextOption3},
        {"ddxx01_mc", {5}, makePlaceOption1},
        {"ddxx02_mc", {5}, makePlaceOption2},
        {"ddxx03_mc", {5}, makePlaceOption3},
        {"ddxx04_mc", {5}, makePlaceOption4},
        {"dhk_mc", {4, 5, 6}, makeDialogueBox},
        {"qr_btn", {4, 5, 6}, makeConfirmButton},
        {"tg_btn", {5, 6}, makeSettingsButton},
        {"gd_mc", {5}, makeChapterCard},
        {"qrk_mc", {3, 4, 5}, makeConfirmBox},
        {"bgm_mc", {2, 3, 4, 5, 6}, makeMusicChannel},
        {"ae_mc", {2, 3, 4, 5, 6}, makeEffectChannel},
        {"se_mc", {2, 3, 4, 5, 6}, makeVoiceChannel},
    });
    return table;
}

std::shared_ptr<Clip> pictureClip(const std::string& name, const std::string& picture, double x, double y) {
    auto c = std::make_shared<Clip>(name, 1);
    c->setPicture(1, picture);
    c->x = x;
    c->y = y;
    return c;
}

// The width is part of the layout when the text is centred: the opening's caption, at x = 75 and
// 1000 wide, leaves 75 on each side of the 1150 stage.
std::shared_ptr<TextField> textField(const std::string& name, double x, double y, double w, double h, int size, uint32_t rgba,
                                     Align align) {
    auto t = std::make_shared<TextField>(name, w, h, size, rgba);
    t->x = x;
    t->y = y;
    t->align = align;
    return t;
}

// The hover picture's key is derived from pic, so "a" needs a picture "a_hover" beside it. An
// empty pic keeps the hover key empty too, rather than asking for a picture named "_hover".
std::shared_ptr<Button> button(const std::string& name, const std::string& pic, double x, double y, double w, double h,
                               const std::string& caption) {
    auto b = std::make_shared<Button>(name, w, h, pic, pic.empty() ? "" : pic + "_hover", "");
    b->x = x;
    b->y = y;
    b->caption = caption;
    return b;
}

}  // namespace game

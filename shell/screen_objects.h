#pragma once
// What each screen places on the root, in layer order, and how each object is made. Objects
// placed on both the screen left and the screen entered stay (one object across them); the others
// are made afresh on entry and released on leaving.
#include <memory>
#include <string>
#include <vector>

#include "display.h"

namespace game {

class MainStage;

struct Placement {
    std::string name;
    std::vector<int> frames;  // the root frames (screens) that place it
    std::shared_ptr<eng::DisplayObject> (*make)(MainStage&, const std::string& name);
};

const std::vector<Placement>& placements();

// Small builders shared by the screens.
std::shared_ptr<eng::Clip> pictureClip(const std::string& name, const std::string& picture, double x = 0, double y = 0);
std::shared_ptr<eng::TextField> textField(const std::string& name, double x, double y, double w, double h, int size,
                                          uint32_t rgba = 0xFFF6E8FF, eng::Align align = eng::Align::Left);
std::shared_ptr<eng::Button> button(const std::string& name, const std::string& pic, double x, double y, double w, double h,
                                    const std::string& caption = "");

}  // namespace game

namespace game {
using Made = std::shared_ptr<eng::DisplayObject>;
// Factories, defined beside their subsystems.
Made makePreloadTrack(MainStage&, const std::string& name);
Made makePreloadBar(MainStage&, const std::string& name);
Made makePreloadText(MainStage&, const std::string& name);
Made makeLogoObject(MainStage&, const std::string& name);  // logo, caption pieces, glint, warning
Made makeOpening(MainStage&, const std::string& name);
// The pictures of the opening's first two scenes.
std::vector<std::string> openingFirstPictures();
Made makeSkipButton(MainStage&, const std::string& name);
Made makeMusicChannel(MainStage&, const std::string& name);
Made makeEffectChannel(MainStage&, const std::string& name);
Made makeVoiceChannel(MainStage&, const std::string& name);
Made makeTitleBackdrop(MainStage&, const std::string& name);
// The pictures of the title's first frame, to be made ready while the opening plays.
const std::vector<std::string>& titlePictures();
Made makeTitleArt(MainStage&, const std::string& name);
Made makeMenuRow(MainStage&, const std::string& name);
Made makeMenuPointer(MainStage&, const std::string& name);
Made makeTitleLoadPanel(MainStage&, const std::string& name);
Made makeRosterPanel(MainStage&, const std::string& name);
Made makeProductionPanel(MainStage&, const std::string& name);
Made makeHelpPanel(MainStage&, const std::string& name);
Made makeCreationBackdrop(MainStage&, const std::string& name);
Made makeMaleFigure(MainStage&, const std::string& name);
Made makeFemaleFigure(MainStage&, const std::string& name);
Made makeMaleMark(MainStage&, const std::string& name);
Made makeFemaleMark(MainStage&, const std::string& name);
Made makeNameField(MainStage&, const std::string& name);
Made makeNameFieldPlate(MainStage&, const std::string& name);
Made makeRandomNameButton(MainStage&, const std::string& name);
Made makeBackground(MainStage&, const std::string& name);
Made makeCharacterPortrait(MainStage&, const std::string& name);  // "rcpn_mc": her portrait
Made makeOverlay(MainStage&, const std::string& name);
Made makePlaceHint(MainStage&, const std::string& name);
Made makeShop(MainStage&, const std::string& name);
Made makeTextOption1(MainStage&, const std::string& name);
Made makeTextOption2(MainStage&, const std::string& name);
Made makeTextOption3(MainStage&, const std::string& name);
Made makePlaceOption1(MainStage&, const std::string& name);
Made makePlaceOption2(MainStage&, const std::string& name);
Made makePlaceOption3(MainStage&, const std::string& name);
Made makePlaceOption4(MainStage&, const std::string& name);
Made makeEndingBackdrop(MainStage&, const std::string& name);  // the ground and the picture's frame
Made makeSlideshow(MainStage&, const std::string& name);
Made makeAffinityReadout(MainStage&, const std::string& name);
Made makeDialogueBox(MainStage&, const std::string& name);
Made makeConfirmButton(MainStage&, const std::string& name);
Made makeSettingsButton(MainStage&, const std::string& name);
Made makeChapterCard(MainStage&, const std::string& name);
Made makeConfirmBox(MainStage&, const std::string& name);
}  // namespace game

// Character creation: pick the protagonist's sex by clicking a figure, type or draw a name of one
// to four characters, and confirm.
#include <cmath>

#include "shell/main_stage.h"
#include "shell/name_check.h"
#include "shell/screen_objects.h"
#include "shell/trace.h"
#include "utf8.h"

namespace game {

using namespace eng;

namespace {

const char* const kInvisibleNameTip = "名字里不能有看不见的字符。";

// One look of a figure: its picture, bobbing gently while the clip plays. `once` looks stop at
// their last frame, the hover look loops.
std::shared_ptr<Clip> look(const std::string& name, const std::string& picture, bool once) {
    auto c = std::make_shared<Clip>(name, 30);
    // The picture is the same in every frame; the 30 frames only give the clip a length to play
    // through.
    for (int f = 1; f <= 30; ++f) c->setPicture(f, picture);
    // The picture hangs up and to the left of the clip's origin, so a figure's x and y mark a
    // point 150 to the right of the picture's left edge and 600 below its top.
    c->picX = -150;
    c->picY = -600;
    c->mouseEnabled = true;
    // The action is stored in the clip itself, so it takes a raw pointer; a captured shared_ptr
    // would make the clip own itself and never be freed.
    Clip* raw = c.get();
    c->setAction(30, [raw, once] {
        if (once) raw->stop();
    });
    return c;
}

// A figure stacks three looks and shows one at a time: n01 at rest or hovered, n02 chosen, n03
// passed over. No separate flag records the choice: the visibility of n02 is the record, so code
// that shows or hides n02 also changes what chosen() answers.
class SexFigure : public Clip {
public:
    SexFigure(const std::string& name, const std::string& kind, double x) : Clip(name, 1) {
        this->x = x;
        y = 700;
        n01 = addChild(look("n01_mc", "ui/sex_" + kind + "_normal", false));
        // Frame 1 holds the resting picture and frames 2 to 30 the hover one, so stopping at 1
        // gives rest and playing from 1 gives hover without a fourth clip.
        n01->setPicture(1, "ui/sex_" + kind + "_normal");
        for (int f = 2; f <= 30; ++f) n01->setPicture(f, "ui/sex_" + kind + "_hover");
        n02 = addChild(look("n02_mc", "ui/sex_" + kind + "_chosen", true));
        n03 = addChild(look("n03_mc", "ui/sex_" + kind + "_notchosen", true));
        n02->visible = n03->visible = false;
        for (Clip* c : {n01, n02, n03}) c->stop();
    }
    bool chosen() const { return n02->visible; }
    Clip *n01, *n02, *n03;

protected:
    void frameChanged(int, int) override {}
};

SexFigure* figureOf(const Event& e) {
    // The event's target may be a look inside the figure, so the search climbs the parents until
    // it meets the figure; nullptr means that the event came from elsewhere.
    for (DisplayObject* o = e.target; o; o = o->parent())
        if (auto* f = dynamic_cast<SexFigure*>(o)) return f;
    return nullptr;
}

}  // namespace

// Takes the first column of each row and skips empty ones. An unreadable file gives an empty list,
// and the dice button then does nothing.
std::vector<std::string> MainStage::loadNamePool(const std::string& assetDir) {
    std::vector<std::string> names;
    std::string text;
    if (readFile(assetDir + "/text/names.txt", text))
        for (auto& row : readTsv(text))
            if (!row.fields[0].empty()) names.push_back(row.fields[0]);
    return names;
}

Made makeCreationBackdrop(MainStage&, const std::string& n) { return pictureClip(n, "ui/create_bg"); }
Made makeMaleFigure(MainStage&, const std::string& n) { return std::make_shared<SexFigure>(n, "male", 330); }
Made makeFemaleFigure(MainStage&, const std::string& n) { return std::make_shared<SexFigure>(n, "female", 820); }

// A figure's mark stands on the right of its platform, clear of the name field and its dice.
Made makeMaleMark(MainStage&, const std::string& n) {
    auto m = pictureClip(n, "ui/sgk01_mc", 330, 740);
    // With the clip at 330, 740 the picture's corner lands at 400, 660.
    m->picX = 70, m->picY = -80;
    m->mouseEnabled = false;
    return m;
}

Made makeFemaleMark(MainStage&, const std::string& n) {
    auto m = pictureClip(n, "ui/sgk02_mc", 820, 740);
    m->picX = 70, m->picY = -80;
    m->mouseEnabled = false;
    return m;
}

Made makeNameField(MainStage&, const std::string& n) {
    // Between the figures, on its own plate (placed just below it).
    auto f = textField(n, 445, 790, 260, 50, 32, 0x2B2730FF, Align::Center);
    f->input = true;
    f->mouseEnabled = true;
    f->wrap = false;
    return f;
}

Made makeNameFieldPlate(MainStage&, const std::string& n) {
    auto plate = pictureClip(n, "ui/name_field", 425, 782);
    plate->mouseEnabled = false;
    // The field's word, left of it.
    auto label = plate->addChild(textField("sr_label", -84, 8, 72, 40, 28, 0x2B2730FF, Align::Right));
    label->text = "姓名";
    label->bold = true;
    label->wrap = false;
    label->mouseEnabled = false;
    return plate;
}

Made makeRandomNameButton(MainStage&, const std::string& n) { return button(n, "ui/sjxm_btn", 737, 788, 56, 56); }

void MainStage::角色移入(const Event& e) {
    auto* f = figureOf(e);
    // The chosen figure ignores hovering; without this test n02 would be hidden and the choice
    // lost from view.
    if (!f || f->chosen()) return;
    f->n01->visible = true;
    f->n02->visible = f->n03->visible = false;
    f->n01->gotoAndPlay(1);
    f->n02->gotoAndStop(1);
    f->n03->gotoAndStop(1);
}

void MainStage::角色移出(const Event& e) {
    auto* f = figureOf(e);
    if (!f || f->chosen()) return;
    // Rest means n01 at frame 1, also for a figure that showed n03 before the pointer came.
    f->n01->visible = true;
    f->n02->visible = f->n03->visible = false;
    for (Clip* c : {f->n01, f->n02, f->n03}) c->gotoAndStop(1);
}

void MainStage::角色选择(const Event& e) {
    auto* f = figureOf(e);
    if (!f) return;
    bool male = f->name == "bz_mc";
    sex = male ? "♂" : "♀";
    // enterCreation hides this button, so the player cannot go on before a figure has been
    // clicked.
    obj("qr_btn")->visible = true;
    obj("sgk01_mc")->visible = male;
    obj("sgk02_mc")->visible = !male;
    auto* picked = get<SexFigure>(male ? "bz_mc" : "gz_mc");
    auto* other = get<SexFigure>(male ? "gz_mc" : "bz_mc");
    // The looks being hidden are put back to frame 1, so that they start from the beginning when
    // next shown.
    picked->n01->gotoAndStop(1);
    picked->n03->gotoAndStop(1);
    picked->n01->visible = picked->n03->visible = false;
    picked->n02->visible = true;
    picked->n02->gotoAndPlay(1);
    other->n01->gotoAndStop(1);
    other->n02->gotoAndStop(1);
    other->n01->visible = other->n02->visible = false;
    other->n03->visible = true;
    other->n03->gotoAndPlay(1);
    note("sex", "\"sex\":" + Trace::quote(sex));
}

void MainStage::随机姓名(const Event&) {
    // An empty pool must leave here, because size() - 1 below would wrap round to a huge index.
    if (mzsj.empty()) return;
    // With 10 names and a draw of 0.57 this gives index 5; the min keeps a draw of exactly 1 on
    // the last name.
    size_t k = std::min(mzsj.size() - 1, static_cast<size_t>(std::floor(stage.random() * mzsj.size())));
    text("sr_txt")->text = mzsj[k];
}

void MainStage::下一步(const Event&) {
    switch (nameProblem(text("sr_txt")->text)) {
        case NameProblem::Length: 上浮提示(wb01); return;
        case NameProblem::Invisible: 上浮提示(kInvisibleNameTip); return;
        case NameProblem::None: break;
    }
    姓名确认框();
}

void MainStage::姓名确认框() {
    // The button is moved off the right edge while the question is open, so it cannot be clicked a
    // second time; both answers bring it back to W() - 100.
    obj("qr_btn")->x = W() + 100;
    std::string name = text("sr_txt")->text, asked = sex;
    std::string q = "姓名：" + name + " 性别：" + asked + " ,确认以此角色开始游戏吗？（性别不同游戏难度、剧情各有差异）";
    // The game starts with what the question showed, whatever happened behind it.
    askConfirm(q,
               [this, name, asked] {
                   auto* qr = obj("qr_btn");
                   // enterPlay finds a button under this name too, so the creation handler is
                   // taken off before the screen changes; otherwise a later click could ask for
                   // the name again.
                   qr->off(Ev::Click, "下一步");
                   qr->x = W() - 100;
                   jsm = name;
                   sex = asked;
                   stage.setFocus(nullptr);
                   note("name", "\"jsm\":" + Trace::quote(jsm) + ",\"sex\":" + Trace::quote(sex));
                   // Comes last because entering play reads jsm at once for the speaker's name.
                   goScreen(kPlay);
               },
               [this] { obj("qr_btn")->x = W() - 100; }, false, true);
}

}  // namespace game

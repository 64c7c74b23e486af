// The flow driver: one step moves to the next line, runs the chapter's rules for it, and types
// it. Decisions wait for an answer; their handlers apply the answer and jump.
#include "shell/main_stage.h"
#include "shell/trace.h"
#include "story/script.h"

namespace game {

using namespace eng;

namespace {
// Slot k shows option k. parseScript allows at most three options in a text decision and four in a
// place decision, so openDecision indexes these arrays without a check of its own.
const char* kTextOptions[3] = {"xx01_mc", "xx02_mc", "xx03_mc"};
const char* kPlaceOptions[4] = {"ddxx01_mc", "ddxx02_mc", "ddxx03_mc", "ddxx04_mc"};
}  // namespace

void MainStage::attachSpace() {
    // The name is the handle for taking the handler off again: detachPlayInput and the typewriter
    // pass this same text to off().
    stage.keys().on(Ev::KeyUp, "空格按下01", [this](const Event& e) { 空格按下01(e); });
}

void MainStage::第一流程() {
    ++i;
    const Script* script = zs == 1 ? script01.get() : zs == 2 ? script02.get() : nullptr;
    if (!script) return;
    for (auto& rule : script->rules) {
        if (rule.line != i || !rule.cond.holds(sex, hp)) continue;
        for (auto& a : rule.actions)
            if (a.cond.holds(sex, hp)) runAction(a, rule.line);
    }
    // zs is read again because a chapter end among the actions changes it. endChapterOne also sets
    // i to -1, and 文本读出接口 types nothing while i is negative.
    文本读出接口(zs == 1 ? a01 : a02);
}

DisplayObject* MainStage::actor(const std::string& key) {
    if (key == "box") return obj("dhk_mc");
    if (key == "background") return obj("bg_mc");
    return obj(key + "_mc");
}

// `line` is the line of the rule that holds the action, or the target when an option's handler
// calls; only a decision reads it. i cannot stand in for it, since an earlier jump in the same
// rule may have moved i.
void MainStage::runAction(const Action& a, int line) {
    auto text = [&] { return a.get<act::Text>().text; };
    auto portrait = [&] { return actor(a.get<act::Portrait>().key); };
    switch (a.verb) {
    case Verb::Place: 地点提示(text()); break;
    case Verb::Background: 背景CG(text()); break;
    case Verb::Enter: {
        auto& e = a.get<act::Entrance>();
        角色出现(*actor(e.key), e.seconds);
        break;
    }
    case Verb::Leave: 角色离开(*portrait()); break;
    case Verb::Move: {
        auto& m = a.get<act::Move>();
        角色移动(*actor(m.key), m.x, m.seconds);
        break;
    }
    case Verb::StepBack: 角色缩小(*portrait()); break;
    case Verb::StepForward: 角色还原(*portrait()); break;
    case Verb::Show: portrait()->visible = true; break;
    case Verb::Hide: portrait()->visible = false; break;
    case Verb::Centre: 角色显现(*portrait()); break;
    case Verb::ShowAt: {
        auto& p = a.get<act::Position>();
        // The fraction is dropped, so 426.667 becomes 426. parseAction has refused an x beyond the
        // range of int, which keeps the cast defined.
        定位显现(*actor(p.key), static_cast<int>(p.x));
        break;
    }
    case Verb::SetX: {
        auto& p = a.get<act::Position>();
        actor(p.key)->x = p.x;
        break;
    }
    case Verb::Expression: {
        auto& f = a.get<act::Face>();
        if (auto* c = dynamic_cast<Clip*>(actor(f.key))) c->gotoAndStop(f.label);
        break;
    }
    case Verb::Shake: {
        auto& k = a.get<act::Shake>();
        抖动效果(*actor(k.target), k.ticks);
        break;
    }
    case Verb::Night: 天黑(a.get<act::Fade>().seconds); break;
    case Verb::Day: 天亮(a.get<act::Fade>().seconds); break;
    case Verb::Effect: 音效(text()); break;
    case Verb::Voice: voiceWithLine(text()); break;
    case Verb::Music: BGM切换(text()); break;
    case Verb::Tip: 上浮提示(text()); break;
    case Verb::Jump: i = a.get<act::Line>().line; break;
    case Verb::Stat: {
        auto& c = a.get<act::Change>();
        addStat(c.field, c.delta);
        break;
    }
    case Verb::Decision: openDecision(a.get<act::Choice>().number, line); break;
    case Verb::Shop:
        显示商店([this] {
            attachSpace();
            第一流程();
        });
        break;
    case Verb::ChapterEnd: endChapterOne(); break;
    case Verb::StoryEnd: 游戏结束(); break;
    }
}

void MainStage::addStat(const std::string& field, int delta) {
    if (int* f = stat(field)) *f += delta;
}

// checkScript has made sure that the decision exists, so the pointer is used without a test.
void MainStage::openDecision(int number, int line) {
    const Script* script = zs == 1 ? script01.get() : script02.get();
    const Decision* d = script->decision(number);
    const ChoiceTable& rows = choices();
    int count = static_cast<int>(d->options.size());
    // Handlers first, then the choices, then the clicks.
    std::vector<std::pair<std::string, Handler>> handlers;
    for (int k = 0; k < count; ++k) {
        // The handler keeps a pointer into the script, so the script must stay loaded and
        // unchanged while the question is open.
        const Option* o = &d->options[k];
        bool place = d->place;
        int target = o->target < 0 ? line + 1 : o->target;
        std::string answer = rows[d->firstRow + k].text;
        handlers.push_back({"选项" + o->code, [this, o, place, target, answer](const Event&) {
                                backlog.addAnswer(nameTagText(jsm), shownText(answer));
                                // The actions run while i is still at the question. The target is
                                // then typed directly, not through 第一流程, so a rule on the target
                                // line does not run on this path; the option's own actions take
                                // its place.
                                for (auto& a : o->actions)
                                    if (a.cond.holds(sex, hp)) runAction(a, target);
                                if (place)
                                    地点选项关闭();
                                else
                                    选项关闭();
                                i = target;
                                note("answer", "\"code\":" + Trace::quote(o->code) + "," + stateJson());
                                文本读出接口(table());
                                detachDecision();
                            }});
    }
    std::string codes;
    for (int k = 0; k < count; ++k) codes += (k ? "," : "") + Trace::quote(d->options[k].code);
    note("choice", "\"codes\":[" + codes + "]");
    auto rowText = [&](int k) { return rows[d->firstRow + k].text; };
    if (d->place) {
        std::vector<std::string> texts, pictures;
        for (int k = 0; k < 4; ++k) {
            // Four texts are passed even for fewer options. The clamp stays within the rows this
            // decision owns: with three options, k = 3 reads firstRow + 2 and not the first row of
            // the next decision.
            int row = d->firstRow + std::min(k, std::max(count, 3) - 1);
            texts.push_back(k < count ? rowText(k) : rows[row].text);
            std::string pic = k < static_cast<int>(d->pictures.size()) ? d->pictures[k] : k < count ? rows[d->firstRow + k].picture : "";
            pictures.push_back(pic);
        }
        地点选项显示(count, texts, pictures);
    } else {
        // Row 2 exists even with two options, since parseScript gives each decision at least three
        // rows.
        选项显示(count, rowText(0), rowText(1), rowText(2));
    }
    detachDecision();
    for (int k = 0; k < count; ++k) {
        std::string path = d->place ? kPlaceOptions[k] : kTextOptions[k];
        obj(path)->on(Ev::Click, handlers[k].first, handlers[k].second);
        decisionHandlers.push_back({path, handlers[k].first});
    }
}

void MainStage::返回原帧() {
    chapterSeq.finish();  // its last step: the card is over
    clip("gd_mc")->gotoAndStop(1);
    auto* qr = obj("qr_btn");
    qr->visible = true;
    qr->x = W() - 100;
    attachPlayInput();
    obj("tg_btn")->on(Ev::Click, "显示提示框", [this](const Event& e) { 显示提示框(e); });
    obj("dhk_mc.save_btn")->on(Ev::Click, "显示存档", [this](const Event& e) { 显示存档(e); });
    obj("dhk_mc.load_btn")->on(Ev::Click, "显示加载", [this](const Event& e) { 显示加载(e); });
    obj("dhk_mc.auto_btn")->on(Ev::Click, "自动阅读", [this](const Event& e) { 自动阅读(e); });
    // Hidden for the passage into chapter two, where there is no line to save.
    showStoryButtons(true);
}

void MainStage::attachPlayInput() {
    obj("qr_btn")->on(Ev::Click, "确认按下01", [this](const Event& e) { 确认按下01(e); });
    attachSpace();
}

// The counterpart of attachPlayInput. The names must match those used there, and the typewriter
// attaches the space key again when a line is done.
void MainStage::detachPlayInput() {
    if (auto* qr = obj("qr_btn")) qr->off(Ev::Click, "确认按下01");
    stage.keys().off(Ev::KeyUp, "空格按下01");
}

// The story waits while a panel or a question is open over it.
void MainStage::确认按下01(const Event&) {
    if (!storyWaits()) 第一流程();
}

void MainStage::空格按下01(const Event& e) {
    if (e.key == 32 && !storyWaits()) 第一流程();
}

void MainStage::自动阅读(const Event&) { 上浮提示("咦？这功能好像是要收费的..."); }

void MainStage::游戏结束() {
    BGM切换("结束");
    // Moved off the stage, not hidden: the typewriter makes this button visible again at the end
    // of a line, which would undo hiding it.
    obj("qr_btn")->x = W() + 100;
    // From here on there is no moment left to save or to leave by a load: the ending follows.
    for (auto [b, key] : {std::pair{"dhk_mc.save_btn", "显示存档"}, std::pair{"dhk_mc.load_btn", "显示加载"}})
        if (auto* o = obj(b)) {
            o->off(Ev::Click, key);
            o->visible = false;
        }
    off(Ev::Wheel, "鼠标滚轮");  // nor a backlog to open: the fade leads into the ending
    auto run = endSeq.restart();
    auto* zz = obj("zz_mc");
    run.to(*zz, {{Prop::Alpha, 1}}, 3, {.onComplete = [this] {
        endSeq.finish();  // its last step
        detachPlayInput();
        // A typewriter left running would attach the space key again at its last character, after
        // the input has been taken off.
        stopTypewriter();
        goScreen(kEnding);
    }, .autoAlpha = true});
}

void MainStage::endChapterOne() {
    音效("过渡音");
    BGM切换("无");
    i = -1;
    zs = 2;
    stopShakes();  // a shake still under way would bring the box back
    obj("dhk_mc")->y = 1000;
    obj("qr_btn")->visible = false;
    detachPlayInput();
    // Between the chapters there is no line on screen to come back to.
    if (auto* save = obj("dhk_mc.save_btn")) save->visible = false;
    obj("zz_mc")->alpha = 0;
    章节过渡();
}

// Returns a bare "state" member without outer braces, to be joined to other fields as the answer
// note does.
std::string MainStage::stateJson() const {
    auto q = [](const std::string& s) { return Trace::quote(s); };
    auto n = [](int v) { return std::to_string(v); };
    std::string favours;
    // Each favour brings its own leading comma, so the text stays well formed when no character
    // has one.
    for (auto& c : kCharacters)
        if (c.favour) favours += ",\"" + std::string(c.key) + "\":" + n(this->*c.favour);
    return "\"state\":{\"zs\":" + n(zs) + ",\"i\":" + n(i) + ",\"rmb\":" + n(rmb) + favours +
           ",\"didian\":" + q(didian) + ",\"bgcg\":" + q(bgcg) + ",\"jsm\":" + q(jsm) + ",\"sex\":" + q(sex) + ",\"hp\":" + n(hp) +
           ",\"dqbgm\":" + q(dqbgm) + "}";
}

}  // namespace game

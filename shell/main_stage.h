#pragma once
// MainStage: the root of the display tree and the one object that owns the game. Its timeline has
// six frames, one per screen; going to a screen's frame runs that screen's entry actions. It holds
// the play state, the story tables, and every method that panels and scripts call by name.
// The methods are defined beside the subsystem they belong to (story/, ui/, save/, shop/, ending/).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display.h"
#include "sequence.h"
#include "stage.h"
#include "common/backlog_record.h"
#include "common/dialogue_line.h"
#include "common/play_state.h"
#include "common/story_data.h"
#include "shell/overlays.h"

namespace game {

class Script;
class Trace;
struct Action;
struct GameData;

// Screen labels of the root's timeline (frame 1, the preloader, has none).
inline const std::string kLogo = "LOGO";
inline const std::string kTitle = "游戏登录";
inline const std::string kCreation = "角色选择";
inline const std::string kPlay = "第一章";
inline const std::string kEnding = "结束ED";

struct GameConfig {
    std::string assetDir;
    std::string dataDir;  // where the save store lives
    bool showLoading = false;  // the preloader reads the content with its bar (the windowed game)
    // Where a store file on disk is not yet lasting when its write returns (the browser copies its
    // files to its own storage afterwards): called after a write with what to run once the write
    // lasts (ok) or cannot be made to (full: the storage is full). Unset: it lasts on return.
    std::function<void(std::function<void(bool ok, bool full)>)> keepStore;
};

class MainStage : public eng::Clip, public PlayState {
public:
    MainStage(eng::Stage& stage, GameConfig config, StoryData story);
    ~MainStage() override;
    // Makes the root for the loaded story, puts it on the stage and boots it (story/game_data.cpp).
    static std::shared_ptr<MainStage> start(eng::Stage& stage, GameConfig config, const GameData& data,
                                            Trace* trace = nullptr);
    // Frame 1: scaling, pointer, loading. Call once after the root is set on the stage.
    void boot();

    eng::Stage& stage;
    const GameConfig config;
    const StoryData story;
    Trace* trace = nullptr;  // the headless player's log, when one is attached

    double W() const { return stage.width; }
    double H() const { return stage.height; }

    // Named children, looked up by instance name (nullptr when not on the current screen).
    eng::DisplayObject* obj(const std::string& path) const { return find(path); }
    template <class T>
    T* get(const std::string& path) const { return dynamic_cast<T*>(find(path)); }
    eng::Clip* clip(const std::string& path) const { return get<eng::Clip>(path); }
    eng::TextField* text(const std::string& path) const { return get<eng::TextField>(path); }

    // ---- root and screens
    std::shared_ptr<eng::Clip> sb_mc;  // the custom cursor
    void 鼠标跟随(const eng::Event& e);
    void goScreen(const std::string& label);
    void raiseCursor();

    // ---- overlays and running sequences (shell/overlays.cpp): what may stay open on which
    // screen, what the story waits behind, and what a screen change or a restore cancels. Each
    // overlay registers itself in `overlays` where it is made; each sequence belongs to `moment`.
    OverlayList overlays;
    // An overlay that takes the pointer has just opened: it is now the top of the modal stack.
    void overlayOpened(const std::string& name);
    // Closes every overlay that does not belong to the screen being entered.
    void closeOverlaysFor(const std::string& screen);
    // Closes the open overlays the story waits behind (a restore puts a new moment in their place).
    void closeModalOverlays();
    // True while an overlay is open that the story waits behind: no step from the player then.
    bool storyWaits() const;
    bool overlayOpen() const;  // any overlay at all, modal or not
    // The one object that takes the pointer while a modal overlay is up (nullptr: none is).
    eng::DisplayObject* modalLayer() const;
    // The sequences of the moment: the chapter card or transition, the story end, shakes. Cutting
    // the moment (a screen change, a restore) stops them all.
    eng::SequenceGroup moment{stage};
    // Cuts every sequence of the moment. Returns whether a chapter card or transition was cut short.
    bool cancelSequences();
    eng::Sequence chapterSeq{moment, [this] { resetChapterCard(); }};  // chapter card, and the passage into chapter two
    eng::Sequence endSeq{moment};                                      // the story end's fade into the ending
    void resetChapterCard();  // a card cut short goes back to its first frame, the background shows
    // A running shake: its object, and the place it goes back to when it ends or is cut.
    struct Shake {
        explicit Shake(eng::SequenceGroup& g) : run(g, [this] { goHome(); }) {}
        std::weak_ptr<eng::DisplayObject> object;
        double homeX = 0, homeY = 0;
        std::shared_ptr<eng::Timer> timer;
        eng::Sequence run;
        void goHome() {
            if (timer) timer->stop();
            if (auto o = object.lock()) o->x = homeX, o->y = homeY;
        }
    };
    std::vector<std::unique_ptr<Shake>> shakes;
    void stopShakes();  // every object shaking goes back home at once
    // Whether a slot of this chapter and stored line can be picked up again (a line of its table).
    bool resumable(int chapter, int storedLine) const;

    // ---- boot, logo and opening
    void jzz(double loaded, double total);
    void yjz();
    void startLogo();
    void LOGO名字01();
    void LOGO名字02();
    void LOGO名字03();
    void 标识闪光();
    void LOGO影藏();
    void 腐化标志();
    void 警示影藏();
    void 进入OP();
    void 跳过OP(const eng::Event& e);

    // ---- title menu and panels
    void 菜单移动01();
    void 菜单移动02();
    void 菜单移动03();
    void 菜单移动04();
    void 菜单移动05();
    void 加载菜单操作();
    void 按钮移入(const eng::Event& e);
    void 开始游戏(const eng::Event& e);
    void 加载进度(const eng::Event& e);
    void 角色简介(const eng::Event& e);
    void 制作相关(const eng::Event& e);
    void 游戏操作(const eng::Event& e);
    void 退出游戏(const eng::Event& e);
    void 隐藏菜单();
    void 显示菜单();
    void 菜单滑入();  // the slide-in from its start: rows parked, then start_btn comes in
    void openFromTitle(std::function<void()> then);  // menu hidden, artwork to frame 60, then `then`
    void openPanel(const std::string& name);         // a TitlePanel's 加载角色 after the artwork move

    // ---- character creation
    std::string wb01;
    std::vector<std::string> mzsj;
    static std::vector<std::string> loadNamePool(const std::string& assetDir);
    void 随机姓名(const eng::Event& e);
    void 下一步(const eng::Event& e);
    void 角色移入(const eng::Event& e);
    void 角色移出(const eng::Event& e);
    void 角色选择(const eng::Event& e);
    void 姓名确认框();

    // ---- dialogue tables and presenter
    DialogueTable a01, a02;
    ChoiceTable xx01, xx02;
    int format = 36;  // the text format: only its size is used
    void 剧情文本();
    void 文本读出接口(const DialogueTable& table);
    void stopTypewriter();
    bool typing() const;
    // The speaker over the dialogue box: the name tag shows with any name, as long as the name.
    void setSpeaker(const std::string& shown);
    const DialogueTable& table() const { return zs == 2 ? a02 : a01; }
    const ChoiceTable& choices() const { return zs == 2 ? xx02 : xx01; }

    // ---- flow driver and choices
    void 第一流程();
    void 返回原帧();
    void 确认按下01(const eng::Event& e);
    void 空格按下01(const eng::Event& e);
    void 自动阅读(const eng::Event& e);
    void 游戏结束();
    void 选项显示(int count, const std::string& t1, const std::string& t2, const std::string& t3);
    void 选项关闭();
    void 地点选项显示(int count, const std::vector<std::string>& texts, const std::vector<std::string>& pictures);
    void 地点选项关闭();
    void 选项读取隐藏();
    void attachPlayInput();
    void detachPlayInput();
    void attachSpace();
    void runAction(const Action& a, int line);
    void addStat(const std::string& field, int delta);
    void openDecision(int number, int line);
    void endChapterOne();
    eng::DisplayObject* actor(const std::string& key);  // a portrait key, "box" or "background"
    std::string stateJson() const;
    std::shared_ptr<Script> script01, script02;
    // Handlers of the decision waiting for an answer, by option object, to detach them together.
    std::vector<std::pair<std::string, std::string>> decisionHandlers;  // (object path, handler key)
    void detachDecision();

    // ---- stage effects
    void 地点提示(const std::string& text);
    void 背景CG(const std::string& label);
    void 角色缩小(eng::DisplayObject& p);
    void 角色还原(eng::DisplayObject& p);
    void 角色移动(eng::DisplayObject& p, double x, double d);
    void 角色出现(eng::DisplayObject& p, double d);
    void 角色离开(eng::DisplayObject& p);
    void 角色显现(eng::DisplayObject& p);
    void 定位显现(eng::DisplayObject& p, int x);
    void 抖动效果(eng::DisplayObject& o, int n);
    void 天黑(double d);
    void 天亮(double d);
    void 开场章节(const std::string& background, const std::string& title);
    void 章节过渡();
    void 显示过渡();

    // ---- shop
    // Opens the shop; `afterLeaving` is the story's next step once the player has left it.
    void 显示商店(std::function<void()> afterLeaving);
    bool shopOpen() const;
    void closeShop();  // the shop leaves at once without a step of the story

    // ---- saves
    std::shared_ptr<class SaveStore> lso;  // the store "Test09", open from the first logo to the end
    // Slot cache, per slot: its SlotRecord, then the PortraitStates of rcpn, ldpl, tstr, plnr,
    // grcr, boss, artr; the very records the store holds (nullptr for a key it lacks).
    std::vector<std::vector<std::shared_ptr<const struct StoreValue>>> cdsj;
    std::string saveFolder() const;  // GameConfig::dataDir, else the player's data folder; "" when there is no home
    void openStore();                // opens the store once; first start writes the nine empty slots
    void closeStore();               // the platform's exit: writes back what is not on disk and closes
    void tellStoreNotice();          // on the title, once: a tip about a store set aside, in use or in memory
    void 存档整合();
    void 档案提示(eng::DisplayObject& card, const std::string& question);
    void 显示存档(const eng::Event& e);
    void 显示加载(const eng::Event& e);
    void 开场读档(eng::DisplayObject& card, const std::string& question);
    bool savePanelOpen() const;
    void closeSavePanel();
    void showStoryButtons(bool shown);  // the dialogue box's save, load and auto buttons

    // ---- popups, sound, settings
    void 上浮提示(const std::string& cs);
    // Shows a question in the confirm box with one pair of one-shot handlers. `overPanels` raises
    // the box (and the cursor) above the panel that asked; `vanishOnConfirm` hides it at once on yes.
    void askConfirm(const std::string& question, std::function<void()> onConfirm, std::function<void()> onCancel,
                    bool overPanels, bool vanishOnConfirm);
    void 显示确认框(const std::string& question, std::function<void()> onConfirm, std::function<void()> onCancel = {});
    bool confirmPending() const;  // a question waits for its answer
    void closeConfirm();          // the question is dropped unanswered and the box parked
    std::string confirmScreen;    // the screen whose question the box holds
    void 音效(const std::string& label);
    void 配音(const std::string& label);
    // The voice cue a chapter rule plays with the line about to be shown: it belongs to that line
    // in the backlog at once, and sounds when the typing reaches its word (story/voice_word.h).
    void voiceWithLine(const std::string& label);
    void sayVoice(const std::string& label);  // the cue on the voice channel now
    void BGM切换(const std::string& label);
    void 显示提示框(const eng::Event& e);
    void 声效控制(const eng::Event& e);
    void 音效控制(const eng::Event& e);
    void BGM控制(const eng::Event& e);
    void makeSettingsBox();
    bool settingsOpen() const;
    void closeSettingsBox();  // hidden and parked at once, its buttons dead
    void makeSavePanel();
    void fillVolumeButtons();
    double dqyl = 1;  // the music level chosen by the player
    std::vector<std::string> ylsz, aesz, sesz;  // paths of the settings box's level buttons
    std::shared_ptr<eng::Clip> tsk_mc;          // the settings box of this visit of the play screen

    // ---- backlog (ui/backlog.cpp): the lines shown since the chapter began or the last load
    BacklogRecord backlog;
    void makeBacklog();  // a new, empty backlog at every entry of the play screen
    bool backlogOpen() const;
    void closeBacklog(const std::string& how);  // how: "wheel", "outside", "button", or "owner" (a screen change or a load)
    void 鼠标滚轮(const eng::Event& e);

    // ---- ending
    int ti = 0, zi = 0;
    std::shared_ptr<eng::Timer> edsj;
    struct CreditRow {
        int kind = 0;  // 0: one centred line; 1: two columns
        std::string text;
        int size = 70;
        std::string right;  // kind 1: the right column
    };
    std::vector<CreditRow> edsz;
    void startEnding();
    void 上浮字幕(const std::vector<CreditRow>& table, int count);
    void 放出谢幕();  // the closing caption, placed as the last-but-one row rises
    void 谢幕();      // the closing words, once the caption has reached the middle
    void ED章(const eng::Event& e);
    void 结束执行();

    // Called for every screen arrival and trace-worthy moment.
    void note(const std::string& ev, const std::string& json = "");

protected:
    void frameChanged(int from, int to) override;

private:
    void placeScreenObjects(int from, int to);
    void enterPreload();
    void enterLogo();
    void enterTitle();
    void enterCreation();
    void enterPlay();
    void enterEnding();
    std::shared_ptr<eng::Timer> typewriter_;
    std::weak_ptr<eng::Stage> stageRef_;  // whether `stage` is still there as this root goes
    std::string lineVoice_;  // the voice cue waiting for the next line the presenter shows
};

}  // namespace game

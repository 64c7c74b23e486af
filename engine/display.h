#pragma once
// The display tree: every thing on the stage is a DisplayObject with a position, scale, rotation,
// alpha and visibility, and children drawn in order (the last on top). Objects are owned by their
// parent; timers, tweens and handlers hold them weakly, so an object that leaves the tree and is
// released never receives another call.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class DisplayObject;

enum class Ev { Over, Out, Down, Up, Click, KeyUp, MouseMove, TextInput, Wheel };

struct Event {
    Ev type;
    DisplayObject* target = nullptr;   // the object the pointer is on
    DisplayObject* current = nullptr;  // the object whose handler runs
    double stageX = 0, stageY = 0;
    int key = 0;
    int wheel = 0;  // Wheel: notches turned, up positive
};

using Handler = std::function<void(const Event&)>;

// Numeric properties that animations can drive.
enum class Prop { X, Y, ScaleX, ScaleY, Rotation, Alpha, Frame, Volume };

class Stage;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    explicit DisplayObject(std::string name = "");
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    std::string name;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    bool mouseEnabled = true;   // false: the pointer passes through this object itself
    bool mouseChildren = true;  // false: nor through its children
    // The area that takes the pointer, in local coordinates; an empty area takes nothing itself.
    double hitX = 0, hitY = 0, hitW = 0, hitH = 0;
    void setHitArea(double x0, double y0, double w, double h) { hitX = x0, hitY = y0, hitW = w, hitH = h; }

    // Tree
    DisplayObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
    // Adds on top; adding a child that is already here moves it to the top.
    template <class T>
    T* addChild(std::shared_ptr<T> c) {
        T* raw = c.get();
        insertChild(std::move(c), children_.size());
        return raw;
    }
    void insertChild(std::shared_ptr<DisplayObject> c, size_t index);
    void raiseToTop(DisplayObject* c);
    // Releases the child; returns the shared pointer so a caller may keep it.
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* c);
    void removeFromParent();
    bool contains(const DisplayObject* c) const;  // c is this or below it
    size_t indexOf(const DisplayObject* c) const;
    DisplayObject* child(std::string_view name) const;
    // A dotted path of instance names below this object, as in "dhk_mc.wb_txt".
    DisplayObject* find(std::string_view path) const;
    template <class T>
    T* get(std::string_view path) const { return dynamic_cast<T*>(find(path)); }
    std::string path() const;  // dotted path from the top of the tree, for traces
    DisplayObject* top();
    // The stage this object is on: the one whose tree (its root, or its key target) this object's
    // top is; null while it is on none.
    Stage* stage() const;

    // Handlers. Attaching a key that is already attached to the event does nothing; detaching one
    // that is not attached does nothing.
    void on(Ev type, const std::string& key, Handler h);
    void off(Ev type, const std::string& key);
    bool has(Ev type, const std::string& key) const;
    bool hasAny(Ev type) const;
    void offAll();
    // Runs this object's handlers for the event, in the order attached; a handler detached by an
    // earlier one in the same dispatch does not run.
    void dispatch(Event e);

    virtual double prop(Prop p) const;
    virtual void setProp(Prop p, double v);

    // Local <-> parent-space transform helpers.
    void localToGlobal(double& px, double& py) const;
    void globalToLocal(double& px, double& py) const;
    bool visibleOnStage() const;  // visible here and in every ancestor

protected:
    virtual void childrenChanged() {}
    // Called on each object of a subtree as it joins a stage's tree.
    virtual void joinedStage(Stage&) {}

private:
    struct Slot {
        std::string key;
        Handler fn;
        uint64_t id;
    };
    friend class Stage;
    void joined(Stage& s);  // this subtree has joined s
    DisplayObject* parent_ = nullptr;
    Stage* stage_ = nullptr;  // set on the tops of a stage's trees only
    std::vector<std::shared_ptr<DisplayObject>> children_;
    std::map<Ev, std::vector<Slot>> handlers_;
    uint64_t nextId_ = 0;
};

// A clip: numbered frames, optional labels, a picture per frame, and actions that run when a frame
// is entered. It rests on a frame or plays on at the stage's frame rate, wrapping to frame 1.
class Clip : public DisplayObject {
public:
    explicit Clip(std::string name = "", int frames = 1);

    int totalFrames() const { return total_; }
    void setTotalFrames(int n);
    int currentFrame() const { return frame_; }
    std::string currentLabel() const;  // label of the current frame, or ""
    void setLabel(int frame, const std::string& label);
    int frameOf(const std::string& label) const;  // 0 when there is no such label
    void setAction(int frame, std::function<void()> action);
    void setPicture(int frame, const std::string& key);
    const std::string& picture() const;  // picture of the current frame, "" for none
    const std::string& pictureAt(int frame) const;  // picture of any frame, "" for none
    // Where the picture's top-left corner lies in local coordinates.
    double picX = 0, picY = 0;

    // Going to the frame the clip is already on only stops it; arriving at another frame runs
    // that frame's action. An unknown label leaves the clip where it is.
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void stop();
    void play();
    bool playing() const { return playing_; }
    // One tick of the timeline while playing.
    void tick();
    // Whether the next tick changes what the clip shows: another picture, a frame action, or a clip
    // that poses its parts at every frame. A picture held over many frames asks for no drawing.
    bool nextTickShowsChange() const;
    // Runs the action of the current frame (for a clip's first frame when it is placed).
    void enterCurrentFrame();

    double prop(Prop p) const override;
    void setProp(Prop p, double v) override;

protected:
    // Called when the clip arrives at a frame, before that frame's action. The plain clip's frames
    // differ only in their pictures and actions; a clip that overrides this poses itself at each.
    virtual void frameChanged(int from, int to);
    // A clip told to play while on no stage starts moving once it joins one.
    void joinedStage(Stage& s) override;

private:
    void arrive(int frame);
    // Whether going from one frame to the other can change what is shown.
    bool looksChanged(int from, int to) const;
    int total_;
    int frame_ = 1;
    bool playing_ = false;
    // Learnt at each arrival: whether an override of frameChanged ran instead of the plain one.
    // Until the first arrival every frame is taken to change what is shown.
    bool posesFrames_ = true;
    bool plainFrameRan_ = false;
    std::map<int, std::string> labels_;
    std::map<int, std::function<void()>> actions_;
    std::map<int, std::string> pictures_;
};

// A solid, optionally rounded rectangle.
class Shape : public DisplayObject {
public:
    Shape(std::string name, double w, double h, uint32_t rgba, double radius = 0);
    double w, h, radius;
    uint32_t rgba;
};

enum class Align { Left, Center, Right };

class TextField : public DisplayObject {
public:
    TextField(std::string name, double w, double h, int size = 24, uint32_t rgba = 0xFFFFFFFF);
    std::string text;
    int size;
    uint32_t rgba;
    double w, h;
    Align align = Align::Left;
    bool wrap = true;
    bool bold = false;
    double lineSpacing = 1.25;
    // Input fields take typed text while focused. The limit is counted in UTF-16 units; 0 means none.
    bool input = false;
    int maxChars = 0;
    std::string composition;  // text being composed in an input method, drawn after `text`
    // Adds typed text, cut at the field's limit.
    void type(const std::string& s);
};

// A button with up, over and down pictures and an optional centred caption.
class Button : public DisplayObject {
public:
    Button(std::string name, double w, double h, std::string up, std::string over = "", std::string down = "");
    std::string upPic, overPic, downPic;
    std::string caption;
    int captionSize = 24;
    uint32_t captionRgba = 0xFFFFFFFF;
    double w, h;
    enum class State { Up, Over, Down } state = State::Up;
    const std::string& picture() const;
};

}  // namespace eng

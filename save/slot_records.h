#pragma once
// The layout of the nine save slots in the store: the 72 keys, the SlotRecord of a slot's progress
// and the PortraitState of each portrait, their empty defaults, the five texts of a slot card and
// the time text. Records are read position by position: a position that is missing or holds
// something of another kind reads as the empty slot's value for it.
#include <array>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "common/characters.h"
#include "save/store_value.h"

namespace game {

inline constexpr int kSlotCount = 9;
// Portrait keys in the order of a slot's records (boss before artr).
inline const std::array<const char*, 7> kSlotPortraits = [] {
    std::array<const char*, 7> keys{};
    for (size_t k = 0; k < keys.size(); ++k) keys[k] = slotOrder()[k]->key;
    return keys;
}();

// "sj03", "rcpn08": a character key or "sj" with the slot's two digits.
std::string slotKey(const std::string& prefix, int slot);
// The eight keys of a slot in cache order: sj, then the portraits.
std::vector<std::string> slotKeys(int slot);

// What a slot holds, read from or written to a SlotRecord.
struct SlotProgress {
    int zs = 0;
    int line = 0;           // the line index minus 1
    std::string bgm = "0";  // the empty record holds the number 0 here
    int rmb = 500, rcpn = 0, ldpl = 0, tstr = 0, plnr = 0;
    std::string place = "--";
    std::string time = "----.--.--  --:--";
    std::string name = "无存档";
    std::string background = "背景帧";
    std::string sex = "♂";
    double overlay = 0;
    int artr = 0, boss = 0;
};

struct PortraitPose {
    bool visible = false;
    int frame = 1;
    double x = 0, scaleX = 1, scaleY = 1, alpha = 1;
};

// The record first start writes for an empty slot (22 positions) and the default pose.
StoreValue emptySlotRecord();
StoreValue defaultPortraitState();
// A saved slot's record: the 16 positions in their order.
StoreValue slotRecord(const SlotProgress& p);
StoreValue portraitState(const PortraitPose& p);

SlotProgress readSlot(const StoreValue* record);
PortraitPose readPortrait(const StoreValue* record);
// The empty-slot test: position 0 (the chapter) is 0.
bool slotEmpty(const StoreValue* record);

struct SlotTexts {
    std::string name, sex, chapter, place, time;
};
SlotTexts slotTexts(const StoreValue* record);
// The texts of a slot whose values cannot be read.
SlotTexts damagedSlotTexts();

// "2026.3.7  21:5": no leading zeros, two spaces between date and time.
std::string saveTimeText(const std::tm& local);

}  // namespace game

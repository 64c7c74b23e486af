/*
 * Turns slot progress and portrait poses into positional lists and back. Writing puts each field
 * at a fixed position; reading goes through small typed helpers that fall back to the struct's own
 * initial value, so a null, short or mistyped record still yields a complete result. Writer and
 * reader share no table of positions, so an order changed in one must change in the other, and
 * records already stored would then read wrongly.
 */
#include "save/slot_records.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

// The one place where null, non-list and too short records are caught; the readers below rely on
// it for their fallback.
const StoreValue* at(const StoreValue* record, size_t pos) {
    if (!record || !record->isList() || pos >= record->asList().size()) return nullptr;
    return &record->asList()[pos];
}

// A real counts only when it is a whole number: 3.0 reads as 3, while 3.5, NaN and infinity give
// the fallback. Range is checked before each cast, so an oversized value is never cut down to a
// wrong int.
int whole(const StoreValue* record, size_t pos, int fallback) {
    const StoreValue* v = at(record, pos);
    if (!v) return fallback;
    if (v->isInt()) return v->asInt() >= INT_MIN && v->asInt() <= INT_MAX ? static_cast<int>(v->asInt()) : fallback;
    if (v->isReal() && std::nearbyint(v->asReal()) == v->asReal() && std::fabs(v->asReal()) <= INT_MAX)
        return static_cast<int>(v->asReal());
    return fallback;
}

// Integers are accepted too, so a scale stored as 1 reads as 1.0.
double real(const StoreValue* record, size_t pos, double fallback) {
    const StoreValue* v = at(record, pos);
    if (v && v->isReal()) return v->asReal();
    if (v && v->isInt()) return static_cast<double>(v->asInt());
    return fallback;
}

std::string text(const StoreValue* record, size_t pos, const std::string& fallback) {
    const StoreValue* v = at(record, pos);
    return v && v->isString() ? v->asString() : fallback;
}

// Strict about kind: a stored number 1 is not true but gives the fallback.
bool flag(const StoreValue* record, size_t pos, bool fallback) {
    const StoreValue* v = at(record, pos);
    return v && v->isBool() ? v->asBool() : fallback;
}

}  // namespace

std::string slotKey(const std::string& prefix, int slot) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02d", slot);
    return prefix + digits;
}

// The sj key has index 0 and portrait k has index 1 + k, the offset restoreSlot uses on a slot's
// records.
std::vector<std::string> slotKeys(int slot) {
    std::vector<std::string> keys{slotKey("sj", slot)};
    for (const char* p : kSlotPortraits) keys.push_back(slotKey(p, slot));
    return keys;
}

// The first 16 positions match SlotProgress's initial values, so this record and a null one read
// alike; readSlot ignores the last six.
StoreValue emptySlotRecord() {
    return StoreList{0,      0, 0,   500, 0,   0,  0,  0,  "--", "----.--.--  --:--", "无存档", "背景帧", "♂", 0.0, 0, 0,
                     700, 20, 75, 95, 10, false};
}

StoreValue defaultPortraitState() { return portraitState({}); }

StoreValue slotRecord(const SlotProgress& p) {
    return StoreList{p.zs,   p.line, p.bgm,  p.rmb,        p.rcpn, p.ldpl,    p.tstr, p.plnr,
                     p.place, p.time, p.name, p.background, p.sex,  p.overlay, p.artr, p.boss};
}

StoreValue portraitState(const PortraitPose& p) { return StoreList{p.visible, p.frame, p.x, p.scaleX, p.scaleY, p.alpha}; }

SlotProgress readSlot(const StoreValue* r) {
    // d stays untouched as the source of fallbacks, while p collects the result.
    SlotProgress d, p;
    p.zs = whole(r, 0, d.zs);
    p.line = whole(r, 1, d.line);
    // The track label: a string in a saved record; the empty record's number reads as its digits.
    const StoreValue* bgm = at(r, 2);
    p.bgm = bgm && bgm->isString() ? bgm->asString() : bgm && bgm->isInt() ? std::to_string(bgm->asInt()) : d.bgm;
    p.rmb = whole(r, 3, d.rmb);
    p.rcpn = whole(r, 4, d.rcpn);
    p.ldpl = whole(r, 5, d.ldpl);
    p.tstr = whole(r, 6, d.tstr);
    p.plnr = whole(r, 7, d.plnr);
    p.place = text(r, 8, d.place);
    p.time = text(r, 9, d.time);
    p.name = text(r, 10, d.name);
    p.background = text(r, 11, d.background);
    p.sex = text(r, 12, d.sex);
    p.overlay = real(r, 13, d.overlay);
    p.artr = whole(r, 14, d.artr);
    p.boss = whole(r, 15, d.boss);
    return p;
}

PortraitPose readPortrait(const StoreValue* r) {
    PortraitPose d, p;
    p.visible = flag(r, 0, d.visible);
    p.frame = whole(r, 1, d.frame);
    p.x = real(r, 2, d.x);
    p.scaleX = real(r, 3, d.scaleX);
    p.scaleY = real(r, 4, d.scaleY);
    p.alpha = real(r, 5, d.alpha);
    return p;
}

// A null record, or one whose chapter is of the wrong kind, also reads as chapter 0 and so counts
// as empty.
bool slotEmpty(const StoreValue* record) { return readSlot(record).zs == 0; }

SlotTexts slotTexts(const StoreValue* record) {
    SlotProgress p = readSlot(record);
    // Filled by position, so the order must follow the members of SlotTexts.
    return {p.name, p.sex, "第" + std::to_string(p.zs) + "章", p.place, p.time};
}

SlotTexts damagedSlotTexts() { return {"存档损坏", "--", "第?章", "无法读取", "----.--.--  --:--"}; }

// std::tm counts years from 1900 and months from 0: tm_year 126 with tm_mon 2 gives "2026.3".
std::string saveTimeText(const std::tm& t) {
    return std::to_string(t.tm_year + 1900) + "." + std::to_string(t.tm_mon + 1) + "." + std::to_string(t.tm_mday) + "  " +
           std::to_string(t.tm_hour) + ":" + std::to_string(t.tm_min);
}

}  // namespace game

// A save slot's records as the store hands them back: any text, decoded, then read the way the
// slot cards and the restore read it. A slot read, written back and read again must read the same
// (a restored game saved again is the same save).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "save/slot_records.h"

namespace {
bool same(const game::SlotProgress& a, const game::SlotProgress& b) {
    return a.zs == b.zs && a.line == b.line && a.bgm == b.bgm && a.rmb == b.rmb && a.rcpn == b.rcpn && a.ldpl == b.ldpl &&
           a.tstr == b.tstr && a.plnr == b.plnr && a.place == b.place && a.time == b.time && a.name == b.name &&
           a.background == b.background && a.sex == b.sex && a.overlay == b.overlay && a.artr == b.artr && a.boss == b.boss;
}
bool same(const game::PortraitPose& a, const game::PortraitPose& b) {
    return a.visible == b.visible && a.frame == b.frame && a.x == b.x && a.scaleX == b.scaleX && a.scaleY == b.scaleY &&
           a.alpha == b.alpha;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto v = game::decodeValue(text);
    const game::StoreValue* rec = v ? &*v : nullptr;
    (void)game::slotEmpty(rec);
    auto texts = game::slotTexts(rec);
    (void)texts;
    auto slot = game::readSlot(rec);
    auto pose = game::readPortrait(rec);
    if (std::isfinite(slot.overlay)) {
        auto again = game::decodeValue(game::encodeValue(game::slotRecord(slot)));
        if (!again || !same(game::readSlot(&*again), slot)) __builtin_trap();
    }
    if (std::isfinite(pose.x) && std::isfinite(pose.scaleX) && std::isfinite(pose.scaleY) && std::isfinite(pose.alpha)) {
        auto again = game::decodeValue(game::encodeValue(game::portraitState(pose)));
        if (!again || !same(game::readPortrait(&*again), pose)) __builtin_trap();
    }
    return 0;
}

#pragma once
// SlotCard: one save slot on a panel. Five texts (name, sex, chapter, place, time), the slot's
// background as a small picture, a hover area and a highlight that fades in while hovered. The
// card is registered at its middle so that it can grow in from there; cd00_mc is slot 0, and so on.
#include <memory>
#include <string>

#include "display.h"
#include "save/slot_records.h"

namespace game {

class SaveStore;

// A slot whose values the store holds but cannot read (any of its eight keys): its card says so,
// and it does not load.
bool slotDamaged(const SaveStore* store, int slot);

class SlotCard : public eng::Clip {
public:
    explicit SlotCard(const std::string& name);

    static constexpr double kW = 300, kH = 170;
    static std::string nameOf(int slot);  // "cd03_mc"
    // The slot a card name stands for, or -1.
    static int slotOf(const std::string& name);

    // The five texts and the picture, from a SlotRecord; a damaged slot's card says so instead.
    void fill(const StoreValue* record, bool damaged = false);
    void 鼠标移入(const eng::Event& e);
    void 鼠标移出(const eng::Event& e);
};

// The highlight dc_mc: frame 1 shows nothing; played on from frame 2 it fades in and holds.
class CardHighlight : public eng::Clip {
public:
    CardHighlight();

protected:
    void frameChanged(int from, int to) override;
};

}  // namespace game

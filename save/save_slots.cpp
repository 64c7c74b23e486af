// The root's side of the save store: where it lives, opening it once with the first-start
// defaults, gathering the slot cache, and closing it on exit.
#include <cstdlib>
#include <iostream>

#include "save/data_folder.h"
#include "save/save_store.h"
#include "save/slot_records.h"
#include "shell/main_stage.h"
#include "shell/trace.h"

namespace game {

std::string MainStage::saveFolder() const {
    if (!config.dataDir.empty()) return config.dataDir;
    return dataFolder(systemDataFolderSources());
}

void MainStage::openStore() {
    if (lso) return;  // opened again while running, it is the same store
    std::string folder = saveFolder();
    lso = folder.empty() ? SaveStore::withoutHome(std::cerr) : SaveStore::open(folder, std::cerr);
    // First start is a store that holds nothing at all; one that holds anything is used as found.
    if (lso->size() == 0) {
        std::vector<std::pair<std::string, StoreValue>> defaults;
        for (int n = 0; n < kSlotCount; ++n) {
            defaults.push_back({slotKey("sj", n), emptySlotRecord()});
            for (const char* p : kSlotPortraits) defaults.push_back({slotKey(p, n), defaultPortraitState()});
        }
        // On disk at once; what cannot be written now is tried again later, and only ever fills
        // keys that are still absent then.
        bool written = lso->putDefaults(defaults);
        if (written && config.keepStore) config.keepStore([](bool, bool) {});
        note("store", std::string("\"first\":true,\"written\":") + (written ? "true" : "false"));
    }
}

void MainStage::tellStoreNotice() {
    std::string notice = lso ? lso->takeNotice() : "";
    if (notice.empty()) return;
    上浮提示(notice);  // the tip fits its longer text to the plate itself
}

void MainStage::closeStore() {
    if (!lso) return;
    lso->close();
    if (config.keepStore) config.keepStore([](bool, bool) {});
}

void MainStage::存档整合() {
    openStore();
    // Empty slots held back by another program's lock are tried again: once written, the cache
    // also shows what that program saved meanwhile.
    lso->writeWaitingDefaults();
    lso->refresh();  // what another copy of the game saved meanwhile
    cdsj.assign(kSlotCount, {});
    for (int n = 0; n < kSlotCount; ++n)
        for (auto& key : slotKeys(n)) cdsj[n].push_back(lso->get(key));
}

}  // namespace game

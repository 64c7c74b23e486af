#pragma once
// The save store "Test09": typed key/value records kept in an SQLite file in the player's data
// folder. Every write is one transaction that is on disk when it returns (synchronous=FULL with a
// rollback journal), so a save the player was told about survives a crash, a kill or a power cut,
// and a slot is never half written. A file that cannot be read as a store is moved aside under a
// new name, reported once on standard error, and the game goes on with a new, empty store.
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "save/store_value.h"

struct sqlite3;

namespace game {

class SaveStore {
public:
    // Opens (or creates) the store file in `folder`, making the folder when it is missing.
    // Problems are written to `report`. When no file can be used the store still works, in memory
    // only, and every write reports failure.
    static std::shared_ptr<SaveStore> open(const std::string& folder, std::ostream& report);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    static constexpr const char* kName = "Test09";
    static std::string fileIn(const std::string& folder);  // folder/Test09.sqlite

    const std::string& path() const { return path_; }
    // Where a file that could not be read was moved to at opening ("" when none was).
    const std::string& setAside() const { return setAside_; }
    bool onDisk() const { return db_ != nullptr; }

    // Number of keys held.
    size_t size() const { return values_.size(); }
    // The record under a key, or nullptr. The same record object is returned until the key is
    // written again, so a cache may hold it as an index into the store.
    std::shared_ptr<const StoreValue> get(const std::string& key) const;

    // Writes the records in one transaction, together with anything earlier that has not reached
    // the disk yet. True once they are on disk; on false nothing of this call changed.
    bool put(const std::vector<std::pair<std::string, StoreValue>>& records);
    // Keeps records in memory even when they cannot be written now; they go to disk with the
    // next write or at close. Returns whether they are on disk already.
    bool putOrKeep(const std::vector<std::pair<std::string, StoreValue>>& records);
    // Writes whatever has not reached the disk yet, then closes the file. Later writes fail.
    void close();

private:
    SaveStore() = default;
    bool openFile(std::string& why, bool& inUse);
    bool loadAll(std::string& why, bool& inUse);
    bool write(const std::vector<std::pair<std::string, std::shared_ptr<const StoreValue>>>& records);
    void closeDb();

    std::string path_, setAside_;
    sqlite3* db_ = nullptr;
    std::map<std::string, std::shared_ptr<const StoreValue>> values_;
    std::map<std::string, std::shared_ptr<const StoreValue>> pending_;  // in memory, not yet on disk
};

}  // namespace game

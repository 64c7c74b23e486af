#pragma once
// The save store "Test09": typed key/value records kept in an SQLite file in the player's data
// folder. Every write is one transaction that is durable when it returns: a rollback journal with
// synchronous=EXTRA, so the journal's unlink (the commit) is followed by a sync of the folder, and
// a save the player was told about survives a crash, a kill or a power cut; a slot is never half
// written. The file is never rewritten on a guess: a value that does not read back is kept as it
// is and its slot reads as damaged; a file that cannot be read as a store at all is moved aside
// under a new name; defaults only ever fill keys that are absent. When no file can be used the
// store lives in memory for the run. What happened is written to `report` and kept as one notice
// for the player.
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "save/store_value.h"

struct sqlite3;

namespace game {

class SaveStore {
public:
    // Opens (or creates) the store file in `folder`, making the folder when it is missing.
    static std::shared_ptr<SaveStore> open(const std::string& folder, std::ostream& report);
    // A store for this run only, when the player has no home folder to keep a data folder in.
    static std::shared_ptr<SaveStore> withoutHome(std::ostream& report);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    static constexpr const char* kName = "Test09";
    static std::string fileIn(const std::string& folder);  // folder/Test09.sqlite

    const std::string& path() const { return path_; }
    // Where a file that could not be read was moved to at opening ("" when none was).
    const std::string& setAside() const { return setAside_; }
    bool onDisk() const { return db_ != nullptr; }

    // Number of keys held, those whose value does not read back included. 0 only for a store
    // that holds nothing at all: the sign of a first start.
    size_t size() const;
    // The record under a key, or nullptr (also for a key whose value does not read back). The
    // same record object is returned until the key is written again, so a cache may hold it as an
    // index into the store.
    std::shared_ptr<const StoreValue> get(const std::string& key) const;
    // The key is held but its value cannot be read (a hand edit, a newer game's layout).
    bool unreadable(const std::string& key) const { return unreadable_.count(key) > 0; }
    // The key's text as last read or written (nullopt when the key is absent).
    std::optional<std::string> textOf(const std::string& key) const;
    // Reads again what another copy of the game on the same file has written since the last
    // look (one cheap query when nothing was); keys that did not change keep their record
    // objects. Whether anything changed.
    bool refresh(bool evenIfUnchanged = false);

    enum class Saved { OnDisk, InMemory, Failed, Changed };
    enum class Problem { None, InUse, DiskFull, CannotWrite, Changed };
    // The stored text each key must still hold for a write to go ahead (nullopt: the key absent).
    using Expected = std::vector<std::pair<std::string, std::optional<std::string>>>;
    // Writes the records in one transaction (with any defaults still waiting). OnDisk once the
    // commit is durable; InMemory when the store lives in memory only (kept for this run);
    // Failed when nothing of this call changed, `problem()` telling why; Changed when a key no
    // longer holds what `expected` says (another copy of the game wrote it): nothing is written
    // and the store has read what is there now. Never waits for a lock held by another program
    // longer than a few milliseconds.
    Saved put(const std::vector<std::pair<std::string, StoreValue>>& records, const Expected& expected = {});
    Problem problem() const { return problem_; }
    // First-start defaults: each fills its key only where the key is absent, in memory and on
    // disk. What cannot be written now waits, and is tried again (still only where absent) with
    // the next write and at close. Returns whether they are on disk.
    bool putDefaults(const std::vector<std::pair<std::string, StoreValue>>& records);
    // Tries again to write the defaults still waiting (no-op when none are). Whether none wait.
    bool writeWaitingDefaults();
    // What the player should be told about the store, once: "" when all is well or already told.
    std::string takeNotice();
    // Writes whatever is waiting, then closes the file. Later writes fail.
    void close();

private:
    enum class Failure { None, InUse, DiskFull, NotAStore, Damaged, Other };
    struct Attempt {
        Failure failure = Failure::None;
        std::string why;
    };
    SaveStore() = default;
    Attempt openFile();
    Attempt loadAll();
    Attempt checkOurs();
    Attempt checkWhole();
    void rebuildIndexes(Attempt& a, std::ostream& report);
    bool writable(const std::string& folder) const;
    void keepReadOnly(const std::string& folder, std::ostream& report);
    Attempt failed(int rc);
    bool setAsideAndStartAfresh(Attempt& a, std::ostream& report);
    void keepToMemory(const Attempt& a, const std::string& folder, bool madeHere, bool heldData, std::ostream& report);
    bool write(const std::vector<std::pair<std::string, std::shared_ptr<const StoreValue>>>& records, const Expected& expected = {});
    Attempt readRows(std::map<std::string, std::string>& rows);
    long long dataVersion() const;
    void readBack(const std::string& key, const std::string& text);
    void closeDb();

    std::string path_, setAside_, notice_;
    sqlite3* db_ = nullptr;
    bool memoryOnly_ = false;
    Problem problem_ = Problem::None;
    std::map<std::string, std::shared_ptr<const StoreValue>> values_;
    std::set<std::string> unreadable_;                                  // held, but not readable
    std::map<std::string, std::string> texts_;                          // every key's text as last read or written
    long long dataVersion_ = -1;
    std::map<std::string, std::shared_ptr<const StoreValue>> defaults_;  // in memory, not yet on disk
};

}  // namespace game

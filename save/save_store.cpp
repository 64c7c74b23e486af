#include "save/save_store.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <optional>

#include "save/durable_files.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// sqlite3's own helpers for one statement: prepared on construction, finalised on destruction.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* st = nullptr;
    int rc;
};

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string stamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A name beside `path` that nothing uses yet: `path`.KIND-DATE-TIME.
std::string freeNameBeside(const std::string& path, const char* kind = "unreadable") {
    std::string base = path + "." + kind + "-" + stamp();
    std::string name = base;
    std::error_code ec;
    for (int k = 2; fs::exists(name, ec) || fs::exists(name + "-journal", ec); ++k) name = base + "-" + std::to_string(k);
    return name;
}

// A notice is what happened, then (on its second line) what follows from it.
const char* const kMemoryOnly = "\n本次的进度只存在内存里，退出后不会保留。";

// The file is gone or empty: nothing of the player's is in it.
bool holdsNoData(const std::string& path) {
    std::error_code ec;
    auto n = fs::file_size(path, ec);
    return ec || n == 0;
}

}  // namespace

std::string SaveStore::fileIn(const std::string& folder) { return (fs::path(folder) / (std::string(kName) + ".sqlite")).string(); }

SaveStore::~SaveStore() { close(); }

std::shared_ptr<SaveStore> SaveStore::open(const std::string& folder, std::ostream& report) {
    std::shared_ptr<SaveStore> s(new SaveStore);
    s->path_ = fileIn(folder);
    durable::makeFolders(folder);  // what cannot be made is told when the file cannot be opened
    std::error_code ec;
    const bool existed = fs::exists(s->path_, ec);
    const bool heldData = existed && !holdsNoData(s->path_);

    Attempt a = s->openFile();
    if (a.failure == Failure::None) a = s->loadAll();
    if (a.failure == Failure::Damaged && heldData) s->rebuildIndexes(a, report);
    if ((a.failure == Failure::NotAStore || a.failure == Failure::Damaged) && heldData) {
        if (!s->setAsideAndStartAfresh(a, report)) return s;
    } else if (a.failure == Failure::None && !s->unreadable_.empty()) {
        report << "orrowen: " << s->unreadable_.size() << " saved values in " << s->path_ << " cannot be read (";
        const char* sep = "";
        for (auto& key : s->unreadable_) report << sep << key, sep = ", ";
        report << "); they are kept as they are and their slots show as damaged.\n";
        s->notice_ = (s->notice_.empty() ? "" : s->notice_ + "\n") + "有存档无法读取，已原样保留；\n相应的栏位显示为“存档损坏”。";
    }
    if (a.failure != Failure::None) s->keepToMemory(a, folder, !existed || !s->setAside_.empty(), heldData, report);
    else if (existed && !s->writable(folder)) s->keepReadOnly(folder, report);
    return s;
}

std::shared_ptr<SaveStore> SaveStore::withoutHome(std::ostream& report) {
    std::shared_ptr<SaveStore> s(new SaveStore);
    s->memoryOnly_ = true;
    report << "orrowen: no home folder is known (HOME is not set and the password database gives none), so there is no data "
              "folder; this run keeps its saves in memory only.\n";
    s->notice_ = std::string("找不到用户的主文件夹，无法建立存档：") + kMemoryOnly;
    return s;
}

// Keeps the unreadable file, and its journal, under a new name (never writing over it) and opens
// a new store in its place. False when the file cannot be moved: the run then keeps to memory.
bool SaveStore::setAsideAndStartAfresh(Attempt& a, std::ostream& report) {
    closeDb();
    values_.clear();
    unreadable_.clear();
    std::error_code ec;
    std::string aside = freeNameBeside(path_);
    fs::rename(path_, aside, ec);
    if (ec) {
        report << "orrowen: the saves in " << path_ << " cannot be read (" << a.why << ") and cannot be moved aside ("
               << ec.message() << "); this run keeps its saves in memory only.\n";
        notice_ = std::string("旧存档无法读取，也无法另存：") + kMemoryOnly;
        memoryOnly_ = true;
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::error_code e2;
        if (fs::exists(path_ + suffix, e2)) fs::rename(path_ + suffix, aside + suffix, e2);
    }
    durable::syncFolder(fs::path(path_).parent_path().string());  // the new names last
    setAside_ = aside;
    report << "orrowen: the saves in " << path_ << " cannot be read (" << a.why << "); the file was kept as " << aside
           << " and the game starts with empty slots.\n";
    notice_ = "旧存档无法读取，本次从空存档开始；原文件已另存为：\n" + fs::path(aside).filename().string();
    a = openFile();
    if (a.failure == Failure::None) a = loadAll();
    return true;
}

// Damage the full check finds may lie only in the index of the keys, which can be built again
// from the rows. The file is copied aside first, byte for byte and synced, under the write lock so
// that no other copy of the game changes it meanwhile; then the indexes are rebuilt and the file
// checked again. When that does not make it whole, everything is rolled back, the copy is taken
// away, and the file is set aside as any other damaged file.
void SaveStore::rebuildIndexes(Attempt& a, std::ostream& report) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        a = failed(sqlite3_extended_errcode(db_));
        if (a.failure != Failure::InUse) a.failure = Failure::Damaged;
        return;
    }
    std::string copy = freeNameBeside(path_, "damaged");
    if (!durable::copyFile(path_, copy)) {
        exec(db_, "ROLLBACK");
        return;
    }
    std::string damage = a.why;
    Attempt again;
    if (exec(db_, "REINDEX")) again = checkWhole();
    else again = {Failure::Damaged, sqlite3_errmsg(db_)};
    if (again.failure != Failure::None || sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        exec(db_, "ROLLBACK");
        std::error_code ec;
        fs::remove(copy, ec);
        return;
    }
    a = loadAll();
    if (a.failure != Failure::None) return;
    setAside_ = copy;
    report << "orrowen: the saves in " << path_ << " were damaged (" << damage << "); the file was kept as " << copy
           << " and its index rebuilt, and the saves are as they were.\n";
    notice_ = "存档文件有一处损坏，已修复，各栏存档照常可用；原文件已另存为：\n" + fs::path(copy).filename().string();
}

// The store file opened, but its folder takes no new file (the journal of every write) or the
// file itself is read-only: the saves are shown and load, and this run's saves stay in memory.
bool SaveStore::writable(const std::string& folder) const {
    return sqlite3_db_readonly(db_, "main") == 0 && durable::folderTakesNewFiles(folder);
}

void SaveStore::keepReadOnly(const std::string& folder, std::ostream& report) {
    closeDb();
    memoryOnly_ = true;
    report << "orrowen: the saves in " << folder << " cannot be written (a read-only folder or file); they are shown and load, "
              "and this run keeps its saves in memory only.\n";
    std::string told = notice_.empty() ? "" : notice_ + "\n";
    notice_ = told + "存档文件夹是只读的，无法写入：" + kMemoryOnly;
}

// No file can be used: the run keeps its saves in memory. `madeHere`: the file (if any) is one
// this start made, and is taken away again when it is empty rather than left behind each start.
void SaveStore::keepToMemory(const Attempt& a, const std::string& folder, bool madeHere, bool heldData, std::ostream& report) {
    closeDb();
    values_.clear();
    unreadable_.clear();
    memoryOnly_ = true;
    std::error_code ec;
    if (madeHere)
        for (const char* suffix : {"", "-journal"})
            if (fs::exists(path_ + suffix, ec) && holdsNoData(path_ + suffix)) fs::remove(path_ + suffix, ec);
    std::string told = notice_.empty() ? "" : notice_ + "\n";
    const char* memoryOnly = "); this run keeps its saves in memory only.\n";
    if (a.failure == Failure::InUse) {
        report << "orrowen: the saves in " << path_ << " are in use by another program (" << a.why << memoryOnly;
        notice_ = told + "存档正被另一个程序使用：" + kMemoryOnly;
    } else if (a.failure == Failure::DiskFull) {
        report << "orrowen: the disk is full, no save store can be made in " << folder << " (" << a.why << memoryOnly;
        notice_ = told + "磁盘已满，无法建立存档：" + kMemoryOnly;
    } else if (heldData && setAside_.empty()) {
        report << "orrowen: the saves in " << path_ << " cannot be opened (" << a.why << memoryOnly;
        notice_ = told + "存档文件无法打开：" + kMemoryOnly;
    } else {
        report << "orrowen: no save store can be made in " << folder << " (" << a.why << memoryOnly;
        notice_ = told + "无法在存档文件夹中建立存档：" + kMemoryOnly;
    }
}

SaveStore::Attempt SaveStore::failed(int rc) {
    Attempt a;
    a.why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: a.failure = Failure::InUse; break;
        case SQLITE_FULL: a.failure = Failure::DiskFull; break;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: a.failure = Failure::NotAStore; break;
        default: a.failure = Failure::Other;
    }
    return a;
}

SaveStore::Attempt SaveStore::openFile() {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_extended_result_codes(db_, 1);
    // The game has one thread: a lock held by another program is waited for at most 10 ms (less
    // than a frame), then the save fails and the player is told.
    sqlite3_busy_timeout(db_, 10);
    // A commit returns only once the journal's unlink is synced too (the folder after it).
    exec(db_, "PRAGMA synchronous=EXTRA");
    return {};
}

// The whole file checked, index contents included (a few milliseconds for nine slots).
SaveStore::Attempt SaveStore::checkWhole() {
    Statement check(db_, "PRAGMA integrity_check(20)");
    if (check.rc != SQLITE_OK) return failed(check.rc);
    std::string found;
    int rc;
    while ((rc = sqlite3_step(check.st)) == SQLITE_ROW) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(check.st, 0));
        std::string line = t ? t : "?";
        if (line == "ok") return {};
        found += (found.empty() ? "" : "; ") + line;
    }
    if (rc != SQLITE_DONE) return failed(rc);
    for (auto& ch : found)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return {Failure::Damaged, "damaged: " + found};
}

// A database of another program's (anything besides the one table of keys and values) is not
// ours to change: it is set aside like any file that is not a store.
SaveStore::Attempt SaveStore::checkOurs() {
    Statement all(db_, "SELECT type, name FROM sqlite_master");
    if (all.rc != SQLITE_OK) return failed(all.rc);
    int rc;
    while ((rc = sqlite3_step(all.st)) == SQLITE_ROW) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(all.st, 0));
        auto* n = reinterpret_cast<const char*>(sqlite3_column_text(all.st, 1));
        std::string type = t ? t : "", name = n ? n : "";
        if ((type == "table" && name == "store") || (type == "index" && name == "sqlite_autoindex_store_1")) continue;
        return {Failure::NotAStore, "a database of another kind: it holds the " + type + " " + name};
    }
    if (rc != SQLITE_DONE) return failed(rc);
    Statement columns(db_, "SELECT name FROM pragma_table_info('store')");
    if (columns.rc != SQLITE_OK) return failed(columns.rc);
    std::string names;
    while ((rc = sqlite3_step(columns.st)) == SQLITE_ROW) {
        auto* n = reinterpret_cast<const char*>(sqlite3_column_text(columns.st, 0));
        names += std::string(names.empty() ? "" : ",") + (n ? n : "");
    }
    if (rc != SQLITE_DONE) return failed(rc);
    if (!names.empty() && names != "key,value") return {Failure::NotAStore, "a table store of another layout (" + names + ")"};
    return {};
}

SaveStore::Attempt SaveStore::loadAll() {
    if (Attempt a = checkOurs(); a.failure != Failure::None) return a;
    if (Attempt a = checkWhole(); a.failure != Failure::None) return a;
    // A no-op (no write) when the table is there.
    if (!exec(db_, "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"))
        return failed(sqlite3_extended_errcode(db_));
    std::map<std::string, std::string> rows;
    if (Attempt a = readRows(rows); a.failure != Failure::None) return a;
    for (auto& [key, text] : rows) readBack(key, text);
    dataVersion_ = dataVersion();
    return {};
}

SaveStore::Attempt SaveStore::readRows(std::map<std::string, std::string>& rows) {
    Statement all(db_, "SELECT key, value FROM store");
    if (all.rc != SQLITE_OK) {
        // A table of that name laid out otherwise: not a store this game can read.
        Attempt a = failed(all.rc);
        if ((all.rc & 0xFF) == SQLITE_ERROR) a.failure = Failure::NotAStore;
        return a;
    }
    int rc;
    while ((rc = sqlite3_step(all.st)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all.st, 0));
        if (!k) continue;
        auto* v = reinterpret_cast<const char*>(sqlite3_column_text(all.st, 1));
        rows[std::string(k, sqlite3_column_bytes(all.st, 0))] = v ? std::string(v, sqlite3_column_bytes(all.st, 1)) : std::string();
    }
    if (rc != SQLITE_DONE) return failed(rc);
    return {};
}

// Changes whenever another connection (another copy of the game) has committed since the last
// look; this connection's own commits leave it as it is.
long long SaveStore::dataVersion() const {
    Statement v(db_, "PRAGMA data_version");
    return v.rc == SQLITE_OK && sqlite3_step(v.st) == SQLITE_ROW ? sqlite3_column_int64(v.st, 0) : -1;
}

bool SaveStore::refresh(bool evenIfUnchanged) {
    if (!db_) return false;
    long long now = dataVersion();
    if (!evenIfUnchanged && now == dataVersion_) return false;
    std::map<std::string, std::string> rows;
    if (readRows(rows).failure != Failure::None) return false;  // kept as last read; a save will say why
    dataVersion_ = now;
    bool changed = false;
    for (auto& [key, text] : rows) {
        auto it = texts_.find(key);
        if (it != texts_.end() && it->second == text && !defaults_.count(key)) continue;
        defaults_.erase(key);  // another copy wrote it first
        readBack(key, text);
        changed = true;
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (rows.count(it->first) || defaults_.count(it->first)) {
            ++it;
            continue;
        }
        values_.erase(it->first);
        unreadable_.erase(it->first);
        it = texts_.erase(it);
        changed = true;
    }
    return changed;
}

std::optional<std::string> SaveStore::textOf(const std::string& key) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

// Takes a key's stored text into memory: its record, or the mark of a value that does not read.
void SaveStore::readBack(const std::string& key, const std::string& text) {
    texts_[key] = text;
    auto value = decodeValue(text);
    if (value) {
        values_[key] = std::make_shared<const StoreValue>(std::move(*value));
        unreadable_.erase(key);
    } else {
        values_.erase(key);
        unreadable_.insert(key);
    }
}

size_t SaveStore::size() const { return values_.size() + unreadable_.size(); }

std::shared_ptr<const StoreValue> SaveStore::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : it->second;
}

bool SaveStore::write(const std::vector<std::pair<std::string, std::shared_ptr<const StoreValue>>>& records, const Expected& expected) {
    problem_ = Problem::None;
    auto fail = [&](int rc) {
        int primary = rc & 0xFF;
        problem_ = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Problem::InUse
                   : primary == SQLITE_FULL                            ? Problem::DiskFull
                                                                       : Problem::CannotWrite;
        if (db_ && !sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        return false;
    };
    if (!db_) return fail(SQLITE_CANTOPEN);
    if (int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
    std::vector<std::pair<std::string, std::string>> onDisk;  // the waiting defaults' keys as they now stand
    {
        Statement fill(db_, "INSERT INTO store(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO NOTHING");
        Statement up(db_, "INSERT INTO store(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        Statement read(db_, "SELECT value FROM store WHERE key = ?1");
        if (fill.rc != SQLITE_OK) return fail(fill.rc);
        if (up.rc != SQLITE_OK) return fail(up.rc);
        if (read.rc != SQLITE_OK) return fail(read.rc);
        auto one = [&](Statement& s, const std::string& key, const StoreValue& value) {
            std::string text = encodeValue(value);
            sqlite3_reset(s.st);
            sqlite3_bind_text(s.st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(s.st, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            return sqlite3_step(s.st);
        };
        // Defaults first and only where nothing is stored: whatever another program saved
        // meanwhile stays, and this call's own records win over the defaults.
        for (auto& [key, value] : defaults_)
            if (int rc = one(fill, key, *value); rc != SQLITE_DONE) return fail(rc);
        // Under the write lock, so no other copy can write in between: the keys still hold what
        // the player was shown.
        for (auto& [key, text] : expected) {
            sqlite3_reset(read.st);
            sqlite3_bind_text(read.st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            int rc = sqlite3_step(read.st);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
            std::optional<std::string> now;
            if (rc == SQLITE_ROW) {
                auto* v = reinterpret_cast<const char*>(sqlite3_column_text(read.st, 0));
                now = v ? std::string(v, sqlite3_column_bytes(read.st, 0)) : std::string();
            }
            if (now != text) {
                fail(SQLITE_OK);
                problem_ = Problem::Changed;
                return false;
            }
        }
        for (auto& [key, value] : records)
            if (int rc = one(up, key, *value); rc != SQLITE_DONE) return fail(rc);
        for (auto& [key, value] : defaults_) {
            sqlite3_reset(read.st);
            sqlite3_bind_text(read.st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(read.st) != SQLITE_ROW) continue;
            auto* v = reinterpret_cast<const char*>(sqlite3_column_text(read.st, 0));
            std::string text = v ? std::string(v, sqlite3_column_bytes(read.st, 0)) : std::string();
            if (text != encodeValue(*value)) onDisk.push_back({key, text});
        }
    }
    if (int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
    defaults_.clear();
    for (auto& [key, text] : onDisk) readBack(key, text);
    return true;
}

SaveStore::Saved SaveStore::put(const std::vector<std::pair<std::string, StoreValue>>& records, const Expected& expected) {
    std::vector<std::pair<std::string, std::shared_ptr<const StoreValue>>> made;
    for (auto& [key, value] : records) made.push_back({key, std::make_shared<const StoreValue>(value)});
    if (!memoryOnly_ && !write(made, expected)) {
        if (problem_ != Problem::Changed) return Saved::Failed;
        refresh(true);
        return Saved::Changed;
    }
    for (auto& [key, value] : made) {
        texts_[key] = encodeValue(*value);
        values_[key] = value;
        unreadable_.erase(key);
        defaults_.erase(key);
    }
    problem_ = Problem::None;
    return memoryOnly_ ? Saved::InMemory : Saved::OnDisk;
}

bool SaveStore::putDefaults(const std::vector<std::pair<std::string, StoreValue>>& records) {
    for (auto& [key, value] : records) {
        if (values_.count(key) || unreadable_.count(key)) continue;
        auto made = std::make_shared<const StoreValue>(value);
        values_[key] = made;
        texts_[key] = encodeValue(value);
        if (!memoryOnly_) defaults_[key] = made;
    }
    if (memoryOnly_) return false;
    if (write({})) return true;
    // The store is there but cannot take them now: the player's saves may fail too.
    if (notice_.empty())
        notice_ = problem_ == Problem::InUse      ? "存档正被另一个程序使用：\n在它关闭之前，保存可能会失败。"
                  : problem_ == Problem::DiskFull ? "磁盘已满，无法写入存档：\n腾出空间之前，保存会失败。"
                                                  : "存档无法写入：\n本次的保存可能会失败。";
    return false;
}

bool SaveStore::writeWaitingDefaults() { return defaults_.empty() || write({}); }

std::string SaveStore::takeNotice() { return std::exchange(notice_, std::string()); }

void SaveStore::close() {
    if (db_ && !defaults_.empty()) write({});
    closeDb();
}

void SaveStore::closeDb() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace game

#include "save/save_store.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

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

bool busy(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string stamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A name beside `path` that nothing uses yet.
std::string freeNameBeside(const std::string& path) {
    std::string base = path + ".unreadable-" + stamp();
    std::string name = base;
    std::error_code ec;
    for (int k = 2; fs::exists(name, ec) || fs::exists(name + "-journal", ec); ++k) name = base + "-" + std::to_string(k);
    return name;
}

}  // namespace

std::string SaveStore::fileIn(const std::string& folder) { return (fs::path(folder) / (std::string(kName) + ".sqlite")).string(); }

SaveStore::~SaveStore() { close(); }

std::shared_ptr<SaveStore> SaveStore::open(const std::string& folder, std::ostream& report) {
    std::shared_ptr<SaveStore> s(new SaveStore);
    s->path_ = fileIn(folder);
    std::error_code ec;
    fs::create_directories(folder, ec);

    std::string why;
    bool inUse = false;
    if (s->openFile(why, inUse) && s->loadAll(why, inUse)) return s;
    s->closeDb();
    s->values_.clear();

    if (inUse) {
        report << "orrowen: the saves in " << s->path_ << " are in use by another program (" << why
               << "); this run keeps its saves in memory only.\n";
        return s;
    }
    if (!fs::exists(s->path_, ec)) {
        report << "orrowen: no save store can be made in " << folder << " (" << why
               << "); this run keeps its saves in memory only.\n";
        return s;
    }
    // Keep the unreadable file, and its journal, under a new name; never write over it.
    std::string aside = freeNameBeside(s->path_);
    fs::rename(s->path_, aside, ec);
    if (ec && fs::exists(s->path_)) {
        report << "orrowen: the saves in " << s->path_ << " cannot be read (" << why << ") and cannot be moved aside ("
               << ec.message() << "); this run keeps its saves in memory only.\n";
        return s;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::error_code e2;
        if (fs::exists(s->path_ + suffix, e2)) fs::rename(s->path_ + suffix, aside + suffix, e2);
    }
    s->setAside_ = ec ? "" : aside;
    report << "orrowen: the saves in " << s->path_ << " cannot be read (" << why << "); the file was kept as " << aside
           << " and the game starts with empty slots.\n";
    if (s->openFile(why, inUse) && s->loadAll(why, inUse)) return s;
    s->closeDb();
    s->values_.clear();
    report << "orrowen: no save store can be made in " << folder << " (" << why << "); this run keeps its saves in memory only.\n";
    return s;
}

bool SaveStore::openFile(std::string& why, bool& inUse) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        inUse = busy(rc);
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // A commit returns only once the journal and the file are synced.
    exec(db_, "PRAGMA synchronous=FULL");
    return true;
}

bool SaveStore::loadAll(std::string& why, bool& inUse) {
    auto fail = [&](int rc) {
        why = sqlite3_errmsg(db_);
        inUse = busy(rc);
        return false;
    };
    {
        Statement check(db_, "PRAGMA quick_check");
        if (check.rc != SQLITE_OK) return fail(check.rc);
        int rc = sqlite3_step(check.st);
        if (rc != SQLITE_ROW) return fail(rc);
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(check.st, 0));
        if (!t || std::string(t) != "ok") {
            why = std::string("damaged: ") + (t ? t : "?");
            for (auto& ch : why)
                if (ch == '\n' || ch == '\r') ch = ' ';
            return false;
        }
    }
    if (!exec(db_, "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"))
        return fail(sqlite3_errcode(db_));
    Statement all(db_, "SELECT key, value FROM store");
    if (all.rc != SQLITE_OK) return fail(all.rc);
    int rc;
    while ((rc = sqlite3_step(all.st)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all.st, 0));
        auto* v = reinterpret_cast<const char*>(sqlite3_column_text(all.st, 1));
        if (!k || !v) continue;
        // A value that does not read back is treated as missing: its readers use their defaults.
        auto value = decodeValue(std::string(v, sqlite3_column_bytes(all.st, 1)));
        values_[std::string(k, sqlite3_column_bytes(all.st, 0))] = value ? std::make_shared<const StoreValue>(std::move(*value)) : nullptr;
    }
    if (rc != SQLITE_DONE) return fail(rc);
    for (auto it = values_.begin(); it != values_.end();) it = it->second ? std::next(it) : values_.erase(it);
    return true;
}

std::shared_ptr<const StoreValue> SaveStore::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : it->second;
}

bool SaveStore::write(const std::vector<std::pair<std::string, std::shared_ptr<const StoreValue>>>& records) {
    if (!db_) return false;
    if (!exec(db_, "BEGIN IMMEDIATE")) return false;
    bool ok = true;
    {
        Statement up(db_, "INSERT INTO store(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        ok = up.rc == SQLITE_OK;
        auto one = [&](const std::string& key, const StoreValue& value) {
            std::string text = encodeValue(value);
            sqlite3_reset(up.st);
            sqlite3_bind_text(up.st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(up.st, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            return sqlite3_step(up.st) == SQLITE_DONE;
        };
        // What is still waiting goes first, so that this call's newer records win.
        for (auto& [key, value] : pending_)
            if (ok) ok = one(key, *value);
        for (auto& [key, value] : records)
            if (ok) ok = one(key, *value);
    }
    if (ok && exec(db_, "COMMIT")) {
        pending_.clear();
        return true;
    }
    exec(db_, "ROLLBACK");
    return false;
}

bool SaveStore::put(const std::vector<std::pair<std::string, StoreValue>>& records) {
    std::vector<std::pair<std::string, std::shared_ptr<const StoreValue>>> made;
    for (auto& [key, value] : records) made.push_back({key, std::make_shared<const StoreValue>(value)});
    if (!write(made)) return false;
    for (auto& [key, value] : made) values_[key] = value;
    return true;
}

bool SaveStore::putOrKeep(const std::vector<std::pair<std::string, StoreValue>>& records) {
    std::vector<std::pair<std::string, std::shared_ptr<const StoreValue>>> made;
    for (auto& [key, value] : records) made.push_back({key, std::make_shared<const StoreValue>(value)});
    for (auto& [key, value] : made) values_[key] = value;
    if (write(made)) return true;
    for (auto& [key, value] : made) pending_[key] = value;
    return false;
}

void SaveStore::close() {
    if (db_ && !pending_.empty()) write({});
    closeDb();
}

void SaveStore::closeDb() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace game

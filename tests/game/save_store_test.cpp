// The save store on its own: kinds kept through the file, text used only as text, unreadable
// files kept aside, failed writes that change nothing; the slot layouts read position by position.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "save/save_store.h"
#include "save/slot_records.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
constexpr auto kOnDisk = SaveStore::Saved::OnDisk;

// Each test works in a folder named after itself, so no two tests in the suite share a store file.
// A test that wants to prove something reached the file must first let go of its store and then
// call open() again; reading from the store that did the writing would only show what it holds in
// memory.
class SaveStoreFile : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        // The folder's parent comes from the environment when ORROWEN_DATA_DIR is set, otherwise
        // from /tmp.
        const char* base = std::getenv("ORROWEN_DATA_DIR");
        dir = std::string(base ? base : "/tmp/orrowen-test-data") + "/SaveStoreFile." +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // There is no TearDown, so the files of the last run stay for inspection. This line clears
        // them before the test starts; otherwise an old store would be read as this test's own.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // What the store reports while opening goes to a stream of its own. The caller's string is
    // overwritten even when nothing was reported, so an empty report means a quiet open and not a
    // skipped one.
    std::shared_ptr<SaveStore> open(std::string* report = nullptr) {
        std::ostringstream out;
        auto s = SaveStore::open(dir, out);
        if (report) *report = out.str();
        return s;
    }
    std::string file() const { return SaveStore::fileIn(dir); }
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The temporary stream is closed at the end of the statement, so the content is in the file
    // before the next open() reads it.
    static void write(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }
    // The directory order is unspecified, so callers should rely on the count, or on an entry only
    // when there is exactly one.
    std::vector<std::string> setAsideFiles() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".unreadable-") != std::string::npos) out.push_back(e.path().string());
        return out;
    }
};

TEST_F(SaveStoreFile, ValuesComeBackWithTheirKindsAndTextStaysText) {
    // Several values differ only in kind: whole 0, real 0.0, the text "0" and false. The SQL
    // fragments appear both as value and as key, since either would do harm if it were pasted into
    // a statement.
    const std::vector<std::pair<std::string, StoreValue>> values{
        {"whole zero", 0},
        {"negative", -7},
        {"large", int64_t{1} << 40},
        {"half", 0.5},
        {"real one", 1.0},
        {"real zero", 0.0},
        {"string zero", "0"},
        {"empty string", ""},
        {"false", false},
        {"true", true},
        {"quotes and lines", "a\"b'c\nd\\e\t"},
        {"sql", "'); DROP TABLE store; --"},
        {"name", "小明♀"},
        {"'; DELETE FROM store; --", "a key is text too"},
        {"nested", StoreList{1, StoreList{false, "x"}, 2.5, StoreList{}}},
    };
    {
        // The inner scope lets go of the writing store, so the values compared below have to come
        // from the file.
        auto s = open();
        ASSERT_TRUE(s->onDisk());
        ASSERT_EQ(s->put(values), kOnDisk);
    }
    auto s = open();
    // An equal count shows that no key replaced another and that the key containing DELETE removed
    // no rows.
    EXPECT_EQ(s->size(), values.size());
    for (auto& [key, value] : values) {
        auto got = s->get(key);
        ASSERT_TRUE(got) << key;
        EXPECT_EQ(*got, value) << key << ": " << encodeValue(*got);
        // The index tells which alternative of the variant is held, so a 1.0 that came back as the
        // whole number 1 fails here even if the comparison above accepts it.
        EXPECT_EQ(got->v.index(), value.v.index()) << key;
    }
}

TEST_F(SaveStoreFile, AWriteIsOnDiskWhenItReturns) {
    auto s = open();
    ASSERT_EQ(s->put({{"sj00", StoreList{1, 4}}}), kOnDisk);
    // A second connection sees it while the first is still open: it was committed, not buffered.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Reading with plain SQL fixes the file's format as well: a table "store" with key and value
    // columns, and a list kept as the text [1,4].
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM store WHERE key = 'sj00'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The column text belongs to the statement, so it must be compared before the finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "[1,4]");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(SaveStoreFile, AFailedWriteChangesNothing) {
    auto s = open();
    ASSERT_EQ(s->put({{"sj00", 1}}), kOnDisk);
    auto before = s->get("sj00");
    // The journal cannot be made (a folder stands in its place): the transaction cannot start.
    fs::create_directory(file() + "-journal");
    // One put carries a changed key and a new one. Neither may show afterwards, so memory must not
    // run ahead of the file when the write fails.
    EXPECT_EQ(s->put({{"sj00", 2}, {"sj01", 3}}), SaveStore::Saved::Failed);
    EXPECT_EQ(s->get("sj00"), before);
    EXPECT_FALSE(s->get("sj01"));
    // With the folder gone the same store writes again; a failed write does not leave it stuck.
    fs::remove(file() + "-journal");
    EXPECT_EQ(s->put({{"sj00", 2}}), kOnDisk);
    s.reset();
    EXPECT_EQ(*open()->get("sj00"), StoreValue(2));
}

TEST_F(SaveStoreFile, AnUnreadableFileIsKeptAsideAndANewStoreWorks) {
    std::string valid;
    {
        auto s = open();
        std::vector<std::pair<std::string, StoreValue>> many;
        // 200 values of 100 characters make at least 20000 bytes, so the file spans several pages.
        // The damaged case needs that: it keeps the first 4096 bytes and overwrites everything
        // after them.
        for (int k = 0; k < 200; ++k) many.push_back({"key" + std::to_string(k), std::string(100, 'x')});
        ASSERT_EQ(s->put(many), kOnDisk);
    }
    valid = bytes(file());
    ASSERT_GT(valid.size(), 8192u);
    struct Case {
        const char* what;
        std::string content;
    };
    // The three cases go wrong at different depths: no database header at all, a good header on a
    // file cut in half, and a good first part followed by pages of junk. A check of the header
    // alone would miss the last two.
    const Case cases[] = {
        {"not a database", "this is a note, not a save store\n"},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"damaged pages", valid.substr(0, 4096) + std::string(valid.size() - 4096, '\x5a')},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Files set aside by the previous case are removed, so that the count of one below belongs
        // to this case.
        for (auto& f : setAsideFiles()) fs::remove(f);
        write(file(), c.content);
        std::string report;
        auto s = open(&report);
        EXPECT_EQ(s->size(), 0u);
        ASSERT_TRUE(s->onDisk());
        auto aside = setAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(bytes(aside[0]), c.content);  // kept as it was
        EXPECT_NE(report.find(aside[0]), std::string::npos) << report;
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        ASSERT_EQ(s->put({{"sj00", StoreList{1, 7}}}), kOnDisk);
        // The new store is released before reopening, so the second open reads the replacement
        // file and must find nothing to report.
        s.reset();
        auto again = open(&report);
        EXPECT_EQ(report, "");
        EXPECT_EQ(*again->get("sj00"), StoreValue(StoreList{1, 7}));
        again.reset();
        fs::remove(file());
    }
}

TEST_F(SaveStoreFile, WithoutAUsableFolderTheStoreKeepsToMemoryAndItsSavesWork) {
    // A plain file stands where the folder is expected, so no store file can be created beneath
    // it.
    write(dir + "/plain", "a file where the folder should be");
    std::ostringstream report;
    auto s = SaveStore::open(dir + "/plain", report);
    EXPECT_FALSE(s->onDisk());
    EXPECT_NE(report.str().find("memory only"), std::string::npos) << report.str();
    EXPECT_EQ(bytes(dir + "/plain"), "a file where the folder should be");
    // False says only that the defaults did not reach a disk. They are held in memory all the
    // same, as the next line shows, so a caller must not take false to mean the keys are absent.
    EXPECT_FALSE(s->putDefaults({{"sj00", emptySlotRecord()}, {"sj01", emptySlotRecord()}}));
    EXPECT_EQ(*s->get("sj00"), emptySlotRecord());  // the game still has its empty slots
    // InMemory is a result apart from Failed: the value is usable now, but it goes with the
    // process.
    EXPECT_EQ(s->put({{"sj01", StoreList{1, 7}}}), SaveStore::Saved::InMemory);
    EXPECT_EQ(*s->get("sj01"), StoreValue(StoreList{1, 7}));
    EXPECT_NE(s->takeNotice().find("退出后不会保留"), std::string::npos);
    EXPECT_EQ(s->takeNotice(), "");  // told once
}

TEST_F(SaveStoreFile, DefaultsHeldBackByALockOnlyFillWhatIsStillAbsentWhenTheyAreWritten) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file().c_str(), &other, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)", nullptr, nullptr, nullptr), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock but still lets others read. The store can therefore
    // open and see an empty table, while its own write is turned away.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto s = open();
    ASSERT_EQ(s->size(), 0u);
    EXPECT_FALSE(s->putDefaults({{"sj00", emptySlotRecord()}, {"sj01", emptySlotRecord()}}));  // the lock is held
    EXPECT_EQ(s->problem(), SaveStore::Problem::InUse);
    // The insert runs on the connection that holds the lock, and COMMIT releases it. From here
    // sj01 has a real save that the waiting default must not replace, while sj00 is still absent.
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO store VALUES('sj01', '[1,7]'); COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    s->close();  // the exit writes what waited, only where nothing is stored
    auto again = open();
    EXPECT_EQ(*again->get("sj00"), emptySlotRecord());
    EXPECT_EQ(*again->get("sj01"), StoreValue(StoreList{1, 7}));
}

TEST_F(SaveStoreFile, AnotherConnectionsWritesAreReadAgainAndAGuardedWriteStopsOnThem) {
    auto s = open();
    ASSERT_EQ(s->put({{"sj00", 1}, {"sj01", 2}}), kOnDisk);
    auto kept = s->get("sj00");
    EXPECT_FALSE(s->refresh()) << "its own writes are no change";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // The bare x is no valid encoded value, as a string would be stored with its quotes. The row
    // therefore exists but cannot be read, which is different from a missing key.
    ASSERT_EQ(sqlite3_exec(other, "UPDATE store SET value = '5' WHERE key = 'sj01'; INSERT INTO store VALUES('sj02', 'x')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    EXPECT_TRUE(s->refresh());
    EXPECT_EQ(s->get("sj00"), kept) << "an unchanged key keeps its record";
    EXPECT_EQ(*s->get("sj01"), StoreValue(5));
    EXPECT_TRUE(s->unreadable("sj02"));
    // The first refresh took in the changes, so a second one finds nothing new, even with an
    // unreadable row present.
    EXPECT_FALSE(s->refresh());

    // Each expectation pairs a key with the stored text last seen, or with nullopt for a key that
    // must still be absent. Here that is "5" for sj01 and nothing for sj03.
    SaveStore::Expected shown{{"sj01", s->textOf("sj01")}, {"sj03", std::nullopt}};
    ASSERT_EQ(sqlite3_exec(other, "UPDATE store SET value = '6' WHERE key = 'sj01'", nullptr, nullptr, nullptr), SQLITE_OK);
    // The file now holds "6" where "5" was expected, so the whole put stops. sj03 is not written
    // either, although its own expectation holds.
    EXPECT_EQ(s->put({{"sj01", 7}, {"sj03", 8}}, shown), SaveStore::Saved::Changed);
    // The refused put has also brought memory up to date: 6 is read here without a call to
    // refresh().
    EXPECT_EQ(*s->get("sj01"), StoreValue(6)) << "what is there now";
    EXPECT_FALSE(s->get("sj03"));
    shown[0].second = s->textOf("sj01");
    EXPECT_EQ(s->put({{"sj01", 7}, {"sj03", 8}}, shown), kOnDisk);
    // A row that disappears counts as a change too, and its key must vanish from memory.
    ASSERT_EQ(sqlite3_exec(other, "DELETE FROM store WHERE key = 'sj00'", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(s->refresh());
    EXPECT_FALSE(s->get("sj00"));
    sqlite3_close(other);
}

TEST(SaveStoreText, MalformedOrTooDeepTextReadsAsNothing) {
    // Each text breaks one rule, among them a missing comma, a leading zero, a cut-off word, a
    // bracket too many, an unknown escape, a number beyond the range of a double and half a
    // surrogate pair.
    for (const char* t : {"", "[1,", "[1 2]", "\"open", "01x", "tru", "[1]]", "\"\\x\"", "1e999", "\"\\ud800\""})
        EXPECT_FALSE(decodeValue(t)) << t;
    // The brackets balance, so only the depth can be the reason for refusal. Without a limit, a
    // parser that calls itself for each level could exhaust the stack.
    EXPECT_FALSE(decodeValue(std::string(100000, '[') + std::string(100000, ']')));
    EXPECT_TRUE(decodeValue("[[[1]]]"));
    EXPECT_EQ(*decodeValue("\"\\u5c0f\\u660e\""), StoreValue("小明"));
}

// ---------------------------------------------------------------- layouts

TEST(SaveRecords, EmptyAndSavedRecordsReadThroughTheSamePositions) {
    StoreValue empty = emptySlotRecord();
    // An empty record has 22 positions and a saved one 16, yet readSlot takes both. Code reading a
    // slot must not tell them apart by assuming one length.
    ASSERT_EQ(empty.asList().size(), 22u);
    EXPECT_TRUE(empty.asList()[2].isInt());    // the empty record's music is the number 0
    EXPECT_TRUE(empty.asList()[13].isReal());  // overlay alpha stays a real
    EXPECT_EQ(empty.asList()[21], StoreValue(false));
    EXPECT_TRUE(slotEmpty(&empty));
    SlotProgress p;
    p.zs = 2, p.line = -1, p.bgm = "ldpl曲", p.rmb = 800, p.rcpn = -4, p.ldpl = 2, p.tstr = 3, p.plnr = 4;
    p.place = "前台", p.time = "2026.3.7  21:5", p.name = "小明", p.background = "公司前台", p.sex = "♀";
    p.overlay = 0.5, p.artr = -1, p.boss = 6;
    StoreValue saved = slotRecord(p);
    ASSERT_EQ(saved.asList().size(), 16u);
    SlotProgress back = readSlot(&saved);
    // Comparing the encoded texts covers every stored position at once, including the negative
    // numbers.
    EXPECT_EQ(encodeValue(slotRecord(back)), encodeValue(saved));
    EXPECT_FALSE(slotEmpty(&saved));
    SlotTexts t = slotTexts(&saved);
    EXPECT_EQ(t.name + "|" + t.sex + "|" + t.chapter + "|" + t.place + "|" + t.time, "小明|♀|第2章|前台|2026.3.7  21:5");
    SlotTexts e = slotTexts(&empty);
    EXPECT_EQ(e.name + "|" + e.sex + "|" + e.chapter + "|" + e.place + "|" + e.time, "无存档|♂|第0章|--|----.--.--  --:--");
}

TEST(SaveRecords, WhatIsMissingOrOfAnotherKindReadsAsTheEmptySlot) {
    StoreValue shortList = StoreList{1, 10, "x"};
    StoreValue notAList = "junk";
    // By position these are chapter, line, music and money, then four zeros, place and time. Each
    // of the named ones holds a kind other than its usual one.
    StoreValue wrongKinds = StoreList{"1", 2.5, 3, "500", 0, 0, 0, 0, 7, false};
    SlotProgress d;
    SlotProgress a = readSlot(nullptr), b = readSlot(&shortList), c = readSlot(&notAList), w = readSlot(&wrongKinds);
    EXPECT_EQ(encodeValue(slotRecord(a)), encodeValue(slotRecord(d)));
    EXPECT_EQ(encodeValue(slotRecord(c)), encodeValue(slotRecord(d)));
    EXPECT_EQ(b.zs, 1);
    EXPECT_EQ(b.line, 10);
    EXPECT_EQ(b.bgm, "x");
    EXPECT_EQ(b.name, "无存档");
    EXPECT_EQ(b.rmb, 500);
    EXPECT_EQ(w.zs, 0);      // a string where the chapter belongs: an empty slot
    EXPECT_EQ(w.line, 0);    // not a whole number
    // A number in the music position is turned into text, but the 7 in the place position is not:
    // place falls back to "--".
    EXPECT_EQ(w.bgm, "3");
    EXPECT_EQ(w.rmb, 500);
    EXPECT_EQ(w.place, "--");
    EXPECT_EQ(w.time, "----.--.--  --:--");
    // The frame is text and falls back to 1, the whole number 5 is accepted as a real x, and the
    // positions past the end of the list read as 1.
    StoreValue pose = StoreList{true, "frame", 5};
    PortraitPose p = readPortrait(&pose);
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.frame, 1);
    EXPECT_EQ(p.x, 5.0);
    EXPECT_EQ(p.scaleX, 1.0);
    EXPECT_EQ(p.alpha, 1.0);
}

TEST(SaveRecords, TimeTextHasNoLeadingZeros) {
    struct Case {
        int y, mo, d, h, mi;
        const char* text;
    };
    for (auto c : {Case{2026, 3, 7, 21, 5, "2026.3.7  21:5"}, Case{2026, 3, 7, 9, 5, "2026.3.7  9:5"},
                   Case{2026, 12, 31, 0, 0, "2026.12.31  0:0"}, Case{2027, 1, 1, 23, 59, "2027.1.1  23:59"}}) {
        std::tm t{};
        // std::tm counts years from 1900 and months from 0, so March 2026 goes in as 126 and 2.
        t.tm_year = c.y - 1900, t.tm_mon = c.mo - 1, t.tm_mday = c.d, t.tm_hour = c.h, t.tm_min = c.mi;
        EXPECT_EQ(saveTimeText(t), c.text);
    }
}

TEST(SaveRecords, KeysCarryTheSlotsTwoDigits) {
    // The order matters to this comparison: the slot's own record comes first, then its seven
    // portrait keys. A single digit is padded, so 8 gives "08".
    auto keys = slotKeys(8);
    EXPECT_EQ(keys, (std::vector<std::string>{"sj08", "rcpn08", "ldpl08", "tstr08", "plnr08", "grcr08", "boss08", "artr08"}));
    EXPECT_EQ(slotKey("sj", 0), "sj00");
}

}  // namespace
}  // namespace game::testing

// The game started on odd save stores: values that do not read, a second program holding the lock
// through the first start or during a save, a full disk, no folder to write in. For each, what the
// player is told on the title, what the cards show, what saving and loading do, and what is on
// disk afterwards (byte for byte where nothing may change).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "full_disk_vfs.h"
#include "game_fixture.h"
#include "save/save_store.h"
#include "save/slot_card.h"
#include "save/slot_records.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // file name -> bytes

const std::string kEmptyCard = "无存档|♂|第0章|--|----.--.--  --:--";
const std::string kDamagedCard = "存档损坏|--|第?章|无法读取|----.--.--  --:--";

std::string bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Files filesIn(const std::string& dir) {
    Files out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) out[e.path().filename().string()] = bytes(e.path());
    return out;
}

// A connection of "another program" to the store file.
struct Other {
    sqlite3* db = nullptr;
    explicit Other(const std::string& file) {
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~Other() { sqlite3_close_v2(db); }
    int exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    std::map<std::string, std::string> rows() {
        std::map<std::string, std::string> out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM store", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
        return out;
    }
};

// A store file with the 72 keys of nine empty slots, slot 4 saved by "小红"; `edit` then changes rows.
void writeStore(const std::string& file, const std::string& edit = "") {
    Other o(file);
    o.exec("CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
    o.exec("BEGIN");
    for (int n = 0; n < kSlotCount; ++n) {
        auto keys = slotKeys(n);
        SlotProgress p;
        p.zs = 1, p.line = 9, p.name = "小红", p.sex = "♀", p.place = "前台", p.time = "2026.3.7  21:5";
        std::string sj = encodeValue(n == 4 ? slotRecord(p) : emptySlotRecord());
        o.exec("INSERT INTO store VALUES('" + keys[0] + "', '" + sj + "')");
        for (size_t k = 1; k < keys.size(); ++k)
            o.exec("INSERT INTO store VALUES('" + keys[k] + "', '" + encodeValue(defaultPortraitState()) + "')");
    }
    o.exec(edit);
    o.exec("COMMIT");
}

// One byte of the key index changed: the table reads, but a key's row is missing from its index.
void damageIndex(const std::string& file) {
    int root = 0, pageSize = 0;
    {
        Other o(file);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(o.db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE type = 'index'", -1, &st,
                           nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) root = sqlite3_column_int(st, 0), pageSize = sqlite3_column_int(st, 1);
        sqlite3_finalize(st);
    }
    ASSERT_GT(root, 1);
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(static_cast<std::streamoff>(root) * pageSize - 1);
    char c = 0;
    f.read(&c, 1);
    c ^= 1;  // the rowid of the index's first cell
    f.seekp(static_cast<std::streamoff>(root) * pageSize - 1);
    f.write(&c, 1);
}

// The game runs as a user who may read the data folder but not write it (root would write it
// anyway: the folder checks are made with the file-system user of this thread).
struct ReadOnly {
    std::string path;
    fs::perms was;
    int fsuid;
    ReadOnly(const std::string& p, fs::perms ro) : path(p), was(fs::status(p).permissions()) {
        fs::permissions(p, ro);
        sharedData();  // the story is read as ourselves: the other user may not reach the source folder
        fsuid = geteuid() == 0 ? setfsuid(65534) : -1;
    }
    ~ReadOnly() {
        if (fsuid >= 0) setfsuid(fsuid);
        fs::permissions(path, was);
    }
};

class StoreFixtures : public GameFixture {
public:
    using GameFixture::advanceTo, GameFixture::click, GameFixture::newGameFromTitle, GameFixture::root, GameFixture::text,
        GameFixture::wait;
    std::string dir_;
    std::unique_ptr<Other> other;           // a second program on the store, when a case needs one
    std::unique_ptr<FullDisk> fullDisk;
    std::unique_ptr<ReadOnly> readOnly;
    std::function<void(StoreFixtures&)> prepare;
    std::string anyoneReaches_;  // the folder dir_ lies in when it was made where anyone can reach
    Files before;  // the folder as the game found it (a data folder that is a file: that file)

    // As root the read-only cases run the game as another file-system user, who must be able to
    // reach the folder: it is then made where anyone can.
    std::string dataDir() override {
        if (!dir_.empty()) return dir_;
        if (geteuid() != 0) return dir_ = GameFixture::dataDir();
        anyoneReaches_ = folderAnyoneReaches();
        dir_ = anyoneReaches_ + "/data";
        fs::create_directories(dir_);
        return dir_;
    }
    ~StoreFixtures() override {
        std::error_code ec;
        if (!anyoneReaches_.empty()) fs::remove_all(anyoneReaches_, ec);
    }
    std::string file() const { return SaveStore::fileIn(dir_); }
    void SetUp() override {}  // each case starts the game itself, once its store is laid out
    void start() {
        dataDir();
        if (prepare) prepare(*this);
        before = folder();
        GameFixture::SetUp();
    }
    Files folder() { return fs::is_directory(dir_) ? filesIn(dir_) : Files{{"", bytes(dir_)}}; }
    void toTitle() {
        wait(15);
        click("tiao_btn");
        wait(3.5);
        ASSERT_EQ(root->currentLabel(), kTitle);
    }
    std::vector<std::string> tipsShown() {
        std::vector<std::string> out;
        std::string needle = "\"ev\":\"tip\",\"text\":\"";
        const std::string s = log.str();
        for (size_t p = s.find(needle); p != std::string::npos; p = s.find(needle, p + 1)) {
            size_t a = p + needle.size();
            std::string t;  // the trace's text, its "\n" back to a line break
            for (size_t k = a; k < s.size() && s[k] != '"'; ++k)
                if (s[k] == '\\' && k + 1 < s.size() && s[k + 1] == 'n') t += '\n', ++k;
                else t += s[k];
            out.push_back(t);
        }
        return out;
    }
    std::string lastTip() { return tipsShown().empty() ? "" : tipsShown().back(); }
    std::string cardTexts(const std::string& panel, int slot) {
        std::string out;
        for (const char* f : {"jsm_txt", "xb_txt", "zs_txt", "dd_txt", "time_txt"})
            out += (out.empty() ? "" : "|") + text(panel + "." + SlotCard::nameOf(slot) + "." + f);
        return out;
    }
    void answerCard(const std::string& panel, int slot) {
        click(panel + "." + SlotCard::nameOf(slot));
        wait(1);
        click("qrk_mc.qr_btn");
        wait(1);
    }
    void saveIn(int slot) {
        click("dhk_mc.save_btn");
        answerCard("cd_mc", slot);
        click("cd_mc.lk_btn");
    }
    // The end of the run, as closing the window does.
    void quit() {
        root->closeStore();
        root->stopTypewriter();
        stage.keys().offAll();
        stage.setRoot(nullptr);
        root.reset();
    }
};

struct Case {
    const char* name;
    std::function<void(StoreFixtures&)> prepare;  // the folder before the game starts
    std::string notice;                          // the title's tip about the store, or its start ("" for none)
    std::function<void(StoreFixtures&)> play;     // what the player does, and sees
    bool filesUnchanged;                         // the folder afterwards is byte for byte as before
    std::function<void(StoreFixtures&)> after;    // else: what must be on disk
};

const std::string kMemoryOnly = "\n本次的进度只存在内存里，退出后不会保留。";

// In memory only: a save says it will not last, its card shows it, and it loads.
void saveAndLoadInMemory(StoreFixtures& f) {
    f.newGameFromTitle("阿明");
    ASSERT_TRUE(f.advanceTo(5));
    f.saveIn(1);
    EXPECT_EQ(f.lastTip(), "已保存在内存中，退出游戏后不会保留。");
    ASSERT_TRUE(f.advanceTo(8));
    f.click("dhk_mc.load_btn");
    EXPECT_EQ(f.text("cd_mc.cd01_mc.jsm_txt"), "阿明");
    f.answerCard("cd_mc", 1);
    EXPECT_EQ(f.root->i, 5);
}

// After the other program's save: the waiting defaults are written (when the panel gathers the
// slots) only where nothing is stored, so the other's slot shows as it saved it, and saves work.
void saveAndLoadAfterTheOther(StoreFixtures& f);

// The saves were found and shown; a new one stays in memory.
void savedSlotShowsAndSavesStayInMemory(StoreFixtures& f) {
    EXPECT_EQ(f.cardTexts("jzjd_mc", 4), "小红|♀|第1章|前台|2026.3.7  21:5");
    saveAndLoadInMemory(f);
}

// A copy of the file as it was, kept beside the store under the name the tip gave.
void keptAsTold(StoreFixtures& f) {
    Files now = filesIn(f.dir_);
    ASSERT_EQ(now.size(), 2u) << "the store and the kept file";
    std::string told = f.tipsShown()[0];
    std::string kept = told.substr(told.find('\n') + 1);
    ASSERT_TRUE(now.count(kept)) << kept;
    EXPECT_EQ(now[kept], f.before.at("Test09.sqlite"));
}

const Case kCases[] = {
    {"a damaged index",
     [](StoreFixtures& f) {
         writeStore(f.file());
         damageIndex(f.file());
     },
     "存档文件有一处损坏，已修复，各栏存档照常可用；原文件已另存为：\nTest09.sqlite.damaged-",
     [](StoreFixtures& f) {
         EXPECT_EQ(f.cardTexts("jzjd_mc", 4), "小红|♀|第1章|前台|2026.3.7  21:5");
         f.newGameFromTitle("阿明");
         f.saveIn(0);
         f.saveIn(4);
         EXPECT_EQ(f.tipsShown(), (std::vector<std::string>{f.tipsShown()[0], "保存成功！", "保存成功！"}));
     },
     false,
     [](StoreFixtures& f) {
         keptAsTold(f);
         Other o(f.file());
         auto rows = o.rows();
         EXPECT_EQ(rows.size(), 72u);
         auto sj04 = decodeValue(rows["sj04"]);
         ASSERT_TRUE(sj04);
         EXPECT_EQ(readSlot(&*sj04).name, "阿明");
         sqlite3_stmt* st = nullptr;
         sqlite3_prepare_v2(o.db, "PRAGMA integrity_check", -1, &st, nullptr);
         ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
         EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
         sqlite3_finalize(st);
     }},
    {"another program's database",
     [](StoreFixtures& f) {
         Other o(f.file());
         o.exec("CREATE TABLE notes(day TEXT, note TEXT)");
         o.exec("INSERT INTO notes VALUES('周一', '买牛奶')");
     },
     "旧存档无法读取，本次从空存档开始；原文件已另存为：\nTest09.sqlite.unreadable-",
     [](StoreFixtures& f) { EXPECT_EQ(f.cardTexts("jzjd_mc", 0), kEmptyCard); },
     false,
     [](StoreFixtures& f) {
         keptAsTold(f);
         EXPECT_EQ(Other(f.file()).rows().size(), 72u);
     }},
    {"a table named store laid out otherwise",
     [](StoreFixtures& f) { Other(f.file()).exec("CREATE TABLE store(key TEXT PRIMARY KEY, value TEXT, owner TEXT); INSERT INTO store VALUES('sj00', '[1]', 'x')"); },
     "旧存档无法读取，本次从空存档开始；原文件已另存为：\nTest09.sqlite.unreadable-",
     nullptr, false, keptAsTold},
    {"a read-only data folder",
     [](StoreFixtures& f) {
         writeStore(f.file());
         f.readOnly = std::make_unique<ReadOnly>(f.dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
     },
     "存档文件夹是只读的，无法写入：" + kMemoryOnly, savedSlotShowsAndSavesStayInMemory, true, nullptr},
    {"a read-only store file",
     [](StoreFixtures& f) {
         writeStore(f.file());
         f.readOnly = std::make_unique<ReadOnly>(f.file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     "存档文件夹是只读的，无法写入：" + kMemoryOnly, savedSlotShowsAndSavesStayInMemory, true, nullptr},

    {"every value unreadable",
     [](StoreFixtures& f) { writeStore(f.file(), "UPDATE store SET value = '{\"v\":2,' || value || '}'"); },
     "有存档无法读取，已原样保留；\n相应的栏位显示为“存档损坏”。",
     [](StoreFixtures& f) {
         for (int n = 0; n < kSlotCount; ++n) EXPECT_EQ(f.cardTexts("jzjd_mc", n), kDamagedCard) << n;
         f.click("jzjd_btn");
         f.wait(3.5);
         f.answerCard("jzjd_mc", 4);
         EXPECT_EQ(f.lastTip(), "此栏存档已损坏，无法读取。");
         EXPECT_EQ(f.root->currentLabel(), kTitle);
     },
     true, nullptr},
    {"one slot's portrait unreadable",
     [](StoreFixtures& f) { writeStore(f.file(), "UPDATE store SET value = 'not a value' WHERE key = 'boss04'"); },
     "有存档无法读取，已原样保留；\n相应的栏位显示为“存档损坏”。",
     [](StoreFixtures& f) {
         EXPECT_EQ(f.cardTexts("jzjd_mc", 4), kDamagedCard);
         EXPECT_EQ(f.cardTexts("jzjd_mc", 3), kEmptyCard);
     },
     true, nullptr},
    {"a file that is not a store",
     [](StoreFixtures& f) { std::ofstream(f.file(), std::ios::binary) << "SQLite format 3" << std::string(1, '\0') << std::string(5000, 'x'); },
     "旧存档无法读取，本次从空存档开始；原文件已另存为：\nTest09.sqlite.unreadable-",
     [](StoreFixtures& f) {
         for (int n = 0; n < kSlotCount; ++n) EXPECT_EQ(f.cardTexts("jzjd_mc", n), kEmptyCard) << n;
     },
     false,
     [](StoreFixtures& f) {
         Files now = filesIn(f.dir_);
         ASSERT_EQ(now.size(), 2u);  // the new store and the old file, kept under the name the tip gave
         std::string told = f.tipsShown()[0];
         std::string kept = told.substr(told.find('\n') + 1);
         ASSERT_TRUE(now.count(kept)) << kept;
         EXPECT_EQ(now[kept], f.before.at("Test09.sqlite"));
         EXPECT_EQ(Other(f.file()).rows().size(), 72u);
     }},
    {"a second program holds the lock through the first start",
     [](StoreFixtures& f) {
         f.other = std::make_unique<Other>(f.file());
         f.other->exec("CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
         f.other->exec("BEGIN IMMEDIATE");
         f.other->exec("INSERT INTO store VALUES('sj03', '[2,40,\"x\",500,0,0,0,0,\"天台\",\"2026.1.1  1:1\",\"别人\"]')");
     },
     "存档正被另一个程序使用：\n在它关闭之前，保存可能会失败。",  // the empty slots wait for the lock
     [](StoreFixtures& f) {
         EXPECT_EQ(f.cardTexts("jzjd_mc", 3), kEmptyCard);  // not committed yet
         ASSERT_EQ(f.other->exec("COMMIT"), SQLITE_OK);     // the other program's save lands
         saveAndLoadAfterTheOther(f);
     },
     false,
     [](StoreFixtures& f) {
         auto rows = Other(f.file()).rows();
         EXPECT_EQ(rows.size(), 72u);
         EXPECT_EQ(rows["sj03"], "[2,40,\"x\",500,0,0,0,0,\"天台\",\"2026.1.1  1:1\",\"别人\"]");  // not overwritten by a default
         auto sj00 = decodeValue(rows["sj00"]);
         ASSERT_TRUE(sj00);
         EXPECT_EQ(readSlot(&*sj00).name, "阿明");
         EXPECT_EQ(rows["sj05"], encodeValue(emptySlotRecord()));
     }},
    {"a second program holds the store locked at start",
     [](StoreFixtures& f) {
         writeStore(f.file());
         f.other = std::make_unique<Other>(f.file());
         f.other->exec("BEGIN EXCLUSIVE");
     },
     "存档正被另一个程序使用：" + kMemoryOnly, saveAndLoadInMemory, true, nullptr},
    {"a second program locks the store during a save",
     [](StoreFixtures& f) { writeStore(f.file()); },
     "",
     [](StoreFixtures& f) {
         Other o(f.file());
         o.exec("BEGIN EXCLUSIVE");
         f.newGameFromTitle("阿明");
         f.saveIn(2);
         EXPECT_EQ(f.lastTip(), "保存失败：存档正被另一个程序使用。");
         f.click("dhk_mc.load_btn");
         EXPECT_EQ(f.cardTexts("cd_mc", 2), kEmptyCard);
         f.click("cd_mc.lk_btn");
     },
     true, nullptr},
    {"a full disk at first start",
     [](StoreFixtures& f) { f.fullDisk = std::make_unique<FullDisk>(); },
     "磁盘已满，无法建立存档：" + kMemoryOnly, saveAndLoadInMemory, true, nullptr},
    {"a full disk under a store that holds saves",
     [](StoreFixtures& f) {
         writeStore(f.file());
         f.fullDisk = std::make_unique<FullDisk>();
     },
     "",
     [](StoreFixtures& f) {
         EXPECT_EQ(f.cardTexts("jzjd_mc", 4), "小红|♀|第1章|前台|2026.3.7  21:5");
         f.newGameFromTitle("阿明");
         f.saveIn(4);
         EXPECT_EQ(f.lastTip(), "保存失败：磁盘已满。");
     },
     true, nullptr},
    {"a full disk under a store that holds nothing yet",
     [](StoreFixtures& f) {
         Other(f.file()).exec("CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
         f.fullDisk = std::make_unique<FullDisk>();
     },
     "磁盘已满，无法写入存档：\n腾出空间之前，保存会失败。",
     [](StoreFixtures& f) { EXPECT_EQ(f.cardTexts("jzjd_mc", 0), kEmptyCard); },
     true, nullptr},
    {"no folder to write in",
     [](StoreFixtures& f) {
         fs::remove_all(f.dir_);
         std::ofstream(f.dir_) << "a file where the data folder should be";
     },
     "无法在存档文件夹中建立存档：" + kMemoryOnly, saveAndLoadInMemory, true, nullptr},
};

class StoreFixtureCases : public StoreFixtures, public ::testing::WithParamInterface<Case> {};

TEST_P(StoreFixtureCases, ThePlayerIsToldAndNothingIsOverwritten) {
    const Case& c = GetParam();
    prepare = c.prepare;
    start();
    toTitle();
    auto tips = tipsShown();
    if (c.notice.empty()) {
        EXPECT_TRUE(tips.empty()) << tips[0];
    } else {
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(tips[0].substr(0, c.notice.size()), c.notice);
    }
    if (c.play) c.play(*this);
    quit();
    fullDisk.reset();
    readOnly.reset();
    other.reset();
    Files after = folder();
    if (c.filesUnchanged) {
        EXPECT_EQ(after, before);
    }
    // Only a file that held something is ever set aside.
    for (auto& [name, content] : after)
        if (name.find(".unreadable-") != std::string::npos) {
            EXPECT_FALSE(content.empty()) << name;
        }
    if (c.after) c.after(*this);
}

void saveAndLoadAfterTheOther(StoreFixtures& f) {
    f.newGameFromTitle("阿明");
    f.click("dhk_mc.load_btn");  // opening the panel writes the waiting empty slots, around the other's save
    EXPECT_EQ(f.text("cd_mc.cd03_mc.jsm_txt"), "别人");
    f.click("cd_mc.lk_btn");
    f.saveIn(0);
    EXPECT_EQ(f.lastTip(), "保存成功！");
    f.click("dhk_mc.load_btn");
    EXPECT_EQ(f.text("cd_mc.cd00_mc.jsm_txt"), "阿明");
    f.click("cd_mc.lk_btn");
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string out;
    for (char ch : std::string(info.param.name)) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return out;
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreFixtureCases, ::testing::ValuesIn(kCases), caseName);

// Another copy of the game on the same data folder saves slot n as `name` (chapter 1, line 20).
void otherCopySaves(const std::string& file, int n, const std::string& name) {
    SlotProgress p;
    p.zs = 1, p.line = 20, p.name = name, p.sex = "♀", p.place = "前台", p.time = "2026.3.8  9:5";
    Other(file).exec("INSERT INTO store VALUES('" + slotKey("sj", n) + "', '" + encodeValue(slotRecord(p)) +
                     "') ON CONFLICT(key) DO UPDATE SET value = excluded.value");
}

std::string storedName(const std::string& file, int n) {
    auto v = decodeValue(Other(file).rows()[slotKey("sj", n)]);
    return v ? readSlot(&*v).name : "?";
}

TEST_F(StoreFixtures, TwoCopiesOnOneFolderSeeEachOthersSaves) {
    start();
    toTitle();
    // The title's panel was made before the other copy saved; opened, it shows the save, which loads.
    otherCopySaves(file(), 2, "别人");
    click("jzjd_btn");
    wait(3.5);
    EXPECT_EQ(cardTexts("jzjd_mc", 2), "别人|♀|第1章|前台|2026.3.8  9:5");
    answerCard("jzjd_mc", 2);
    ASSERT_EQ(root->currentLabel(), kPlay);
    EXPECT_EQ(root->jsm, "别人");
    EXPECT_EQ(root->i, 21);

    // Both save slot 7, this copy first: a load restores what the store holds, the other's.
    saveIn(7);
    otherCopySaves(file(), 7, "乙");
    click("dhk_mc.load_btn");
    EXPECT_EQ(text("cd_mc.cd07_mc.jsm_txt"), "乙");
    click("cd_mc.lk_btn");
    saveIn(7);
    otherCopySaves(file(), 7, "乙");
    click("dhk_mc.load_btn");
    click("cd_mc.cd07_mc");  // the card still shows this copy's save: the store is read at the load
    wait(1);
    click("qrk_mc.qr_btn");
    wait(1);
    EXPECT_EQ(root->jsm, "乙");

    // A slot the panel showed empty is saved by the other copy before this one confirms: nothing
    // is written over it, the player is told and shown it; confirmed again, the save goes ahead.
    const std::string changed = "未保存：这一栏刚被另一个游戏窗口存过。\n卡片已换成新的内容，仍要覆盖请再存一次。";
    click("dhk_mc.save_btn");
    EXPECT_EQ(text("cd_mc.cd03_mc.jsm_txt"), "无存档");
    click("cd_mc.cd03_mc");
    wait(1);
    otherCopySaves(file(), 3, "丙");
    click("qrk_mc.qr_btn");
    EXPECT_EQ(lastTip(), changed);
    EXPECT_EQ(text("cd_mc.cd03_mc.jsm_txt"), "丙");
    EXPECT_EQ(storedName(file(), 3), "丙");
    wait(1);
    answerCard("cd_mc", 3);
    EXPECT_EQ(lastTip(), "保存成功！");
    EXPECT_EQ(storedName(file(), 3), "乙");
    // This copy's own saves never count as a change.
    answerCard("cd_mc", 3);
    EXPECT_EQ(lastTip(), "保存成功！");
}

TEST_F(StoreFixtures, TheNoticeComesOncePerRun) {
    prepare = [](StoreFixtures& f) { writeStore(f.file(), "UPDATE store SET value = 'x' WHERE key = 'sj01'"); };
    start();
    toTitle();
    click("jzjd_btn");  // into a panel and back: the menu comes in again
    wait(3.5);
    click("jzjd_mc.exit_btn");
    wait(3.5);
    EXPECT_EQ(tipsShown().size(), 1u);
}

}  // namespace
}  // namespace game::testing

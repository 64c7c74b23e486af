// Where the saves live, whatever the environment: never in whatever folder the game was started
// from, and a run in memory, told on the title, when the player has no home at all.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "game_fixture.h"
#include "save/data_folder.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

TEST(DataFolder, FollowsTheVariablesThenThePasswordDatabase) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        Env env;
        std::string passwd;  // the home the password database gives
        std::string folder, cache;
    } cases[] = {
        {"chosen by the player", {{"ORROWEN_DATA_DIR", "/saves"}, {"HOME", "/home/a"}}, "/home/p", "/saves", "/saves/cache"},
        {"the cache chosen apart", {{"ORROWEN_CACHE_DIR", "/c"}, {"ORROWEN_DATA_DIR", "/saves"}}, "/home/p", "/saves", "/c"},
        {"XDG", {{"XDG_DATA_HOME", "/x"}, {"XDG_CACHE_HOME", "/y"}, {"HOME", "/home/a"}}, "/home/p", "/x/orrowen", "/y/orrowen"},
        {"a relative XDG is ignored", {{"XDG_DATA_HOME", "x"}, {"XDG_CACHE_HOME", "y"}, {"HOME", "/home/a"}}, "",
         "/home/a/.local/share/orrowen", "/home/a/.cache/orrowen"},
        {"HOME", {{"HOME", "/home/a/"}}, "/home/p", "/home/a/.local/share/orrowen", "/home/a/.cache/orrowen"},
        {"no HOME", {}, "/home/p", "/home/p/.local/share/orrowen", "/home/p/.cache/orrowen"},
        {"an empty HOME", {{"HOME", ""}}, "/home/p", "/home/p/.local/share/orrowen", "/home/p/.cache/orrowen"},
        {"a relative HOME", {{"HOME", "."}}, "/home/p", "/home/p/.local/share/orrowen", "/home/p/.cache/orrowen"},
        {"home is the root", {}, "/", "/.local/share/orrowen", "/.cache/orrowen"},
        {"no home anywhere", {{"HOME", "."}}, "", "", ""},
        {"no home and an empty XDG", {{"XDG_DATA_HOME", ""}}, "", "", ""},
    };
    for (auto& c : cases) {
        DataFolderSources from{[&](const char* name) -> const char* {
                                   auto it = c.env.find(name);
                                   return it == c.env.end() ? nullptr : it->second.c_str();
                               },
                               [&] { return c.passwd; }};
        EXPECT_EQ(dataFolder(from), c.folder) << c.what;
        EXPECT_EQ(cacheFolder(from), c.cache) << c.what;
    }
}

// Run as a user the password database does not know, with no HOME: the game must not make
// ./.local/share/orrowen in its working folder, and says on the title that saves will not last.
class NoHome : public GameFixture {
protected:
    void SetUp() override {}
    std::string dataDir() override { return ""; }  // as the game is started by a player
};

TEST_F(NoHome, TheRunKeepsToMemoryAndTheTitleSaysSo) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become a user with no home";
    uid_t stranger = 54321;
    while (getpwuid(stranger)) ++stranger;
    // The stranger works in a folder of its own that it can reach and write.
    fs::path top = folderAnyoneReaches();
    fs::path work = top / "NoHome.work";
    fs::create_directories(work);
    fs::permissions(work, fs::perms::all);
    sharedData();  // the story is read as ourselves: the stranger may not reach the source folder
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (const char* v : {"HOME", "XDG_DATA_HOME", "ORROWEN_DATA_DIR"}) unsetenv(v);
        if (setgid(stranger) != 0 || setuid(stranger) != 0 || chdir(work.c_str()) != 0) _exit(3);
        GameFixture::SetUp();
        wait(15);
        click("tiao_btn");
        wait(3.5);
        std::string trace = log.str();
        bool told = trace.find("\"ev\":\"tip\",\"text\":\"找不到用户的主文件夹，无法建立存档：\\n本次的进度只存在内存里") != std::string::npos;
        newGameFromTitle("阿明");
        click("dhk_mc.save_btn");
        click("cd_mc.cd01_mc");
        wait(1);
        click("qrk_mc.qr_btn");
        bool kept = log.str().find("已保存在内存中，退出游戏后不会保留。") != std::string::npos;
        std::error_code ec;
        bool clean = fs::is_empty(".", ec) && !ec;
        _exit((told ? 0 : 1) | (kept ? 0 : 2) | (clean ? 0 : 4));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    int rc = WEXITSTATUS(status);
    EXPECT_EQ(rc & 1, 0) << "the title did not tell the run keeps to memory";
    EXPECT_EQ(rc & 2, 0) << "a save did not say it is kept in memory";
    EXPECT_EQ(rc & 4, 0) << "something was written into the working folder";
    EXPECT_NE(rc, 3) << "could not become the stranger";
    std::error_code ec;
    EXPECT_TRUE(fs::is_empty(work, ec)) << "the working folder is not empty";
    fs::remove_all(top, ec);
}

}  // namespace
}  // namespace game::testing

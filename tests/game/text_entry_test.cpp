// Text from outside the game, ill-formed UTF-8 included, is made well formed where it enters: typed
// into the name field, read from the story's files, written to and read from the save store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "display.h"
#include "save/store_value.h"
#include "stage.h"
#include "common/story_data.h"

namespace game::testing {
namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD
const std::string kIllFormed = "小\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\x80明";
const std::string kMended = "小" + R + R + R + R + R + R + R + R + R + R + "明";

TEST(TextEntry, IllFormedUtf8IsReplacedWhereTextEnters) {
    eng::Stage stage(1150, 900, 30);
    auto root = std::make_shared<eng::Clip>("root", 1);
    stage.setRoot(root);
    auto field = root->addChild(std::make_shared<eng::TextField>("sr_txt", 200, 40));
    field->input = true;
    field->mouseEnabled = true;
    ASSERT_TRUE(stage.clickObject(*field));
    stage.textInput("小\xC0\xAF");
    EXPECT_EQ(field->text, "小" + R + R);

    const char* base = std::getenv("ORROWEN_DATA_DIR");
    std::string path = std::string(base ? base : "/tmp") + "/ill-formed.txt";
    std::ofstream(path, std::ios::binary) << kIllFormed;
    std::string read;
    ASSERT_TRUE(readFile(path, read));
    EXPECT_EQ(read, kMended);

    // Only well-formed text is written, and raw bytes in a stored string read as U+FFFD.
    EXPECT_EQ(encodeValue(StoreValue(kIllFormed)), "\"" + kMended + "\"");
    auto back = decodeValue("[\"" + kIllFormed + "\"]");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, StoreValue(StoreList{kMended}));
}

}  // namespace
}  // namespace game::testing

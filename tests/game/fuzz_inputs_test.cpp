// Inputs that once broke a reader of the game's files (found by tools/fuzz/run.sh), fed back to
// the same readers: each must be read or refused, never crash or touch memory it does not own.
// The sanitizer build (build-asan) is where a regression shows.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "save/slot_records.h"
#include "save/store_value.h"
#include "story/script.h"
#include "common/story_data.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Loads each kept input of one kind as raw bytes, and the tests below hand those texts to the
// matching reader. Tables must describe their error when refused, and scripts are also checked
// against the loaded story. Stored values and slot records go further: what decodes is encoded,
// decoded again and compared. A kind without a folder yields an empty list, so its loop runs zero
// times.
std::vector<std::string> inputs(const std::string& kind) {
    std::vector<std::string> out;
    fs::path dir = fs::path(ORROWEN_SOURCE_ASSETS) / ".." / "tests" / "fuzz_inputs" / kind;
    if (!fs::is_directory(dir)) return out;
    for (auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream f(e.path(), std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        out.push_back(s.str());
    }
    return out;
}

// Non-finite reals are stored as null on purpose, so they do not read back.
bool nonFinite(const StoreValue& v) {
    if (v.isReal()) return !std::isfinite(v.asReal());
    // A list counts as non-finite when an element at any depth does, since one null inside is
    // enough to make the whole value differ.
    if (v.isList())
        for (auto& e : v.asList())
            if (nonFinite(e)) return true;
    return false;
}

}  // namespace

TEST(FuzzInputs, DialogueTables) {
    for (auto& text : inputs("dialogue")) {
        std::vector<RawLine> rows;
        LoadError err;
        if (!parseDialogue("kept.tsv", text, rows, err)) {
            EXPECT_FALSE(err.describe().empty());
        }
    }
}

TEST(FuzzInputs, ChoiceTables) {
    for (auto& text : inputs("choices")) {
        ChoiceTable rows;
        LoadError err;
        if (!parseChoices("kept.tsv", text, rows, err)) {
            EXPECT_FALSE(err.describe().empty());
        }
    }
}

TEST(FuzzInputs, ScriptsAgainstTheRealTables) {
    StoryData story;
    LoadError err;
    ASSERT_TRUE(loadStory(ORROWEN_SOURCE_ASSETS, story, err)) << err.describe();
    for (auto& text : inputs("script")) {
        Script s;
        if (!parseScript("kept.txt", text, 1150, s, err)) continue;
        // The results are dropped: a script may fit neither pair of tables, and only the walk
        // through them matters.
        checkScript(s, story.a01, story.xx01, err);
        checkScript(s, story.a02, story.xx02, err);
    }
}

TEST(FuzzInputs, StoredValuesReadBackAsWritten) {
    for (auto& text : inputs("store_value")) {
        auto v = decodeValue(text);
        if (!v || nonFinite(*v)) continue;
        // Values are compared, not texts, since the kept spelling may differ from the encoder's.
        std::string again = encodeValue(*v);
        auto back = decodeValue(again);
        ASSERT_TRUE(back.has_value()) << again;
        EXPECT_TRUE(*back == *v) << again;
    }
}

TEST(FuzzInputs, SlotRecordsReadAndReadAgainAlike) {
    for (auto& text : inputs("slot_record")) {
        auto v = decodeValue(text);
        // Input that does not decode becomes a null record, so the four readers below are run on
        // null too.
        const StoreValue* rec = v ? &*v : nullptr;
        slotEmpty(rec);
        slotTexts(rec);
        SlotProgress slot = readSlot(rec);
        readPortrait(rec);
        // A non-finite overlay would be written as null, so such a record is left out of the round
        // trip.
        if (!std::isfinite(slot.overlay)) continue;
        auto again = decodeValue(encodeValue(slotRecord(slot)));
        ASSERT_TRUE(again.has_value());
        SlotProgress back = readSlot(&*again);
        EXPECT_EQ(back.zs, slot.zs);
        EXPECT_EQ(back.line, slot.line);
        EXPECT_EQ(back.name, slot.name);
        EXPECT_EQ(back.rcpn, slot.rcpn);
        EXPECT_EQ(back.boss, slot.boss);
    }
}

// A chapter's dialogue table as the writers keep it: any bytes, read as a .tsv file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/story_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<game::RawLine> rows;
    game::LoadError err;
    if (!game::parseDialogue("fuzz.tsv", text, rows, err)) (void)err.describe();
    else
        for (auto& r : rows) (void)game::spliceName(r.text, "小明");
    return 0;
}

// A chapter's choice table: any bytes, read as a .tsv file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/story_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    game::ChoiceTable rows;
    game::LoadError err;
    if (!game::parseChoices("fuzz.tsv", text, rows, err)) (void)err.describe();
    return 0;
}

#pragma once
// The story as the writers keep it: tab-separated files under assets/story/. Read and checked once
// at start; a broken file stops the game with its name and line, rather than playing a broken story.
#include <string>
#include <vector>

#include "common/dialogue_line.h"

namespace game {

// A row as written, with "{jsm}" where the protagonist's name goes.
struct RawLine {
    int index;
    std::string speaker, portraitKey, expression;  // portraitKey like "rcpn", "" for none
    int size, interval;
    std::string text, female;
    bool hasFemale;
};

struct StoryData {
    std::vector<RawLine> a01, a02;
    ChoiceTable xx01, xx02;
};

struct LoadError {
    std::string file;
    int line = 0;  // 0: the file as a whole
    std::string message;
    std::string describe() const;
};

// Splits a tab-separated file into rows of fields, skipping blank lines and # comments. Each row
// keeps its line number.
struct TsvRow {
    int line;
    std::vector<std::string> fields;
};
std::vector<TsvRow> readTsv(const std::string& text);
bool readFile(const std::string& path, std::string& out);

// Returns false and fills `err` on the first problem found.
bool parseDialogue(const std::string& file, const std::string& text, std::vector<RawLine>& out, LoadError& err);
bool parseChoices(const std::string& file, const std::string& text, ChoiceTable& out, LoadError& err);
bool loadStory(const std::string& assetDir, StoryData& out, LoadError& err);

// Splices the name into a written row, by plain concatenation.
std::string spliceName(const std::string& s, const std::string& jsm);

}  // namespace game

namespace game {
// A two-column text file (key, text) as a map; "\n" in a text stands for a line break.
std::vector<std::pair<std::string, std::string>> readKeyed(const std::string& path);
std::string keyed(const std::vector<std::pair<std::string, std::string>>& rows, const std::string& key);
}  // namespace game

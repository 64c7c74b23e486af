/*
 * Turns tab-separated text into the story's tables. loadStory reads each file, readTsv splits it
 * into numbered rows, and a parser checks them one by one; the first problem fills the LoadError,
 * and false travels back to loadStory's caller. readKeyed shares the reader and the splitter, but
 * skips rows that are too short instead of failing.
 */
#include "common/story_data.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

#include "common/characters.h"
#include "utf8.h"

namespace game {

namespace {

// from_chars accepts no leading space or plus sign, and an empty string or a number too large for
// int fails as well. The test on p refuses "12a", of which 12 would otherwise be taken.
bool toInt(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && p == s.data() + s.size();
}

// The result is false in every case, so a check can fill err and leave in a single return
// statement.
bool fail(LoadError& err, const std::string& file, int line, std::string msg) {
    err = {file, line, std::move(msg)};
    return false;
}

// A table's row has `fields` columns, the last optional (empty, it is the same as none), and its
// index first, counting from 0 in order: `expected` is the index this row must have.
bool readRowHead(const std::string& file, TsvRow& row, size_t fields, size_t expected, int& index, LoadError& err) {
    auto& f = row.fields;
    // A dialogue row that ends in a tab splits into 8 fields with the last one empty. Dropping it
    // leaves 7, so the parsers can tell from the count alone whether the optional column was
    // given.
    if (f.size() == fields && f.back().empty()) f.pop_back();
    if (f.size() != fields - 1 && f.size() != fields)
        return fail(err, file, row.line,
                    "expected " + std::to_string(fields - 1) + " or " + std::to_string(fields) +
                        " tab-separated fields, found " + std::to_string(f.size()));
    if (!toInt(f[0], index)) return fail(err, file, row.line, "index is not a number: " + f[0]);
    // The parsers pass the number of rows accepted so far, so a gap, a repeat or a negative index
    // stops here, and an accepted index equals the row's position in its table.
    if (index != static_cast<int>(expected))
        return fail(err, file, row.line, "index " + f[0] + " out of order (expected " + std::to_string(expected) + ")");
    return true;
}

}  // namespace

std::string LoadError::describe() const {
    std::ostringstream o;
    o << file;
    if (line > 0) o << ":" << line;
    o << ": " << message;
    return o.str();
}

std::vector<TsvRow> readTsv(const std::string& text) {
    std::vector<TsvRow> rows;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before anything is skipped, so error messages give the line as it stands in the
        // file.
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A byte order mark left in place would become part of the first field, or hide a # that
        // starts the line.
        if (n == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (line.empty() || line[0] == '#') continue;
        TsvRow row{n, {}};
        size_t start = 0;
        // The field is stored before the test for the end, so a row has at least one field, and a
        // trailing tab gives an empty last one: "a", tab, gives "a" and "".
        for (;;) {
            size_t tab = line.find('\t', start);
            row.fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// On failure out is left as it was. An empty file still counts as read; for a story table the
// parser then reports that it has no rows.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = eng::utf8::sanitize(ss.str());  // text from a file: ill-formed UTF-8 reads as U+FFFD
    return true;
}

// Rows accepted before a failure stay in out, so its content is complete only when the result is
// true.
bool parseDialogue(const std::string& file, const std::string& text, std::vector<RawLine>& out, LoadError& err) {
    out.clear();
    for (auto& row : readTsv(text)) {
        RawLine r{};
        if (!readRowHead(file, row, 8, out.size(), r.index, err)) return false;  // the female column is optional
        auto& f = row.fields;
        r.speaker = f[1];
        r.portraitKey = f[2] == "-" ? "" : f[2];
        r.expression = f[3] == "-" ? "" : f[3];
        if (!r.portraitKey.empty() && !character(r.portraitKey))
            return fail(err, file, row.line, "unknown portrait: " + f[2]);
        // A dash and an empty field both read as none by now; the two tests differ only when one
        // column is given without the other.
        if (r.portraitKey.empty() != r.expression.empty())
            return fail(err, file, row.line, "portrait and expression must be given together");
        if (!toInt(f[4], r.size) || r.size < 8 || r.size > 200)
            return fail(err, file, row.line, "font size is not a sensible number: " + f[4]);
        if (!toInt(f[5], r.interval) || r.interval < 1 || r.interval > 10000)
            return fail(err, file, row.line, "interval is not a sensible number of ms: " + f[5]);
        r.text = f[6];
        if (r.text.empty()) return fail(err, file, row.line, "empty text");
        r.hasFemale = f.size() == 8;
        if (r.hasFemale) r.female = f[7];
        out.push_back(std::move(r));
    }
    if (out.empty()) return fail(err, file, 0, "no rows");
    return true;
}

bool parseChoices(const std::string& file, const std::string& text, ChoiceTable& out, LoadError& err) {
    out.clear();
    for (auto& row : readTsv(text)) {
        ChoiceRow c;
        if (!readRowHead(file, row, 4, out.size(), c.index, err)) return false;  // the picture column is optional
        auto& f = row.fields;
        c.code = f[1];
        c.text = f[2];
        if (c.code.empty() || c.text.empty()) return fail(err, file, row.line, "empty code or text");
        if (f.size() == 4) c.picture = f[3];
        out.push_back(std::move(c));
    }
    if (out.empty()) return fail(err, file, 0, "no rows");
    return true;
}

bool loadStory(const std::string& assetDir, StoryData& out, LoadError& err) {
    auto table = [&](const char* name, size_t rows, auto& dst, auto parse) {
        std::string path = assetDir + "/story/" + name, text;
        if (!readFile(path, text)) return fail(err, path, 0, "cannot read the file");
        if (!parse(path, text, dst, err)) return false;
        // A file cut off at a row's end passes every check made row by row; only the total shows
        // that the rest is missing.
        if (dst.size() != rows)
            return fail(err, path, 0, "has " + std::to_string(dst.size()) + " rows, the chapter needs " + std::to_string(rows));
        return true;
    };
    // The && chain stops at the first table that fails, so err keeps that problem; tables read
    // before it stay filled.
    return table("a01.tsv", 252, out.a01, parseDialogue) && table("a02.tsv", 399, out.a02, parseDialogue) &&
           table("xx01.tsv", 24, out.xx01, parseChoices) && table("xx02.tsv", 37, out.xx02, parseChoices);
}

// The search goes on in s behind the token, not in the result, so a name that itself contains
// "{jsm}" is copied as it is. With "Hi {jsm}!" and "Al", k is 3, at becomes 8, and the tail "!"
// completes "Hi Al!".
std::string spliceName(const std::string& s, const std::string& jsm) {
    static const std::string token = "{jsm}";
    std::string out;
    size_t at = 0;
    for (;;) {
        size_t k = s.find(token, at);
        if (k == std::string::npos) break;
        out.append(s, at, k - at);
        out += jsm;
        at = k + token.size();
    }
    out.append(s, at, std::string::npos);
    return out;
}

}  // namespace game

namespace game {

// An unreadable file gives an empty list, the same as a file without usable rows. The text is
// taken from the last column, so columns between it and the key are passed over.
std::vector<std::pair<std::string, std::string>> readKeyed(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> out;
    std::string text;
    if (!readFile(path, text)) return out;
    for (auto& row : readTsv(text)) {
        if (row.fields.size() < 2) continue;
        std::string v = row.fields.back(), clean;
        for (size_t k = 0; k < v.size(); ++k) {
            // Only a backslash followed by n is replaced, and the extra ++k steps over the n; a
            // backslash before another character, or at the end, is kept.
            if (v[k] == '\\' && k + 1 < v.size() && v[k + 1] == 'n') {
                clean += '\n';
                ++k;
            } else {
                clean += v[k];
            }
        }
        out.emplace_back(row.fields[0], clean);
    }
    return out;
}

// The first row with the key wins. A missing key gives "", which a caller cannot tell from a row
// with an empty text.
std::string keyed(const std::vector<std::pair<std::string, std::string>>& rows, const std::string& key) {
    for (auto& [k, v] : rows)
        if (k == key) return v;
    return "";
}

}  // namespace game

#include "picture_sizes.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace eng::pictures {

namespace {

// The value of attribute `name` inside one tag, or nothing.
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        bool startOk = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        size_t p = pos + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (startOk && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                char q = tag[p];
                size_t end = tag.find(q, p + 1);
                if (end == std::string_view::npos) return std::nullopt;
                return std::string(tag.substr(p + 1, end - p - 1));
            }
        }
        pos += name.size();
    }
    return std::nullopt;
}

// A length in user units: a plain number or one in px; anything relative (%, em) is unreadable.
std::optional<double> length(const std::optional<std::string>& v) {
    if (!v) return std::nullopt;
    const char* s = v->c_str();
    char* end = nullptr;
    double d = std::strtod(s, &end);
    if (end == s || !(d > 0)) return std::nullopt;
    std::string unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    if (!unit.empty() && unit != "px") return std::nullopt;
    return d;
}

}  // namespace

std::optional<Size> svgSize(std::string_view svg) {
    // The root element: the first tag that is not a declaration, comment or processing instruction.
    size_t at = 0;
    for (;;) {
        at = svg.find('<', at);
        if (at == std::string_view::npos) return std::nullopt;
        std::string_view rest = svg.substr(at);
        size_t skip = std::string_view::npos;
        if (rest.substr(0, 4) == "<!--") {
            skip = svg.find("-->", at);
            if (skip != std::string_view::npos) skip += 3;
        } else if (rest.substr(0, 2) == "<?" || rest.substr(0, 2) == "<!") {
            skip = svg.find('>', at);
            if (skip != std::string_view::npos) skip += 1;
        } else {
            break;
        }
        if (skip == std::string_view::npos) return std::nullopt;
        at = skip;
    }
    char next = at + 4 < svg.size() ? svg[at + 4] : '\0';
    if (svg.substr(at, 4) != "<svg" || !(std::isspace(static_cast<unsigned char>(next)) || next == '>' || next == '/'))
        return std::nullopt;
    size_t close = svg.find('>', at);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view tag = svg.substr(at, close - at);
    auto w = length(attribute(tag, "width"));
    auto h = length(attribute(tag, "height"));
    if (!w || !h) {
        auto vb = attribute(tag, "viewBox");
        if (vb) {
            for (char& c : *vb)
                if (c == ',') c = ' ';
            std::istringstream in(*vb);
            double x0, y0, vw, vh;
            if (in >> x0 >> y0 >> vw >> vh && vw > 0 && vh > 0) {
                if (!w) w = vw;
                if (!h) h = vh;
            }
        }
    }
    if (!w || !h) return std::nullopt;
    return Size{*w, *h};
}

int registerFolder(const std::string& assetDir) {
    namespace fs = std::filesystem;
    fs::path base = fs::path(assetDir) / "pictures";
    std::error_code ec;
    if (!fs::is_directory(base, ec)) return 0;
    int count = 0;
    for (auto it = fs::recursive_directory_iterator(base, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".svg") continue;
        std::ifstream in(it->path(), std::ios::binary);
        if (!in) continue;
        // The root element comes first; a few kilobytes are nearly always enough to find it.
        std::string head(8192, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<size_t>(in.gcount()));
        auto sz = svgSize(head);
        if (!sz && in) {
            std::ostringstream rest;
            rest << in.rdbuf();
            sz = svgSize(head + rest.str());
        }
        if (!sz) continue;
        // The walk's paths begin with `base` as written: the key is what follows it. (Resolving
        // both to their real paths cost five system calls a picture at every start.)
        fs::path rel = it->path().lexically_relative(base);
        if (rel.empty()) continue;
        rel.replace_extension();
        setSize(rel.generic_string(), sz->w, sz->h);
        ++count;
    }
    return count;
}

}  // namespace eng::pictures

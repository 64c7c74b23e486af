/*
 * One map, built at its first use, holds the registered sizes; setting a key again replaces its
 * size.
 */
#include "pictures.h"

#include <unordered_map>

namespace eng::pictures {

namespace {
std::unordered_map<std::string, Size>& table() {
    static std::unordered_map<std::string, Size> t;
    return t;
}
}  // namespace

void setSize(const std::string& key, double w, double h) { table()[key] = {w, h}; }

// Looks up with find, since operator[] would insert the key and make known() true.
Size size(const std::string& key) {
    auto it = table().find(key);
    return it == table().end() ? Size{} : it->second;
}

bool known(const std::string& key) { return table().count(key) > 0; }
void clear() { table().clear(); }

}  // namespace eng::pictures

#pragma once
// One value held by the save store: a whole number, a real, a string, a boolean, or an ordered
// list of these. Each keeps its kind through the store: 0 stays a whole number, 0.5 a real, the
// string "0" a string and false a boolean.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace game {

struct StoreValue;
using StoreList = std::vector<StoreValue>;

struct StoreValue {
    std::variant<int64_t, double, std::string, bool, StoreList> v;

    StoreValue() : v(int64_t{0}) {}
    StoreValue(int n) : v(int64_t{n}) {}
    StoreValue(int64_t n) : v(n) {}
    StoreValue(double d) : v(d) {}
    StoreValue(const char* s) : v(std::string(s)) {}
    StoreValue(std::string s) : v(std::move(s)) {}
    StoreValue(bool b) : v(b) {}
    StoreValue(StoreList l) : v(std::move(l)) {}

    bool isInt() const { return std::holds_alternative<int64_t>(v); }
    bool isReal() const { return std::holds_alternative<double>(v); }
    bool isString() const { return std::holds_alternative<std::string>(v); }
    bool isBool() const { return std::holds_alternative<bool>(v); }
    bool isList() const { return std::holds_alternative<StoreList>(v); }
    int64_t asInt() const { return std::get<int64_t>(v); }
    double asReal() const { return std::get<double>(v); }
    const std::string& asString() const { return std::get<std::string>(v); }
    bool asBool() const { return std::get<bool>(v); }
    const StoreList& asList() const { return std::get<StoreList>(v); }

    bool operator==(const StoreValue& o) const { return v == o.v; }
};

// The text form kept in the store: JSON, with reals always written with a point or an exponent
// so that they read back as reals. Non-finite reals are written as null, which reads as nothing.
std::string encodeValue(const StoreValue& value);
// Reads the text form back; nothing for text that is not one complete value.
std::optional<StoreValue> decodeValue(const std::string& text);

}  // namespace game

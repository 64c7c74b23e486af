// A value read back from the save store: any text. Whatever decodes must encode to text that
// decodes to the same value again
// (non-finite reals are left out: the store writes them as null on purpose).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "save/store_value.h"

namespace {
bool nonFinite(const game::StoreValue& v) {
    if (v.isReal()) return !std::isfinite(v.asReal());
    if (v.isList())
        for (auto& e : v.asList())
            if (nonFinite(e)) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto v = game::decodeValue(text);
    if (!v || nonFinite(*v)) return 0;
    std::string again = game::encodeValue(*v);
    auto back = game::decodeValue(again);
    if (!back) __builtin_trap();  // what the store writes, it must read
    if (!(*back == *v)) __builtin_trap();  // and read it as the value written
    return 0;
}

// Finding the installed CJK face through fontconfig (the desktop; the browser ships its own face,
// font_files_web.cpp).
#include "text.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace sdl {

namespace {

// Initialises fontconfig at the first call and keeps the result, so after a failure both searches
// return nothing without trying again.
bool fcReady() {
    static bool ok = FcInit();
    return ok;
}

// Reads file, index and weight out of a matched pattern.
std::optional<FontFace> faceOf(FcPattern* m) {
    // The string belongs to the pattern, so it is not freed here and is read while m still exists.
    FcChar8* file = nullptr;
    if (FcPatternGetString(m, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    // These values stand when the pattern has no index or weight.
    int index = 0, weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(m, FC_INDEX, 0, &index);
    FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
    // Tells what the matched face is, not what was asked for: a bold request answered by a regular
    // face gives false.
    return FontFace{reinterpret_cast<const char*>(file), index, weight >= FC_WEIGHT_BOLD};
}

}  // namespace

std::optional<FontFace> findFont(const std::string& family, bool bold) {
    if (!fcReady()) return std::nullopt;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!m) return std::nullopt;
    // FcFontMatch returns the nearest font even when the family is not installed, so the name is
    // compared. A face can carry several family names, and a match with any of them, ignoring
    // case, will do.
    bool sameFamily = false;
    FcChar8* fam = nullptr;
    for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(fam), family.c_str()) == 0) sameFamily = true;
    std::optional<FontFace> face = sameFamily ? faceOf(m) : std::nullopt;
    FcPatternDestroy(m);
    return face;
}

std::optional<FontFace> findFontFor(char32_t ch) {
    if (!fcReady()) return std::nullopt;
    FcPattern* pat = FcPatternCreate();
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, ch);
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    FcCharSetDestroy(cs);
    if (!m) return std::nullopt;
    std::optional<FontFace> face;
    FcCharSet* has = nullptr;
    // The best match may still lack the character, so its own set is asked. That set belongs to m
    // and is not destroyed separately.
    if (FcPatternGetCharSet(m, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, ch)) face = faceOf(m);
    FcPatternDestroy(m);
    return face;
}

}  // namespace sdl

#pragma once
// Reads the size of every picture under <assetDir>/pictures/ from the files themselves (the
// width/height attributes of each SVG's root element, or its viewBox when those are missing) and
// registers it in eng::pictures under its key: the path below pictures/ without ".svg", with '/'
// separators, e.g. "portraits/rcpn/开心A". Needs no renderer, so headless runs use it as well.
#include <optional>
#include <string>
#include <string_view>

#include "pictures.h"

namespace eng::pictures {

// The size declared by an SVG document, or nothing when it declares none that can be read.
std::optional<Size> svgSize(std::string_view svg);
// Registers every readable picture below assetDir/pictures; returns how many were registered.
int registerFolder(const std::string& assetDir);

}  // namespace eng::pictures

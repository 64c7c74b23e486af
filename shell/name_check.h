#pragma once
// What the creation screen accepts as the protagonist's name. The name is shown on every line
// she or he speaks, on the save cards and in the ending, so it must be text a player can see:
// control characters (a bell, an escape, a tab, a line break), format characters (bidi
// overrides, zero-width marks, the byte-order mark) and a name that takes no room on screen are
// refused. Every ordinary character is kept, spaces, emoji and characters beyond the BMP included.
#include <string_view>

namespace game {

enum class NameProblem { None, Length, Invisible };

// The length is counted in UTF-16 units, 1 to 4.
NameProblem nameProblem(std::string_view name);

}  // namespace game

#pragma once
// Whether a text is one complete, well-formed XML document, by expat. A picture file cut short
// (a copy that stopped, a full disk) is told apart from a whole one before it is drawn.
#include <string>

namespace sdl {

// "" for a well-formed document; otherwise what is wrong and where ("line 12: unclosed token").
std::string xmlProblem(const std::string& text);

}  // namespace sdl

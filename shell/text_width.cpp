#include "shell/text_width.h"

#include "utf8.h"

namespace game {

double textWidthBound(const std::string& line, int size) {
    double em = 0;
    for (char32_t c : eng::utf8::decode(line)) em += c >= 0x1100 ? 1.0 : 0.6;
    return em * size;
}

}  // namespace game

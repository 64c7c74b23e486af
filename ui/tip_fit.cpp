#include "ui/tip_fit.h"

#include <algorithm>
#include <cmath>

#include "shell/text_width.h"

namespace game {

TipFit fitTip(const std::string& text, double lineSpacing) {
    for (int size = kTipSize;; --size) {
        int lines = 0;
        size_t from = 0;
        while (true) {
            size_t end = text.find('\n', from);
            std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
            // A little room at the end of each line for where the layout breaks it.
            lines += std::max(1, static_cast<int>(std::ceil(textWidthBound(line, size) / (kTipTextWidth - size))));
            if (end == std::string::npos) break;
            from = end + 1;
        }
        double height = lines * size * lineSpacing;
        if (height <= kTipTextRoom || size <= kTipSmallestSize) return {size, lines, height};
    }
}

}  // namespace game

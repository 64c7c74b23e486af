#include "ui/tip_fit.h"

#include <algorithm>
#include <cmath>

#include "shell/text_width.h"

namespace game {

TipFit fitTip(const std::string& text, double lineSpacing, double mostWidth) {
    TipFit fit{0, kTipLeastTextWidth, 0};
    size_t from = 0;
    while (true) {
        size_t end = text.find('\n', from);
        std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        double w = textWidthBound(line, kTipSize);
        if (w <= mostWidth) {
            fit.lines += 1;
            fit.width = std::max(fit.width, w);
        } else {
            // A little room at the end of each wrapped line for where the layout breaks it.
            fit.lines += static_cast<int>(std::ceil(w / (mostWidth - kTipSize)));
            fit.width = mostWidth;
        }
        if (end == std::string::npos) break;
        from = end + 1;
    }
    fit.height = fit.lines * kTipSize * lineSpacing;
    return fit;
}

}  // namespace game

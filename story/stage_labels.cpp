/*
 * Holds the fixed lists of background and portrait labels and answers whether a label is in them.
 * The order carries meaning: makeBackground and makePortrait number their frames by position in
 * these lists. Both checks search the same lists the clips are built from, so a label that passes
 * has a frame.
 */
#include "story/stage_labels.h"

#include <algorithm>
#include <map>

namespace game {

// Entry k becomes frame k + 2, so "胸牌" at index 33 is frame 35. The empty entries keep that count;
// dropping one would shift the badges off the frames BackgroundClip tests for.
const std::vector<std::string>& backgroundLabels() {
    // Frames 2..30 are places, 31..34 unused; 35 and 36 are the name badges.
    static const std::vector<std::string> labels{
        "早上", "街道早晨", "街道黄昏", "黄昏", "公司门前", "rcpn登场", "公司前台", "公司走廊", "室内早晨",
        "电梯逻辑", "工作室", "家路早晨", "家路黄昏", "公寓黄昏", "自宅早晨", "自宅夜晚", "自宅深夜", "夜晚",
        "望月超市", "商店内部", "网吧", "餐厅内部", "向日葵田", "纸箱猫", "rcpn开车", "高级电脑", "垃圾电脑",
        "背景帧", "公司食堂", "", "", "", "",
        "胸牌", "胸牌被踩"};
    return labels;
}

const std::vector<std::string>& portraitLabels(const std::string& key) {
    // 普通A first: every portrait rests on a calm face until a line says otherwise.
    static const std::map<std::string, std::vector<std::string>> labels{
        {"rcpn", {"普通A", "普通B", "普通C", "开心A", "开心B", "开心C", "伤感A", "伤感B", "伤感C", "害羞A", "生气A", "惊讶A", "大图A"}},
        {"ldpl", {"普通A", "普通B", "普通C", "开心A", "开心B", "开心C", "伤感A", "伤感B", "害羞B", "生气A", "惊讶A", "大图A", "大图B"}},
        {"tstr", {"普通A", "开心A", "开心B", "开心C", "伤感A", "伤感B", "害羞A", "害羞B", "生气A", "惊讶A"}},
        {"plnr", {"普通A", "普通B", "普通C", "开心A", "开心B", "开心D", "伤感A", "害羞A", "害羞C", "生气A", "惊讶A", "大图A", "大图B", "大图C"}},
        {"grcr", {"普通A", "开心A"}},
        {"artr", {"普通A", "开心A", "开心B", "伤感A", "害羞A", "害羞B", "惊讶A", "大图A", "大图B"}},
        {"boss", {"普通A", "开心A"}},
    };
    // Static, because an unknown key returns a reference to it; isExpression then finds nothing
    // and answers false.
    static const std::vector<std::string> none;
    auto it = labels.find(key);
    return it == labels.end() ? none : it->second;
}

bool isBackground(const std::string& label) {
    auto& l = backgroundLabels();
    // Without the empty test, "" would match the blank entries of the unused frames.
    return !label.empty() && std::find(l.begin(), l.end(), label) != l.end();
}

bool isExpression(const std::string& key, const std::string& label) {
    auto& l = portraitLabels(key);
    return std::find(l.begin(), l.end(), label) != l.end();
}

}  // namespace game

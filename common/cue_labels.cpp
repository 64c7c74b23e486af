/*
 * Sorts sound labels into music, effects and voices by looking them up in fixed lists, each built
 * on first use. The match is exact, so 关门 and 关门2 are two different effects.
 */
#include "common/cue_labels.h"

#include <algorithm>

namespace game {

namespace {
bool in(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }
}  // namespace

const std::vector<std::string>& musicLabels() {
    static const std::vector<std::string> v{"OP曲", "love", "开场", "自宅", "商店", "结束", "rcpn曲", "ldpl曲", "plnr曲"};
    return v;
}

const std::vector<std::string>& effectLabels() {
    static const std::vector<std::string> v{"翻页", "打击", "交易成功", "电话铃声", "人群", "关门", "晚上", "猫叫声",
                                            "敲门", "关门2", "过渡音", "早晨鸟叫", "闹钟", "轿车开锁", "打击2"};
    return v;
}

const std::vector<std::string>& voiceLabels() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> out;
        // Joins key, underscore and word, so the same word can serve two characters: 叹气 becomes
        // ldpl_叹气 and tstr_叹气.
        auto add = [&](const std::string& key, std::initializer_list<const char*> words) {
            for (auto* w : words) out.push_back(key + "_" + w);
        };
        add("rcpn", {"啊啦", "第一次见", "唉斗", "莫", "抱歉", "哈", "笑声"});
        add("ldpl", {"残念", "真的吗", "捏", "叹气", "正解", "加油", "还可以", "大丈夫", "好玩吗"});
        add("tstr", {"鸡丝", "嘿嘿", "叹气", "谢谢", "哇", "嚎叫", "哼", "真的吗", "OK", "唉", "厉害"});
        add("plnr", {"将将", "候啦", "哼", "哇", "不可原谅", "等一下", "我说"});
        add("artr", {"谁", "不要看我", "相信", "发现自己"});
        // The one voice label without a character's key in front.
        out.push_back("谢谢惠顾");
        return out;
    }();
    return v;
}

// 无 is accepted here although the list leaves it out, so a loop over musicLabels() meets only
// labels of real tracks.
bool isMusic(const std::string& label) { return label == "无" || in(musicLabels(), label); }
bool isEffect(const std::string& label) { return in(effectLabels(), label); }
bool isVoice(const std::string& label) { return in(voiceLabels(), label); }

}  // namespace game

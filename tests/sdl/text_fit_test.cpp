// Every text the game can show, on the object that shows it, laid out with the real font at the
// window sizes we play at (900 and 1080 pixels high): it must stay inside its field, and the
// field on its plate. The game is played headless to each place where words appear: the title's
// panels, creation's question, every speaker of both chapters, the choices, the shop, the save
// panel, the settings, every tip and the ending, with names of one to four characters.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "game/game_fixture.h"
#include "save/slot_card.h"
#include "save/slot_records.h"
#include "shell/text_width.h"
#include "shop/shop_panel.h"
#include "story/script.h"
#include "text.h"
#include "ui/tip_fit.h"
#include "utf8.h"

using namespace game;
using namespace game::testing;

namespace {

// The widest names a player can give, of one to four characters, Chinese and Latin.
const std::vector<std::string> kNames = {"鑫", "鑫鑫", "鑫鑫鑫", "鑫鑫鑫鑫", "WWWW", "MMMM", "W鑫M鑫"};
const double kScales[] = {1.0, 1080.0 / 900};  // glyph pixels per stage pixel

class TextFit : public GameFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        auto regular = sdl::findFont(sdl::fontFamily(), false);
        ASSERT_TRUE(regular) << "no Chinese font";
        faces[false] = *regular;
        auto bold = sdl::findFont(sdl::fontFamily(), true);
        faces[true] = bold ? *bold : *regular;
        realBold = bold && bold->realBold;
        GameFixture::SetUp();
    }
    void TearDown() override {
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
        TTF_Quit();
    }

    // The field's text laid out as the window lays it out at a scale: the glyphs' advances at the
    // pixel size the window uses, back in stage pixels.
    sdl::Layout layout(const eng::TextField& t, double scale, double maxWidth, bool wrap) {
        int px = std::max(1, static_cast<int>(std::lround(t.size * scale)));
        TTF_Font*& f = fonts[{px, t.bold}];
        if (!f) {
            f = TTF_OpenFontIndex(faces[t.bold].path.c_str(), px, faces[t.bold].index);
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
            if (t.bold && !realBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        }
        auto chars = eng::utf8::decode(t.text);
        return sdl::layoutText(std::u32string(chars.begin(), chars.end()), maxWidth, wrap, [&](char32_t c) {
            int minx, maxx, miny, maxy, advance = px;
            if (f) TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance);
            return advance / scale;
        });
    }
    // The widest the field's text comes out, over the scales.
    double drawnWidth(const eng::TextField& t) {
        double w = 0;
        for (double k : kScales)
            for (double lw : layout(t, k, 1e9, false).lineWidth) w = std::max(w, lw);
        return w;
    }

    // One field: every line within its width, and every line within its height.
    void checkField(const eng::TextField& t, const std::string& where) {
        if (t.text.empty()) return;
        ++checked;
        for (double k : kScales) {
            auto lay = layout(t, k, t.w - 4, t.wrap);  // the painter keeps 2 px each side
            int lines = static_cast<int>(lay.lineWidth.size());
            for (double lw : lay.lineWidth)
                EXPECT_LE(lw, t.w - 4 + 0.01) << where << ": " << t.path() << " \"" << t.text << "\" is " << lw
                                              << " px wide in a field of " << t.w << " (scale " << k << ")";
            EXPECT_TRUE(lines <= 1 || lines * t.size * t.lineSpacing <= t.h + 1)
                << where << ": " << t.path() << " \"" << t.text << "\" takes " << lines << " lines in " << t.h << " px (scale " << k << ")";
        }
    }
    // Every text field on show, wherever it is in the tree.
    void checkShown(const std::string& where) {
        std::function<void(const eng::DisplayObject&)> walk = [&](const eng::DisplayObject& o) {
            if (!o.visible) return;
            if (auto* t = dynamic_cast<const eng::TextField*>(&o)) checkField(*t, where);
            for (auto& c : o.children()) walk(*c);
        };
        walk(*root);
    }
    // The name tag reaches past the name drawn on it.
    void checkNameTag(const std::string& where) {
        auto* field = root->get<eng::TextField>("dhk_mc.jsm_txt");
        auto* tag = root->get<eng::Clip>("dhk_mc.name_tag");
        checkField(*field, where);
        if (field->text.empty()) return;
        double tagRight = tag->x + tag->child("right")->x + 20 - 8;  // short of the rounded end
        EXPECT_LE(field->x + 2 + drawnWidth(*field), tagRight) << where << ": \"" << field->text << "\" runs off its tag";
        EXPECT_TRUE(tag->visible) << where;
    }
    // The panel's nine cards with every name and every place a slot can hold.
    void checkCards(const std::string& panel) {
        for (auto& name : kNames)
            for (auto& place : places()) {
                SlotProgress p;
                p.zs = 2, p.line = 300, p.name = name, p.place = place, p.sex = "♀", p.time = "2026.12.23  18:29";
                StoreValue record = slotRecord(p);
                for (int n = 0; n < kSlotCount; ++n) root->get<SlotCard>(panel + "." + SlotCard::nameOf(n))->fill(&record);
                checkShown(panel + ", " + name + " at " + place);
            }
    }
    std::set<std::string> places() {
        std::set<std::string> out{"--"};
        for (auto* script : {sharedData().script01.get(), sharedData().script02.get()})
            for (auto& rule : script->rules)
                for (auto& a : rule.actions)
                    if (a.verb == Verb::Place) out.insert(a.get<act::Text>().text);
        return out;
    }

    std::map<bool, sdl::FontFace> faces;
    bool realBold = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    int checked = 0;
};

}  // namespace

TEST_F(TextFit, TitlePanelsAndTheirCards) {
    wait(15);
    click("tiao_btn");
    wait(3.2);
    ASSERT_TRUE(click("jsjj_btn"));
    wait(4);
    for (int k = 0; k < 7; ++k) {
        checkShown("roster entry " + std::to_string(k));
        ASSERT_TRUE(click("jsjj_mc.fyy_btn"));
        wait(2.9);
    }
    ASSERT_TRUE(click("jsjj_mc.exit_btn"));
    wait(1.1);
    ASSERT_TRUE(click("yxcz_btn"));
    wait(3.6);
    for (int k = 0; k < 6; ++k) {
        checkShown("help page " + std::to_string(k));
        if (k < 5) ASSERT_TRUE(click("yxcz_mc.fyy_btn"));
        wait(2.5);
    }
    ASSERT_TRUE(click("yxcz_mc.exit_btn"));
    wait(1.1);
    ASSERT_TRUE(click("zzxg_btn"));
    wait(4);
    root->obj("zzxg_mc.kb_mc")->visible = true;  // what the pointer on the picture shows
    checkShown("production");
    ASSERT_TRUE(click("zzxg_mc.exit_btn"));
    wait(1.1);
    ASSERT_TRUE(click("jzjd_btn"));
    wait(4);
    checkCards("jzjd_mc");
    EXPECT_GT(checked, 100);
}

TEST_F(TextFit, CreationsQuestionWithEveryName) {
    wait(15);
    click("tiao_btn");
    wait(3.5);
    click("start_btn");
    wait(2);
    for (const char* figure : {"bz_mc", "gz_mc"})
        for (auto& name : kNames) {
            click(figure);
            root->text("sr_txt")->text = name;
            checkShown("creation, " + name);
            ASSERT_TRUE(click("qr_btn"));
            wait(1.1);
            checkShown("creation's question, " + name);
            ASSERT_TRUE(click("qrk_mc.qx_btn"));
            wait(1.1);
        }
}

TEST_F(TextFit, EverySpeakerOnTheNameTag) {
    for (auto& name : kNames) {
        startNewGame(name);
        checkShown("chapter one's first line, " + name);
        for (int zs : {1, 2}) {
            root->zs = zs;
            const DialogueTable& table = zs == 1 ? root->a01 : root->a02;
            for (int i = 0; i < static_cast<int>(table.size()); ++i) {
                if (table[i].speaker.empty()) continue;
                root->i = i;
                root->文本读出接口(table);
                checkNameTag("chapter " + std::to_string(zs) + " line " + std::to_string(i) + ", " + name);
            }
        }
        root->goScreen(kTitle);
        wait(0.1);
        GameFixture::SetUp();  // a fresh run for the next name
    }
    EXPECT_GT(checked, 7 * 300);
}

TEST_F(TextFit, ChoicesPlacesPanelsAndTips) {
    startNewGame("鑫鑫鑫鑫");
    wait(1);
    // Every answer and every place on its option, every place on the hint.
    for (int zs : {1, 2}) {
        const Script& script = *(zs == 1 ? sharedData().script01 : sharedData().script02);
        const ChoiceTable& rows = zs == 1 ? root->xx01 : root->xx02;
        for (auto& [number, d] : script.decisions)
            for (size_t k = 0; k < d.options.size() && d.firstRow + k < rows.size(); ++k) {
                auto* field = root->text(d.place ? "ddxx01_mc.wb_txt" : "xx01_mc.wb_txt");
                field->text = rows[d.firstRow + k].text;
                checkField(*field, (d.place ? "place " : "answer ") + rows[d.firstRow + k].code);
            }
    }
    for (auto& place : places()) {
        root->地点提示(place);
        checkShown("place hint " + place);
    }
    // The save panel with every name and place, and its questions.
    ASSERT_TRUE(click("dhk_mc.save_btn"));
    wait(0.5);
    checkCards("cd_mc");
    ASSERT_TRUE(click("cd_mc.cd00_mc"));
    wait(1.1);
    checkShown("the save question");
    ASSERT_TRUE(click("qrk_mc.qx_btn"));
    wait(1.1);
    ASSERT_TRUE(click("cd_mc.lk_btn"));
    ASSERT_TRUE(click("tg_btn"));
    wait(1.1);
    checkShown("settings");
    ASSERT_TRUE(click("tsk_mc.qx_btn"));
    wait(1.1);
    // Every tip the game raises, with the longest of each kind.
    std::vector<std::string> tips{
        "太贵了，现在身上的钱根本买不起啊。。。。。", "再买东西这个月连泡面都没得吃了！", "咦？这功能好像是要收费的...",
        "此栏暂无数据！！", "此栏存档已损坏，无法读取。", "这个档案的进度无法继续，读取已取消。", "请输入1~4个名字字符。",
        "保存成功！", "可支配RMB300增加！！", "支出100软妹币！！", "保存失败：存档正被另一个程序使用。",
        "已保存在内存中，退出游戏后不会保留。",
        "旧存档无法读取，本次从空存档开始；原文件已另存为：\nTest09.sqlite.unreadable-20261223-174512-12",
        "有存档无法读取，已原样保留；\n相应的栏位显示为“存档损坏”。\n存档正被另一个程序使用：\n本次的进度只存在内存里，退出后不会保留。",
    };
    for (auto& item : shopItems())
        tips.push_back("花费" + std::to_string(item.price) + "软妹币购买了" + item.name + "!,似乎有未知的能力增加了！！");
    for (auto& tip : tips) {
        root->上浮提示(tip);
        auto* shown = dynamic_cast<eng::Clip*>(root->children().back().get());
        ASSERT_TRUE(shown && shown->name == "提示信息");
        auto* field = shown->get<eng::TextField>("ts_txt");
        auto* plate = shown->get<eng::Clip>("plate");
        checkField(*field, "tip");
        TipFit fit = fitTip(tip);
        if (tip.find('\n') == std::string::npos) EXPECT_EQ(fit.lines, 1) << tip << ": one line on a longer plate";
        EXPECT_LE(field->h, plate->scaleY * 70) << "tip \"" << tip << "\" is taller than its plate";
        double drawn = drawnWidth(*field);
        double plateLeft = plate->x, plateRight = plate->x + plate->child("right")->x + 70;
        EXPECT_GE(-drawn / 2, plateLeft + 50 - 0.01) << "tip \"" << tip << "\" reaches the plate's star";
        EXPECT_LE(drawn / 2, plateRight - 50 + 0.01) << "tip \"" << tip << "\" reaches the plate's star";
        EXPECT_LE(plateRight - plateLeft, root->W()) << tip;
        wait(4.1);
    }
}

TEST_F(TextFit, TheShopWithBothPagesAndEveryPurchase) {
    startNewGame("鑫鑫鑫鑫");
    root->zs = 2;
    root->rmb = 99999;
    root->i = 357;
    root->第一流程();
    wait(1.1);
    auto hoverAll = [&](const std::string& where) {
        for (int s = 1; s <= 4; ++s) {
            auto* area = root->obj("gmk_mc.wpl0" + std::to_string(s) + "_mc.dj_mc");
            double x = area->hitW / 2, y = area->hitH / 2;
            area->localToGlobal(x, y);
            stage.pointerMove(x, y);
            stage.advance(0);
            checkShown(where + ", slot " + std::to_string(s));
            ASSERT_TRUE(click("gmk_mc.wpl0" + std::to_string(s) + "_mc.gm_btn"));
            checkShown(where + ", bought slot " + std::to_string(s));
        }
    };
    hoverAll("shop page 1");
    ASSERT_TRUE(click("gmk_mc.you_btn"));
    wait(1.7);
    hoverAll("shop page 2");
    ASSERT_TRUE(click("gmk_mc.lk_btn"));
    wait(1.1);
    checkShown("the shop's question");
}

TEST_F(TextFit, TheEndingsRollAndReadout) {
    startNewGame("鑫鑫鑫鑫");
    root->rcpn = -13, root->ldpl = -19, root->tstr = -9, root->plnr = -14, root->artr = 12, root->boss = 3;
    root->goScreen(kEnding);
    int rows = 0;
    for (double t = 0; t < 75; t += 0.7) {
        wait(0.7);
        checkShown("ending at " + std::to_string(t));
        // Each row's band reaches past its words.
        for (auto& c : root->children()) {
            auto* band = dynamic_cast<eng::Shape*>(c->child("band"));
            auto* words = c->get<eng::TextField>("ts_txt");
            if (!band || !words || words->text.empty()) continue;
            ++rows;
            EXPECT_GE(band->w, drawnWidth(*words)) << "\"" << words->text << "\" runs off its band";
        }
    }
    EXPECT_GT(rows, 43);
    EXPECT_TRUE(root->obj("hgd_mc")->visible);
}

// Plates sized without the font (the name tag, the tips, the staff roll's bands) trust this bound.
TEST_F(TextFit, TheWidthBoundHoldsForEveryCharacterANameOrTipCanHave) {
    std::string chars;
    for (char c = 0x20; c < 0x7F; ++c) chars += c;
    chars += "【】『』，。！？…—“”：；（）～♂♀鑫";
    for (char32_t c : eng::utf8::decode(chars)) {
        std::string one = eng::utf8::encode(c);
        for (bool bold : {false, true}) {
            eng::TextField t("probe", 1e6, 100, 24);
            t.bold = bold;
            t.text = one + one + one + one;
            EXPECT_LE(drawnWidth(t), textWidthBound(t.text, 24) + 0.01) << "\"" << one << "\"" << (bold ? " bold" : "");
        }
    }
}

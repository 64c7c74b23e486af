#!/usr/bin/env python3
"""Checks the game's supporting texts in assets/text/.

Run:  python3 assets/text/check_texts.py [folder]
Prints every fault found and exits 1 if there is any, else prints "ok".
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "story"))
from story_style import ascii_punctuation  # noqa: E402  (the story's own punctuation rule)

HERE = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
faults = []


def fault(msg):
    faults.append(msg)


def rows(name, ncols):
    """Data lines of a tab-separated file, each split into exactly ncols fields."""
    path = os.path.join(HERE, name)
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except (OSError, UnicodeDecodeError) as e:
        fault(f"{name}: cannot read as UTF-8 ({e})")
        return []
    out = []
    for n, line in enumerate(lines, 1):
        if not line.strip() or line.startswith("#"):
            continue
        parts = line.split("\t")
        if len(parts) != ncols:
            fault(f"{name}:{n}: {len(parts)} fields, expected {ncols}")
            continue
        if any(p != p.strip() for p in parts):
            fault(f"{name}:{n}: a field starts or ends with blanks")
        out.append(parts)
    return out


def numbered(name, table, first):
    for want, r in enumerate(table, first):
        if r[0] != str(want):
            fault(f"{name}: row numbered {r[0]!r}, expected {want}")
            return


# roster.tsv: index, name, sex, job, description
CAST = [("夏若晴", "♀"), ("顾行舟", "♂"), ("唐小乐", "♂"), ("白芷", "♀"),
        ("王大福", "♂"), ("林雾", "♀"), ("陆振声", "♂")]
roster = rows("roster.tsv", 5)
if len(roster) != 7:
    fault(f"roster.tsv: {len(roster)} rows, expected 7")
numbered("roster.tsv", roster, 0)
for r, (name, sex) in zip(roster, CAST):
    if (r[1], r[2]) != (name, sex):
        fault(f"roster.tsv row {r[0]}: {r[1]} {r[2]}, expected {name} {sex}")
    if not r[3] or len(r[4]) < 20:
        fault(f"roster.tsv row {r[0]}: job or description missing")
    for field in r[1], r[3], r[4]:
        if ascii_punctuation(field):
            fault(f"roster.tsv row {r[0]}: ASCII punctuation {ascii_punctuation(field)} in {field[:12]}…")

# help.tsv: page, heading, picture, text
PAGES = [("1.角色性别", "角色性别"), ("2.游戏模式", "游戏模式"), ("3.对话选项", "对话选项"),
         ("4.路线选择", "路线选择"), ("5.商店模式", "商店模式"), ("6.进度存储", "读档存档")]
help_rows = rows("help.tsv", 4)
if len(help_rows) != 6:
    fault(f"help.tsv: {len(help_rows)} pages, expected 6")
numbered("help.tsv", help_rows, 0)
for r, (heading, picture) in zip(help_rows, PAGES):
    if (r[1], r[2]) != (heading, picture):
        fault(f"help.tsv page {r[0]}: {r[1]} / {r[2]}, expected {heading} / {picture}")
    if not 20 <= len(r[3]) <= 120:
        fault(f"help.tsv page {r[0]}: text of {len(r[3])} characters (20..120)")
    if ascii_punctuation(r[3]):
        fault(f"help.tsv page {r[0]}: ASCII punctuation {ascii_punctuation(r[3])} in the text")

# names.txt: one name per line
try:
    with open(os.path.join(HERE, "names.txt"), encoding="utf-8") as f:
        names = [l.strip() for l in f if l.strip() and not l.startswith("#")]
except (OSError, UnicodeDecodeError) as e:
    fault(f"names.txt: cannot read as UTF-8 ({e})")
    names = []
if len(names) != 7:
    fault(f"names.txt: {len(names)} names, expected 7")
if len(set(names)) != len(names):
    fault("names.txt: a name repeats")
for nm in names:
    # the creation screen counts 16-bit units; keep to the basic plane
    if not 2 <= len(nm) <= 4 or any(ord(c) > 0xFFFF or c.isspace() for c in nm):
        fault(f"names.txt: {nm!r} is not 2 to 4 plain characters")
cast_names = {n for n, _ in CAST} | {"若晴", "小乐", "王老板", "陆总"}
for nm in names:
    if nm in cast_names:
        fault(f"names.txt: {nm} is a cast member's name")

# shop.tsv: index, name, price, description
ITEMS = [("蓝玫瑰项链", "888"), ("手提包", "555"), ("精致礼盒", "920"), ("战士玩偶", "810"),
         ("费丽罗", "108"), ("妹汁", "999"), ("心形吊坠", "2388"), ("蓝玫瑰花束", "99")]
shop = rows("shop.tsv", 4)
if len(shop) != 8:
    fault(f"shop.tsv: {len(shop)} rows, expected 8")
numbered("shop.tsv", shop, 1)
for r, (name, price) in zip(shop, ITEMS):
    if (r[1], r[2]) != (name, price):
        fault(f"shop.tsv row {r[0]}: {r[1]} {r[2]}, expected {name} {price}")
    if not r[3].startswith(name + "：") or len(r[3]) <= len(name) + 5:
        fault(f"shop.tsv row {r[0]}: description must be '{name}：' and a musing")

# credits.tsv: row, kind, size, left, right
FIXED = {1: "制作成员", 2: "策划组", 9: "美术组", 14: "程序组", 18: "音效组", 22: "测试组",
         27: "运营组", 29: "感谢", 30: "立绘来源", 32: "场景来源", 36: "BGM",
         40: "Orrowen", 42: "v{版本}版 END", 43: "感谢体验试玩"}
ROLES = {3: "系统：", 4: "数值：", 5: "剧情：", 6: "文案：", 7: "执行：", 8: "脚本：",
         10: "立绘编辑：", 11: "场景编辑：", 12: "UI制作：", 13: "UI编辑：",
         15: "底层框架：", 16: "前端逻辑：", 17: "UI特效：",
         19: "BGM编辑：", 20: "音效编辑：", 21: "声效编辑：",
         23: "黑盒测试：", 24: "白盒测试：", 25: "友情测试：", 26: "",
         28: "产品推广：", 34: "友情协助", 35: ""}
SIZES = {1: 120, 29: 100, 40: 120, 41: 60, 42: 100, 43: 110}
for n in (2, 9, 14, 18, 22, 27, 30, 32, 36):
    SIZES[n] = 100
credits = rows("credits.tsv", 5)
if len(credits) != 43:
    fault(f"credits.tsv: {len(credits)} rows, expected 43")
numbered("credits.tsv", credits, 1)
for n, r in enumerate(credits, 1):
    kind, size, left, right = r[1], r[2], r[3], r[4]
    want_kind = "1" if n in ROLES else "0"
    if kind != want_kind:
        fault(f"credits.tsv row {n}: kind {kind}, expected {want_kind}")
    if size != str(SIZES.get(n, 70)):
        fault(f"credits.tsv row {n}: size {size}, expected {SIZES.get(n, 70)}")
    if n in ROLES:
        if left != ROLES[n] or not right:
            fault(f"credits.tsv row {n}: expected '{ROLES[n]}' and a name")
    else:
        if not left or right:
            fault(f"credits.tsv row {n}: a one-line row needs left text and no right text")
        if n in FIXED and left != FIXED[n]:
            fault(f"credits.tsv row {n}: {left!r}, expected {FIXED[n]!r}")
if len(credits) >= 25 and not any(c.isdigit() for c in credits[24][4]):
    fault("credits.tsv row 25: the right column should give the players' group number")

# production.tsv: field, text
prod = dict((r[0], r[1]) for r in rows("production.tsv", 2))
for key in ("mz", "xb", "zy", "wb"):
    if not prod.get(key):
        fault(f"production.tsv: field {key} missing")
if prod.get("xb") != "v{版本}":
    fault("production.tsv: field xb shows the game's version, written v{版本}")

# logo.tsv: key, text
logo = dict((r[0], r[1]) for r in rows("logo.tsv", 2))
for key in ("logo01_txt", "logo02_txt", "logo03_txt", "zy_txt"):
    if not logo.get(key):
        fault(f"logo.tsv: {key} missing")
if logo.get("jzz_txt") != "已经加载完毕！":
    fault("logo.tsv: jzz_txt must be the done text 已经加载完毕！")

for f in faults:
    print(f)
print("ok" if not faults else f"{len(faults)} fault(s)")
sys.exit(1 if faults else 0)

"""The background pictures, one function per label."""

from bg_lib import *
from bg_parts import *

SCENES = {}


def scene(label, mood=DAY):
    def deco(fn):
        def make():
            p = Pic(mood)
            fn(p)
            return p
        SCENES[label] = make
        return fn
    return deco


# street, three times of day
for _lab, _m in (("街道早晨", MORNING), ("街道黄昏", DUSK), ("夜晚", NIGHT)):
    scene(_lab, _m)(street)

scene("早上", MORNING)(apartment_scene)
scene("公寓黄昏", DUSK)(apartment_scene)
scene("家路早晨", MORNING)(lane_scene)
scene("家路黄昏", DUSK)(lane_scene)

scene("公司门前")(company_front)
scene("黄昏", DUSK)(dusk_skyline)
scene("公司前台")(reception)
scene("rcpn登场")(reception_close)
scene("公司走廊")(corridor)
scene("室内早晨")(meeting_room)
scene("电梯逻辑")(elevator)

scene("工作室")(studio)
scene("自宅早晨", MORNING)(home)
scene("自宅夜晚", NIGHT)(home)
scene("自宅深夜", LATE)(home)
scene("望月超市")(supermarket)
scene("商店内部")(shop_interior)
scene("网吧")(net_cafe)
scene("餐厅内部")(restaurant)
scene("公司食堂")(canteen)

scene("向日葵田")(sunflower_field)
scene("纸箱猫", MORNING)(cat_box)
scene("rcpn开车", MORNING)(car_interior)
scene("高级电脑")(gaming_pc)
scene("垃圾电脑")(junk_pc)
scene("背景帧")(frame_pattern)
scene("胸牌")(badge)
scene("胸牌被踩")(badge_trodden)

"""The cast of Orrowen, one drawing per person.

Local coordinates: head centre (0, 0); the chin is near y 118, the shoulders
near y 200; the dialogue box covers everything below local y ~450 in normal
framing. Light comes from the upper left, so the cel shade sits on the right.
"""
from pt_draw import (LINE, SKIN, SKIN_SH, PAPER, CREAM, Cloth, f, pts, path, ellipse, circle,
                     group, mix, dark, arm, tube, hand)
import pt_face as F

# ------------------------------------------------------------ expressions

BASE = {
    "开心A": dict(eyes="closed_happy", brows="soft", mouth="open_smile", blush=1),
    "开心B": dict(eyes="smile", brows="soft", mouth="open_smile", blush=1, arms="@happy"),
    "开心C": dict(eyes="open", brows="raised", mouth="grin", blush=1, marks=["sparkle"], arms="@grin"),
    "开心D": dict(eyes="squeeze", brows="soft", mouth="laugh", blush=2, arms="@laugh"),
    "普通A": dict(eyes="open", brows="normal", mouth="soft"),
    "普通B": dict(eyes="open", gaze=(8, 1), brows="normal", mouth="neutral", arms="chest"),
    "普通C": dict(eyes="open", gaze=(-5, -4), brows="soft", mouth="talk", arms="@think"),
    "伤感A": dict(eyes="down", gaze=(2, 5), brows="sad", mouth="small_frown"),
    "伤感B": dict(eyes="sad", teary=True, brows="sad", mouth="open_sad", tears="bead", arms="chest"),
    "伤感C": dict(eyes="closed_sad", brows="sad", mouth="cry", tears="stream", marks=["gloom"]),
    "害羞A": dict(eyes="down", gaze=(-9, 5), brows="worried", mouth="tiny", blush=2),
    "害羞B": dict(eyes="squeeze", brows="worried", mouth="wavy", blush=3, marks=["sweat"], arms="cheek"),
    "害羞C": dict(eyes="sharp", gaze=(10, 2), brows="stern", mouth="pout", blush=2, arms="cross"),
    "生气A": dict(eyes="angry", brows="angry", mouth="shout", marks=["anger"], arms="@angry"),
    "惊讶A": dict(eyes="wide", brows="raised", mouth="O", marks=["shock"]),
    "大图A": dict(eyes="smile", brows="soft", mouth="smile", blush=1),
    "大图B": dict(eyes="half", gaze=(7, 2), brows="stern", mouth="neutral"),
    "大图C": dict(eyes="down", gaze=(-9, 4), brows="worried", mouth="wavy", blush=2, marks=["sweat"]),
    "pose1": dict(eyes="open", brows="normal", mouth="soft"),
    "pose2": dict(eyes="open", brows="normal", mouth="soft", arms="@gesture"),
    "pose3": dict(eyes="smile", brows="soft", mouth="open_smile", blush=1, arms="@happy"),
}

# arm joints for the arm on the viewer's right (S = shoulder x); layer "b" is
# drawn behind the head and hair, "f" in front of everything.
def arm_pose(name, S):
    R = {
        "down": ("b", [(S - 4, 212), (S + 18, 400), (S + 8, 580)], "open", None),
        "chest": ("f", [(S - 4, 212), (S + 16, 392), (44, 304)], "open", 148),
        "wave": ("f", [(S - 4, 212), (S + 58, 330), (S + 40, 150)], "open", 186),
        "point": ("f", [(S - 4, 212), (S + 52, 340), (S + 26, 178)], "point", 184),
        "chin": ("f", [(S - 4, 212), (S + 8, 400), (42, 166)], "fist", 158),
        "glasses": ("f", [(S - 4, 212), (S + 6, 390), (30, 92)], "point", 158),
        "present": ("f", [(S - 4, 212), (S + 40, 360), (S + 100, 310)], "open", -112),
        "vsign": ("f", [(S - 4, 212), (S + 52, 340), (S + 26, 178)], "vsign", 184),
        "fist": ("f", [(S - 4, 212), (S + 16, 392), (48, 300)], "fist", 150),
        "mouth": ("f", [(S - 4, 212), (S + 10, 396), (36, 150)], "open", 166),
        "cheek": ("f", [(S - 4, 212), (S + 28, 392), (98, 186)], "open", 172),
        "hips": ("b", [(S - 4, 212), (S + 72, 330), (S + 4, 440)], "fist", 60),
        "thumb": ("f", [(S - 4, 212), (S + 40, 390), (74, 296)], "thumb", 200),
        "pockets": ("b", [(S - 4, 212), (S + 18, 380), (48, 448)], "none", None),
        "behind": ("b", [(S - 4, 212), (S + 64, 70), (72, -46)], "none", None),
        "stylus": ("f", [(S - 4, 212), (S + 8, 384), (24, 304)], "open", 176),
        "pen_chin": ("f", [(S - 4, 212), (S + 10, 400), (42, 206)], "fist", 165),
        "clasp": ("f", [(S - 4, 212), (S + 10, 380), (16, 420)], "fist", 95),
    }
    return R[name]


def mirror(joints):
    layer, p, k, a = joints
    return (layer, [(-x, y) for x, y in p], k, (-a if a is not None else None))


POSE_ARMS = {  # which arm does what: (viewer-left arm, viewer-right arm)
    "down": ("down", "down"),
    "chest": ("down", "chest"),
    "wave": ("down", "wave"),
    "point": ("down", "point"),
    "vsign": ("down", "vsign"),
    "present": ("clasp", "present"),
    "fist": ("down", "fist"),
    "hipv": ("hips", "vsign"),
    "chin": ("down", "chin"),
    "glasses": ("down", "glasses"),
    "mouth": ("down", "mouth"),
    "cheek": ("cheek", "cheek"),
    "cheek1": ("down", "cheek"),
    "hips": ("hips", "hips"),
    "hip1": ("hips", "point"),
    "thumb": ("down", "thumb"),
    "pockets": ("pockets", "pockets"),
    "behind": ("down", "behind"),
    "behind2": ("behind", "behind"),
    "stylus": ("stylus", "stylus"),
    "pen_chin": ("down", "pen_chin"),
    "clasp": ("clasp", "clasp"),
    "cross": None,
}


class Character:
    key = ""
    fem = True
    height = 170
    S = 112
    arm_w = 42
    sleeve = Cloth("#2c3e66")
    cuff = None
    hand_scale = 1.3
    hand_kind = None          # force a hand kind (None: per pose)
    roles = {}                # "@happy" etc. -> pose name
    overrides = {}            # label -> dict merged over BASE
    face_kind = "fem"

    def __init__(self):
        self.dy = (170 - self.height) * 1.2
        g = dict(ex=40, ey=26, ew=24, eh=25, lash=5, fem=self.fem, iris="#b5654f", iris_dk="#7a3d33",
                 iris_lt="#e8a07a", brow="#7a3d33", brow_w=5, head_r=100, crease=True)
        g.update(self.geo_extra())
        self.geo = g

    def geo_extra(self):
        return {}

    # -- expression and pose
    def expression(self, label):
        e = dict(BASE[label])
        e.update(self.overrides.get(label, {}))
        a = e.get("arms", "@default")
        if a.startswith("@"):
            a = self.roles.get(a[1:], self.roles.get("default", "down"))
        return e, a

    def arms(self, pose):
        back, front = [], []
        if pose == "cross":
            return back, self.cross_arms()
        lname, rname = POSE_ARMS[pose]
        both = [mirror(arm_pose(lname, self.S)), arm_pose(rname, self.S)]
        for layer, p, k, a in both:
            items = self.one_arm(p, k, a)
            (back if layer == "b" else front).extend(items)
            (back if layer == "b" else front).extend(self.arm_extra(pose, p, layer))
        return back, front

    def one_arm(self, p, k, a):
        kind = self.hand_kind or k
        return arm(p, self.arm_w, self.sleeve, kind, a, self.cuff, self.hand_scale)

    def arm_extra(self, pose, p, layer):
        return []

    def cross_arms(self):
        """Arms folded: the left forearm tucks under the right upper arm, the
        right hand lies on the left upper arm."""
        S, w = self.S, self.arm_w
        out = []
        out += tube([(-S + 4, 212), (-S - 12, 366), (S - 24, 330)], w, self.sleeve.base, self.sleeve.line,
                    self.sleeve.shade)
        out += tube([(S - 4, 212), (S + 14, 372)], w, self.sleeve.base, self.sleeve.line, self.sleeve.shade)
        out += tube([(S + 14, 372), (-S + 40, 350)], w * 0.86, self.sleeve.base, self.sleeve.line,
                    self.sleeve.shade)
        if self.cuff:
            out += tube([(-S + 54, 352), (-S + 40, 350)], w * 0.86 + 2, self.cuff.base, self.cuff.line)
        out.append(hand(-S + 36, 346, 120, "fist", self.hand_scale))
        return out

    # -- drawing
    def figure(self, e, pose):
        back, front = self.arms(pose)
        g = self.geo
        parts = [self.hair_back(), self.behind_neck(), self.neck(), self.body(), "".join(back), self.ears(),
                 self.face_base()]
        parts.append(self.face_parts(e))
        parts.append(self.hair_front())
        parts.append(self.brows(e))
        parts.append(self.accessory(e))
        parts.append("".join(front))
        for m in e.get("marks", []):
            parts.append(F.mark(m, g))
        return "".join(parts)

    def face_parts(self, e):
        g = self.geo
        o = []
        for s in (-1, 1):
            o.append(F.eye(s * g["ex"], g["ey"], s, g, e["eyes"], e.get("gaze", (0, 0)), e.get("teary", False)))
        o.append(self.under_eyes(e))
        b = e.get("blush", 0)
        o.append(F.blush(g, max(b, 1) if self.fem else b))
        o.append(self.nose())
        o.append(F.mouth(e["mouth"], self.mouth_x(), self.mouth_y(), self.mouth_scale()))
        if e.get("tears"):
            o.append(F.tears(g, e["tears"]))
        return "".join(o)

    def under_eyes(self, e):
        return ""

    brow_sides = (-1, 1)

    def brows(self, e):
        """Brows are drawn over the fringe so every mood reads."""
        g = self.geo
        return "".join(F.brow(s * (g["ex"] + 2), g["ey"] - g["eh"] - 16, s, g, e["brows"])
                       for s in self.brow_sides)

    def mouth_x(self):
        return 2

    def mouth_y(self):
        return 86

    def mouth_scale(self):
        return 1.0

    def nose(self):
        return path("M4 56 Q8 64 2 67", stroke="#e8a98a", w=2.6)

    def neck(self):
        return (path("M-25 70 L-27 176 L27 176 L25 70Z", SKIN, LINE, 3) +
                path("M-25 92 Q0 140 25 92 L25 124 Q0 152 -25 124Z", SKIN_SH) +
                path("M14 110 L16 176 L26 176 L25 100Z", SKIN_SH))

    def ears(self):
        fw = self.face_w()
        o = []
        for s in (-1, 1):
            o.append(ellipse(s * (fw - 2), 30, 13, 21, SKIN, LINE, 3))
            o.append(path("M%s Q%s %s" % (pts(s * (fw + 3), 18), pts(s * (fw + 8), 32), pts(s * (fw + 2), 44)),
                          stroke=SKIN_SH, w=3))
        return "".join(o)

    def face_w(self):
        return 86

    def face_shape(self):
        if self.face_kind == "fem":
            return "M-86 -30 L-86 20 C-86 66 -42 110 0 117 C42 110 86 66 86 20 L86 -30 C86 -128 -86 -128 -86 -30Z"
        if self.face_kind == "round":
            return "M-102 -24 L-102 30 C-102 98 -50 126 0 126 C50 126 102 98 102 30 L102 -24 C102 -134 -102 -134 -102 -24Z"
        if self.face_kind == "square":
            return ("M-90 -30 L-90 40 C-88 78 -66 98 -36 112 Q0 126 36 112 C66 98 88 78 90 40 L90 -30 "
                    "C90 -130 -90 -130 -90 -30Z")
        return ("M-89 -30 L-89 30 C-89 70 -62 96 -30 112 Q0 124 30 112 C62 96 89 70 89 30 L89 -30 "
                "C89 -130 -89 -130 -89 -30Z")

    def face_base(self):
        fw = self.face_w()
        shade = "M%s C%s %s %s C%s %s %sZ" % (pts(fw, 0), pts(fw, 60), pts(fw * 0.5, 104), pts(10, 116),
                                             pts(fw * 0.55, 94), pts(fw * 0.8, 60), pts(fw - 10, 0))
        return path(self.face_shape(), SKIN, LINE, 3) + path(shade, SKIN_SH)

    def hair_back(self):
        return ""

    def behind_neck(self):
        return ""

    def hair_front(self):
        return ""

    def body(self):
        return ""

    def accessory(self, e):
        return ""

    # helpers for the subclasses
    def torso(self, cloth, S=None, waist=-6, hip=4):
        S = S or self.S
        d = ("M-26 150 C-60 168 -%s 176 -%s 196 C-%s 206 -%s 232 -%s 262 L-%s 420 L-%s 700 L%s 700 L%s 420 "
             "L%s 262 C%s 232 %s 206 %s 196 C%s 176 60 168 26 150Z") % (
            f(S * 0.75), f(S), f(S + 14), f(S + 20), f(S + 20), f(S + waist), f(S + hip), f(S + hip),
            f(S + waist), f(S + 20), f(S + 20), f(S + 14), f(S), f(S * 0.75))
        return path(d, cloth.base, cloth.line, 3)

    def torso_shade(self, cloth, S=None):
        S = S or self.S
        d = "M%s L%s L%s L%s C%s %sZ" % (pts(S - 26, 236), pts(S - 20, 700), pts(S + 4, 700), pts(S + 17, 262),
                                        pts(S + 17, 240), pts(S + 4, 222))
        return path(d, cloth.shade)


def hair_shine(hair, y=-96, span=62, w=8):
    lt = mix(hair, "#ffffff", 0.32)
    return path("M%s Q%s %s" % (pts(-span, y + 8), pts(0, y - 14), pts(span, y + 8)),
                stroke=lt, w=w, extra='stroke-dasharray="20 12" opacity="0.9"')


def strands(d, color, w=2.4):
    return path(d, stroke=color, w=w)


# ================================================================ rcpn
class Receptionist(Character):
    """夏若晴: gentle, polite and a little playful; company uniform."""
    key = "rcpn"
    height = 162
    S = 108
    HAIR = "#bf6b5c"
    HAIR_SH = "#9d5449"
    jacket = Cloth("#2c3e66", "#22304f", "#19233a")
    blouse = Cloth(PAPER, "#c9c3bb", "#8f8a84")
    scarf = Cloth("#9fd3ff", "#7cb3e0", "#4f7fa8")
    sleeve = jacket
    cuff = blouse
    roles = {"default": "clasp", "happy": "wave", "grin": "mouth", "think": "chin", "angry": "hips",
             "gesture": "present", "laugh": "mouth"}
    overrides = {
        "开心C": dict(eyes="smile", mouth="grin", brows="soft", marks=["sparkle"], arms="vsign"),
        "普通A": dict(mouth="smile"),
        "生气A": dict(mouth="pout", eyes="sharp", blush=1),
        "pose1": dict(mouth="smile"),
        "pose2": dict(eyes="smile", mouth="smile", gaze=(0, 0)),
    }

    def geo_extra(self):
        return dict(iris="#c0705a", iris_dk="#7a3d33", iris_lt="#f0b08a", brow=dark(self.HAIR_SH, 0.68), ew=27, eh=29,
                    ex=42, ey=30)

    def hair_back(self):
        H, HS = self.HAIR, self.HAIR_SH
        d = ("M-100 -40 C-112 -150 112 -150 100 -40 C108 30 116 110 108 160 C96 176 72 178 58 162 "
             "L-58 162 C-72 178 -96 176 -108 160 C-116 110 -108 30 -100 -40Z")
        return path(d, HS, LINE, 3)

    def body(self):
        j, b, sc = self.jacket, self.blouse, self.scarf
        S = self.S
        o = [self.torso(j), self.torso_shade(j)]
        o.append(path("M-30 158 L30 158 L0 330Z", b.base, b.line, 2.5))
        # lapels
        for s in (-1, 1):
            o.append(path("M%s L%s L%s L%s L%s Z" % (pts(s * 30, 160), pts(s * 64, 196), pts(s * 46, 234),
                                                     pts(s * 60, 246), pts(0, 336)),
                          j.shade, j.line, 3))
        o.append(path("M0 336 L0 700", stroke=j.line, w=3))
        for y in (380, 436):
            o.append(circle(-12, y, 6, "#ffd9b8", "#b08a6a", 2))
        # neck scarf
        o.append(path("M-30 160 Q0 182 30 160 L26 176 Q0 196 -26 176Z", sc.base, sc.line, 2.5))
        o.append(path("M-4 184 L-30 248 L-6 240 L2 190Z", sc.base, sc.line, 2.5))
        o.append(path("M4 184 L24 252 L4 246 L-2 190Z", sc.shade, sc.line, 2.5))
        o.append(ellipse(0, 184, 11, 9, sc.base, sc.line, 2.5))
        # name badge
        o.append(path("M%s h46 v20 h-46Z" % pts(50, 262), PAPER, "#6b6f7a", 2.5))
        o.append(path("M%s h46 v6 h-46Z" % pts(50, 262), "#4fb3bf"))
        o.append(path("M%s h30" % pts(58, 276), stroke="#6b6f7a", w=2.5))
        # pocket line
        o.append(path("M-92 392 L-40 386", stroke=j.line, w=3))
        return "".join(o)

    def hair_front(self):
        H, HS = self.HAIR, self.HAIR_SH
        o = []
        # side ponytail over the left shoulder (viewer's right)
        tail = ("M62 104 C96 120 118 170 112 230 C108 280 124 320 104 352 C96 330 84 340 80 352 "
                "C70 320 86 280 82 238 C78 190 66 150 50 128Z")
        o.append(path(tail, H, LINE, 3))
        o.append(path("M84 150 C100 190 98 240 96 300", stroke=HS, w=3))
        o.append(path("M90 250 C96 280 104 300 104 340", stroke=HS, w=2.5))
        o.append(ellipse(62, 118, 16, 13, "#9fd3ff", "#4f7fa8", 2.5))
        cap = ("M-96 92 C-106 40 -110 -20 -102 -56 C-92 -116 -40 -134 10 -132 C72 -130 110 -92 104 -30 "
               "C104 20 100 70 92 100 L82 62 C78 24 76 -6 70 -22 "
               "Q60 -12 52 -2 Q44 -22 30 -30 Q24 -12 12 0 Q4 -24 -12 -38 Q-30 -14 -50 -6 "
               "Q-54 -26 -64 -34 Q-70 -10 -74 12 C-78 44 -84 70 -96 92Z")
        o.append(path(cap, H, LINE, 3))
        o.append(path("M70 -22 Q82 -70 40 -110 Q90 -84 90 -20 L86 30 Z", HS))
        o.append(path("M-64 -34 Q-60 -80 -20 -112 Q-84 -90 -86 -20 L-84 40Z", mix(H, HS, 0.5)))
        o.append(strands("M-12 -38 Q10 -80 40 -100 M-50 -6 Q-40 -60 -10 -96", HS))
        o.append(hair_shine(H, -98, 58))
        # hair clip
        o.append(path("M-78 -40 l26 -10 l4 9 l-26 10Z", "#ffd9b8", "#b08a6a", 2.5))
        return "".join(o)


# ================================================================ ldpl
class LeadPlanner(Character):
    """顾行舟: serious and tired lead planner; glasses, shirt and cardigan."""
    key = "ldpl"
    fem = False
    height = 181
    S = 128
    arm_w = 48
    face_kind = "male"
    HAIR = "#55506e"
    HAIR_SH = "#3d3952"
    cardigan = Cloth("#c9c3bb", "#aaa399", "#6f6a63")
    shirt = Cloth("#cfe6f8", "#a9cce8", "#5f86a8")
    sleeve = cardigan
    cuff = shirt
    roles = {"default": "down", "happy": "chest", "grin": "behind", "think": "chin", "angry": "fist",
             "gesture": "glasses", "laugh": "behind"}
    overrides = {
        "开心A": dict(mouth="smile", blush=0),
        "开心B": dict(mouth="talk", blush=0),
        "开心C": dict(eyes="closed_happy", brows="worried", mouth="grin", marks=[], blush=0),
        "普通A": dict(mouth="neutral", brows="flat"),
        "普通C": dict(eyes="half", gaze=(-6, 2), mouth="talk"),
        "pose1": dict(mouth="neutral", brows="flat"),
        "pose2": dict(eyes="half", brows="stern", mouth="neutral"),
        "pose3": dict(mouth="smile", blush=0),
        "害羞B": dict(eyes="closed", mouth="wavy", blush=2, arms="behind"),
        "生气A": dict(mouth="grit"),
        "大图A": dict(eyes="smile", mouth="smile", blush=0),
        "大图B": dict(eyes="half", brows="stern", mouth="neutral", gaze=(0, 1), arms="glasses"),
    }

    def geo_extra(self):
        return dict(ew=24, eh=19, lash=4.5, ex=40, ey=30, iris="#4a5a86", iris_dk="#2c3e66", iris_lt="#8fa6d0",
                    brow=dark(self.HAIR_SH, 0.68), brow_w=6.5)

    def face_w(self):
        return 89

    def under_eyes(self, e):
        g = self.geo
        o = []
        for s in (-1, 1):
            x = s * g["ex"]
            o.append(path("M%s Q%s %s" % (pts(x - s * 14, g["ey"] + 22), pts(x, g["ey"] + 28),
                                          pts(x + s * 18, g["ey"] + 20)), stroke="#e2a98c", w=2.4))
        return "".join(o)

    def hair_back(self):
        return path("M-96 -30 C-108 -150 108 -150 96 -30 L98 40 L-98 40Z", self.HAIR_SH, LINE, 3)

    def body(self):
        c, sh = self.cardigan, self.shirt
        o = [self.torso(c, hip=10), self.torso_shade(c)]
        o.append(path("M-34 154 L34 154 L4 330 L-4 330Z", sh.base, sh.line, 2.5))
        o.append(path("M0 176 L0 330", stroke=sh.line, w=2))
        for y in (214, 262):
            o.append(circle(4, y, 3.5, "#ffffff", sh.line, 1.5))
        for s in (-1, 1):
            o.append(path("M%s L%s L%sZ" % (pts(s * 30, 148), pts(s * 56, 192), pts(s * 6, 180)),
                          sh.base, sh.line, 2.5))
        # cardigan front edges and buttons
        o.append(path("M-40 160 L-6 336 L-6 700 M40 160 L6 336 L6 700", c.base, c.line, 3))
        o.append(path("M-40 160 L-6 336 L-6 700 L-24 700 L-24 340Z", c.base))
        o.append(path("M40 160 L6 336 L6 700 L30 700 L30 340Z", c.shade))
        o.append(path("M-40 160 L-6 336 L-6 700 M40 160 L6 336 L6 700", stroke=c.line, w=3))
        for y in (370, 420):
            o.append(circle(-16, y, 6, "#6b6f7a", "#3f424a", 2))
        # lanyard and staff card
        o.append(path("M-30 166 L-14 300 M30 166 L14 300", stroke="#4fb3bf", w=5))
        o.append(path("M-20 296 h40 v52 h-40Z", PAPER, "#6b6f7a", 2.5))
        o.append(path("M-20 296 h40 v12 h-40Z", "#4fb3bf"))
        o.append(path("M-12 322 h24 M-12 334 h16", stroke="#6b6f7a", w=2.5))
        # pocket
        o.append(path("M60 380 h44 v36 h-44", stroke=c.line, w=3))
        return "".join(o)

    def hair_front(self):
        H, HS = self.HAIR, self.HAIR_SH
        cap = ("M-98 40 C-104 0 -110 -50 -98 -84 C-84 -124 -40 -140 6 -138 C60 -138 104 -110 106 -60 "
               "C110 -20 102 20 96 44 L88 10 L84 -16 Q74 -6 66 6 Q62 -20 52 -32 Q40 -6 26 8 Q24 -22 10 -36 "
               "Q-2 -8 -18 4 Q-18 -24 -30 -36 Q-44 -12 -58 0 Q-58 -22 -70 -32 Q-80 -10 -84 12 L-90 30Z")
        o = [path(cap, H, LINE, 3)]
        o.append(path("M-40 -136 Q-36 -160 -14 -164 Q-22 -150 -18 -138Z", H, LINE, 3))
        o.append(path("M20 -140 Q40 -160 62 -150 Q44 -146 40 -134Z", H, LINE, 3))
        o.append(path("M84 -16 Q90 -70 50 -116 Q104 -90 100 -30 L96 30Z", HS))
        o.append(strands("M-30 -36 Q-20 -80 10 -110 M26 8 Q30 -50 60 -96 M-58 0 Q-60 -50 -40 -100", HS))
        o.append(hair_shine(H, -104, 56, 7))
        return "".join(o)

    def accessory(self, e):
        g = self.geo
        ey = g["ey"] + 2
        o = ['<defs><linearGradient id="ldplglass" gradientUnits="userSpaceOnUse" x1="-70" y1="%s" x2="70" y2="%s">'
             '<stop offset="0" stop-color="#ffffff" stop-opacity="0.45"/>'
             '<stop offset="1" stop-color="#9fd3ff" stop-opacity="0.15"/></linearGradient></defs>'
             % (f(ey - 26), f(ey + 26))]
        for s in (-1, 1):
            x = s * 42
            o.append('<rect x="%s" y="%s" width="68" height="44" rx="11" fill="url(#ldplglass)" '
                     'stroke="#4a4e5a" stroke-width="3.5"/>' % (f(x - 34), f(ey - 22)))
            o.append(path("M%s l14 -14 M%s l6 -6" % (pts(x - 22, ey + 10), pts(x - 6, ey + 12)),
                          stroke="#ffffff", w=3, extra='opacity="0.7"'))
            o.append(path("M%s L%s" % (pts(s * 76, ey - 8), pts(s * 90, ey - 12)), stroke="#4a4e5a", w=3.5))
        o.append(path("M-8 %s Q0 %s 8 %s" % (f(ey - 6), f(ey - 11), f(ey - 6)), stroke="#4a4e5a", w=3.5))
        return "".join(o)


# ================================================================ tstr
class Tester(Character):
    """唐小乐: cheerful tester who likes an easy day; hoodie, headphones round the neck."""
    key = "tstr"
    fem = False
    height = 175
    S = 126
    arm_w = 52
    face_kind = "male"
    HAIR = "#e8a66a"
    HAIR_SH = "#c9864e"
    hoodie = Cloth("#ff8f7a", "#e67563", "#a4483b")
    sleeve = hoodie
    cuff = Cloth("#e67563", "#d0604f", "#a4483b")
    roles = {"default": "pockets", "happy": "behind", "grin": "thumb", "think": "chin", "angry": "hips",
             "gesture": "behind2", "laugh": "behind"}
    overrides = {
        "普通A": dict(mouth="smile"),
        "pose1": dict(mouth="smile"),
        "pose2": dict(eyes="closed_happy", mouth="cat", brows="soft"),
        "开心A": dict(mouth="laugh"),
        "害羞A": dict(eyes="down", gaze=(-9, 4), mouth="wavy", blush=2, arms="behind"),
        "害羞B": dict(eyes="squeeze", mouth="open_smile", blush=2, arms="behind"),
        "伤感B": dict(mouth="cry", arms="pockets"),
    }

    def geo_extra(self):
        return dict(ew=25, eh=22, lash=4.5, ex=40, ey=30, iris="#4fb3bf", iris_dk="#2f7d86", iris_lt="#a8e4ea",
                    brow="#a86c3c", brow_w=6)

    def face_w(self):
        return 88

    def hair_back(self):
        return path("M-96 -30 C-108 -150 108 -150 96 -30 L96 50 L-96 50Z", self.HAIR_SH, LINE, 3)

    def behind_neck(self):
        h = self.hoodie
        return path("M-84 176 C-96 130 -60 112 -30 118 L30 118 C60 112 96 130 84 176 Q0 214 -84 176Z",
                    h.shade, h.line, 3)

    def body(self):
        h = self.hoodie
        o = [self.torso(h, hip=10), self.torso_shade(h)]
        o.append(path("M-40 158 Q0 200 40 158 Q0 184 -40 158Z", dark(h.base, 0.7), h.line, 3))
        # drawstrings
        o.append(path("M-16 184 L-22 300 M16 184 L24 290", stroke=CREAM, w=4))
        o.append(path("M-16 184 L-22 300 M16 184 L24 290", stroke=h.line, w=1, extra='opacity="0.4"'))
        o.append(circle(-22, 304, 5, "#c9c3bb", "#6b6f7a", 2))
        o.append(circle(24, 294, 5, "#c9c3bb", "#6b6f7a", 2))
        # a simple chest stripe
        o.append(path("M-100 250 L-44 250 M44 250 L100 250", stroke=CREAM, w=7))
        o.append(self.pocket())
        # headphones round the neck
        o.append(path("M-66 168 Q0 226 66 168", stroke="#19233a", w=16))
        o.append(path("M-66 168 Q0 226 66 168", stroke="#2c3e66", w=10))
        for s in (-1, 1):
            o.append(ellipse(s * 70, 166, 24, 28, "#2c3e66", "#19233a", 3))
            o.append(ellipse(s * 72, 166, 14, 18, "#4fb3bf", "#2f7d86", 2.5))
            o.append(ellipse(s * 76, 160, 4, 6, "#a8e4ea"))
        return "".join(o)

    def pocket(self):
        h = self.hoodie
        return path("M-84 410 L84 410 L106 540 L-106 540Z", h.shade, h.line, 3) + \
            path("M-84 410 L84 410", stroke=h.line, w=4)

    def arms(self, pose):
        back, front = Character.arms(self, pose)
        if pose == "pockets":
            back.append(self.pocket())
        return back, front

    def hair_front(self):
        H, HS = self.HAIR, self.HAIR_SH
        cap = ("M-100 50 L-106 10 L-124 -8 L-106 -40 L-124 -74 L-96 -90 L-102 -124 L-62 -122 L-46 -152 "
               "L-10 -134 L18 -160 L36 -130 L72 -148 L76 -114 L112 -110 L102 -80 L124 -58 L104 -36 L118 -4 "
               "L98 14 L100 50 L90 20 L82 -12 Q72 0 66 12 Q60 -14 48 -26 Q38 -2 24 8 Q20 -22 6 -32 "
               "Q-6 -4 -20 6 Q-22 -20 -36 -30 Q-48 -8 -62 2 Q-64 -20 -74 -28 Q-84 -4 -88 18Z")
        o = [path(cap, H, LINE, 3)]
        o.append(path("M6 -140 Q24 -192 58 -178 Q30 -172 22 -136Z", H, LINE, 3))
        o.append(path("M82 -12 Q92 -70 54 -118 L76 -114 L112 -110 L102 -80 L124 -58 L104 -36 L118 -4 L98 14Z",
                      HS))
        o.append(path("M82 -12 Q92 -70 54 -118", stroke=LINE, w=0.01))
        o.append(strands("M-36 -30 Q-30 -80 -4 -112 M24 8 Q30 -50 52 -100", HS))
        o.append(hair_shine(H, -104, 56, 7))
        return "".join(o)


# ================================================================ plnr
class Planner(Character):
    """白芷: lively, quick-tongued planner; rose twin tails, teal jacket."""
    key = "plnr"
    height = 158
    S = 102
    arm_w = 40
    HAIR = "#e86a8a"
    HAIR_SH = "#c64f70"
    jacket = Cloth("#4fb3bf", "#3f98a3", "#2a6670")
    top = Cloth(CREAM, "#f0dcc4", "#b09a80")
    sleeve = jacket
    cuff = Cloth("#3f98a3", "#358690", "#2a6670")
    roles = {"default": "down", "happy": "vsign", "grin": "wave", "think": "chin", "angry": "hips",
             "gesture": "hipv", "laugh": "hips"}
    overrides = {
        "普通A": dict(mouth="smirk"),
        "pose1": dict(mouth="smirk"),
        "pose2": dict(eyes="sharp", brows="stern", mouth="talk", gaze=(0, 0)),
        "害羞A": dict(arms="chest"),
        "生气A": dict(mouth="shout"),
        "大图B": dict(arms="chin"),
    }

    def geo_extra(self):
        return dict(ew=27, eh=28, ex=41, ey=30, lash=5.5, iris="#e8705a", iris_dk="#a8453a", iris_lt="#ffc0a0",
                    brow=dark(self.HAIR_SH, 0.68), brow_w=5)

    def hair_back(self):
        H, HS = self.HAIR, self.HAIR_SH
        o = []
        for s in (-1, 1):
            d = ("M%s C%s %s %s C%s %s %s L%s L%s L%s L%s C%s %s %s C%s %s %sZ" % (
                pts(s * 80, -96), pts(s * 160, -118), pts(s * 186, -30), pts(s * 176, 70),
                pts(s * 170, 150), pts(s * 184, 230), pts(s * 164, 310), pts(s * 150, 262), pts(s * 140, 318),
                pts(s * 128, 270), pts(s * 112, 300), pts(s * 130, 200), pts(s * 140, 130), pts(s * 128, 60),
                pts(s * 120, 0), pts(s * 104, -40), pts(s * 84, -60)))
            o.append(path(d, H, LINE, 3))
            o.append(path("M%s C%s %s %s" % (pts(s * 120, -80), pts(s * 160, -20), pts(s * 150, 120),
                                             pts(s * 150, 250)), stroke=HS, w=3))
            o.append(path("M%s C%s %s %sZ" % (pts(s * 176, 70), pts(s * 170, 150), pts(s * 184, 230),
                                             pts(s * 164, 310)), HS))
        o.append(path("M-96 -30 C-108 -150 108 -150 96 -30 L94 70 L-94 70Z", HS, LINE, 3))
        return "".join(o)

    def body(self):
        j, t = self.jacket, self.top
        o = [self.torso(j, waist=-10, hip=2), self.torso_shade(j)]
        o.append(path("M-44 158 L44 158 L48 700 L-48 700Z", t.base, t.line, 2.5))
        o.append(path("M-30 160 Q0 190 30 160", stroke=t.line, w=2.5))
        o.append(path("M30 200 L48 220 L48 700 L30 700Z", t.shade))
        # pendant
        o.append(path("M-22 172 Q0 214 22 172", stroke="#6b6f7a", w=1.8))
        o.append(path("M0 206 l8 10 l-8 10 l-8 -10Z", "#ff8f7a", "#a8453a", 2))
        for s in (-1, 1):
            o.append(path("M%s L%s L%s L%s L%s Z" % (pts(s * 44, 156), pts(s * 72, 188), pts(s * 58, 210),
                                                     pts(s * 66, 226), pts(s * 48, 330)),
                          j.shade, j.line, 3))
        o.append(path("M-48 330 L-48 700 M48 330 L48 700", stroke=j.line, w=3))
        o.append(path("M-94 380 L-56 380", stroke=j.line, w=3))
        # a planner's pen clipped to the pocket
        o.append(path("M74 356 L74 396", stroke="#2c3e66", w=6))
        o.append(path("M66 380 h40", stroke=j.line, w=3))
        return "".join(o)

    def hair_front(self):
        H, HS = self.HAIR, self.HAIR_SH
        cap = ("M-94 70 C-104 20 -108 -40 -98 -80 C-86 -122 -40 -138 2 -138 C50 -138 96 -120 104 -70 "
               "C110 -30 104 20 94 70 L84 36 L80 -4 L68 -18 L60 -2 L50 -20 L36 -8 L24 -24 L10 -4 L-2 -24 "
               "L-16 -6 L-28 -24 L-42 -4 L-54 -22 L-66 -6 L-76 -16 L-82 12Z")
        o = [path(cap, H, LINE, 3)]
        o.append(path("M-8 -136 Q-34 -178 -6 -184 Q-18 -168 6 -138Z", H, LINE, 3))
        o.append(path("M80 -4 Q94 -70 50 -120 Q104 -100 100 -40 L92 50Z", HS))
        o.append(strands("M-28 -24 Q-20 -80 10 -112 M24 -24 Q30 -70 56 -106", HS))
        o.append(hair_shine(H, -102, 60))
        # ties at the root of each tail
        for s in (-1, 1):
            x, y = s * 94, -84
            o.append(path("M%s L%s L%sZ M%s L%s L%sZ" % (pts(x, y), pts(x + s * 26, y - 22), pts(x + s * 30, y + 8),
                                                        pts(x, y), pts(x - s * 6, y - 30), pts(x + s * 18, y - 28)),
                          "#2c3e66", "#19233a", 2.5))
            o.append(circle(x, y, 8, "#2c3e66", "#19233a", 2.5))
        # star clip
        o.append(path("M-62 -52 l5 10 l11 1 l-8 7 l3 11 l-10 -6 l-10 6 l3 -11 l-8 -7 l11 -1Z",
                      "#fff6e8", "#ff8f7a", 2.5))
        return "".join(o)


# ================================================================ grcr
class Shopkeeper(Character):
    """王大福: round, friendly owner of the corner shop; apron and headband."""
    key = "grcr"
    fem = False
    height = 170
    S = 148
    arm_w = 58
    face_kind = "round"
    HAIR = "#6b6f7a"
    HAIR_SH = "#555962"
    shirt = Cloth(PAPER, "#d9d3cb", "#8f8a84")
    apron = Cloth("#4a6396", "#3c5280", "#25345a")
    sleeve = shirt
    roles = {"default": "down", "happy": "thumb", "grin": "thumb", "think": "chin", "angry": "hips",
             "gesture": "thumb", "laugh": "thumb"}
    overrides = {
        "开心A": dict(blush=1, mouth="laugh"),
        "普通A": dict(eyes="smile", mouth="smile", blush=1),
        "pose1": dict(eyes="smile", mouth="smile", blush=1),
        "pose2": dict(eyes="closed_happy", mouth="grin", brows="soft", blush=1),
        "pose3": dict(eyes="closed_happy", mouth="open_smile", blush=1, arms="wave"),
    }

    def geo_extra(self):
        return dict(ew=19, eh=16, lash=4, ex=42, ey=28, iris="#6e5a66", iris_dk="#3a2e3a", iris_lt="#a8909a",
                    brow="#555962", brow_w=8, head_r=108)

    def face_w(self):
        return 102

    def mouth_y(self):
        return 96

    def nose(self):
        return path("M2 50 Q14 56 10 66 Q4 70 -4 66", stroke="#e8a98a", w=3)

    def hair_back(self):
        return path("M-100 -20 C-110 -150 110 -150 100 -20 L100 20 L-100 20Z", self.HAIR_SH, LINE, 3)

    def torso(self, cloth, S=None, waist=0, hip=0):
        S = S or self.S
        d = ("M-28 150 C-70 164 -%s 170 -%s 196 C-%s 210 -%s 240 -%s 280 C-%s 360 -%s 430 -%s 520 L-%s 700 "
             "L%s 700 L%s 520 C%s 430 %s 360 %s 280 C%s 240 %s 210 %s 196 C%s 170 70 164 28 150Z") % (
            f(S * 0.8), f(S), f(S + 14), f(S + 18), f(S + 18), f(S + 26), f(S + 32), f(S + 26), f(S + 16),
            f(S + 16), f(S + 26), f(S + 32), f(S + 26), f(S + 18), f(S + 18), f(S + 14), f(S), f(S * 0.8))
        return path(d, cloth.base, cloth.line, 3)

    def body(self):
        s, a = self.shirt, self.apron
        S = self.S
        o = [self.torso(s), self.torso_shade(s)]
        # polo collar
        for k in (-1, 1):
            o.append(path("M%s L%s L%sZ" % (pts(k * 30, 150), pts(k * 62, 186), pts(k * 4, 196)),
                          s.base, s.line, 2.5))
        o.append(path("M0 190 L0 250", stroke=s.line, w=2.5))
        o.append(circle(0, 224, 4, CREAM, s.line, 1.5))
        # apron bib, straps and pocket
        bib = ("M-84 270 L84 270 C92 330 104 400 %s 460 C%s 560 %s 640 %s 700 L-%s 700 C-%s 640 -%s 560 "
               "-%s 460 C-104 400 -92 330 -84 270Z") % (f(S + 20), f(S + 30), f(S + 26), f(S + 16), f(S + 16),
                                                      f(S + 26), f(S + 30), f(S + 20))
        o.append(path(bib, a.base, a.line, 3))
        o.append(path("M60 290 C70 380 96 440 %s 470 L%s 700 L%s 700 C%s 600 %s 500 84 270Z" % (
            f(S + 16), f(S + 16), f(S + 28), f(S + 30), f(S + 24)), a.shade))
        o.append(path("M-84 272 L-112 190 M84 272 L112 190", stroke=a.line, w=18))
        o.append(path("M-84 272 L-112 190 M84 272 L112 190", stroke=a.base, w=12))
        o.append(path("M-60 360 h120 v70 h-120Z", a.shade, a.line, 3))
        o.append(path("M0 360 v70", stroke=a.line, w=3))
        o.append(path("M-40 340 L-40 372", stroke="#ff8f7a", w=7))
        o.append(path("M-40 340 L-40 372", stroke="#a4483b", w=1.2))
        o.append(path("M-140 460 Q0 480 140 460", stroke=mix(a.base, "#ffffff", 0.3), w=3,
                      extra='stroke-dasharray="10 8"'))
        return "".join(o)

    def one_arm(self, p, k, a):
        kind = self.hand_kind or k
        sh, el, wr = p
        mid = ((sh[0] + el[0]) / 2, (sh[1] + el[1]) / 2)
        w = self.arm_w
        out = tube([mid, el, wr], w - 8, SKIN, LINE, SKIN_SH)
        out += tube([sh, mid], w + 4, self.shirt.base, self.shirt.line, self.shirt.shade)
        from pt_draw import angle_of
        ang = a if a is not None else angle_of(el, wr)
        out.append(hand(wr[0], wr[1], ang, kind, 1.45))
        return out

    def cross_arms(self):
        return Character.cross_arms(self)

    def hair_front(self):
        H, HS = self.HAIR, self.HAIR_SH
        o = [path("M-104 14 C-112 -60 -80 -130 0 -132 C80 -130 112 -60 104 14 L96 -16 Q0 -44 -96 -16Z",
                  H, LINE, 3)]
        o.append(path("M60 -40 Q80 -90 40 -124 Q104 -100 100 -10 L96 -16Z", HS))
        o.append(path("M-104 14 L-96 -16 L-94 20Z M104 14 L96 -16 L94 20Z", HS, LINE, 2.5))
        # headband tied at the side
        o.append(path("M-108 -40 Q0 -72 108 -40 L106 -18 Q0 -48 -106 -18Z", "#ff8f7a", "#a4483b", 3))
        o.append(path("M-60 -52 Q0 -66 60 -52", stroke=CREAM, w=3, extra='stroke-dasharray="8 10"'))
        o.append(path("M104 -34 L136 -56 L132 -26Z M104 -30 L138 -14 L118 2Z", "#ff8f7a", "#a4483b", 3))
        o.append(circle(106, -30, 9, "#e67563", "#a4483b", 3))
        return "".join(o)

    def accessory(self, e):
        return path("M-32 76 Q-16 62 0 70 Q16 62 32 76 Q18 84 0 77 Q-18 84 -32 76Z", "#6b6f7a", "#44474f", 2.5)


# ================================================================ artr
class Artist(Character):
    """林雾: quiet, shy concept artist; long hair over one eye, big sweater, a stylus."""
    key = "artr"
    brow_sides = (1,)
    height = 160
    S = 100
    arm_w = 48
    HAIR = "#44527f"
    HAIR_SH = "#33406a"
    sweater = Cloth("#b9a7e6", "#9d8acc", "#5e4f8a")
    sleeve = sweater
    roles = {"default": "stylus", "happy": "stylus", "grin": "mouth", "think": "pen_chin", "angry": "stylus",
             "gesture": "pen_chin", "laugh": "mouth"}
    overrides = {
        "普通A": dict(mouth="tiny", brows="soft", gaze=(-3, 2)),
        "pose1": dict(mouth="tiny", brows="soft", gaze=(-3, 2)),
        "pose2": dict(eyes="open", gaze=(-6, -5), brows="soft", mouth="o"),
        "pose3": dict(eyes="smile", mouth="smile", blush=2, arms="mouth"),
        "开心A": dict(mouth="smile", blush=2),
        "开心B": dict(mouth="soft", blush=2),
        "伤感A": dict(eyes="sad", gaze=(0, 4), marks=["gloom"]),
        "害羞A": dict(arms="stylus"),
        "害羞B": dict(eyes="down", gaze=(-8, 5), mouth="tiny", blush=3, marks=["sweat"], arms="mouth"),
        "惊讶A": dict(mouth="o"),
        "大图A": dict(mouth="soft", blush=2),
        "大图B": dict(eyes="open", gaze=(-6, -4), mouth="tiny", brows="flat", arms="pen_chin"),
    }

    def geo_extra(self):
        return dict(ew=26, eh=28, ex=41, ey=31, lash=5, iris="#5a86c0", iris_dk="#2c3e66", iris_lt="#9fd3ff",
                    brow=dark(self.HAIR_SH, 0.68), brow_w=5.5)

    def hair_back(self):
        d = ("M-100 -40 C-114 -152 114 -152 100 -40 C110 60 120 200 124 330 C126 380 120 420 112 450 "
             "L-112 450 C-120 420 -126 380 -124 330 C-120 200 -110 60 -100 -40Z")
        return path(d, self.HAIR_SH, LINE, 3) + path("M-110 440 L-96 420 L-84 450 M84 450 L96 420 L110 440",
                                                      stroke=LINE, w=2)

    def body(self):
        s = self.sweater
        S = self.S
        d = ("M-30 150 C-70 164 -%s 176 -%s 214 C-%s 250 -%s 320 -%s 420 L-%s 700 L%s 700 L%s 420 "
             "C%s 320 %s 250 %s 214 C%s 176 70 164 30 150Z") % (
            f(S + 10), f(S + 26), f(S + 34), f(S + 34), f(S + 30), f(S + 26), f(S + 26), f(S + 30), f(S + 34),
            f(S + 34), f(S + 26), f(S + 10))
        o = [path(d, s.base, s.line, 3)]
        o.append(path("M%s C%s %s %s L%s L%sZ" % (pts(S - 10, 230), pts(S + 4, 300), pts(S + 4, 400), pts(S, 700),
                                                 pts(S + 26, 700), pts(S + 30, 420)), s.shade))
        o.append(path("M-40 160 Q0 196 40 160 L44 176 Q0 214 -44 176Z", s.shade, s.line, 3))
        for x in (-50, 50):
            o.append(path("M%s q-8 20 0 40 q8 20 0 40 q-8 20 0 40 q8 20 0 40 q-8 20 0 40 q8 20 0 40" %
                          pts(x, 220), stroke=s.shade, w=4))
        o.append(path("M-112 640 Q0 660 112 640", stroke=s.line, w=3))
        return "".join(o)

    def one_arm(self, p, k, a):
        out = tube(p, self.arm_w, self.sweater.base, self.sweater.line, self.sweater.shade)
        from pt_draw import angle_of
        x, y = p[-1]
        ang = angle_of(p[-2], p[-1])
        paw = group([path("M-26 -6 C-30 20 -20 34 0 34 C20 34 30 20 26 -6Z", self.sweater.base,
                          self.sweater.line, 3),
                     path("M-20 18 C-10 26 10 26 20 18", stroke=self.sweater.shade, w=3),
                     path("M-10 32 C-10 42 10 42 10 32", SKIN, LINE, 2.5)],
                    "translate(%s %s) rotate(%s)" % (f(x), f(y), f(ang)))
        out.append(paw)
        return out

    def arm_extra(self, pose, p, layer):
        if pose == "stylus" and p[-1][0] > 0:
            return [self.stylus((14, 340), (-6, 240))]
        if pose == "pen_chin" and p[-1][0] > 0:
            return [self.stylus((56, 236), (20, 118))]
        return []

    def stylus(self, a, b):
        return (path("M%s L%s" % (pts(*a), pts(*b)), stroke="#3f424a", w=11) +
                path("M%s L%s" % (pts(*a), pts(*b)), stroke="#6b6f7a", w=6) +
                circle(b[0], b[1], 4, "#4fb3bf", "#2f7d86", 2))

    def arms(self, pose):
        back, front = Character.arms(self, pose)
        if pose == "stylus":
            # the stylus sits between the two sleeves
            front = front[:-1] + [front[-1]]
        return back, front

    def hair_front(self):
        H, HS = self.HAIR, self.HAIR_SH
        cap = ("M-100 130 C-108 60 -112 -20 -102 -64 C-90 -118 -40 -136 8 -134 C64 -132 106 -100 104 -30 "
               "C104 40 102 100 98 150 L88 110 C84 60 82 14 74 -16 Q66 -2 58 8 Q54 -16 44 -26 "
               "Q38 -10 30 -2 C14 8 -2 26 -16 46 C-26 60 -36 68 -48 76 Q-46 64 -50 58 "
               "Q-58 68 -68 72 Q-70 62 -72 54 C-78 76 -84 100 -100 130Z")
        o = []
        for s in (-1, 1):
            lock = "M%s C%s %s %s L%s L%s L%s C%s %s %sZ" % (
                pts(s * 74, 40), pts(s * 96, 130), pts(s * 104, 230), pts(s * 96, 330), pts(s * 86, 300),
                pts(s * 78, 340), pts(s * 68, 300), pts(s * 70, 220), pts(s * 66, 140), pts(s * 60, 70))
            o.append(path(lock, H, LINE, 3))
            o.append(path("M%s C%s %s %s" % (pts(s * 78, 100), pts(s * 86, 160), pts(s * 86, 220),
                                             pts(s * 84, 290)), stroke=HS, w=2.5))
        o.append(path(cap, H, LINE, 3))
        o.append(path("M74 -16 Q86 -70 46 -116 Q104 -96 100 -30 L94 110Z", HS))
        o.append(strands("M30 -2 Q-10 -60 -50 -100 M-14 54 Q-50 -10 -80 -60 M44 -26 Q40 -70 60 -104", HS))
        o.append(hair_shine(H, -100, 60))
        return "".join(o)


# ================================================================ boss
class Boss(Character):
    """陆振声: the company's confident CEO in his forties; dark suit, open collar."""
    key = "boss"
    fem = False
    height = 183
    S = 136
    arm_w = 52
    face_kind = "square"
    HAIR = "#4a4e5a"
    HAIR_SH = "#35383f"
    suit = Cloth("#3e3a46", "#2b2730", "#1b181f")
    shirt = Cloth(PAPER, "#d9d3cb", "#8f8a84")
    sleeve = suit
    cuff = shirt
    roles = {"default": "down", "happy": "chest", "grin": "thumb", "think": "chin", "angry": "fist",
             "gesture": "cross", "laugh": "chest"}
    overrides = {
        "开心A": dict(eyes="closed_happy", mouth="grin", brows="normal", blush=0),
        "普通A": dict(eyes="sharp", brows="stern", mouth="smirk"),
        "pose1": dict(eyes="sharp", brows="stern", mouth="smirk"),
        "pose2": dict(eyes="sharp", brows="stern", mouth="neutral"),
        "pose3": dict(eyes="smile", brows="normal", mouth="open_smile", blush=0),
    }

    def geo_extra(self):
        return dict(ew=23, eh=17, lash=4.5, ex=40, ey=30, iris="#5b6f8a", iris_dk="#2c3e66", iris_lt="#9fb6d0",
                    brow=dark(self.HAIR_SH, 0.68), brow_w=8)

    def face_w(self):
        return 90

    def under_eyes(self, e):
        g = self.geo
        o = []
        for s in (-1, 1):
            x = s * (g["ex"] + g["ew"] + 5)
            o.append(path("M%s l%s 4 M%s l%s -1" % (pts(x, g["ey"] + 2), f(s * 8), pts(x, g["ey"] + 8),
                                                    f(s * 7)), stroke="#e2a98c", w=2))
            o.append(path("M%s Q%s %s" % (pts(s * 20, 68), pts(s * 28, 78), pts(s * 27, 90)),
                          stroke="#edb597", w=2.2))
        return "".join(o)

    def mouth_y(self):
        return 88

    def nose(self):
        # a trimmed beard on the chin, then the nose
        return (path("M-18 109 Q0 102 18 109 Q13 123 0 125 Q-13 123 -18 109Z", "#6b6f7a", "#44474f", 2.5) +
                path("M4 52 Q10 62 2 68", stroke="#e0a283", w=3))

    def hair_back(self):
        return path("M-94 -20 C-106 -150 106 -150 94 -20 L92 40 L-92 40Z", self.HAIR_SH, LINE, 3)

    def body(self):
        s, sh = self.suit, self.shirt
        o = [self.torso(s, waist=0, hip=8), self.torso_shade(s)]
        o.append(path("M-36 150 L36 150 L14 330 L-14 330Z", sh.base, sh.line, 2.5))
        o.append(path("M-20 156 Q0 190 20 156 L10 200 Q0 206 -10 200Z", SKIN_SH))
        for k in (-1, 1):
            o.append(path("M%s L%s L%sZ" % (pts(k * 34, 146), pts(k * 62, 198), pts(k * 14, 212)),
                          sh.base, sh.line, 2.5))
            o.append(path("M%s L%s L%s L%s L%s Z" % (pts(k * 40, 160), pts(k * 76, 204), pts(k * 58, 236),
                                                     pts(k * 74, 250), pts(k * 14, 400)),
                          s.shade, s.line, 3))
        o.append(path("M-14 400 L-14 700", stroke=s.line, w=3))
        o.append(circle(-2, 440, 7, "#2b2730", "#1b181f", 2))
        # pocket square and lapel pin
        o.append(path("M-106 300 h46", stroke=s.line, w=3))
        o.append(path("M-100 300 L-92 280 L-84 292 L-76 278 L-68 300Z", "#ff8f7a", "#a4483b", 2.5))
        o.append(circle(62, 262, 6, "#4fb3bf", "#2f7d86", 2.5))
        return "".join(o)

    def hair_front(self):
        H, HS = self.HAIR, self.HAIR_SH
        cap = ("M-96 30 C-104 -20 -106 -80 -90 -110 C-70 -146 -10 -158 40 -148 C90 -138 110 -100 104 -40 "
               "C104 -10 100 10 96 30 L88 -10 C82 -40 72 -60 40 -68 C10 -74 -30 -70 -60 -62 "
               "C-76 -52 -84 -32 -88 0Z")
        o = [path(cap, H, LINE, 3)]
        o.append(path("M72 -60 Q80 -110 30 -142 Q104 -124 100 -40 L96 24 L88 -10Z", HS))
        o.append(path("M-96 30 L-88 0 C-86 -20 -82 -40 -72 -54 L-98 -40Z", "#8f8b8a", LINE, 2.5))
        o.append(path("M96 30 L88 -10 C86 -30 80 -46 74 -56 L100 -40Z", "#7a7775", LINE, 2.5))
        o.append(strands("M-60 -62 Q-30 -120 30 -140 M-20 -70 Q10 -120 60 -132 M20 -68 Q50 -100 84 -104", HS, 3))
        o.append(path("M10 -70 Q-10 -46 0 -24", stroke=H, w=5))
        o.append(path("M10 -70 Q-10 -46 0 -24", stroke=LINE, w=1.5))
        o.append(hair_shine(H, -120, 50, 7))
        return "".join(o)

CAST = {}
for cls in (Receptionist, LeadPlanner, Tester, Planner, Shopkeeper, Artist, Boss):
    CAST[cls.key] = cls()

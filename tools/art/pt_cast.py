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
        "chin": ("f", [(S - 4, 212), (S + 8, 400), (40, 196)], "fist", 160),
        "glasses": ("f", [(S - 4, 212), (S + 6, 400), (44, 160)], "point", 154),
        "mouth": ("f", [(S - 4, 212), (S + 6, 400), (36, 178)], "open", 160),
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


def mirror(spec):
    layer, p, k, a = spec
    return (layer, [(-x, y) for x, y in p], k, (-a if a is not None else None))


POSE_ARMS = {  # which arm does what: (viewer-left arm, viewer-right arm)
    "down": ("down", "down"),
    "chest": ("down", "chest"),
    "wave": ("down", "wave"),
    "point": ("down", "point"),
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
        self.dy = (170 - self.height) * 1.4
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
        specs = [mirror(arm_pose(lname, self.S)), arm_pose(rname, self.S)]
        for layer, p, k, a in specs:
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
        S, w = self.S, self.arm_w
        out = []
        out += arm([(-S + 4, 212), (-S - 14, 360), (58, 338)], w, self.sleeve, "none", None, self.cuff)
        out.append(hand(64, 336, -100, "fist"))
        out += arm([(S - 4, 212), (S + 14, 372), (-52, 362)], w, self.sleeve, "none", None, self.cuff)
        out.append(hand(-60, 360, 100, "fist"))
        return out

    # -- drawing
    def figure(self, e, pose):
        back, front = self.arms(pose)
        g = self.geo
        parts = [self.hair_back(), self.neck(), self.body(), "".join(back), self.ears(),
                 self.face_base()]
        parts.append(self.face_parts(e))
        parts.append(self.hair_front())
        parts.append(self.accessory(e))
        parts.append("".join(front))
        for m in e.get("marks", []):
            parts.append(F.mark(m, g))
        return "".join(parts)

    def face_parts(self, e):
        g = self.geo
        o = []
        o.append(F.blush(g, max(e.get("blush", 0), 1 if self.fem and e.get("blush", 0) == 0 else 0)
                         if self.fem else e.get("blush", 0)))
        for s in (-1, 1):
            o.append(F.eye(s * g["ex"], g["ey"], s, g, e["eyes"], e.get("gaze", (0, 0)), e.get("teary", False)))
        o.append(self.under_eyes(e))
        for s in (-1, 1):
            o.append(F.brow(s * (g["ex"] + 2), g["ey"] - g["eh"] - 16, s, g, e["brows"]))
        o.append(self.nose())
        o.append(F.mouth(e["mouth"], self.mouth_x(), self.mouth_y(), self.mouth_scale()))
        if e.get("tears"):
            o.append(F.tears(g, e["tears"]))
        return "".join(o)

    def under_eyes(self, e):
        return ""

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
    roles = {"default": "down", "happy": "wave", "grin": "mouth", "think": "chin", "angry": "hips",
             "gesture": "chest", "laugh": "mouth"}
    overrides = {
        "开心C": dict(eyes="closed_happy", mouth="cat", brows="soft", marks=["sparkle"]),
        "普通A": dict(mouth="smile"),
        "生气A": dict(mouth="pout", eyes="sharp", blush=1),
        "pose1": dict(mouth="smile"),
        "pose2": dict(eyes="smile", mouth="smile", gaze=(0, 0)),
    }

    def geo_extra(self):
        return dict(iris="#c0705a", iris_dk="#7a3d33", iris_lt="#f0b08a", brow=self.HAIR_SH, ew=27, eh=29,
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


#@@CHARS@@

CAST = {}
for cls in (Receptionist, LeadPlanner, Tester, Planner, Shopkeeper, Artist, Boss):
    CAST[cls.key] = cls()

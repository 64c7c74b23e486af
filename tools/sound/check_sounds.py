#!/usr/bin/env python3
"""Checks the game's sound files: every cue the game plays is present,
decodes, has a sensible length, sits at its group's loudness (EBU R128, when
ffmpeg is there to measure it) under the common peak ceiling, loops cleanly
where it loops, and the whole set stays small.

    tools/sound/check_sounds.py [SOUND_DIR]     (default: assets/sound)

Exit status 0 when everything passes; each fault is printed.
"""
import os
import re
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402

MUSIC = ["OP曲", "love", "开场", "自宅", "商店", "结束", "rcpn曲", "ldpl曲", "plnr曲"]
LOOPING = ["love", "开场", "自宅", "商店", "rcpn曲", "ldpl曲", "plnr曲"]
EFFECTS = ["翻页", "打击", "交易成功", "电话铃声", "人群", "关门", "晚上", "猫叫声",
           "敲门", "关门2", "过渡音", "早晨鸟叫", "闹钟", "轿车开锁", "打击2"]
CUE_WORDS = {
    "rcpn": ["啊啦", "第一次见", "唉斗", "莫", "抱歉", "哈", "笑声"],
    "ldpl": ["残念", "真的吗", "捏", "叹气", "正解", "加油", "还可以", "大丈夫", "好玩吗"],
    "tstr": ["鸡丝", "嘿嘿", "叹气", "谢谢", "哇", "嚎叫", "哼", "真的吗", "OK", "唉", "厉害"],
    "plnr": ["将将", "候啦", "哼", "哇", "不可原谅", "等一下", "我说"],
    "artr": ["谁", "不要看我", "相信", "发现自己"],
}
VOICES = [k + "_" + w for k, ws in CUE_WORDS.items() for w in ws] + ["谢谢惠顾"]

OP_SECONDS = 3468 / 30  # the opening movie: 3468 frames at 30 fps
MAX_TOTAL = 15 * 1024 * 1024
# Loudness targets (LUFS, as make_sounds.sh masters them) and the peak every decoded file stays
# under: three sounds at -10 dBFS add up to 0.95 of full scale, so the mix never clips.
TARGET = {"bgm": -23, "se": -23, "voice": -21}
AMBIENCES = {"人群": -28, "晚上": -28, "早晨鸟叫": -28}
HITS = {"打击", "打击2"}  # heard once with their ring-out: measured as one hit, then silence
TOLERANCE_LU = {"bgm": 1.0, "se": 1.0, "voice": 1.5}  # a cue of one short syllable is mostly peak
PEAK_CEILING_DB = -10.0


def sox_info(path):
    out = subprocess.run(["soxi", path], capture_output=True, text=True)
    if out.returncode:
        return None
    info = {}
    for line in out.stdout.splitlines():
        if ":" in line:
            k, v = line.split(":", 1)
            info[k.strip()] = v.strip()
    return info


def decode(path):
    """Decode the whole file to 16-bit mono samples (a real decode, not just the header)."""
    out = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-"],
                         capture_output=True)
    if out.returncode:
        return None
    n = len(out.stdout) // 2
    return struct.unpack("<%dh" % n, out.stdout[: n * 2])


def stats(path):
    out = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True)
    rms = pk = None
    for line in out.stderr.splitlines():
        if line.startswith("RMS lev dB"):
            rms = float(line.split()[3])
        elif line.startswith("Pk lev dB"):
            pk = float(line.split()[3])
    return rms, pk


def seam_ok(samples, rate):
    """The jump from the last sample back to the first must look like any other
    step of the signal, not a click."""
    step = [abs(samples[i + 1] - samples[i]) for i in range(0, len(samples) - 1, 7)]
    step.sort()
    typical = step[int(len(step) * 0.999)] + 1
    jump = abs(samples[0] - samples[-1])
    # neither edge may fade to silence (a loop must be playing all the way through)
    w = int(rate * 0.05)
    mean = sum(x * x for x in samples[::13]) / len(samples[::13])
    e_end = sum(x * x for x in samples[-w:]) / w
    e_start = sum(x * x for x in samples[:w]) / w
    faded = min(e_end, e_start) < 1e-3 * mean
    return jump <= typical, jump, typical, faded


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "sound")
    faults = []
    total = 0
    rows = []
    measure_loudness = shutil.which("ffmpeg") is not None
    if not measure_loudness:
        print("(no ffmpeg: loudness targets not measured)")

    def check(kind, label, lo, hi):
        nonlocal total
        path = os.path.join(root, kind, label + ".ogg")
        if not os.path.isfile(path):
            faults.append("missing %s/%s.ogg" % (kind, label))
            return None
        total += os.path.getsize(path)
        info = sox_info(path)
        if info is None or not info.get("Sample Encoding", "").startswith("Vorbis"):
            faults.append("%s/%s: not Ogg Vorbis" % (kind, label))
            return None
        rate = int(info["Sample Rate"])
        chans = int(info["Channels"])
        if rate not in (22050, 44100):
            faults.append("%s/%s: sample rate %d" % (kind, label, rate))
        samples = decode(path)
        if not samples:
            faults.append("%s/%s: does not decode" % (kind, label))
            return None
        secs = len(samples) / rate
        if not lo <= secs <= hi:
            faults.append("%s/%s: %.2f s, expected %.1f..%.1f s" % (kind, label, secs, lo, hi))
        rms, pk = stats(path)
        if pk is None or pk > PEAK_CEILING_DB:
            faults.append("%s/%s: peak %s dBFS, above the %.0f dBFS ceiling" % (kind, label, pk, PEAK_CEILING_DB))
        if rms is None or rms < -45:
            faults.append("%s/%s: RMS %s dBFS, nearly silent" % (kind, label, rms))
        lufs = float("nan")
        if measure_loudness:
            lufs = loudness.measure(path, once=label in HITS)["I"]
            want = AMBIENCES.get(label, TARGET[kind]) if kind == "se" else TARGET[kind]
            # too quiet only when there was headroom left to make it louder
            held_back = lufs < want and pk is not None and pk > PEAK_CEILING_DB - 2
            if not abs(lufs - want) <= TOLERANCE_LU[kind] and not held_back:
                faults.append("%s/%s: %.1f LUFS, the target is %d" % (kind, label, lufs, want))
        rows.append((kind, label, secs, rate, chans, rms, pk, lufs, os.path.getsize(path)))
        return samples, rate, rms

    for label in MUSIC:
        if label == "OP曲":
            r = check("bgm", label, OP_SECONDS - 0.05, OP_SECONDS + 0.05)
        else:
            r = check("bgm", label, 30, 92)
        if r:
            samples, rate, rms = r
            if label in LOOPING:
                ok, jump, typical, faded = seam_ok(samples, rate)
                if not ok:
                    faults.append("bgm/%s: loop seam jumps %d (typical step %d)" % (label, jump, typical))
                if faded:
                    faults.append("bgm/%s: loops but fades to silence at an edge" % label)
    for label in EFFECTS:
        r = check("se", label, 0.15, 10)
        if r and label == "晚上":
            ok, jump, typical, faded = seam_ok(r[0], r[1])
            if not ok or faded:
                faults.append("se/晚上: ambience does not loop cleanly")
    for label in VOICES:
        check("voice", label, 0.15, 3.5)

    # the loudest music, effect and voice together stay under full scale
    worst = sum(max((10 ** (r[6] / 20) for r in rows if r[0] == kind and r[6] is not None), default=0)
                for kind in ("bgm", "se", "voice"))
    if worst >= 1:
        faults.append("the loudest music, effect and voice peak at %.2f of full scale together" % worst)

    # stray files that no cue uses
    expected = {("bgm", m) for m in MUSIC} | {("se", e) for e in EFFECTS} | {("voice", v) for v in VOICES}
    for kind in ("bgm", "se", "voice"):
        d = os.path.join(root, kind)
        for f in sorted(os.listdir(d)) if os.path.isdir(d) else []:
            if not (f.endswith(".ogg") and (kind, f[:-4]) in expected):
                faults.append("unexpected file %s/%s" % (kind, f))

    print("%-6s %-16s %8s %6s %3s %7s %7s %6s %8s" % ("kind", "label", "seconds", "rate", "ch", "RMS dB", "pk dB", "LUFS", "bytes"))
    for kind, label, secs, rate, chans, rms, pk, lufs, size in rows:
        print("%-6s %-16s %8.2f %6d %3d %7.1f %7.1f %6.1f %8d" % (kind, label, secs, rate, chans, rms, pk, lufs, size))
    print("loudest music + effect + voice peaks together: %.2f of full scale" % worst)
    print("files: %d of %d, total %.2f MB (limit 15 MB)" % (len(rows), len(expected), total / 1048576))
    if total > MAX_TOTAL:
        faults.append("total size %.2f MB exceeds 15 MB" % (total / 1048576))
    for f in faults:
        print("FAULT:", f)
    print("OK" if not faults else "%d fault(s)" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

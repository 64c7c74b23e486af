#!/usr/bin/env python3
"""Loudness of the game's sounds, by EBU R128 (ffmpeg's ebur128 meter), and mastering to a target.

    loudness.py measure [--once] FILE...        integrated loudness, loudness range, true peak
    loudness.py master IN OUT LUFS CEILING [--loop] [--once]
    loudness.py figures FILE...                 also spectral centroid and spread (for comparisons)

`master` sets the integrated loudness to LUFS and keeps every sample under CEILING dBFS with a
look-ahead limiter (true peak then stays within 1 dB of it). A looping piece is limited as two
copies end to end and the second copy kept, so the limiter's gain at the loop point is the same
on both sides and the seam stays clean. Clips shorter than the meter's 400 ms blocks are measured
as if repeated, which is how a listener hears a short cue against the music; with --once (the
hits, which are heard one at a time with their ring-out) a clip is measured as played once and
followed by a second of silence.
"""
import json
import re
import subprocess
import sys

FFMPEG = ["ffmpeg", "-nostdin", "-hide_banner", "-nostats"]


def _probe_seconds(path):
    out = subprocess.run(["soxi", "-D", path], capture_output=True, text=True)
    return float(out.stdout.strip() or 0)


def measure(path, once=False):
    """{'I': LUFS, 'LRA': LU, 'TP': dBTP} of a file; once: as played once, then silence."""
    repeat = 0
    secs = _probe_seconds(path)
    if secs < 1.2 and not once:
        repeat = int(1.2 / max(secs, 0.05)) + 1
    meter = ("apad=pad_dur=1," if once else "") + "ebur128=peak=true"
    cmd = FFMPEG + (["-stream_loop", str(repeat)] if repeat else []) + [
        "-i", path, "-af", meter, "-f", "null", "-"]
    err = subprocess.run(cmd, capture_output=True, text=True).stderr
    summary = err[err.rfind("Summary:"):]
    def grab(name):
        m = re.search(r"\b" + name + r":\s+(-?[\d.]+|-inf)", summary)
        return float(m.group(1)) if m else float("nan")
    return {"I": grab("I"), "LRA": grab("LRA"), "TP": grab("Peak")}


def spectral(path):
    """Mean spectral centroid and spread in Hz over the frames that are not near silence."""
    cmd = FFMPEG + ["-v", "error", "-i", path, "-ac", "1", "-af",
                    "aspectralstats=win_size=4096,ametadata=mode=print:file=-",
                    "-f", "null", "-"]
    out = subprocess.run(cmd, capture_output=True, text=True).stdout
    frames, cur = [], {}
    for line in out.splitlines():
        if line.startswith("frame:"):
            if cur:
                frames.append(cur)
            cur = {}
        elif "=" in line:
            k, v = line.rsplit("=", 1)
            try:
                cur[k.rsplit(".", 1)[-1]] = float(v)
            except ValueError:
                pass
    if cur:
        frames.append(cur)
    if not frames:
        return {"centroid": float("nan"), "spread": float("nan")}
    loudest = max(f.get("mean", 0) for f in frames)
    live = [f for f in frames if f.get("mean", 0) > loudest * 0.01] or frames
    return {k: sum(f[k] for f in live) / len(live) for k in ("centroid", "spread")}


def master(src, dst, lufs, ceiling_db, loop=False, once=False):
    limit = 10 ** (ceiling_db / 20)
    samples = int(subprocess.run(["soxi", "-s", src], capture_output=True, text=True).stdout.strip())
    gain = lufs - measure(src, once)["I"]
    for _ in range(6):
        chain = "volume=%.3fdB,alimiter=limit=%.5f:attack=2:release=80:level=disabled:latency=1" % (gain, limit)
        pre = ["-stream_loop", "1"] if loop else []
        if loop:
            chain += ",atrim=start_sample=%d:end_sample=%d,asetpts=N/SR/TB" % (samples, 2 * samples)
        subprocess.run(FFMPEG + ["-v", "error", "-y"] + pre + ["-i", src, "-af", chain, "-c:a", "pcm_s16le",
                                                               "-bitexact", dst], check=True)
        miss = lufs - measure(dst, once)["I"]
        if abs(miss) < 0.2:
            break
        gain += miss * (1.5 if miss > 0 else 1)  # a limiter takes back part of every gain


def main(argv):
    if len(argv) >= 2 and argv[1] in ("measure", "figures"):
        once = "--once" in argv[2:]
        for path in [a for a in argv[2:] if a != "--once"]:
            m = measure(path, once)
            if argv[1] == "figures":
                m.update(spectral(path))
            print(json.dumps({"file": path, **{k: round(v, 1) for k, v in m.items()}}, ensure_ascii=False))
        return 0
    if len(argv) >= 6 and argv[1] == "master":
        master(argv[2], argv[3], float(argv[4]), float(argv[5]), "--loop" in argv[6:], "--once" in argv[6:])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""The game's sound as a player hears it: the real game in a real (virtual) X window, with SDL's
disk audio driver writing the final mix to a file, played through part of the opening, the title
(with a panel's page-turn effect over the music) and the first lines of chapter one, two of which
speak.

Measured on the mix:
- no sample reaches full scale, anywhere;
- for each voice cue: the voice's own level, and the music under it. The mixer logs the frame each
  cue starts on (ORROWEN_SOUND_LOG); the voice file, decoded, is subtracted from the mix there,
  which leaves exactly what played under the voice. The voice must stand MARGIN_DB above it;
- the music's volume while it makes room for a voice glides: from one mixed block to the next it
  moves by at most MAX_STEP_DB (the mixer logs every volume it is given);
- the opening's song, decoded on its own and lined up with the mix, is what the mix holds over
  MUSIC_S seconds once its volume is still and nothing else sounds, at that volume: nothing of it
  left out, repeated or out of order.

usage: mix_test.py GAME [ASSET_DIR]      exit 77 (skipped) without Xvfb, xdotool, import or sox
"""
import array
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xdrive  # noqa: E402

RATE = 44100
MARGIN_DB = 8.0        # voice RMS over the RMS of the ducked music under it
ATTACK_S = 0.3         # the music is still gliding down this long after a voice starts
BLOCK = 1024           # frames the mixer mixes at a time
SEARCH_BLOCKS = 8      # how many blocks before the logged one a voice may have started (twice that after)
# The mixer takes a new volume per block, and the game hands it one every 1/60 s: the curve itself
# moves at most 1.1 dB per block, but a busy frame loop can put three updates into one block.
MAX_STEP_DB = 2.5
MUSIC_S = 3            # seconds of the opening's song compared with the file
MUSIC_RESIDUE_DB = -30  # what may be left of the mix once the song is taken out, below the song
LOAD_ROW = (930, 360)  # the title menu's load row
TITLE_PANEL_CLOSE = (1021, 132)

expect, failures = xdrive.expect, xdrive.failures


def db(x):
    return 20 * math.log10(max(x, 1e-9))


def rms(xs):
    return math.sqrt(sum(v * v for v in xs) / max(1, len(xs))) / 32768


def decode(path):
    """A cue's file as the mixer plays it: 16-bit mono at 44.1 kHz."""
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-r", str(RATE), "-"],
                         capture_output=True, check=True).stdout
    a = array.array("h")
    a.frombytes(raw)
    return a


def play(game_bin, raw, log):
    d = xdrive.Display(1150, 900)
    g = xdrive.Game(d, game_bin, extra_env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": raw, "ORROWEN_SOUND_LOG": log})
    try:
        if not expect(g.wait_screen("LOGO", 20) is not None, "the game starts"):
            return False
        # The opening and its song start about 14 s after the logo; hear 8 s of it, then skip.
        opening = g.wait_event("opening", 60)
        if not expect(opening is not None, "the opening starts"):
            return False
        g.wait_drawn(opening["t"] + 8, opening["n"], timeout=20)
        if not expect(xdrive.skip_to_title(g) is not None, "the skip button leads to the title"):
            return False
        ready = g.wait_event("menu_ready", 10)
        g.wait_still(ready["n"] if ready else 0)
        mark = g.mark()
        g.click(*LOAD_ROW)  # a page turn over the title music
        shown = g.wait_event("panel_ready", 10, mark)
        expect(shown is not None, "the load row opens its panel")
        g.wait_still(shown["n"] if shown else mark)
        mark = g.mark()
        g.click(*TITLE_PANEL_CLOSE)
        back = g.wait_event("menu_shown", 10, mark)
        g.wait_still(back["n"] if back else mark)
        if not xdrive.fill_creation(g, "Ann"):
            return False
        mark = g.mark()
        g.click(*xdrive.NEXT)
        asked = g.wait_event("confirm", 10, mark)
        g.wait_still(asked["n"] if asked else mark)
        mark = g.mark()
        g.click(*xdrive.CONFIRM)
        if not expect(g.wait_event("screen", 10, mark, label="第一章") is not None, "confirming starts the game"):
            return False
        line = g.wait_event("line", 20, mark, zs=1, i=0)
        if not expect(line is not None, "the chapter card leads to the first line"):
            return False
        # Lines 12 and 13 speak; the first decision is at line 15. Each line is heard for at least
        # 2.6 s, and once it is typed whole the space bar goes on.
        while line["i"] < 15:
            g.wait_drawn(line["t"] + 2.6, line["n"], timeout=20, typed=True)
            mark = g.mark()
            g.key("space")
            line = g.wait_event("line", 10, mark, zs=1, i=line["i"] + 1)
            if not expect(line is not None, "the space bar goes on to the next line"):
                return False
        g.wait_drawn(line["t"] + 2, line["n"], timeout=20)  # the last voice and the music's return are recorded whole
        return expect(g.proc.poll() is None, "the game is still running")
    finally:
        g.close()
        d.close()


def voice_cues(log):
    """(start candidates, cue) of every voice cue, in order, from the mixer's log."""
    out = []
    with open(log) as f:
        for line in f:
            p = line.split()
            if len(p) >= 6 and p[2] == "play" and p[3] == "2":
                out.append(((int(p[0]), int(p[1])), p[4]))
    return out


def biggest_music_step(log, windows):
    """The largest change of the music's volume from one mixed block to the next, in dB, while it
    makes room for a voice (frames [a, b) of `windows`); a music switch's own fades aside."""
    per_block = {}
    with open(log) as f:
        for line in f:
            p = line.split()
            if len(p) >= 6 and p[2] in ("volume", "play") and p[3] == "0":
                if any(a <= int(p[0]) < b for a, b in windows):
                    per_block[int(p[0]) // BLOCK] = float(p[5])
    blocks = sorted(per_block.items())
    steps = [abs(db(b) - db(a)) for (ka, a), (kb, b) in zip(blocks, blocks[1:]) if kb == ka + 1]
    return max(steps, default=0.0)


def decode_stereo(path, seconds):
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "2", "-r", str(RATE), "-",
                          "trim", "0", str(seconds)], capture_output=True, check=True).stdout
    a = array.array("h")
    a.frombytes(raw)
    return a


def still_music(log):
    """(start candidates, cue, volume, first frame) of the first MUSIC_S seconds of the first music
    cue in the mixer's log during which its volume stays as it is and no other cue plays."""
    entries = []
    with open(log) as f:
        for line in f:
            p = line.split()
            if len(p) >= 6:
                entries.append((int(p[0]), int(p[1]), p[2], int(p[3]), p[4], float(p[5])))
    play = next((e for e in entries if e[2] == "play" and e[3] == 0), None)
    if play is None:
        return None
    volume, since = play[5], play[1]
    for e in entries[entries.index(play) + 1:]:
        if e[0] - since >= (MUSIC_S + 1) * RATE:
            break
        if e[2] == "stop" and e[3] == 0 or e[2] == "play" and e[3] == 0:
            return None  # another song before it was ever still
        if e[3] == 0 and e[2] == "volume" and e[5] == volume:
            continue
        volume, since = (e[5] if e[3] == 0 and e[2] == "volume" else volume), max(e[1], since)
    return (play[0], play[1]), play[4], volume, since + BLOCK  # from the block after the last change


def measure_music(mix, start_candidates, song, first):
    """Lines the decoded song up with the mix (the block start that leaves the least of it), from
    frame `first` of the mix on, and returns (song dB, what is left dB, fitted gain)."""
    best = None
    n = MUSIC_S * RATE
    for start in sorted({c + k * BLOCK for c in start_candidates for k in range(-SEARCH_BLOCKS, 2 * SEARCH_BLOCKS + 1)}):
        at = first - start  # where the song is at mix frame `first`
        if start < 0 or at < 0 or 2 * (at + n) > len(song) or 2 * (first + n) > len(mix):
            continue
        part, ref = mix[2 * first:2 * (first + n)], song[2 * at:2 * (at + n)]
        rr = sum(v * v for v in ref) or 1
        gain = sum(a * b for a, b in zip(part, ref)) / rr
        left = rms([a - gain * b for a, b in zip(part, ref)])
        if best is None or left < best[1]:
            best = (db(rms(ref)), left, gain)
    return None if best is None else (best[0], db(best[1]), best[2])


def measure_voice(mix, start_candidates, until, voice):
    """Lines the decoded voice up with the mix (the start frame that leaves the least of it) and
    returns (voice dB, under dB, before dB, fitted gain)."""
    # A cue sounds from the start of a mixed block. The log names the block it was asked in, but on
    # a loaded machine the mixer can run some blocks ahead of or behind the game's call: every block
    # start near it is tried.
    starts = {c + k * BLOCK for c in start_candidates for k in range(-SEARCH_BLOCKS, 2 * SEARCH_BLOCKS + 1)}
    best = None
    for start in sorted(v for v in starts if v >= 0):
        n = min(len(voice), until - start, len(mix) // 2 - start)
        a0 = int(ATTACK_S * RATE)
        if n <= a0 + RATE // 10:
            continue
        ref = voice[a0:n]
        left = mix[2 * (start + a0):2 * (start + n):2]
        right = mix[2 * (start + a0) + 1:2 * (start + n):2]
        rr = sum(v * v for v in ref) or 1
        gain = sum(a * b for a, b in zip(left, ref)) / rr
        under = [l - r for l, r in zip(left, ref)] + [rt - r for rt, r in zip(right, ref)]
        u = rms(under)
        if best is None or u < best[1]:
            before = mix[2 * max(0, start - RATE // 2):2 * start]
            best = (db(rms(ref)), u, db(rms(before)), gain)
    if best is None:
        return None
    return best[0], db(best[1]), best[2], best[3]


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    game_bin = sys.argv[1]
    assets = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    missing = xdrive.missing_tools() + [t for t in ("sox",) if not shutil.which(t)]
    if missing:
        print("SKIPPED: the mix test needs %s (sh tools/setup.sh installs them)" % ", ".join(missing))
        return 77
    work = tempfile.mkdtemp(prefix="orrowen-mix-")
    raw, log = os.path.join(work, "mix.raw"), os.path.join(work, "sound.log")
    try:
        if not play(game_bin, raw, log):
            return 1
        mix = array.array("h")
        with open(raw, "rb") as f:
            mix.frombytes(f.read())
        seconds = len(mix) / 2 / RATE
        expect(seconds > 60, "the mix was recorded (%.1f s)" % seconds)
        full = sum(1 for v in mix if v >= 32767 or v <= -32768)
        peak = max(max(mix), -min(mix)) / 32768
        expect(full == 0, "no sample at full scale (%d at full scale; peak %.1f dBFS)" % (full, db(peak)))
        music = still_music(log)
        if expect(music is not None, "the opening's song plays, for %d s at a still volume with nothing else" % MUSIC_S):
            starts, cue, volume, first = music
            song = decode_stereo(os.path.join(assets, "sound", "bgm", cue + ".ogg"), (first - starts[0]) / RATE + MUSIC_S + 2)
            m = measure_music(mix, starts, song, first)
            if expect(m is not None, "%s: recorded long enough to compare" % cue):
                level, left, gain = m
                expect(left - level <= MUSIC_RESIDUE_DB and abs(gain - volume) < 0.02,
                       "%s: the mix is the song as the file decodes, at volume %.2f (fitted %.3f), %.1f dB left of it"
                       % (cue, volume, gain, left - level))
        cues = voice_cues(log)
        expect(len(cues) >= 2, "voice cues played: %s" % ", ".join(c for _, c in cues))
        for k, (starts, cue) in enumerate(cues):
            until = cues[k + 1][0][0] if k + 1 < len(cues) else len(mix) // 2
            voice = decode(os.path.join(assets, "sound", "voice", cue + ".ogg"))
            m = measure_voice(mix, starts, until, voice)
            if not expect(m is not None, "%s: long enough to measure" % cue):
                continue
            v, under, before, gain = m
            expect(abs(gain - 1) < 0.05, "%s: the voice lines up with the mix (fitted gain %.3f)" % (cue, gain))
            expect(v - under >= MARGIN_DB,
                   "%s: voice %.1f dBFS RMS, music under it %.1f (before it %.1f): %.1f dB above, at least %.0f"
                   % (cue, v, under, before, v - under, MARGIN_DB))
        # from a voice's start until the music is back (voice, hold 250 ms, release 600 ms)
        windows = [(st[0], st[1] + len(decode(os.path.join(assets, "sound", "voice", c + ".ogg"))) + int(0.9 * RATE))
                   for st, c in cues]
        step = biggest_music_step(log, windows)
        expect(0 < step <= MAX_STEP_DB, "the music glides under the voices: at most %.2f dB from one block to the next" % step)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

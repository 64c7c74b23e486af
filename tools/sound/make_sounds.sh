#!/bin/bash
# Rebuilds every sound of Orrowen into assets/sound/ (bgm/, se/, voice/).
#
#   tools/sound/make_sounds.sh            # everything
#   tools/sound/make_sounds.sh bgm|se|voice
#   tools/sound/make_sounds.sh se|voice LABEL...   # only these cues (the others stay as they are)
#   tools/sound/make_sounds.sh compare    # music figures: our own instruments against the GM bank
#
# Needs (installed here when missing): g++, sox, espeak-ng (Mandarin voice), oggenc
# (vorbis-tools), fluidsynth with the FluidR3 General MIDI bank (fluid-soundfont-gm), ffmpeg.
# The music is composed by orrosynth.cpp, which writes each piece both as a score (MIDI) and
# rendered by its own instruments; the score is played by fluidsynth (MUSIC=orrosynth keeps our
# own instruments instead). Effects come from orrosynth.cpp; spoken cues from espeak-ng (Mandarin,
# pinyin input), shaped per character with sox. Everything is then mastered to its group's
# loudness (EBU R128) under a common peak ceiling by loudness.py, see docs/SOUND.md.
set -euo pipefail

WHAT="${1:-all}"
ONLY=("${@:2}")
need="g++ sox vorbis-tools ffmpeg python3"
[[ $WHAT == bgm || $WHAT == se || $WHAT == voice || $WHAT == compare ]] || WHAT=all
[[ $WHAT == all || $WHAT == bgm || $WHAT == compare ]] && need="$need fluidsynth fluid-soundfont-gm"
[[ $WHAT == all || $WHAT == se || $WHAT == voice ]] && need="$need espeak-ng"
sh "$(dirname "$0")/../install_packages.sh" $need

HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT="$ROOT/assets/sound"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export LC_ALL=C.UTF-8

# repeatable output: fixed dither seed in sox, fixed stream serial in oggenc
sox() { command sox -R -V1 "$@"; }
oggenc() { command oggenc -s 16071 "$@"; }

# Loudness targets (integrated, LUFS) and the peak ceiling every file stays under (dBFS). Three
# sounds at the ceiling add up to 0.95 of full scale, so music + effect + voice never clip.
CEILING=-11.5
BGM_LUFS=-23
SE_LUFS=-23
AMBIENCE_LUFS=-28   # 人群 晚上 早晨鸟叫: a backdrop, not an event
VOICE_LUFS=-21
VOICE_CEILING=-12   # speech decoded from Vorbis overshoots its limiter a little more
MUSIC="${MUSIC:-gm}"
SOUNDFONT=/usr/share/sounds/sf2/FluidR3_GM.sf2
LOOPING="love 开场 自宅 商店 rcpn曲 ldpl曲 plnr曲"
master() { python3 "$HERE/loudness.py" master "$@"; }
# wanted LABEL: true when every cue is being made, or LABEL is one of those named on the command line
wanted() { [[ ${#ONLY[@]} -eq 0 || " ${ONLY[*]} " == *" $1 "* ]]; }
# The hits are heard once, a thump and its ring-out, never back to back: they are measured as one
# hit followed by silence (the other short cues are measured as if repeated, see loudness.py).
HITS="打击 打击2"

mkdir -p "$OUT/bgm" "$OUT/se" "$OUT/voice"
g++ -O2 -std=c++20 -o "$WORK/orrosynth" "$HERE/orrosynth.cpp"
SYN="$WORK/orrosynth"
W="$WORK/wav"
mkdir -p "$W/bgm" "$W/se" "$W/voice"

# ---------------------------------------------------------------- music
loops() { [[ " $LOOPING " == *" $1 "* ]]; }

# gm_render NAME OUT.wav: plays the piece's score with the GM bank, then gives it the length the
# composer gave it: a loop's tail (reverb, ringing notes) is folded back onto its start, a piece
# that plays once is cut there with a fade, exactly as orrosynth does with its own rendering.
gm_render() {
    local name=$1 out=$2 frames
    frames=$(soxi -s "$W/bgm/$name.wav")
    fluidsynth -ni -q -F "$WORK/$name.fs.wav" -r 44100 -g 0.5 -o audio.file.format=float \
        -o synth.chorus.active=0 -o synth.reverb.room-size=0.62 -o synth.reverb.damp=0.35 \
        -o synth.reverb.width=0.9 -o synth.reverb.level=0.75 "$SOUNDFONT" "$W/bgm/$name.mid" >/dev/null
    if loops "$name"; then
        sox "$WORK/$name.fs.wav" "$WORK/$name.head.wav" trim 0 "${frames}s"
        sox "$WORK/$name.fs.wav" "$WORK/$name.tail.wav" trim "${frames}s"
        sox -m -v 1 "$WORK/$name.head.wav" -v 1 "$WORK/$name.tail.wav" -e floating-point -b 32 "$out"
    else
        sox "$WORK/$name.fs.wav" -e floating-point -b 32 "$out" trim 0 "${frames}s" fade t 200s "${frames}s" 2.5
    fi
}

# make_music KIND(gm|orrosynth) DIR: every piece rendered by that kind and mastered into DIR.
make_music() {
    local kind=$1 dir=$2 name src
    mkdir -p "$dir"
    for name in love 开场 自宅 商店 结束 rcpn曲 ldpl曲 plnr曲 OP曲; do
        src="$W/bgm/$name.wav"
        if [[ $kind == gm ]]; then src="$WORK/$name.gm.wav"; gm_render "$name" "$src"; fi
        ( flag=(); loops "$name" && flag=(--loop)
          master "$src" "$dir/$name.wav" "$BGM_LUFS" "$CEILING" "${flag[@]}" ) &
    done
    wait
}

if [[ $WHAT == all || $WHAT == bgm || $WHAT == compare ]]; then
    pids=()
    for piece in love 开场 自宅 商店 结束 rcpn曲 ldpl曲 plnr曲 OP曲; do
        "$SYN" "$W" bgm "$piece" >/dev/null & pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p"; done
fi
if [[ $WHAT == compare ]]; then
    make_music orrosynth "$WORK/m-orrosynth"
    make_music gm "$WORK/m-gm"
    printf "%-8s %-10s %7s %6s %7s %9s %9s\n" piece render LUFS LRA dBTP centroid spread
    for name in love 开场 自宅 商店 结束 rcpn曲 ldpl曲 plnr曲 OP曲; do
        for kind in orrosynth gm; do
            python3 "$HERE/loudness.py" figures "$WORK/m-$kind/$name.wav" |
                python3 -c 'import json,sys; d=json.load(sys.stdin); print("%-8s %-10s %7.1f %6.1f %7.1f %9.0f %9.0f" % (sys.argv[1], sys.argv[2], d["I"], d["LRA"], d["TP"], d["centroid"], d["spread"]))' "$name" "$kind"
        done
    done
    exit 0
fi
if [[ $WHAT == all || $WHAT == bgm ]]; then
    make_music "$MUSIC" "$WORK/mastered"
    for f in "$WORK"/mastered/*.wav; do
        oggenc -Q -q 2 -o "$OUT/bgm/$(basename "$f" .wav).ogg" "$f"
    done
fi

# ---------------------------------------------------------------- effects
if [[ $WHAT == all || $WHAT == se ]]; then
    "$SYN" "$W" se
    if wanted 人群; then
    # 人群: crowd murmur — many overlapping speakers, far away in a hall
    phrases=(
        "jin1 tian1 tian1 qi4 zhen1 bu2 cuo4 a"
        "ni3 chi1 fan4 le ma wo3 hai2 mei2 you3"
        "zhe4 ge4 duo1 shao3 qian2 ya"
        "zuo2 tian1 de hui4 kai1 de tai4 jiu3 le"
        "ting1 shuo1 xin1 lai2 le yi2 ge4 ren2"
        "wo3 men5 xia4 ban1 yi4 qi3 qu4 ba"
        "na4 bian1 de cai4 hao3 xiang4 geng4 hao3 chi1"
        "ni3 kan4 jian4 wo3 de shou3 ji1 le ma"
        "ming2 tian1 yao4 jiao1 bao4 gao4 le"
        "hao3 de hao3 de mei2 wen4 ti2"
        "zhe4 yang4 bu4 xing2 ba zai4 xiang3 xiang3"
        "ha1 ha1 ni3 zhen1 hui4 shuo1 hua4"
    )
    voices=(m1 f2 m3 f4 m5 f1 m7 f3 m2 f5 m4 m6)
    mixargs=()
    for i in "${!phrases[@]}"; do
        for rep in 0 1; do
            n=$((i * 2 + rep))
            v=${voices[$(( (i + rep * 5) % ${#voices[@]} ))]}
            pitch=$(( 25 + (n * 37) % 50 ))
            speed=$(( 150 + (n * 29) % 60 ))
            espeak-ng -v "cmn-latn-pinyin+$v" -p "$pitch" -s "$speed" -w "$WORK/c$n.raw.wav" "${phrases[$i]}" 2>/dev/null
            delay=$(awk -v n="$n" 'BEGIN{printf "%.2f", (n * 0.53) % 5.2}')
            gain=$(awk -v n="$n" 'BEGIN{printf "%.2f", -4 - (n * 7) % 9}')
            sox "$WORK/c$n.raw.wav" -r 22050 "$WORK/c$n.wav" gain "$gain" pad "$delay" 0
            mixargs+=("$WORK/c$n.wav")
        done
    done
    sox -m "${mixargs[@]}" "$WORK/crowd_dry.wav" trim 0 6
    sox -n -r 22050 -c 1 "$WORK/room.wav" synth 6 brownnoise gain -28
    sox -m "$WORK/crowd_dry.wav" "$WORK/room.wav" "$W/se/人群.wav" \
        lowpass 2200 highpass 150 reverb 60 50 80 fade q 0.6 6 0.8 norm -1 gain -8
    fi
    for f in "$W"/se/*.wav; do
        name=$(basename "$f" .wav)
        wanted "$name" || continue
        (
            case $name in
                人群 | 早晨鸟叫) master "$f" "$WORK/se-$name.wav" "$AMBIENCE_LUFS" "$CEILING" ;;
                晚上) master "$f" "$WORK/se-$name.wav" "$AMBIENCE_LUFS" "$CEILING" --loop ;;
                *) flag=(); [[ " $HITS " == *" $name "* ]] && flag=(--once)
                   master "$f" "$WORK/se-$name.wav" "$SE_LUFS" "$CEILING" "${flag[@]}" ;;
            esac
            oggenc -Q -q 3 -o "$OUT/se/$name.ogg" "$WORK/se-$name.wav"
        ) &
    done
    wait
fi

# ---------------------------------------------------------------- voices
# Each speaker is an espeak-ng voice variant of our own (written below into a private copy of
# espeak-ng's data): pitch and pitch range, vocal-tract length (formant scale), breathiness,
# pitch flutter and the Klatt voice source, which buzzes less than the default one. The speaking
# rate goes to espeak-ng; sox then shapes the tone and puts the speaker in a room of their own.
ESDATA="$WORK/es"
variant() {  # variant KEY GENDER PITCH_BASE PITCH_TOP FORMANT% BREATH FLUTTER KLATT
    local f="$ESDATA/espeak-ng-data/voices/!v/orr_$1" k
    {
        printf 'language variant\nname orr_%s\ngender %s\npitch %s %s\n' "$1" "$2" "$3" "$4"
        for k in 0 1 2 3 4 5 6 7 8; do printf 'formant %d %d 100 %d\n' "$k" "$5" $((100 + $6 * 8)); done
        printf 'breath 0 %d %d %d %d %d %d %d\n' "$6" "$6" "$6" "$6" "$6" "$6" "$6"
        printf 'breathw 150 150 200 200 400 400 600 600\nflutter %d\nklatt %d\n' "$7" "$8"
    } >"$f"
}
# speaker KEY: espeak-ng speed, sox treble and bass (dB), room reverberance and size (%)
speaker() {
    case $1 in
        rcpn)  echo "138 1 -1 30 40" ;;   # receptionist: soft, warm, unhurried; the lobby
        plnr)  echo "182 3 -2 18 25" ;;   # planner: bright, quick, sharp; close by
        artr)  echo "118 -2 0 12 15" ;;   # concept artist: quiet, shy, breathy; very close
        ldpl)  echo "124 -1 3 35 55" ;;   # lead planner: low and measured; the meeting room
        tstr)  echo "170 2 1 22 30" ;;    # tester: loose and goofy, pitch all over the place
        clerk) echo "150 0 2 45 70" ;;    # the shop clerk at the till; the shop
    esac
}
make_variants() {
    mkdir -p "$ESDATA"
    cp -r "$(espeak-ng --version | sed -n 's/.*Data at: *//p')" "$ESDATA/espeak-ng-data"
    #       key   gender pitch     formant breath flutter klatt
    variant rcpn  female 178 282   108     3      36      3
    variant plnr  female 205 330   114     1      48      3
    variant artr  female 172 222   105     6      24      3
    variant ldpl  male    76 118    91     1      18      2
    variant tstr  male   108 196   100     2      70      2
    variant clerk male    96 142    97     2      30      2
}

espeak() { espeak-ng --path="$ESDATA" "$@"; }

# say KEY OUTNAME "pinyin" [extra sox effects...]
say() {
    local key=$1 out=$2 text=$3 spd tre bas; shift 3
    read -r spd tre bas _ < <(speaker "$key")
    spd=${SPEED:-$spd}
    espeak -v "cmn-latn-pinyin+orr_$key" -s "$spd" -w "$WORK/v.wav" "$text" 2>/dev/null
    sox "$WORK/v.wav" "$WORK/v2.wav" gain -6 silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse \
        highpass 80 lowpass 8000 treble "$tre" bass "$bas" "$@"
    cp "$WORK/v2.wav" "$out"
}

# finish_voice KEY IN OUT: the speaker's room, padding, 44.1 kHz (the mixer's own rate, so the
# game plays the file as it is), a gentle compressor (speech over music needs an even level),
# the voice loudness; then Ogg
finish_voice() {
    local rev size
    read -r _ _ _ rev size < <(speaker "$1")
    sox "$2" -r 44100 -c 1 "$WORK/f.wav" compand 0.005,0.12 6:-50,-50,-24,-18,0,-9 -3 \
        reverb "$rev" 50 "$size" 100 0 -6 pad 0.03 0.15
    master "$WORK/f.wav" "$WORK/fm.wav" "$VOICE_LUFS" "$VOICE_CEILING"
    oggenc -Q -q 5 -o "$3" "$WORK/fm.wav"
}

# laugh KEY OUT "syllable" n: a rhythmic laugh, each syllable a little lower and softer
laugh() {
    local key=$1 out=$2 syl=$3 n=$4 parts=() spd
    read -r spd _ < <(speaker "$key")
    for ((k = 0; k < n; k++)); do
        espeak -v "cmn-latn-pinyin+orr_$key" -p $((62 - k * 6)) -s $((spd + 40)) -w "$WORK/l$k.wav" "$syl" 2>/dev/null
        sox "$WORK/l$k.wav" "$WORK/lt$k.wav" silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse \
            trim 0 0.16 fade 0.005 0.16 0.05 gain $((-k * 2)) pad 0 0.07
        parts+=("$WORK/lt$k.wav")
    done
    sox "${parts[@]}" "$WORK/lg.wav" gain -6 highpass 80 lowpass 8000 tempo 0.95
    finish_voice "$key" "$WORK/lg.wav" "$out"
}

V="$OUT/voice"
if [[ $WHAT == all || $WHAT == voice ]]; then
    make_variants
    "$SYN" "$W" voice
    # Every cue from the voice table (tools/sound/voices.tsv): its speaker, the word its lines show,
    # the pinyin spoken for it, how it is made and any extra sox effects.
    while IFS=$'\t' read -r -u 3 label key shown text how extra; do
        [[ -z $label || $label == \#* ]] && continue
        wanted "$label" || continue
        read -ra fx <<<"${extra:-}"
        speed=""
        if [[ ${fx[0]:-} == speed=* ]]; then speed=${fx[0]#speed=}; fx=("${fx[@]:1}"); fi
        case $how in
            say)   SPEED=$speed say "$key" "$WORK/s.wav" "$text" "${fx[@]}"
                   finish_voice "$key" "$WORK/s.wav" "$V/$label.ogg" ;;
            laugh) read -ra syl <<<"$text"
                   laugh "$key" "$V/$label.ogg" "${syl[0]}" "${#syl[@]}" ;;
            synth) finish_voice "$key" "$W/voice/$label.wav" "$V/$label.ogg" ;;
            *)     echo "voices.tsv: $label: unknown way of making it: $how" >&2; exit 1 ;;
        esac
    done 3<"$HERE/voices.tsv"
fi

echo "sounds written to $OUT"

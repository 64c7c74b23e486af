#!/bin/bash
# Rebuilds every sound of Orrowen into assets/sound/ (bgm/, se/, voice/).
#
#   tools/sound/make_sounds.sh            # everything
#   tools/sound/make_sounds.sh bgm|se|voice
#
# Needs: g++, sox, espeak-ng (Mandarin voice), oggenc (vorbis-tools).
# Music and effects come from orrosynth.cpp; spoken cues from espeak-ng
# (Mandarin, pinyin input), shaped per character with sox.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT="$ROOT/assets/sound"
WHAT="${1:-all}"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export LC_ALL=C.UTF-8

# repeatable output: fixed dither seed in sox, fixed stream serial in oggenc
sox() { command sox -R "$@"; }
oggenc() { command oggenc -s 16071 "$@"; }

mkdir -p "$OUT/bgm" "$OUT/se" "$OUT/voice"
g++ -O2 -std=c++20 -o "$WORK/orrosynth" "$HERE/orrosynth.cpp"
SYN="$WORK/orrosynth"
W="$WORK/wav"
mkdir -p "$W/bgm" "$W/se" "$W/voice"

# ---------------------------------------------------------------- music
if [[ $WHAT == all || $WHAT == bgm ]]; then
    pids=()
    for piece in love 开场 自宅 商店 结束 rcpn曲 ldpl曲 plnr曲 OP曲; do
        "$SYN" "$W" bgm "$piece" & pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p"; done
    for f in "$W"/bgm/*.wav; do
        name=$(basename "$f" .wav)
        oggenc -Q -q 2 -o "$OUT/bgm/$name.ogg" "$f"
    done
fi

# ---------------------------------------------------------------- effects
if [[ $WHAT == all || $WHAT == se ]]; then
    "$SYN" "$W" se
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
    for f in "$W"/se/*.wav; do
        name=$(basename "$f" .wav)
        oggenc -Q -q 3 -o "$OUT/se/$name.ogg" "$f"
    done
fi

# ---------------------------------------------------------------- voices
# Each speaker: espeak-ng variant, pitch, speed, sox pitch shift (cents), EQ.
speaker() {
    case $1 in
        rcpn)  echo "f2 62 135 150 treble=2 bass=-2" ;;   # receptionist: soft, warm, unhurried
        plnr)  echo "f4 80 175 250 treble=4 bass=-3" ;;   # planner: bright, quick, sharp
        artr)  echo "f5 50 120 100 treble=-2 bass=0" ;;   # concept artist: quiet, shy
        ldpl)  echo "m3 32 128 -250 treble=-2 bass=4" ;;  # lead planner: low and measured
        tstr)  echo "m2 62 168 0 treble=2 bass=1" ;;      # tester: loose and goofy
        clerk) echo "m7 40 150 -100 treble=0 bass=2" ;;   # the shop clerk at the till
    esac
}

# say KEY OUTNAME "pinyin" [extra sox effects...]
say() {
    local key=$1 out=$2 text=$3; shift 3
    read -r var pit spd cents tre bas < <(speaker "$key")
    spd=${SPEED:-$spd}
    espeak-ng -v "cmn-latn-pinyin+$var" -p "$pit" -s "$spd" -w "$WORK/v.wav" "$text" 2>/dev/null
    sox "$WORK/v.wav" "$WORK/v2.wav" gain -6 silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse \
        pitch "$cents" highpass 90 lowpass 7500 treble "${tre#treble=}" bass "${bas#bass=}" "$@"
    cp "$WORK/v2.wav" "$out"
}

# finish IN OUT: room, padding, level; then Ogg
finish_voice() {
    sox "$1" -r 22050 -c 1 "$WORK/f.wav" reverb 12 50 30 pad 0.03 0.12 norm -3
    oggenc -Q -q 3 -o "$2" "$WORK/f.wav"
}

# laugh KEY OUT "syllable" n: a rhythmic laugh, each syllable a little lower and softer
laugh() {
    local key=$1 out=$2 syl=$3 n=$4 parts=()
    read -r var pit spd cents tre bas < <(speaker "$key")
    for ((k = 0; k < n; k++)); do
        espeak-ng -v "cmn-latn-pinyin+$var" -p $((pit + 12 - k * 6)) -s $((spd + 40)) -w "$WORK/l$k.wav" "$syl" 2>/dev/null
        sox "$WORK/l$k.wav" "$WORK/lt$k.wav" silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse \
            trim 0 0.16 fade 0.005 0.16 0.05 gain $((-k * 2)) pad 0 0.07
        parts+=("$WORK/lt$k.wav")
    done
    sox "${parts[@]}" "$WORK/lg.wav" gain -6 pitch "$cents" highpass 90 lowpass 7500 tempo 0.95
    finish_voice "$WORK/lg.wav" "$out"
}

V="$OUT/voice"
if [[ $WHAT == all || $WHAT == voice ]]; then
    "$SYN" "$W" voice
    # non-verbal cues synthesised by orrosynth: both sighs and the howl
    for name in ldpl_叹气 tstr_叹气 tstr_嚎叫; do
        sox "$W/voice/$name.wav" -r 22050 "$WORK/nv.wav"
        finish_voice "$WORK/nv.wav" "$V/$name.ogg"
    done

    # label | speaker | pinyin (what the characters say)
    while IFS='|' read -r label key text; do
        [[ -z $label || $label == \#* ]] && continue
        say "$key" "$WORK/s.wav" "$text"
        finish_voice "$WORK/s.wav" "$V/$label.ogg"
    done <<'EOF'
rcpn_啊啦|rcpn|a2 la1
rcpn_第一次见|rcpn|di4 yi2 ci4 jian4
rcpn_唉斗|rcpn|ai1 dou4
rcpn_莫|rcpn|mo4
rcpn_抱歉|rcpn|bao4 qian4
ldpl_残念|ldpl|can2 nian4
ldpl_真的吗|ldpl|zhen1 de5 ma5?
ldpl_捏|ldpl|nie1
ldpl_正解|ldpl|zheng4 jie3
ldpl_加油|ldpl|jia1 you2
ldpl_还可以|ldpl|hai2 ke3 yi3
ldpl_大丈夫|ldpl|da4 zhang4 fu1
ldpl_好玩吗|ldpl|hao3 wan2 ma5?
tstr_鸡丝|tstr|ji1 si1
tstr_谢谢|tstr|xie4 xie5
tstr_哇|tstr|wa1
tstr_哼|tstr|heng4
tstr_真的吗|tstr|zhen1 de5 ma5?
tstr_OK|tstr|ou1 kei4
tstr_厉害|tstr|li4 hai4
plnr_将将|plnr|jiang1 jiang1
plnr_候啦|plnr|hou4 la1
plnr_哼|plnr|heng4
plnr_哇|plnr|wa4
plnr_不可原谅|plnr|bu4 ke3 yuan2 liang4
plnr_等一下|plnr|deng3 yi2 xia4
plnr_我说|plnr|wo3 shuo1
artr_谁|artr|shei2?
artr_不要看我|artr|bu2 yao4 kan4 wo3
artr_相信|artr|xiang1 xin4
artr_发现自己|artr|fa1 xian4 zi4 ji3
谢谢惠顾|clerk|xie4 xie5 hui4 gu4
EOF

    # rcpn_哈: one bright, short "ha!"
    say rcpn "$WORK/s.wav" "ha1" pitch 200 tempo 1.1
    finish_voice "$WORK/s.wav" "$V/rcpn_哈.ogg"
    # rcpn_笑声: a gentle "ha-ha-ha-ha" giggle
    laugh rcpn "$V/rcpn_笑声.ogg" "ha1" 4
    # tstr_嘿嘿: a sly two-beat snicker
    laugh tstr "$V/tstr_嘿嘿.ogg" "hei1" 2
    # tstr_唉: a spoken "ai" drawn out and sinking
    SPEED=80 say tstr "$WORK/s.wav" "ai4" tempo 0.75 bend 0.05,-400,0.45
    finish_voice "$WORK/s.wav" "$V/tstr_唉.ogg"
fi

echo "sounds written to $OUT"

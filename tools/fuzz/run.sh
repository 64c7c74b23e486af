#!/bin/sh
# Fuzzes the readers of the game's own files for a bounded time: the dialogue and choice tables,
# the chapter scripts (parsed, then checked against the real tables), the save store's stored
# values and the slot records read from them. Each target runs SECONDS (default 60). A crash is copied to tests/fuzz_inputs/<target>/,
# where tests/game/fuzz_inputs_test.cpp feeds it back to the game's readers on every test run.
#
#   sh tools/fuzz/run.sh [SECONDS]        (build folder: $FUZZ_BUILD, default ../build-fuzz)
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
secs="${1:-60}"
build="${FUZZ_BUILD:-$root/../build-fuzz}"
jobs="${JOBS:-2}"

CC=clang CXX=clang++ cmake -S tools/fuzz -B "$build" >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null

work="$build/work"
mkdir -p "$work"
seed() {  # target, files...
  d="$work/$1/corpus"; mkdir -p "$d"; shift
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$d/"; done
  return 0
}
seed fuzz_dialogue assets/story/a0*.tsv tests/fuzz_inputs/dialogue/*
seed fuzz_choices assets/story/xx0*.tsv tests/fuzz_inputs/choices/*
seed fuzz_script assets/story/script0*.txt tests/fuzz_inputs/script/*
seed fuzz_store_value tests/fuzz_inputs/store_value/*
d="$work/fuzz_store_value/corpus"
printf '[1,"sj00",0.5,true,[2,"\\u00e9",-3e-7],null]' > "$d/list"
printf '"\\u5c0f\\u660e\\ud83d\\ude00"' > "$d/string"
printf '{"a":1}' > "$d/object"
seed fuzz_slot_record tests/fuzz_inputs/slot_record/*
d="$work/fuzz_slot_record/corpus"
printf '[1,2,"开场",500,0,0,0,0,"下午：街道","2026.12.23  3:20","Ann","早上","♂",0.0,0,0]' > "$d/slot"
printf '[0,0,0,500,0,0,0,0,"--","----.--.--  --:--","无存档","背景帧","♂",0,0,0,0,0,0,0,0,0]' > "$d/empty"
printf '[true,3,575.0,0.9,0.9,1.0]' > "$d/pose"

status=0
for t in fuzz_dialogue fuzz_choices fuzz_script fuzz_store_value fuzz_slot_record; do
  dir="$work/$t"; mkdir -p "$dir/crashes"
  case $t in fuzz_dialogue) keep=dialogue;; fuzz_choices) keep=choices;; fuzz_script) keep=script;; fuzz_slot_record) keep=slot_record;; *) keep=store_value;; esac
  dict=""
  [ -f "tools/fuzz/$keep.dict" ] && dict="-dict=tools/fuzz/$keep.dict"
  echo "== $t for ${secs}s"
  if "$build/$t" -max_total_time="$secs" -max_len=8192 -timeout=10 -rss_limit_mb=1024 $dict \
       -artifact_prefix="$dir/crashes/" -print_final_stats=1 "$dir/corpus" >"$dir/log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$dir/log" | tr '\n' ' '; echo
  else
    status=1
    echo "   FOUND A FAULT: $(grep -m1 -E 'ERROR|runtime error|deadly signal' "$dir/log" || true)"
  fi
  for c in "$dir"/crashes/*; do
    [ -f "$c" ] || continue
    mkdir -p "tests/fuzz_inputs/$keep"
    cp "$c" "tests/fuzz_inputs/$keep/$(basename "$c")"
    echo "   kept tests/fuzz_inputs/$keep/$(basename "$c")"
  done
done
exit $status

#!/bin/bash
# The figures users feel, each the median of five runs on one pinned core
# (BENCH_CORE, the last core by default), held against the reference
# program run alongside: the whole show offline, the recorder's per-frame
# costs, the window under a virtual X server, the reading of data.dt1.
#
# usage: bench/figures.sh [BUILD]   (make bench runs it)
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
CORE=${BENCH_CORE:-$(($(nproc) - 1))}
REPS=5
PIN=(taskset -c "$CORE")
WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

cd "$BUILD"
[ -f data.dt1 ] && [ -f data.dt2 ] || ./apps/show-data build --out . >/dev/null

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
calc() { awk "BEGIN { printf \"$1\\n\", $2 }"; }

# Seconds of wall time of one run; the output folder starts empty each time.
seconds_of() {
  rm -rf "$WORK/rec"
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  calc "%.3f" "($end - $start) / 1e9"
}
median_seconds() { for _ in $(seq $REPS); do seconds_of "$@"; done | median; }

# ---- The whole show offline ------------------------------------------------
no_images=$(median_seconds "${PIN[@]}" ./apps/show-record "$WORK/rec" --no-images)
frames=$(wc -l <"$WORK/rec/frames.jsonl")
show_seconds=$(tail -n 1 "$WORK/rec/frames.jsonl" | sed 's/.*"time":\([0-9.e+-]*\),.*/\1/')
reference=$(for _ in $(seq $REPS); do "${PIN[@]}" ./bench/reference-frames "$frames"; done | median)
# The recorder mixes the sound on a second thread: two pinned cores give it one of its own.
no_images_two=$(median_seconds taskset -c "$((CORE > 0 ? CORE - 1 : CORE)),$CORE" ./apps/show-record "$WORK/rec" --no-images)
silent=$(median_seconds "${PIN[@]}" ./apps/show-record "$WORK/rec" --no-images --silent)
png_one=$(median_seconds "${PIN[@]}" ./apps/show-record "$WORK/rec")
png_size=$(du -sb "$WORK/rec" | cut -f1)
png_all=$(median_seconds ./apps/show-record "$WORK/rec")

realtime() { calc "%.1fx real time" "$show_seconds / $1"; }
against_reference() { calc "%.2fx the reference" "$1 / $reference"; }

echo
echo "The whole show offline: $frames frames, $(calc %.1f "$show_seconds") s of show;" \
  "medians of $REPS runs, core $CORE"
printf '  %-44s %8.3f s\n' "reference (lookup + 64,000-byte copy a frame)" "$reference"
printf '  %-44s %8.3f s  %s  %s\n' "no pictures (--no-images)" "$no_images" "$(realtime "$no_images")" \
  "$(against_reference "$no_images")"
printf '  %-44s %8.3f s  %s  %s\n' "no pictures, two cores (mixing on its own)" "$no_images_two" \
  "$(realtime "$no_images_two")" "$(against_reference "$no_images_two")"
printf '  %-44s %8.3f s  %s  %s\n' "no pictures, --silent" "$silent" "$(realtime "$silent")" \
  "$(against_reference "$silent")"
printf '  %-44s %8.3f s  %s  %s\n' "every frame as PNG, one core" "$png_one" "$(realtime "$png_one")" \
  "$(against_reference "$png_one")"
printf '  %-44s %8.3f s  %s  %s\n' "every frame as PNG, all $(nproc) cores" "$png_all" "$(realtime "$png_all")" \
  "$(against_reference "$png_all")"
printf '  %-44s %8.1f MB\n' "the recording with every picture" "$(calc %.1f "$png_size / 1e6")"

# ---- Per-frame costs outside the show's drawing ------------------------------
# Medians in nanoseconds by benchmark name, from one program's run.
bench_medians() {
  "${PIN[@]}" "$@" --benchmark_repetitions=$REPS --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '$1 ~ /_median$/ { name = $1; sub(/_median$/, "", name); t = $2;
           if ($3 == "us") t *= 1e3; if ($3 == "ms") t *= 1e6; print name, t }'
}
pick() { awk -v name="$1" '$1 == name { print $2 }' "$2"; }

bench_medians ./bench/recorder_bench >"$WORK/recorder.txt"
bench_medians ./bench/host_bench --benchmark_filter='BM_PresentFrame|BM_ScanOut$|BM_PresentAndScanOut' >"$WORK/host.txt"
bench_medians ./bench/kit_bench --benchmark_filter='BM_(Quiet)?PlayerSecondOfTheSong|BM_WalkTheSongsCueSheet' >"$WORK/kit.txt"
frame_reference=$(pick BM_ReferenceFrame "$WORK/recorder.txt")
mixing=$(pick BM_PlayerSecondOfTheSong/44100 "$WORK/kit.txt")
silent_mixing=$(pick BM_PlayerSecondOfTheSong/8000 "$WORK/kit.txt")
quiet_timing=$(pick BM_QuietPlayerSecondOfTheSong/44100 "$WORK/kit.txt")
audio_per_frame=$(calc %.0f "$mixing * $show_seconds / $frames")
echo
echo "Per frame outside the show's drawing (reference frame $(calc %.1f "$frame_reference / 1e3") us, same run)"
per_frame() { printf '  %-44s %8.1f us  %s\n' "$1" "$(calc %.1f "$2 / 1e3")" "$(calc "%.2fx the reference frame" "$2 / $frame_reference")"; }
present=$(pick BM_PresentFrame "$WORK/host.txt")
line=$(pick BM_FrameWithoutPicture "$WORK/recorder.txt")
per_frame "present (mode 13h frame copy, held back)" "$present"
per_frame "frames.jsonl line, no picture" "$line"
per_frame "mixing, a frame's share" "$audio_per_frame"
per_frame "all three" "$(calc %.0f "$present + $line + $audio_per_frame")"
per_frame "scan-out alone" "$(pick BM_ScanOut "$WORK/host.txt")"
per_frame "present and scan-out of a written picture" "$(pick BM_PresentAndScanOut "$WORK/host.txt")"
per_frame "PNG of a changing 320x200 frame" "$(pick BM_PngFrame/1 "$WORK/recorder.txt")"
per_frame "PNG of an unchanged frame" "$(pick BM_PngFrame/0 "$WORK/recorder.txt")"
echo
echo "The song, per second of music"
printf '  %-44s %8.3f ms\n' "mixed at 44,100 Hz (the recording)" "$(calc %.3f "$mixing / 1e6")"
printf '  %-44s %8.3f ms\n' "rendered at 8,000 Hz (--silent, unheard)" "$(calc %.3f "$silent_mixing / 1e6")"
printf '  %-44s %8.3f ms\n' "quiet at 44,100 Hz (the recorder's timing)" "$(calc %.3f "$quiet_timing / 1e6")"
walk=$(pick BM_WalkTheSongsCueSheet "$WORK/kit.txt")
printf '  %-44s %8.3f ms  %s\n' "the whole song's cue sheet (a scene seek's walk)" "$(calc %.3f "$walk / 1e6")" \
  "$(calc "%.0fx a second at 8,000 Hz" "$walk / $silent_mixing")"
echo
echo "Loading"
printf '  %-44s %8.2f ms\n' "data.dt1, read and decoded" "$(calc %.2f "$(pick BM_OpenDataFile "$WORK/recorder.txt") / 1e6")"

# ---- The window under a virtual X server -----------------------------------
if ! command -v Xvfb >/dev/null; then
  echo "(no Xvfb: the window's figures are left out)"
  exit 0
fi
display=:$((90 + CORE))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
sleep 1

# One run (paced, the default): milliseconds to the first picture, peak memory in MB, and
# the share of one core the show takes over five seconds of scenes.
window_run() {
  rm -f "$WORK/first"
  local pid before after
  env DISPLAY="$display" "$@" PROBE_OUT="$WORK/first" PROBE_START="$(date +%s%N)" \
    LD_PRELOAD="$BUILD/bench/libfirst-present-probe.so" ./apps/show </dev/null >/dev/null 2>&1 &
  pid=$!
  sleep 2
  before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  sleep 5
  after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  local memory
  memory=$(awk '/VmHWM/ { print $2 / 1024 }' "/proc/$pid/status")
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(cat "$WORK/first" 2>/dev/null || echo nan) $memory $(calc %.0f "($after - $before) * 100 / ($(getconf CLK_TCK) * 5)")"
}
window_figures() {
  for _ in $(seq $REPS); do window_run "$@"; done >"$WORK/window.txt"
  printf '  %-44s %6.0f ms  %6.0f MB  %4.0f %% of a core\n' "$label" \
    "$(cut -d' ' -f1 "$WORK/window.txt" | median)" "$(cut -d' ' -f2 "$WORK/window.txt" | median)" \
    "$(cut -d' ' -f3 "$WORK/window.txt" | median)"
}
echo
echo "show under Xvfb, paced: start to first picture, peak memory, CPU (medians of $REPS)"
label="the renderer the window chooses"
window_figures
label="OpenGL (SDL_RENDER_DRIVER=opengl)"
window_figures SDL_RENDER_DRIVER=opengl

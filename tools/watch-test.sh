#!/usr/bin/env bash
# plexida --watch, as an author uses it: the lesson runs; its file is saved while it runs (once
# by renaming a new file over it, as many editors do, once in place) and the new picture
# appears; a save that does not compile shows the error report in the window and on the
# console; the next good save shows the lesson again.
#   tools/watch-test.sh PLEXIDA XHELPER OUTDIR            on the headless backend (its frames)
#   tools/watch-test.sh --window PLEXIDA XHELPER OUTDIR   in a real window on a private Xvfb
#                                                          server (screenshots); closing the
#                                                          window then ends the program
# XHELPER is plx_xhelper (tests/platform), used to read pixels. Exit status 77 (skip) when a
# real window is asked for and Xvfb is not installed.
set -euo pipefail
window=0
if [ "${1:-}" = "--window" ]; then
  window=1
  shift
  if [ "${1:-}" != "--inside" ]; then
    command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: skipped"; exit 77; }
    exec "$(dirname "$0")/xvfb-run.sh" --screen 1024x768x24 "$0" --window --inside "$@"
  fi
  shift
fi
plexida=$(realpath "$1"); helper=$(realpath "$2"); out=$3
rm -rf "$out"; mkdir -p "$out/frames"
cd "$out"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

lesson() { printf 'CLS %s\nPOINT A, 100, 100\nMARKPOINT A\nWAITALWAYS\nEND\n' "$1"; }
lesson '&HFF0000' >lesson.plx
if [ "$window" -eq 1 ]; then
  "$plexida" --watch --scale 1 lesson.plx >console.txt 2>&1 &
else
  "$plexida" --watch --headless --max-time 100000000 --frames frames lesson.plx >console.txt 2>&1 &
fi
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

win=""
# The picture now: the newest frame (headless) or a screenshot of the window.
picture() {
  if [ "$window" -eq 1 ]; then
    [ -n "$win" ] && "$helper" capture "$win" picture.png >/dev/null 2>&1 && echo picture.png
  else
    local newest
    newest=$(ls frames | tail -n1)
    [ -n "$newest" ] && echo "frames/$newest"
  fi
}
# Waits (30 s at most) until the picture passes the pixel checks given.
wait_picture() {
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || return 1
    if [ "$window" -eq 1 ] && [ -z "$win" ]; then
      win=$(xdotool search --pid "$pid" 2>/dev/null | head -n1 || true)
    fi
    local file
    file=$(picture || true)
    if [ -n "$file" ] && "$helper" check "$file" "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

wait_picture "320,200=FF0000" || fail "the first picture (red) did not appear"
# A save by renaming a new file over the lesson, while it waits.
lesson '&H0000FF' >lesson.plx.new && mv lesson.plx.new lesson.plx
wait_picture "320,200=0000FF" || fail "no blue picture after a save by renaming"
# A save that does not compile: the report instead of the picture, and on the console.
printf 'POINT A, 1\nEND\n' >lesson.plx
wait_picture "320,300=FFFFFF" "0,0,300,60=000000>=100" || fail "the window does not show the error report"
grep -q "Error 12 in Line 1" console.txt || fail "the console does not show the error report"
# Fixed in place: the lesson again.
lesson '&H00FF00' >lesson.plx
wait_picture "320,200=00FF00" || fail "no green picture after the fix"
grep -c "was saved: running it again" console.txt >/dev/null || fail "no restart noted on the console"

if [ "$window" -eq 1 ]; then
  # Closing the window ends the watch with status 0.
  if [ -n "$win" ]; then
    "$helper" close "$win"
    timeout 10 tail --pid="$pid" -f /dev/null || fail "plexida did not end when its window was closed"
    status=0; wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "exit status $status after closing the window"
  else
    fail "no window"
  fi
fi
kill "$pid" 2>/dev/null || true
trap - EXIT
if [ "$failures" -gt 0 ]; then
  echo "--- console"; cat console.txt
  exit 1
fi
echo "watch: all checks passed"

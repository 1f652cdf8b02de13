#!/usr/bin/env bash
# The real-window test: the display layer in a real SDL window on a private Xvfb server, driven
# with real X input.
#   tools/xvfb-realwindow.sh APP XHELPER OUTDIR
# APP is plx_realwindow_app, XHELPER plx_xhelper (both built from tests/platform). The test
# checks the window's size (scale 2 chosen for a 1600 x 1200 desktop), title and icon, the event
# words of typed keys (an extended one among them) and of clicks (in framebuffer pixels), the
# pixels of a screenshot, and that a window manager's close request (WM_DELETE_WINDOW) ends the
# program with status 0. The screenshot is left in OUTDIR/screenshot.png.
# Exit status 77 (skip) when Xvfb is not installed.
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
  command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: skipped"; exit 77; }
  exec "$(dirname "$0")/xvfb-run.sh" --screen 1600x1200x24 "$0" --inside "$@"
fi
shift
app="$1"; helper="$2"; out="$3"
mkdir -p "$out"
rm -f "$out"/*
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$app" --seconds 60 >"$out/events.txt" 2>"$out/app-stderr.txt" &
app_pid=$!
trap 'kill "$app_pid" 2>/dev/null || true' EXIT

# Waits until the app has printed a line matching $1 (10 s at most).
wait_for() {
  for _ in $(seq 1 100); do
    grep -q -- "$1" "$out/events.txt" && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}
wait_for '^ready$' || { cat "$out/app-stderr.txt"; fail "the window did not come up"; exit 1; }
window=$(timeout 10 xdotool search --sync --pid "$app_pid" | head -n1)
[ -n "$window" ] || { fail "no window of the app"; exit 1; }

# Size: 640 x 480 at scale 2.
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "1280x960" ] || fail "window geometry $geometry, expected 1280x960"

# Title (with non-ASCII letters) and icon.
"$helper" title "$window" >"$out/title.txt"
grep -qx "_NET_WM_NAME Fenêtre réelle – Plexida" "$out/title.txt" || fail "title: $(cat "$out/title.txt")"
grep -qx "WM_NAME Fenêtre réelle – Plexida" "$out/title.txt" || fail "WM_NAME: $(cat "$out/title.txt")"
# The icon's mask-colour (0xFF00FF) pixels are see-through: some clear, none opaque magenta.
"$helper" icon "$window" >"$out/icon.txt"
grep -qE "^icon 32 x 32, [1-9][0-9]* clear, 0 opaque magenta$" "$out/icon.txt" || fail "icon: $(cat "$out/icon.txt")"

# Keys: ordinary, control and extended ones.
xdotool windowfocus --sync "$window"
xdotool key --delay 60 a Return Escape Tab BackSpace Up Prior Next Home End Insert Delete F1 F10 shift+z ctrl+c
expected_keys=(
  "key 97 word 40000061"
  "key 13 word 4000000D"
  "key 27 word 4000001B"
  "key 9 word 40000009"
  "key 8 word 40000008"
  "key 255 72 word 400048FF"
  "key 255 73 word 400049FF"
  "key 255 81 word 400051FF"
  "key 255 71 word 400047FF"
  "key 255 79 word 40004FFF"
  "key 255 82 word 400052FF"
  "key 255 83 word 400053FF"
  "key 255 59 word 40003BFF"
  "key 255 68 word 400044FF"
  "key 90 word 4000005A"
  "key 3 word 40000003"
)
wait_for "^key 3 " || fail "not every key arrived"

# Clicks: window pixels are framebuffer pixels times 2. A quick click lands between two polls.
xdotool mousemove --window "$window" 201 141 click 1
wait_for "^click 100 70 " || fail "left click not seen"
xdotool mousemove --window "$window" 601 401 click 3
wait_for "^click 300 200 " || fail "right click not seen"
xdotool mousemove --window "$window" 1000 800 click 2
wait_for "^click 500 400 " || fail "middle click not seen"
expected_clicks=(
  "click 100 70 1 word 81046064"
  "click 300 200 2 word 820C812C"
  "click 500 400 4 word 841901F4"
)

# Screenshot: the patches in their exact colours, two window pixels per framebuffer pixel, and
# the click marks where the clicks landed.
sleep 0.3
"$helper" capture "$window" "$out/screenshot.png" >/dev/null || fail "no screenshot"
checks=(
  "40,40=FF0000" "139,139=FF0000" "39,39=FFFFFF" "140,140=FFFFFF"
  "160,40=00FF00" "280,40=0000FF" "400,40=B5B2B5" "520,40=080408"
  "196,136=FF00FF" "205,145=FF00FF" "195,145=FFFFFF" "206,146=FFFFFF" "196,135=00FF00"
  "600,400=FF00FF" "1000,800=FF00FF"
)
# Text: a line in each font (sans at x 10, greek at x 330; tops 90, 108, 130, 160, 198, 244 for
# the sizes 12 to 64) leaves black ink in its cell, four window pixels per framebuffer pixel.
top=90
for size in 12 16 24 32 40 64; do
  bottom=$(( (top + size) * 2 - 1 ))
  checks+=("20,$((top * 2)),639,$bottom=000000>=$((size * 8))")
  checks+=("660,$((top * 2)),1279,$bottom=000000>=$((size * 8))")
  top=$((top + size + 6))
done
"$helper" check "$out/screenshot.png" "${checks[@]}" || fail "screenshot pixels"

# SCREEN 800, 600: the window is reopened larger; at this size scale 1 is what fits the desktop.
xdotool key s
wait_for '^resized$' || fail "no resize"
sleep 0.3
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "800x600" ] || fail "window geometry after the resize $geometry, expected 800x600"
"$helper" capture "$window" "$out/resized.png" >/dev/null || fail "no screenshot after the resize"
"$helper" check "$out/resized.png" "20,20=FF0000" "69,69=FF0000" "19,19=FFFFFF" "70,20=FFFFFF" \
  "639,0=FFFFFF" "640,0=848284" "799,599=848284" "0,480=848284" "100,70=FF00FF" ||
  fail "pixels after the resize"
xdotool mousemove --window "$window" 700 500 click 1
wait_for "^click 700 500 " || fail "click after the resize not seen"

# A window manager's close button: the program ends by itself with status 0.
"$helper" close "$window"
status=0
timeout 10 tail --pid="$app_pid" -f /dev/null || fail "the app did not end after the close request"
wait "$app_pid" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || fail "exit status $status after the close request"
tail -n1 "$out/events.txt" | grep -qx closed || fail "no \"closed\" line"

mapfile -t seen <"$out/events.txt"
expected=("ready" "${expected_keys[@]}" "${expected_clicks[@]}"
          "key 115 word 40000073" "resized" "click 700 500 1 word 811F42BC" "closed")
if [ "${seen[*]}" != "${expected[*]}" ]; then
  fail "event lines differ"
  diff <(printf '%s\n' "${expected[@]}") <(printf '%s\n' "${seen[@]}") || true
fi

if [ "$failures" -gt 0 ]; then
  echo "--- events"; cat "$out/events.txt"; echo "--- stderr"; cat "$out/app-stderr.txt"
  exit 1
fi
echo "real window: all checks passed (screenshot in $out/screenshot.png)"

#!/usr/bin/env bash
# Size and faithfulness of a recorded lesson GIF against FFmpeg's own two-pass GIF
# (palettegen, then paletteuse with its default dithering) made from the PNG frames of the same
# run, each frame lasting as long as it was shown.
#   bench/gif_size.sh [build-dir] [lesson]     (default: build, the perpendicular bisector)
# Prints both sizes and, for each GIF, how many pixels of the lesson's last picture differ from
# the screen. Installs the ffmpeg program (for this comparison only) when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
lesson="${2:-examples/perpendicular-bisector.plx}"
if ! command -v ffmpeg >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get install -y --no-install-recommends ffmpeg >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/frames"
"$build/plexida" --headless --max-time 26 --frames "$work/frames" --record "$work/plexida.gif" "$lesson"

# The concat list: every frame but the last one, which is the screen as the run ended, for as
# long as it was shown; the last picture held as long as it is in our GIF (3 s or more).
/usr/bin/python3 - "$work" <<'PY'
import os, sys
work = sys.argv[1]
names = sorted(n for n in os.listdir(work + "/frames") if n.startswith("frame-"))
times = [int(n[13:22]) for n in names]
with open(work + "/list.txt", "w") as out:
    for i, name in enumerate(names):
        last = i + 1 == len(names)
        seconds = 3.0 if last else (times[i + 1] - times[i]) / 1000
        if seconds <= 0: continue
        out.write(f"file 'frames/{name}'\nduration {seconds:.3f}\n")
    out.write(f"file 'frames/{names[-1]}'\n")
PY
crop="crop=iw:ih-20:0:0"  # our GIF leaves out the control bar; so does this one
ffmpeg -v error -y -f concat -safe 0 -i "$work/list.txt" -vf "$crop,palettegen" "$work/palette.png"
ffmpeg -v error -y -f concat -safe 0 -i "$work/list.txt" -i "$work/palette.png" \
  -lavfi "[0:v]$crop[x];[x][1:v]paletteuse" -loop 0 "$work/ffmpeg.gif"

# Pixels of the last picture that differ from the screen's last frame.
last="$(ls "$work/frames" | sort | tail -1)"
ffmpeg -v error -y -i "$work/frames/$last" -vf "$crop" -f rawvideo -pix_fmt rgb24 "$work/screen.rgb"
differing() {
  ffmpeg -v error -y -i "$1" -vf "reverse" -frames:v 1 -f rawvideo -pix_fmt rgb24 "$work/last.rgb" 2>/dev/null ||
    ffmpeg -v error -y -sseof -0.1 -i "$1" -frames:v 1 -f rawvideo -pix_fmt rgb24 "$work/last.rgb"
  /usr/bin/python3 -c "
import sys
a = open(sys.argv[1], 'rb').read(); b = open(sys.argv[2], 'rb').read()
print(sum(a[i:i+3] != b[i:i+3] for i in range(0, min(len(a), len(b)), 3)))" "$work/screen.rgb" "$work/last.rgb"
}
ours=$(stat -c %s "$work/plexida.gif"); theirs=$(stat -c %s "$work/ffmpeg.gif")
printf '%-28s %10s %22s\n' "GIF of $(basename "$lesson")" "bytes" "pixels off (last picture)"
printf '%-28s %10d %22d\n' "plexida --record" "$ours" "$(differing "$work/plexida.gif")"
printf '%-28s %10d %22d\n' "ffmpeg palettegen/paletteuse" "$theirs" "$(differing "$work/ffmpeg.gif")"
printf 'size ratio plexida / ffmpeg: %.2f (goal: below 1)\n' "$(echo "$ours / $theirs" | bc -l)"

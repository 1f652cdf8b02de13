#!/usr/bin/env bash
# Runs a command on a private Xvfb server and stops the server afterwards.
#   tools/xvfb-run.sh [--screen WxHxD] COMMAND [ARG...]
# Xvfb picks a free display number itself (-displayfd); DISPLAY is set for the command, and
# WAYLAND_DISPLAY is cleared so SDL talks to the X server. The exit status is the command's;
# 77 (skip) when Xvfb is not installed, 2 when the server does not start.
set -euo pipefail
screen="1600x1200x24"
if [ "${1:-}" = "--screen" ]; then screen="$2"; shift 2; fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: skipped" >&2
  exit 77
fi
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 5 -screen 0 "$screen" -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 2
fi
export DISPLAY=":$(head -n1 "$work/display" | tr -d '[:space:]')"
unset WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"

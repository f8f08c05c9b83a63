#!/usr/bin/env bash
# Captures what the game sends to the sound device through OpenAL Soft's wave
# writer and measures it: peak, integrated loudness (ffmpeg's ebur128 filter)
# and the transients over the bed (tools/sounds/measure_capture.py).
#   scripts/sound-capture.sh OUT.wav SECONDS [TORNADO_BINARY] -- [play arguments]
# e.g. scripts/sound-capture.sh /tmp/l1.wav 45 -- LEVEL1 --autopilot --volume 1
# Runs under scripts/with-display.sh; the run is `play ... --frames` for
# SECONDS at 60 frames a second.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ $# -lt 3 ]; then
  echo "usage: $0 OUT.wav SECONDS [TORNADO_BINARY] -- PLAY_ARGS..." >&2
  exit 2
fi
out="$1"; seconds="$2"; shift 2
bin="$here/../build/release/tornado"
if [ "$1" != "--" ]; then bin="$1"; shift; fi
[ "$1" = "--" ] && shift
if ! command -v ffmpeg >/dev/null 2>&1; then
  echo "sound-capture: ffmpeg is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
conf="$(mktemp)"
trap 'rm -f "$conf"' EXIT
printf '[general]\nsample-type=int16\nfrequency=48000\n[wave]\nfile=%s\n' "$out" > "$conf"
frames=$(python3 -c "print(int(round(float('$seconds') * 60)))")
ALSOFT_DRIVERS=wave ALSOFT_CONF="$conf" "$here/with-display.sh" "$bin" play "$@" --frames "$frames"
# A slow machine draws fewer frames a second and plays on past SECONDS: the
# figures are of the first SECONDS of sound.
ffmpeg -hide_banner -nostats -t "$seconds" -i "$out" -af ebur128=peak=true -f null - 2>&1 |
  sed -n '/Summary:/,$p'
python3 "$here/../tools/sounds/measure_capture.py" "$out" --skip 0 --length "$seconds"

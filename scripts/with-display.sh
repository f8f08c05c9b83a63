#!/usr/bin/env bash
# Runs a command with a display for the window tests and benchmarks: the
# current DISPLAY if there is one, else a private Xvfb on a free display
# number, else SDL's offscreen driver (no X at all). Exits with the command's code.
set -u

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-display: Xvfb not found; using SDL_VIDEODRIVER=offscreen" >&2
  SDL_VIDEODRIVER=offscreen exec "$@"
fi

# A free display number: no lock file and no socket for it.
display=""
for n in $(seq 99 199); do
  if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
    display="$n"
    break
  fi
done
if [ -z "$display" ]; then
  echo "with-display: no free display number; using SDL_VIDEODRIVER=offscreen" >&2
  SDL_VIDEODRIVER=offscreen exec "$@"
fi

Xvfb ":${display}" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT INT TERM

# Wait up to 5 s for the server's socket.
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display}" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "with-display: Xvfb did not start; using SDL_VIDEODRIVER=offscreen" >&2
    trap - EXIT
    SDL_VIDEODRIVER=offscreen "$@"
    exit $?
  fi
  sleep 0.1
done

DISPLAY=":${display}" "$@"
status=$?
exit "$status"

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

# Xvfb picks a free display number itself and writes it once it takes
# connections: two runs starting at once (another worktree's tests) never
# share a server that then goes away under one of them.
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  rm -f "$number_file"
}
trap cleanup EXIT INT TERM

# Wait up to 10 s for the server to say it is ready.
display=""
for _ in $(seq 100); do
  display=$(tr -dc '0-9' <"$number_file")
  [ -n "$display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "with-display: Xvfb did not start; using SDL_VIDEODRIVER=offscreen" >&2
    trap - EXIT
    rm -f "$number_file"
    SDL_VIDEODRIVER=offscreen "$@"
    exit $?
  fi
  sleep 0.1
done
if [ -z "$display" ]; then
  echo "with-display: Xvfb did not get ready; using SDL_VIDEODRIVER=offscreen" >&2
  SDL_VIDEODRIVER=offscreen "$@"
  exit $?
fi

DISPLAY=":${display}" "$@"
status=$?
exit "$status"

# Finding a program's window on the X display, for the scripts that start a program and wait for
# it. Sourced, not run. Both functions print nothing rather than fail: xwininfo gives up when a
# window vanishes while it walks the tree, and a reader that stops at the first match would end
# the walk with SIGPIPE; under `set -o pipefail` either would end the calling script silently.

# window_matching REGEX: the id of the first window whose `xwininfo -tree` line (id, "caption":
# ("class" ...)) matches the extended regular expression, or nothing.
window_matching() {
  { xwininfo -root -tree 2>/dev/null || true; } |
    WINDOW_PATTERN="$1" awk '!found && $0 ~ ENVIRON["WINDOW_PATTERN"] { print $1; found = 1 }'
}

# window_process ID: the process id the window's program set on it, or nothing.
window_process() {
  [ -n "$1" ] || return 0
  { xprop -id "$1" _NET_WM_PID 2>/dev/null || true; } |
    awk -F' = ' '/_NET_WM_PID/ { print $2 }'
}

# window_gone REGEX: waits up to ten seconds until no window matches; fails when one is still
# there, so that the next program's check cannot take the last one's window for its own.
window_gone() {
  for _ in $(seq 50); do
    [ -n "$(window_matching "$1")" ] || return 0
    sleep 0.2
  done
  return 1
}

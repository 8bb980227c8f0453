#!/bin/bash
# vxq autopilot and vxq terminal against far ends that never stop sending (vxq_peer's flood
# step on a pseudo-terminal, a telnet port and behind a scripted soundcard modem): the peak
# memory of each (GNU time's maximum resident set size) and the time from the quit key or
# SIGTERM to the end of the program.
#
#   bench/flood_harness.sh BUILD_DIR [SECONDS]
#
# SECONDS (default 10) is how long each flood runs before the quit; every peer ends by its
# own limit a little later, so nothing outlives the harness for long.
set -u
build=$(cd "${1:?usage: flood_harness.sh BUILD_DIR [SECONDS]}" && pwd)
flood_for=${2:-10}
vxq=$build/vxq
peer=$build/tests/vxq_peer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
forever=100000000000

vxq_in() { VXQNEWS_HOME="$1" LC_ALL=C.UTF-8 "$vxq" "${@:2}" >/dev/null 2>&1; }

# A fresh station folder; $1 peer options, $2 the script, $3 "tnc" for a modem link.
station() {
  dir=$(mktemp -d "$work/st.XXXX")
  printf '%b' "$2" >"$dir/bbs.peer"
  "$peer" $1 --limit $((flood_for + 20)) "$dir/bbs.peer" >"$dir/device" 2>"$dir/peer.err" &
  peer_pid=$!
  for _ in $(seq 50); do [ -s "$dir/device" ] && break; sleep 0.1; done
  vxq_in "$dir" set Config Device "$(head -1 "$dir/device")"
  vxq_in "$dir" set Config MyCall JA1ABC
  vxq_in "$dir" set Config RcvTimeOut 1
  vxq_in "$dir" autopilot-preset FBB 7
  if [ "${3:-}" = tnc ]; then
    vxq_in "$dir" set Config Link TNC
    vxq_in "$dir" connect-script S "C JA1BBS" R CONNECTED R Callsign S JA1ABC
  else
    vxq_in "$dir" set Config Link RS232C
    vxq_in "$dir" connect-script R Callsign S JA1ABC
  fi
}

# Runs `vxq ARGS` under GNU time in the station; after $flood_for seconds sends the quit key
# ($1 = key) or SIGTERM ($1 = term), or nothing ($1 = none: the program ends by itself).
measure() {
  local how=$1 label=$2
  shift 2
  mkfifo "$dir/keys"
  exec {keys}<>"$dir/keys"
  local start=$(date +%s.%N)
  VXQNEWS_HOME=$dir LC_ALL=C.UTF-8 /usr/bin/time -v -o "$dir/time.txt" "$vxq" "$@" \
    <"$dir/keys" >/dev/null 2>"$dir/err.txt" &
  local timer=$!
  local child=""
  for _ in $(seq 50); do child=$(pgrep -P $timer | head -1); [ -n "$child" ] && break; sleep 0.02; done
  local sent="" waited=0
  while kill -0 $timer 2>/dev/null && [ "$waited" -lt $((flood_for * 10)) ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 $timer 2>/dev/null; then
    sent=$(date +%s.%N)
    case $how in
      key) printf '\035q\n' >&$keys ;;
      term) kill -TERM "$child" ;;
    esac
  fi
  wait $timer
  local status=$?
  local end=$(date +%s.%N)
  exec {keys}>&-
  local rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$dir/time.txt")
  local quit="-"
  [ -n "$sent" ] && quit=$(echo "$end - $sent" | bc -l | xargs printf '%.3f s')
  printf '%-44s peak %6d KB  ran %6.1f s  quit-to-exit %-9s exit %d  %s\n' "$label" "$rss" \
    "$(echo "$end - $start" | bc -l)" "$quit" "$status" \
    "$(iconv -f UTF-8 -t UTF-8 -c "$dir/err.txt" | grep -a 'vxq autopilot:' | tail -1 | cut -c1-110)"
  kill $peer_pid 2>/dev/null
  wait $peer_pid 2>/dev/null
}

login='any\nany\nany\nsend Callsign :\nexpect JA1ABC\nsend [FBB-7.0.11-AB1FHMRX$]\nsend (1) JA1BBS BBS>\n'
agw_login='send Callsign :\nexpect JA1ABC\nsend [FBB-7.0.11-AB1FHMRX$]\nsend (1) JA1BBS BBS>\n'

echo "vxq terminal (flood for ${flood_for} s, then the quit key or SIGTERM)"
station "--tcp" "flood $forever\n"; measure key "telnet, text lines, quit key" terminal
station "--tcp" "flood $forever binary\n"; measure term "telnet, binary noise, SIGTERM" terminal
station "" "flood $forever binary\n"; measure key "pty, binary noise, quit key" terminal
station "" "flood $forever\n"; measure term "pty, text lines, SIGTERM" terminal
station "--agw" "send Callsign :\nexpect JA1ABC\nflood $forever\n" tnc
measure term "modem, text lines, SIGTERM" terminal --connect
station "--agw" "send Callsign :\nexpect JA1ABC\nflood $forever binary\n" tnc
measure key "modem, binary noise, quit key" terminal --connect
station "--agw --frame 1" "send Callsign :\nexpect JA1ABC\nflood $forever\n" tnc
measure term "modem, 1-byte frames, SIGTERM" terminal --connect

echo "vxq autopilot (SIGTERM after ${flood_for} s if still running)"
station "--tcp" "flood $forever\n"; measure term "telnet, flood before the login" autopilot
station "--tcp" "send Callsign :\nexpect JA1ABC\nflood $forever\n"; measure term "telnet, flood before the SID" autopilot
station "--tcp" "send Callsign :\nexpect JA1ABC\nsend [FBB-7.0.11-$(head -c 1048576 /dev/zero | tr '\0' A)]\nsend (1) JA1BBS BBS>\n"
measure term "telnet, a SID line of 1 MB" autopilot
station "--agw" "${agw_login}expect L 1-21\nflood $forever\n" tnc; measure term "modem, flood after the list command" autopilot
station "--agw" "${agw_login}expect L 1-21\nflood $forever binary\n" tnc; measure term "modem, noise after the list command" autopilot
station "" "${login}expect L 1-21\nflood $forever\n"; measure term "pty, flood after the list command" autopilot
station "--agw" "flood $forever\n" tnc; measure term "modem, flood before the login" autopilot
# NUL bytes end no line, so no line bound counts them: only the receive time-out, or SIGTERM.
station "--agw" "${agw_login}expect L 1-21\nflood $forever nul\n" tnc; measure term "modem, NUL bytes after the list command" autopilot
station "--agw --frame 1" "${agw_login}expect L 1-21\nflood $forever nul\n" tnc; measure term "modem, NUL in 1-byte frames after the list" autopilot
station "--tcp" "send Callsign :\nexpect JA1ABC\nsend [FBB-7.0.11-AB1FHMRX$]\nsend (1) JA1BBS BBS>\nexpect L 1-21\nflood $forever nul\n"
measure term "telnet, NUL bytes after the list command" autopilot

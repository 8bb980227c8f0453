#!/usr/bin/env bash
# Try VXQ-NEWS without a radio: starts a real BBS (Debian's fbb) on 127.0.0.1 with a few
# bulletins in Japanese and a mail for you, sets up a fresh station for it (call sign JA1ABC,
# home BBS JA1BBS, the telnet port as the line, the connect script, the list columns of FBB 7
# and download rules for every bulletin to ALL but your own) and starts vxqnews on it. Press the AutoPilot
# button. The BBS is stopped when the program ends, and the station's folder removed with it
# (VXQ_TRY_KEEP=1 keeps the folder and says where it is).
# Arguments: none, or --vxq to get a shell with VXQNEWS_HOME set instead of the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh fbb socat
build=build-try
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVXQ_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target vxqnews vxq vxq_local_bbs

home=$(mktemp -d /tmp/vxqnews-try.XXXXXX)
coproc bbs { exec "$build/tests/vxq_local_bbs"; }
bbs_pid=$bbs_PID
finish() {
  kill "$bbs_pid" 2>/dev/null || true
  wait "$bbs_pid" 2>/dev/null || true
  if [[ ${VXQ_TRY_KEEP:-} == 1 ]]; then
    echo "The station's folder stays in $home."
  else
    rm -rf -- "$home"
  fi
}
trap finish EXIT
port="" first=""
while read -r line <&"${bbs[0]}"; do
  [[ $line == PORT=* ]] && port=${line#PORT=}
  [[ $line == FIRST=* ]] && first=${line#FIRST=} && break
done
[[ -n $port ]] || { echo "try-local-bbs: the BBS did not start" >&2; exit 1; }

export VXQNEWS_HOME=$home
vxq=$build/vxq
"$vxq" set Config MyCall JA1ABC >/dev/null
"$vxq" set Config MyName Ichiro >/dev/null
"$vxq" set Config HomeRBBS JA1BBS >/dev/null
"$vxq" set Config Link RS232C >/dev/null
"$vxq" set Config Device "tcp:127.0.0.1:$port" >/dev/null
"$vxq" set Config Mode AUTO >/dev/null
"$vxq" set Config RcvTimeOut 1 >/dev/null
for kv in ToFieldColum=19 AtbbsColum=26 CallColum=33 TitleColum=50 ListCommand=1 \
  ListNum=$((first > 0 ? first - 1 : 0)); do
  "$vxq" set AutoPilot "${kv%%=*}" "${kv#*=}" >/dev/null
done
"$vxq" connect-script R 'Callsign :' S JA1ABC R 'Password :' S abc123 >/dev/null
printf '!,*,*,JA1ABC,*\r\n@,ALL,*,*,*\r\n' >"$home/DOWNLOAD.VXQ"

echo "A BBS runs on 127.0.0.1:$port (JA1BBS); the station JA1ABC lives in $home" \
  "(removed when you are done, unless VXQ_TRY_KEEP=1)."
if [[ ${1:-} == --vxq ]]; then
  echo "VXQNEWS_HOME is set and vxq is on the PATH: try 'vxq autopilot', 'vxq list', 'vxq show N'. 'exit' stops the BBS."
  PATH=$PWD/$build:$PATH "${SHELL:-bash}" || true
else
  "$build/vxqnews" || true
fi

#!/usr/bin/env bash
# Crash and restart with the real program: Flightwire (--start, on a private Xvfb display where a
# stand-in pilot answers every question with its default button, its clock and timers running
# FLW_TIME_SCALE times faster) against the stand-in server and the stand-in save module on loopback,
# killed with SIGKILL during taxi, during flight and during a retry, and started again each time.
# Afterwards the server holds each report exactly once, in the order sent, and after every restart
# the flight's departure, destination and ground time are as they were before the crash.
#
#   crash_restart_test.sh FLIGHTWIRE SERVER SIM
set -euo pipefail

FLW=$1
SERVER=$2
SIM=$3
SCALE=${CRASH_TEST_TIME_SCALE:-20}  # a 12-second tick every 0.6 s, a report every 3 s
WAIT_S=${CRASH_TEST_WAIT_S:-60}     # the longest wait for any one thing to happen

WORK=$(mktemp -d "${TMPDIR:-/tmp}/fw-crash-XXXXXX")
mkdir -p "$WORK"/{server,program,config/Flightwire,home,tmp}
DB="$WORK/server/flightwire.db"
INI="$WORK/config/Flightwire/Flightwire.ini"
PENDING="$WORK/config/Flightwire/pending-report.txt"
SIM_PID=""
SERVER_PID=""
FLW_PID=""
XVFB_PID=""
PILOT_PID=""
RUN=0

cleanup() {
    for p in "$FLW_PID" "$PILOT_PID" "$SIM_PID" "$SERVER_PID"; do
        [ -n "$p" ] && kill -9 "$p" 2>/dev/null || true
    done
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true  # it removes its lock and socket
    wait 2>/dev/null || true
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT

say() { echo "crash-test: $*"; }
fail() {
    say "FAILED: $*"
    for f in "$WORK"/flightwire-*.out "$WORK/sim.out"; do
        [ -f "$f" ] && { echo "--- $f"; tail -n 20 "$f"; }
    done
    echo "--- reports filed"
    sqlite3 -separator ' | ' "$DB" "SELECT id, AF, AG, DA, ED FROM reports ORDER BY id" 2>/dev/null | tail -n 20
    exit 1
}

# until SECONDS_MAX COMMAND...: runs COMMAND every 0.2 s until it succeeds.
until_true() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.2
    done
}

sql() { sqlite3 "$DB" "$1" 2>/dev/null; }
filed() { sql "SELECT COUNT(*) FROM reports"; }
ini() { sed -n "/^\[$1\]/,/^\[/s/^$2=//p" "$INI" | head -n 1; }

# --- the airline's server
"$SERVER" --port 0 --data "$WORK/server" --send-interval 1 >"$WORK/server.out" 2>&1 &
SERVER_PID=$!
until_true 20 grep -q '^listening on' "$WORK/server.out" || fail "the server did not start"
PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$WORK/server.out" | head -n 1)
BASE="http://127.0.0.1:$PORT"
control() { curl -fsS "$BASE/control?$1" >/dev/null || fail "control $1"; }

# --- the simulator folder, with the save module installed and configured
export WINEPREFIX="$WORK/wine"
"$SIM" install --prefix "$WINEPREFIX" >/dev/null
FS="$WINEPREFIX/drive_c/Program Files/Microsoft Games/FS2002"
printf 'MZ save module stand-in\r\n' >"$FS/Modules/AutoSave.dll"
printf '%s\r\n' '[AutoSave]' 'AlsoSave=Flightwire' 'AlsoInterval=5' 'SaveOnGround=Yes' >"$FS/AutoSave.cfg"

# fly PHASE: the save module stand-in flies KSEA to KPDX from PHASE on, staying in that stage.
fly() {
    [ -n "$SIM_PID" ] && { kill "$SIM_PID" 2>/dev/null || true; wait "$SIM_PID" 2>/dev/null || true; }
    "$SIM" fly --prefix "$WINEPREFIX" --plan "KSEA to KPDX" --time-scale "$SCALE" --interval-ms 200 \
        --min-phase-seconds 3600 --start-phase "$1" >>"$WORK/sim.out" 2>&1 &
    SIM_PID=$!
}

# --- the pilot: logged in as the server's demo pilot, a scheduled flight; no sounds, map or topmost
cat >"$INI" <<INI
[Pilot]
USERNAME=demo
PSWRD=demo
PILNO=1234
[Options]
optFltType=2
KeepOnTop=N
Sounds=N
Sounds-Inflight=N
Map=N
INI
chmod 600 "$INI"

export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" TMPDIR="$WORK/tmp"
export FLW_PROGRAM_DIR="$WORK/program" FLW_SERVER_BASE="$BASE" FLW_TIME_SCALE="$SCALE"
export FLW_MAP_BASE="$BASE/public/map" FLW_BOXOFFICE_BASE="$BASE/public/boxoffice"
export FLW_WEATHER_BASE="$BASE/public/weather" FLW_TIMEDIST_BASE="$BASE/public/timedistance"
export QTWEBENGINE_DISABLE_SANDBOX=1

# --- a display of its own, and a stand-in pilot: every window of ours but the main window is a
# question (the aircraft's airline, the cruise speed, the alarm), answered with its default button
for n in $(seq $((100 + $$ % 300)) 499); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    if until_true 10 xdpyinfo -display ":$n" >/dev/null 2>&1; then
        export DISPLAY=":$n"
        break
    fi
    kill "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
done
[ -n "$XVFB_PID" ] || fail "Xvfb did not start"
unset QT_QPA_PLATFORM
(while sleep 0.5; do
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        name=$(xdotool getwindowname "$w" 2>/dev/null) || continue
        # An input box (the cruise speed, the airline) gets 350 typed over its proposal first.
        case "$name" in
        "" | "FLW  v"*) ;;
        *) xdotool windowfocus "$w" >/dev/null 2>&1 && xdotool type 350 && xdotool key Return >/dev/null 2>&1 ;;
        esac
    done
done) &
PILOT_PID=$!

start_flightwire() {
    RUN=$((RUN + 1))
    "$FLW" --start >"$WORK/flightwire-$RUN.out" 2>&1 &
    FLW_PID=$!
}
crash() {
    kill -9 "$FLW_PID"
    wait "$FLW_PID" 2>/dev/null || true
    FLW_PID=""
}
more_filed_than() { [ "$(filed)" -gt "$1" ]; }
# The ground time remaining in the last report filed, in minutes (its "&ED=" text).
last_remaining() { sql "SELECT ED FROM reports ORDER BY id DESC LIMIT 1" | sed 's/[^0-9.-]//g'; }

# restart_and_check: Flightwire started again; the next report filed carries the same departure and
# destination and no more ground time left than before the crash, and the store kept all three.
# FIRST_AFTER holds that report's query.
restart_and_check() {
    local orig dest used remaining last_id now_used row
    orig=$(ini Last Orig)
    dest=$(ini Last Dest)
    used=$(ini OnGround Used)
    remaining=$(last_remaining)
    last_id=$(sql "SELECT IFNULL(MAX(id), 0) FROM reports")
    start_flightwire
    until_true "$WAIT_S" more_filed_than "$(filed)" || fail "no report after the restart"
    row=$(sql "SELECT AF || ' ' || AG FROM reports WHERE id > $last_id ORDER BY id LIMIT 1")
    FIRST_AFTER=$(sql "SELECT raw_query FROM reports WHERE id > $last_id ORDER BY id LIMIT 1")
    [ "$row" = "$orig $dest" ] || fail "departure and destination after the restart: '$row', before: '$orig $dest'"
    [ "$(ini Last Orig)" = "$orig" ] && [ "$(ini Last Dest)" = "$dest" ] || fail "the stored route changed"
    now_used=$(ini OnGround Used)
    [ "${now_used:-0}" -ge "${used:-0}" ] || fail "ground time went back from $used to $now_used seconds"
    awk -v a="$(last_remaining)" -v b="$remaining" 'BEGIN { exit !(a <= b) }' ||
        fail "ground time remaining grew from $remaining to $(last_remaining) minutes"
    say "restart $RUN: $orig to $dest, ground time used $used s before the crash, $now_used s now"
}

# --- 1. During taxi
fly taxi-out
start_flightwire
until_true "$WAIT_S" more_filed_than 1 || fail "no reports during taxi"  # the first one went without a crash
ground_counted() { [ "$(ini OnGround Used)" -gt 0 ] 2>/dev/null; }
until_true "$WAIT_S" ground_counted || fail "no ground time counted during taxi"
crash
say "killed during taxi after $(filed) reports"
restart_and_check

# --- 2. During flight
fly cruise
airborne() { [ "$(sql "SELECT CAST(AC AS INTEGER) > 2000 FROM reports ORDER BY id DESC LIMIT 1")" = 1 ]; }
until_true "$WAIT_S" airborne || fail "no report from the air"
used_on_ground=$(ini OnGround Used)
crash
say "killed in flight after $(filed) reports"
restart_and_check
[ "$(ini OnGround Used)" = "$used_on_ground" ] || fail "ground time counted in the air"

# --- 3. During a retry: the server refuses every report until the crash
control "fail_reports=999999"
refused_before=$(grep -c '/applet/dr.asp' "$WORK/server/requests.log" || true)
refused() { [ "$(grep -c '/applet/dr.asp' "$WORK/server/requests.log")" -gt "$refused_before" ] && [ -s "$PENDING" ]; }
until_true "$WAIT_S" refused || fail "no refused report"
sleep 1 # into the retry's wait
crash
pending=$(tr -d '\r\n' <"$PENDING")
say "killed during a retry; waiting on disk: ${pending:0:60}..."
control "reset=1"
restart_and_check
until_true "$WAIT_S" test ! -e "$PENDING" || fail "the report left by the crash is still waiting"
query=${pending#*\?}
[ "$FIRST_AFTER" = "$query" ] || fail "the report refused before the crash was not the first filed after it"
[ "$(sql "SELECT COUNT(*) FROM reports WHERE raw_query = '${query//\'/\'\'}'")" = 1 ] ||
    fail "the refused report was not filed exactly once"
crash

# --- Every report the client sent is filed, each exactly once
dups=$(sql "SELECT COUNT(*) FROM (SELECT raw_query FROM reports GROUP BY raw_query HAVING COUNT(*) > 1)")
[ "$dups" = 0 ] || fail "$dups reports filed more than once"
lost=0
while IFS= read -r target; do
    q=${target#*\?}
    [ "$(sql "SELECT COUNT(*) FROM reports WHERE raw_query = '${q//\'/\'\'}'")" = 1 ] || lost=$((lost + 1))
done < <(cut -f3 "$WORK/server/requests.log" | grep '^/applet/dr.asp?' | sort -u)
[ "$lost" = 0 ] || fail "$lost reports sent but never filed"
say "passed: $(filed) reports filed once each over $RUN runs and three crashes"

#!/usr/bin/env bash
# The program Corvid itself on a virtual display (Xvfb, 1280 x 800) against
# the device-service simulator playing scripts/corvid-demo.sim and the test
# web service (soap-server), from a release build folder: a first run opens
# the wizard; after its "Synchronize" choice the wizard lists the Finch and
# the Heron on the Grommet dock; a second start shows "Orvo Corvid is
# running". The Finch is then paired (the unit accepts after a moment),
# logged in and synchronised through the wizard; the Heron gets its first
# pairing and a remembered login the same way, comes back with a new touched
# time and is authenticated with its saved pass text and synchronised by
# itself (the notice of that sync clicked, the demo checks that the main
# window shows its transfer page), and comes back unchanged, when nothing
# happens; each sync sets the unit's clock to this computer's local time
# (the service's watch time), which the demo checks in the simulator's
# log. Then, from the
# tray's menu (a tray panel runs on the display), the Finch's settings
# window: each page, the rider's weight changed and saved (the simulator's
# log shows the write the unit got) and its rides exported as HRM files; and
# the Heron's, mounted again once the program has proved its pairing: each
# page, and its exercises exported from the Training Data page, each GPX
# file read back by gpsbabel. A picture of the screen is taken at each step
# (corvid-grab) into the folder given second (default build/demo), the log
# lines of each step are printed, then the program's whole log and the list
# of the pictures.
#
#   bash scripts/corvid-demo.sh build/release [OUT]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/demo-common.sh"
build="$(cd "${1:?usage: corvid-demo.sh BUILD_FOLDER [OUT]}" && pwd)"
out="${2:-$root/build/demo}"
sim="$build/bin/orvod-sim"
corvid="$build/bin/Corvid"
grab="$build/bin/corvid-grab"
soap="$build/bin/soap-server"
require_programs corvid-demo "$build" "$sim" "$corvid" "$grab" "$soap"
for tool in Xvfb xdotool trayer openssl unshare; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "corvid-demo: $tool is missing (scripts/demo.sh installs it)" >&2
        exit 1
    fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/corvid-demo.XXXXXX")"
pids=()
stop() {
    local i pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid="${pids[$i]}"
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM

# A home, settings store, runtime folder and registry of the demo's own: a
# fresh user whose first run this is.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_RUNTIME_DIR="$work/run" ORVO_REGISTRY_ROOT="$work/registry"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$ORVO_REGISTRY_ROOT"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
log="$XDG_DATA_HOME/Orvo Corvid/_corvidlog.txt"
rm -rf "$out"
mkdir -p "$out"

# wait_for SECONDS COMMAND...: polls until the command succeeds, for that
# many seconds on the clock times PATIENCE: some checks take seconds of
# their own (asking every shown window on a loaded machine, watching the
# unit for a quiet spell), so a count of tries would not say how long it
# waits. The seconds given suit a quiet machine; every awaited step does
# come, so a generous factor costs nothing where the machine is quiet and
# keeps a loaded one (a parallel build beside the demo) from failing it.
PATIENCE="${PATIENCE:-5}"
wait_for() {
    local deadline=$((SECONDS + $1 * PATIENCE))
    shift
    while :; do
        "$@" >/dev/null 2>&1 && return 0
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
# settle: waits until the screen stays the same between two of its
# pictures, so that what a click changed is painted (and the next click
# meets the page it was meant for); a screen that keeps moving (a waiting
# animation) is taken as it is after a few seconds.
still() {
    "$grab" "$work/still-new.png" || return 1
    local same=1
    cmp -s "$work/still-new.png" "$work/still.png" && same=0
    mv "$work/still-new.png" "$work/still.png"
    return "$same"
}
settle() {
    rm -f "$work/still.png"
    wait_for 1 still || true
}
picture() {
    settle
    cp "$work/still.png" "$out/$1.png" 2>/dev/null || "$grab" "$out/$1.png"
    echo "   picture: $out/$1.png"
}
# expect SECONDS WHAT COMMAND...: waits as wait_for does, and a step that
# does not come ends the demo, saying which, with a picture of the screen
# and the program's last log lines: the steps after it would click and type
# into a page that is not there, and a demo that went on would end as if
# all had gone well.
expect() {
    local seconds="$1" what="$2"
    shift 2
    wait_for "$seconds" "$@" && return 0
    echo "corvid-demo: $what did not come" >&2
    "$grab" "$out/corvid-failed.png" >/dev/null 2>&1 || true
    tail -n 30 "$log" >&2 2>/dev/null || true
    exit 1
}
# count TEXT N [FILE]: FILE (the program's log) has N lines with TEXT.
count() { [ "$(grep -c "$1" "${3:-$log}" 2>/dev/null)" -ge "$2" ]; }
# login_page IDENTIFIER N: the wizard has put the unit's row on its transfer
# page for the Nth time, which it does in the same step that shows the
# login page when no login is known: keys typed from then on reach the
# login form.
login_page() { count "TransferPage::removeSyncProcess, hrmIdentifier = $1\$" "$2"; }
# The units' clocks: every reply of a sync carries the service's watch time,
# which the program writes to the unit, and the simulator's log tells each
# clock a unit was set to ("clock set to 2026-12-17 10:31:05"). clock_mark
# notes where a sync begins (the log's count of them, this computer's time);
# clock_local WHAT then checks that a unit's clock was set since then, last
# to this computer's local time between the mark and now (the unit counts
# whole seconds), and says so; a unit left at its own date fails the demo.
clock_mark() {
    clocks_before="$(grep -c "clock set to" "$work/sim.log" || true)"
    clocks_since="$(date +%s)"
}
clock_set() {
    local clock shown
    clock="$(grep "clock set to" "$work/sim.log" | tail -n +"$((clocks_before + 1))" | tail -n 1 |
        sed -n 's/.*clock set to \([0-9-]* [0-9:]*\)$/\1/p')"
    [ -n "$clock" ] || return 1
    shown="$(date -d "$clock" +%s 2>/dev/null)" || return 1
    [ "$shown" -ge $((clocks_since - 2)) ] && [ "$shown" -le $(($(date +%s) + 2)) ] || return 1
    printf '%s' "$clock"
}
clock_local() {
    if ! wait_for 10 clock_set; then
        echo "corvid-demo: the clocks the simulator's units were set to since the sync began" \
            "(this computer's local time: $(date '+%F %T')):" >&2
        grep "clock set to" "$work/sim.log" | tail -n +"$((clocks_before + 1))" | tail -n 5 |
            grep . >&2 || echo "   none" >&2
    fi
    expect 0 "$1's clock set to this computer's local time" clock_set
    echo "-- $1's clock set to $(clock_set), this computer's local time"
}

# Xvfb takes the first free display number itself and says which once it
# accepts clients: two demos started side by side cannot pick the same one.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 20 grep -q '^[0-9]' "$work/display" || { echo "corvid-demo: Xvfb did not start" >&2; exit 1; }
display="$(head -n 1 "$work/display")"
export DISPLAY=":$display"
# A tray panel in the screen's bottom right corner, so that the program has
# a system tray for its icon and menu.
trayer --edge bottom --align right --widthtype request --height 28 --transparent false \
    >"$work/trayer.log" 2>&1 &
pids+=($!)
wait_for 20 xdotool search --name '^panel$' || { echo "corvid-demo: the tray panel did not start" >&2; exit 1; }

"$sim" --port 0 --registry-root "$ORVO_REGISTRY_ROOT" --script "$root/scripts/corvid-demo.sim" \
    >"$work/sim.out" 2>"$work/sim.log" &
pids+=($!)
wait_for 20 grep -q '^listening on 127\.0\.0\.1:' "$work/sim.out" ||
    { echo "corvid-demo: orvod-sim did not start:" >&2; cat "$work/sim.log" >&2; exit 1; }
echo "== Corvid on display :$display, the device service $(sed -n 's/^listening on //p' "$work/sim.out")"

# The test web service, with one account whose password is made here and
# kept in a file only the demo reads: never printed, never on a command line.
# Its replies carry the watch time to which a unit's clock is set: the
# service's clock as this computer's local clock, in the program's form of
# a clock time (with "Z"), as a service that knows the user's zone from the
# offset each request carries sends it; so the units show the day's date
# and time after their syncs.
umask 077
account="rider@example.com"
head -c 18 /dev/urandom | base64 | tr -d '/+=\n' >"$work/password"
{ printf '%s:' "$account"; cat "$work/password"; echo; } >"$work/accounts"
umask 022
mkfifo "$work/soap.in"
"$soap" --ca "$work/service-ca.pem" --account-file "$work/accounts" --habit watch-time=z \
    <"$work/soap.in" >"$work/soap.out" 2>&1 &
pids+=($!)
exec 7>"$work/soap.in" # the service runs while this stays open
wait_for 20 grep -q '^port ' "$work/soap.out" || { echo "corvid-demo: soap-server did not start" >&2; exit 1; }
service="https://127.0.0.1:$(sed -n 's/^port //p' "$work/soap.out" | head -n 1)"
echo "== the web service $service, account $account"

# The program trusts the service's made-up authority the way it trusts any
# other: through the system's certificate folder. The program's TLS library
# reads fixed system folders and ignores SSL_CERT_FILE and SSL_CERT_DIR, so
# the program runs in a mount namespace of its own in which that folder
# holds the system's authorities plus the service's; nothing outside it
# changes.
cp -a /etc/ssl/certs "$work/certs"
cp "$work/service-ca.pem" "$work/certs/corvid-demo-service-ca.pem"
openssl rehash "$work/certs" >/dev/null 2>&1
trusted() {
    local namespace=(unshare --mount)
    unshare --mount true 2>/dev/null || namespace=(unshare --map-root-user --mount)
    # Always started in the background: exec keeps the program's process id
    # the one the demo stops.
    exec "${namespace[@]}" sh -c 'mount --bind "$0" /etc/ssl/certs && exec "$@"' "$work/certs" "$@"
}
corvid_run() { trusted "$corvid" -host "$service" -loginto "$service" "$@"; }

corvid_run >"$work/corvid1.out" 2>&1 &
pids+=($!)
corvid_pid=$!
main_window() { xdotool search --onlyvisible --name '^Orvo Corvid$'; }
wait_for 60 main_window || { echo "corvid-demo: the main window did not open" >&2; cat "$work/corvid1.out" >&2; exit 1; }
expect 20 "the Grommet dock" grep -q "Grommet found." "$log"
echo "-- first run: the wizard opens at its start"
picture corvid-first-run

# The welcome page's "Synchronize" choice (the left picture button, about
# 300 px right of and 250 px below the window's corner).
window="$(main_window | head -n 1)"
xdotool mousemove --window "$window" 295 250 click 1
echo "-- Synchronize chosen: the units in the Grommet's range"
picture corvid-device-list

corvid_run >"$work/corvid2.out" 2>&1 &
second=$!
pids+=($second)
notice() { [ "$(xdotool search --onlyvisible --name '^Orvo Corvid$' | wc -l)" -ge 2 ]; }
wait_for 30 notice || true
echo "-- a second start: the running one is told, the second says so"
picture corvid-second-start
kill "$second" 2>/dev/null || true

# pick_unit MODEL IDENTIFIER: the unit chosen in the wizard's device list by
# its row's text, the way a person can with the keyboard: a click on the
# list's empty part below its rows gives the list the focus without choosing
# a row, the model's name typed selects the row whose first cell begins with
# it (the list's own search) and Return chooses that row. The program's log
# then names the unit it pairs with or authenticates; a pick that reached
# nothing is tried again, and one that named no such unit ends the demo
# instead of leaving it to wait for a unit that was never chosen.
chosen_lines() { grep -c "About to \(pair\|authenticate\) training computer" "$log" 2>/dev/null || true; }
pick_unit() {
    local before attempt
    before="$(chosen_lines)"
    chosen() {
        grep "About to \(pair\|authenticate\) training computer" "$log" | tail -n +"$((before + 1))" |
            grep -q "training computer $1"
    }
    for attempt in 1 2 3; do
        xdotool mousemove --window "$window" 300 270 click 1
        settle
        xdotool type --delay 40 "${1,,}"
        xdotool key Return
        if wait_for 20 chosen "$2"; then
            return 0
        fi
        [ "$(chosen_lines)" -gt "$before" ] && break
    done
    echo "corvid-demo: $1 ($2) could not be chosen from the device list; the program chose:" >&2
    grep "About to \(pair\|authenticate\) training computer" "$log" | tail -n +"$((before + 1))" >&2 || true
    picture corvid-pick-failed
    exit 1
}

# The Finch, chosen by its row: the pairing page shows while the unit waits
# for the user's accept.
pick_unit Finch FINCH-0001
expect 20 "the Finch's pairing request" grep -q "waiting for the accept" "$work/sim.log"
echo "-- the Finch chosen: the pairing waits for the unit"
picture corvid-pairing
expect 30 "the Finch's accept" grep -q "accepted on the unit" "$work/sim.log"
expect 30 "the login page after the Finch's pairing" login_page FINCH-0001 1
echo "-- the Finch paired: the login page"
picture corvid-login

# The account typed in (the password from its file), "Remember me" ticked so
# that later syncs log in by themselves, then "Next".
xdotool type --delay 20 "$account"
xdotool key Tab
xdotool type --delay 20 --file "$work/password"
xdotool mousemove --window "$window" 345 186 click 1
clock_mark
xdotool mousemove --window "$window" 469 413 click 1
# A sync ends with the unit's touched time saved.
expect 120 "the end of the Finch's sync" grep -q "Sync complete with training computer 0a:1b:2c:3d:4e:60" "$log"
echo "-- logged in and synchronised: the transfer page"
picture corvid-finch-transfer
sed -n '/About to authenticate training computer FINCH-0001/,/Sync complete with training computer 0a:1b:2c:3d:4e:60/p' "$log" |
    { grep -v "Sending request\|Reading response" || true; } | sed 's/^/   /'
clock_local "the Finch"

# "Close"; a start from the menu brings the wizard back, and the Heron gets
# its first pairing, login and sync the same way.
xdotool mousemove --window "$window" 469 413 click 1
wizard_closed() { ! main_window; }
wait_for 30 wizard_closed || true
corvid_run >"$work/corvid3.out" 2>&1 &
third=$!
pids+=($third)
expect 30 "the wizard shown again by a start from the menu" main_window
wait_for 30 notice || true
kill "$third" 2>/dev/null || true
settle
xdotool mousemove --window "$window" 295 250 click 1
settle
pick_unit Heron HERON-0001
expect 60 "the Heron's accept" count "accepted on the unit" 2 "$work/sim.log"
expect 20 "the Heron's pairing" grep -q "Pair succeeded. Go to sync with device HERON-0001" "$log"
expect 30 "the login page after the Heron's pairing" login_page HERON-0001 1
xdotool type --delay 20 "$account"
xdotool key Tab
xdotool type --delay 20 --file "$work/password"
xdotool mousemove --window "$window" 345 186 click 1
clock_mark
xdotool mousemove --window "$window" 469 413 click 1
# The Heron's first report had no touched time: its sync ends with a note.
expect 120 "the end of the Heron's sync" count "Could not save training computer touched time" 1
echo "-- the Heron paired, logged in (remembered) and synchronised through the wizard"
picture corvid-heron-wizard
# The page's right part as it shows a completed sync of the Heron: the
# transfer page that the notice of its automatic sync brings is to show it
# the same.
page_area="$(xdotool getwindowgeometry --shell "$window" |
    awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } END { print x + 181, y + 52, 417, 198 }')"
"$grab" "$work/transfer-page.png" $page_area
clock_local "the Heron"
clock_mark
xdotool mousemove --window "$window" 469 413 click 1

# The Heron leaves and comes back with a new touched time.
expect 120 "the Heron's automatic sync" grep -q "Sync complete with training computer 0a:1b:2c:3d:4e:61" "$log"
# The program shows its notice in the screen's corner just before it logs
# the sync's end, and takes it away when its display time (10 s) is over:
# its picture and its click come within that time. The picture waits for
# a still screen only while the sync's end is less than 2 s ago: on a
# loaded machine each grab of the whole screen takes seconds, and a full
# settle and two searches for the notice used to spend its whole display
# time, so that the click met the bare screen and the demo went on.
notice_since="${EPOCHREALTIME/,/.}"
echo "-- the Heron back with a new touched time: authenticated with its saved pass text, synchronised by itself"
# notice_popup: a shown window no wider than a notice (of any name: the
# window system is asked for every shown one, in one go) covers the point
# of the screen's corner where the notice shows.
notice_popup() {
    xdotool search --onlyvisible --name '' getwindowgeometry --shell %@ 2>/dev/null |
        awk -F= '$1 == "WINDOW" { w = $2 } $1 == "X" { x = $2 } $1 == "Y" { y = $2 }
                 $1 == "WIDTH" { width = $2 } $1 == "HEIGHT" { height = $2 }
                 $1 == "SCREEN" && width <= 400 && x <= 1070 && x + width > 1070 &&
                     y <= 668 && y + height > 668 { print w; found = 1; exit }
                 END { exit !found }'
}
expect 30 "the notice of the automatic sync" notice_popup
notice_age() { awk -v a="$notice_since" -v b="${EPOCHREALTIME/,/.}" 'BEGIN { printf "%.1f", b - a }'; }
rm -f "$work/still.png"
until still; do
    awk -v age="$(notice_age)" 'BEGIN { exit !(age >= 2) }' && break
    sleep 0.1
done
cp "$work/still.png" "$out/corvid-heron-autosync.png" 2>/dev/null || "$grab" "$out/corvid-heron-autosync.png"
echo "   picture: $out/corvid-heron-autosync.png"
# The notice clicked: the main window shows the transfer page of the
# automatic sync. transfer_page: the page's right part, from its header to
# the summary's first lines, shows what the Heron's sync through the wizard
# showed there (the counts below differ; the unit's strip on the left
# greys when the unit leaves): not the bare screen, the notice, nor the
# wizard's welcome page. A click later than 7 s after the sync's end could
# meet the notice's end, which no page follows: a machine that slow is
# told, and the click is not shown.
transfer_page() {
    "$grab" "$work/page.png" $page_area && cmp -s "$work/page.png" "$work/transfer-page.png"
}
age="$(notice_age)"
if awk -v age="$age" 'BEGIN { exit !(age < 7) }'; then
    xdotool mousemove 1070 668 click 1
    expect 30 "the transfer page, shown by the notice's click" transfer_page
    echo "-- the notice clicked ${age} s after the sync's end: the transfer page of the automatic sync"
    picture corvid-heron-transfer
else
    echo "-- the notice's picture took ${age} s of its 10 s: too late for its click on a machine this" \
        "loaded (the notice may be gone); the click is not shown"
fi
sed -n '/Autosync enabled in training computer HERON-0001/,/Sync complete with training computer 0a:1b:2c:3d:4e:61/p' "$log" |
    { grep -v "Sending request\|Reading response" || true; } | sed 's/^/   /'
clock_local "the Heron"

# And back once more, unchanged.
expect 60 "the Heron's unchanged return" count "Autosync enabled in training computer HERON-0001" 2
# Nothing more is logged for a while.
quiet_log() {
    local before
    before="$(wc -l <"$log")"
    sleep 2
    [ "$(wc -l <"$log")" = "$before" ]
}
expect 30 "a quiet spell after the Heron's return" quiet_log
echo "-- the Heron back unchanged: nothing happens"
awk '/Autosync enabled in training computer HERON-0001/ { n++ } n >= 2' "$log" | sed 's/^/   /'
# What the tray program holds after its syncs, idle (scripts/bench.sh reads
# this line): resident now and at its peak.
awk '/^VmRSS/ { now = $2 } /^VmHWM/ { peak = $2 }
     END { printf "-- the tray idle after its syncs: %.1f MB resident (peak %.1f MB)\n", now / 1024, peak / 1024 }' \
    "/proc/$corvid_pid/status"

# The tray's menu (the icon sits in the virtual display's tray panel, in the
# screen's bottom right corner): "Training Computer" brings the wizard's
# list of the units in range, and the Finch, still mounted, is chosen: the
# program proves the pairing with the saved pass text and opens the unit's
# settings window, which loads every setting of the unit.
# shown_window NAME MAX_WIDTH MIN_WIDTH: a shown window whose name begins
# with NAME and whose width lies between the two (the tray icon is small,
# the menu is narrower than the windows).
shown_window() {
    local w g
    # Some of the program's windows carry their name only in the form that
    # xdotool's name search does not read: every shown window is asked.
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        case "$(xdotool getwindowname "$w" 2>/dev/null)" in "$1"*) ;; *) continue ;; esac
        g="$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p')"
        if [ "${g%x*}" -le "$2" ] && [ "${g%x*}" -ge "$3" ]; then
            echo "$w"
            return 0
        fi
    done
    return 1
}
tray_icon() { shown_window "Orvo Corvid" 32 1; }
popup_menu() { shown_window "Orvo Corvid" 400 100; }
# open_menu: the tray icon right-clicked until its menu shows (a click
# that came before the icon took input is tried again).
open_menu() {
    local attempt icon
    for attempt in 1 2 3; do
        icon="$(tray_icon | head -n 1)"
        xdotool mousemove --window "$icon" 11 13 click 3
        wait_for 10 popup_menu && return 0
    done
    echo "corvid-demo: the tray's menu did not open" >&2
    exit 1
}
# training_computer: the menu's "Training Computer" (its second row)
# chosen; the wizard shows the units in range.
training_computer() {
    xdotool mousemove --window "$(popup_menu | head -n 1)" 80 39 click 1
    expect 30 "the wizard's list of units from the tray's menu" main_window
    settle
}
if ! wait_for 20 tray_icon; then
    echo "corvid-demo: the program's tray icon is not in the tray panel; the shown windows:" >&2
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        echo "   $w '$(xdotool getwindowname "$w")' $(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p')" >&2
    done
    tail -n 20 "$work/corvid1.out" "$log" >&2
    exit 1
fi
open_menu
echo "-- the tray's menu"
picture corvid-tray-menu
training_computer
echo "-- \"Training Computer\" chosen: the wizard lists the units in range"
picture corvid-settings-device-list
pick_unit Finch FINCH-0001
settings_window() { shown_window "Orvo Corvid > Training Computer" 2000 1; }
wait_for 60 settings_window || { echo "corvid-demo: the settings window did not open" >&2; exit 1; }
settings="$(settings_window | head -n 1)"
# The load is over when the unit has been asked nothing for two seconds.
quiet_unit() {
    local before after
    before="$(grep -c "exchange with" "$work/sim.log")"
    sleep 2
    after="$(grep -c "exchange with" "$work/sim.log")"
    [ "$before" = "$after" ]
}
expect 120 "the end of the Finch's settings load" quiet_unit
echo "-- the Finch's settings window, loaded"
awk '/About to authenticate training computer FINCH-0001/ { n++ } n >= 2' "$log" | sed 's/^/   /'
# Each entry of the navigation list in turn (the Finch shows four), and the
# device settings' tabs.
entry() { xdotool mousemove --window "$settings" 80 "$1" click 1; }
# page ENTRY-Y TITLE PICTURE: the navigation entry at that height, shown.
page() {
    entry "$1"
    echo "-- $2"
    picture "$3"
}
# tab X TITLE PICTURE: the device settings' tab at that place, shown.
tab() {
    xdotool mousemove --window "$settings" "$1" 70 click 1
    echo "-- Device Settings: $2"
    picture "$3"
}
page 131 "User Settings" corvid-settings-finch-user
page 150 "Device Settings: Training settings" corvid-settings-finch-device
tab 396 "Watch" corvid-settings-finch-device-watch
tab 458 "Logo" corvid-settings-finch-device-logo
page 169 "Equipment" corvid-settings-finch-equipment
page 188 "Training Data" corvid-settings-finch-trainingdata

# The rider's weight changed on the User Settings page and saved: the unit
# is sent the write, which the simulator's log shows.
entry 131
settle
xdotool mousemove --window "$settings" 370 114 click --repeat 3 --delay 60 1
xdotool key ctrl+a
xdotool type --delay 40 "80"
echo "-- the weight typed in: Save is offered"
picture corvid-settings-finch-user-changed
writes="$(grep -c "setting written" "$work/sim.log" || true)"
xdotool mousemove --window "$settings" 516 562 click 1
expect 30 "the weight's write to the Finch" count "setting written" "$((writes + 1))" "$work/sim.log"
expect 30 "the end of the Finch's save" quiet_unit
echo "-- saved: what the unit was sent"
grep "setting written" "$work/sim.log" | tail -n +"$((writes + 1))" | sed 's/^/   /'
picture corvid-settings-finch-saved

# export_exercises NAME: on the Training Data page, every exercise selected
# and exported into "$out/NAME", typed into the folder question as NAME: the
# question opens in the home folder, where NAME leads there. A whole path
# typed into it is completed while it is typed, and on a busy machine its
# listing of a folder on the way may come in late and put that folder's
# names into the field in place of the path.
export_exercises() {
    mkdir -p "$out/$1"
    ln -sfn "$(cd "$out/$1" && pwd)" "$HOME/$1"
    xdotool mousemove --window "$settings" 338 531 click 1
    xdotool mousemove --window "$settings" 558 531 click 1
    folder_question() { shown_window "Select directory to export" 2000 1; }
    if ! wait_for 20 folder_question; then
        echo "corvid-demo: the folder question did not come" >&2
        picture corvid-export-failed
        for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            echo "   $w '$(xdotool getwindowname "$w")' $(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p')" >&2
        done
        return 1
    fi
    # The keys go to the question once it has the focus.
    xdotool windowfocus --sync "$(folder_question | head -n 1)"
    settle
    xdotool key ctrl+a
    xdotool type --delay 10 "$1"
    xdotool key Return
}
entry 188
settle
export_exercises finch-export
finch_exported() { [ -n "$(ls "$out/finch-export")" ]; }
expect 60 "the Finch's exported rides" finch_exported
expect 60 "the end of the Finch's export" quiet_unit
echo "-- the Finch's rides exported"
picture corvid-settings-finch-exported
ls -l "$out/finch-export" | sed 's/^/   /'

# The window closed; the Heron's settings window the same way from the
# tray's menu: the unit is mounted again once the program has proved its
# pairing. Its exercises are exported from the Training Data page and each
# GPX file is read back by gpsbabel.
xdotool mousemove --window "$settings" 613 616 click 1
settings_closed() { ! settings_window >/dev/null; }
wait_for 30 settings_closed || { echo "corvid-demo: the Finch's settings window did not close" >&2; exit 1; }
open_menu
training_computer
pick_unit Heron HERON-0001
wait_for 60 settings_window || { echo "corvid-demo: the Heron's settings window did not open" >&2; exit 1; }
settings="$(settings_window | head -n 1)"
expect 180 "the end of the Heron's settings load" quiet_unit
echo "-- the Heron's settings window, loaded"
awk '/About to authenticate training computer HERON-0001/ { n++ } n >= 3' "$log" | sed 's/^/   /'
page 131 "Sport Profiles" corvid-settings-heron-sports
page 150 "User Settings" corvid-settings-heron-user
page 169 "Device Settings: General" corvid-settings-heron-device
tab 340 "Watch" corvid-settings-heron-device-watch
tab 402 "Logo" corvid-settings-heron-device-logo
page 188 "Training Data" corvid-settings-heron-trainingdata
export_exercises heron-export
exported() { ls "$out/heron-export"/*.gpx >/dev/null 2>&1; }
expect 120 "the Heron's exported exercises" exported
expect 120 "the end of the Heron's export" quiet_unit
echo "-- the Heron's exercises exported"
picture corvid-settings-heron-exported
ls -l "$out/heron-export" | sed 's/^/   /'
status=0
for gpx in "$out/heron-export"/*.gpx; do
    [ -e "$gpx" ] || { echo "corvid-demo: no GPX file was exported" >&2; status=1; break; }
    if points="$(gpsbabel -t -i gpx -f "$gpx" -o unicsv -F - 2>&1)"; then
        echo "   gpsbabel read $(basename "$gpx"): $(($(printf '%s\n' "$points" | wc -l) - 1)) track points, the first:"
        printf '%s\n' "$points" | sed -n '1,2p' | sed 's/^/      /'
    else
        echo "corvid-demo: gpsbabel could not read $gpx:" >&2
        printf '%s\n' "$points" >&2
        status=1
    fi
done

echo "== the program's log (also in $out/corvid-log.txt)"
cp "$log" "$out/corvid-log.txt"
sed 's/^/   /' "$log"
echo "== pictures of the running program in $out:"
ls "$out"/*.png | sed 's/^/   /'
exit "$status"

#!/usr/bin/env bash
# End to end in a real X display: the built Bindloz.app, copied into a
# temporary folder with a wrapper fixture in its resources, is started as a
# user starts it (its own executable) under Xvfb with a window manager, and
# driven from outside the process. One run of this script is one suite; it
# keeps one display and starts the program afresh wherever a step ends it.
#
# Suite import_run_delete, one run of the program:
#   1. the main window appears; its screenshot matches its size;
#   2. a real XDND drag of a .exe from a separate program onto the drop target
#      opens the naming window, found by its title; its screenshot matches;
#      a second drag onto the main window is refused while it is open;
#   3. a name is typed and "Do it" clicked: the file lands in drive_c/exes;
#   4. the new row is chosen in the popup and "Run!" clicked: the property list
#      is rewritten byte for byte and the wrapper's launcher runs;
#   5. "Delete" removes the file; a second "Delete" meets the sentinel row and a
#      message box is shown, which Return dismisses;
#   6. a real drag of a large (sparse) .exe shows the copy's progress window,
#      modal to the main window, while the drag's source is already free again;
#      a click on "Run!" right after the drop reaches nothing; Escape cancels
#      the copy: drive_c holds only exes, and no naming window or message
#      comes (the next drop shows the naming window alone);
#   7. the naming window's close box takes the copy in drive_c with it;
#   8. Ctrl+Q in the naming window quits the program with status 0 and leaves
#      no copy in drive_c.
#
# Suite ways_out, each way out in a run of its own; each must end the program
# with status 0 and leave drive_c holding only exes:
#   - the main window's close box (the window manager's close) while the
#     naming window is open, and while a copy's progress window shows;
#   - File > Quit chosen with the mouse while the naming window is open;
#   - Ctrl+Q a tenth of a second after a large file is dropped, before the
#     copy's progress window shows; no naming window ever comes;
#   - SIGTERM while the naming window is open;
#   - SIGTERM, then SIGHUP and SIGTERM again and again until the program has
#     ended: a signal that comes while it quits and finalises changes nothing.
#
# Suite hostile_names, each in a run of its own, with drags whose
# text/uri-list holds exactly the bytes a file manager sends:
#   - a file named in Latin-1 (caf\xE9.exe) beside one named caf\uFFFD.exe:
#     dropping file:///.../caf%E9.exe imports the Latin-1 file's own bytes;
#   - a file://localhost/PATH drop imports;
#   - "Run!" on an executable whose name holds U+FFFF leaves the property
#     list as it was, launches nothing and says so in a message box.
#
# The copy of the large file is held to 2 MiB/s through the framework's test
# hook BINDLOZ_TEST_COPY_BYTES_PER_SECOND (framework/files/FileCopy.h), so
# that its progress window shows for certain however fast the disk is; the
# file is sparse (1 GiB with 16 MiB of data), so the fixture stays quick.
#
# Usage: drive.sh SUITE BUNDLE DRAG_SOURCE ARTIFACTS_DIR
# Screenshots go to ARTIFACTS_DIR, and so do a screenshot of the whole screen
# and the logs when a step fails. In the suites of separate runs a failed run
# is reported and the next one still runs; the suite fails at its end, naming
# every run that failed. Every wait is bounded; nothing sleeps for a fixed
# time except the pacing of the drag gesture and the tenth of a second before
# Ctrl+Q that the way out by Ctrl+Q is about.
set -euo pipefail

usage() {
    echo "usage: $0 import_run_delete|ways_out|hostile_names BUNDLE DRAG_SOURCE ARTIFACTS_DIR" >&2
    exit 2
}
(($# == 4)) || usage
suite=$1
case $suite in import_run_delete | ways_out | hostile_names) ;; *) usage ;; esac
bundle_src=$2
drag_source=$3
artifacts=$4
timeout=${BINDLOZ_E2E_TIMEOUT:-20}

for tool in Xvfb openbox xdotool wmctrl xwininfo xprop import identify convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing tool: $tool (run scripts/setup)" >&2
        exit 1
    fi
done

mkdir -p "$artifacts"
rm -f "$artifacts"/*.png "$artifacts"/*.log
work=$(mktemp -d "${TMPDIR:-/tmp}/bindloz-e2e.XXXXXX")

pids=()
app_pid=
quitting=
# Which run of the program this is, and the run's name in messages and files.
runs=0
run_name=$suite
program_log=
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
# A test run stopped from outside (a time-out, Ctrl+C) still takes the display
# and the program down with it.
trap 'exit 143' TERM
trap 'exit 130' INT

step() { printf "== %s (%ss)\n" "$*" "$SECONDS"; }

# Prints what the display showed and where the logs are, then fails the
# test (or, in a suite of separate runs, the run).
fail() {
    printf 'FAILED (%s): %s\n' "$run_name" "$*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        echo "visible windows with a title, and the program's (id, title, x y width height):" >&2
        local id name
        for id in $({
            xdotool search --onlyvisible --name '.' 2>/dev/null
            [ -z "$app_pid" ] || app_windows
        } | sort -u); do
            name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
            printf '  %s "%s" %s\n' "$id" "$name" "$(window_geometry "$id" 2>/dev/null)" >&2
        done
        import -window root "$artifacts/failure-$run_name.png" 2>/dev/null &&
            echo "screen: $artifacts/failure-$run_name.png" >&2
    fi
    local log
    for log in "$work"/*.log; do
        [ -s "$log" ] || continue
        cp "$log" "$artifacts/"
        # Shown here: this run's program log and the drag sources' reports;
        # the display's and earlier runs' logs are only kept.
        case $log in "$program_log" | *drag-source.log) ;; *) continue ;; esac
        echo "--- $(basename "$log") (last lines; whole log in $artifacts)" >&2
        tail -n 20 "$log" >&2
    done
    exit 1
}

# wait_for DESCRIPTION COMMAND...: runs COMMAND until it succeeds, for at most
# $timeout seconds.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + timeout))
    until "$@"; do
        if [ -n "$app_pid" ] && [ -z "$quitting" ] && ! kill -0 "$app_pid" 2>/dev/null; then
            fail "the program ended while the test was waiting for $what"
        fi
        if ((SECONDS >= deadline)); then
            fail "timed out after ${timeout}s waiting for $what"
        fi
        sleep 0.05
    done
}

# ---------------------------------------------------------------- windows

# The program's visible top-level windows. Searching by process leaves out
# the window manager's frames and Qt's hidden helper windows.
app_windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | sort; }

# The visible window whose title is exactly $1. xdotool's name search is a
# caseless regular expression, so its hits are compared again.
window_titled() {
    local id
    local pattern
    pattern=$(printf '%s' "$1" | sed 's/[][\\.*^$(){}|+?]/\\&/g')
    for id in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# "X Y WIDTH HEIGHT" of a client window's content on the screen. xwininfo's
# absolute position stays right under a reparenting window manager, where
# xdotool's window geometry does not.
window_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { if (w == "") exit 1; print x, y, w, h }'
}

# The first visible window of the program that is not in the list $1.
new_app_window() {
    comm -13 <(printf '%s\n' $1 | sort) <(app_windows) | head -n 1
}

# screenshot WINDOW FILE WIDTH HEIGHT: saves the window's picture and checks
# its size. A window can be mapped before it is painted, so a picture of one
# flat colour is taken again.
screenshot_ok() {
    import -window "$1" "$2" 2>/dev/null || return 1
    [ "$(identify -format '%w %h' "$2")" = "$3 $4" ] || return 1
    (($(convert "$2" -format '%k' info:) > 1))
}
screenshot() {
    wait_for "a painted $3x$4 picture of window $1 in $2" screenshot_ok "$@"
    echo "   screenshot $2 ($3 x $4)"
}

# ---------------------------------------------------------------- input

# click_at X Y: a left click at a screen position.
click_at() { xdotool mousemove "$1" "$2" click 1; }

# click_in WINDOW X Y: a left click at content coordinates of a window (the
# coordinates of the window's property sets, below its menu bar if it has one).
declare -A menu_bar=()
click_in() {
    local geometry
    read -r -a geometry < <(window_geometry "$1")
    click_at $((geometry[0] + $2)) $((geometry[1] + ${menu_bar[$1]:-0} + $3))
}

# drag FROM_X FROM_Y TO_X TO_Y: a real drag with the left button. The source
# starts its drag on the press; the pointer then moves in steps and hovers over
# the target for a quarter of a second before the release, so that both sides
# see a full XDND conversation (enter, positions, status, drop).
drag() {
    local fx=$1 fy=$2 tx=$3 ty=$4 i steps=20 gesture=()
    gesture+=(mousemove "$fx" "$fy" mousedown 1)
    for ((i = 1; i <= steps; i++)); do
        gesture+=(mousemove $((fx + (tx - fx) * i / steps)) $((fy + (ty - fy) * i / steps)) sleep 0.02)
    done
    for ((i = 0; i < 5; i++)); do
        gesture+=(mousemove $((tx + i % 2)) "$ty" sleep 0.05)
    done
    # One xdotool call for the whole gesture keeps its pace even.
    xdotool "${gesture[@]}" mouseup 1
}

# start_drag_source TITLE LOG X Y ARGUMENTS...: starts a drag source with
# ARGUMENTS (a file, or --uri-list and the list's bytes), waits for its window
# TITLE and moves it to X Y, clear of the main window, which is centred. Its
# window's "X Y WIDTH HEIGHT" is then in $source_geometry.
start_drag_source() {
    local title=$1 log=$2 x=$3 y=$4 id=
    shift 4
    "$drag_source" "$@" "$title" >"$log" 2>&1 &
    pids+=($!)
    source_window_shown() { id=$(window_titled "$title"); }
    wait_for "the drag source's window \"$title\"" source_window_shown
    xdotool windowmove --sync "$id" "$x" "$y"
    source_geometry=$(window_geometry "$id")
}

# drag_to_target "X Y WIDTH HEIGHT": drags from the centre of that window (a
# drag source) to the centre of the drop target, whose content coordinates are
# (21, 25) + (161 x 63) / 2.
drag_to_target() {
    local geometry
    read -r -a geometry <<<"$1"
    drag $((geometry[0] + geometry[2] / 2)) $((geometry[1] + geometry[3] / 2)) \
        $((main_x + 21 + 161 / 2)) $((main_y + ${menu_bar[$main]} + 25 + 63 / 2))
}

# ---------------------------------------------------------------- fixture

# The wrapper's property list: a realistic one, with no line end after the
# last line so that the byte comparison also sees an added one.
plist_naming() {
    printf '%s\n' \
        '<?xml version="1.0" encoding="UTF-8"?>' \
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">' \
        '<plist version="1.0">' \
        '<dict>' \
        '	<key>CFBundleExecutable</key>' \
        '	<string>launcher</string>' \
        '	<key>CFBundleName</key>' \
        '	<string>Wrapper</string>' \
        '	<key>Program</key>' \
        "	<string>/exes/$1</string>" \
        '</dict>'
    printf '%s' '</plist>'
}

# A file: URI's path for a local path: every byte but the unreserved ones
# and "/" percent-encoded.
uri_path() {
    local LC_ALL=C path=$1 out='' c i
    for ((i = 0; i < ${#path}; i++)); do
        c=${path:i:1}
        case $c in
        [A-Za-z0-9/._~-]) out+=$c ;;
        *) out+=$(printf '%%%02X' "'$c") ;;
        esac
    done
    printf '%s' "$out"
}

# reset_fixture EXE_NAME...: drive_c holds exes alone, with one small
# executable of each name in it, and the property list names old.exe.
reset_fixture() {
    find "$drive" -mindepth 1 -maxdepth 1 ! -name exes -exec rm -rf {} +
    find "$exes" -mindepth 1 -delete
    local name
    for name in "$@"; do
        printf 'MZ %s' "$name" >"$exes/$name"
    done
    plist_naming old.exe >"$wrapper/Contents/info.plist"
}

drive_holds_only_exes() { [ "$(ls -A "$drive")" = "exes" ]; }

step "fixture in $work"
bundle=$work/Bindloz.app
[ -x "$bundle_src/Contents/MacOS/Bindloz" ] || fail "no built program in $bundle_src"
cp -a "$bundle_src" "$bundle"
wrapper=$bundle/Contents/Resources/Wrapper.app
rm -rf "$wrapper"
drive=$wrapper/Contents/Resources/drive_c
exes=$drive/exes
mkdir -p "$exes" "$wrapper/Contents/MacOS"
reset_fixture old.exe
record=$work/launch-record
# The wrapper's launcher records which executable it was asked to run: the
# name in the first <string>/exes/...</string> of its property list.
cat >"$wrapper/Contents/MacOS/launcher" <<EOF
#!/bin/sh
here=\$(cd "\$(dirname "\$0")" && pwd)
name=\$(sed -n -E 's#.*<string>/exes/([^<]*)</string>.*#\\1#Ip' "\$here/../info.plist" | head -n 1)
printf 'launched %s\\n' "\$name" >> '$record'
EOF
chmod 755 "$wrapper/Contents/MacOS/launcher"
desktop=$work/desktop
mkdir -p "$desktop"
source_exe=$desktop/game.exe
printf 'MZ\x90\x00 a small Windows program\r\n' >"$source_exe"
big_exe=$desktop/big.exe
if [ "$suite" != hostile_names ]; then
    truncate -s 1G "$big_exe"
    for i in $(seq 0 15); do
        dd if=/dev/urandom of="$big_exe" bs=1M count=1 seek=$((i * 64)) conv=notrunc status=none
    done
fi

step "X display"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
display_ready() { grep -q '^[0-9]' "$work/display"; }
wait_for "Xvfb to report its display" display_ready
export DISPLAY=:$(head -n 1 "$work/display")
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for "the window manager" wm_ready
echo "   DISPLAY=$DISPLAY"

export QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1
export BINDLOZ_TEST_COPY_BYTES_PER_SECOND=$((2 << 20))
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS

# ---------------------------------------------------------------- the program

# start_program: starts the program afresh, as a user does, and waits for its
# main window. Its window id is then in $main, its place and size in $main_x,
# $main_y, $main_w and $main_h, and its output in $program_log.
main_shown() { main=$(window_titled "Bindlo[z]"); }
start_program() {
    runs=$((runs + 1))
    program_log=$work/bindloz-$runs.log
    quitting=
    (cd "$work" && exec "$bundle/Contents/MacOS/Bindloz") >"$program_log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    wait_for 'the main window "Bindlo[z]"' main_shown
    read -r main_x main_y main_w main_h < <(window_geometry "$main")
    # The menu bar sits above the content area and adds to the window's height.
    menu_bar[$main]=$((main_h - 238))
    ((main_w == 202)) || fail "main window is $main_w wide, not 202"
    ((main_h > 238 && main_h <= 238 + 60)) || fail "main window is $main_h high: not 238 plus a menu bar"
    echo "   main window $main at $main_x,$main_y: $main_w x $main_h (menu bar $((main_h - 238)))"
}

app_exited() { ! kill -0 "$app_pid" 2>/dev/null; }

# expect_quit WHAT: after WHAT (which the caller has just done, with
# $quitting set) the program ends within a few seconds with status 0, the
# sanitizers said nothing, and drive_c holds only exes.
expect_quit() {
    local what=$1 status=0 timeout=10
    wait_for "the program to quit after $what" app_exited
    wait "$app_pid" || status=$?
    app_pid=
    ((status <= 128)) || fail "$what killed the program with signal $((status - 128)) ($(kill -l $((status - 128))))"
    ((status == 0)) || fail "after $what the program exited with status $status"
    ! grep -E 'runtime error:|Sanitizer' "$program_log" >&2 || fail "the sanitizers reported a fault"
    drive_holds_only_exes || fail "$what left drive_c with: $(ls -A "$drive" | tr '\n' ' ')"
}

# stop_program: ends a run that a failed step left running.
stop_program() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill -KILL "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    app_pid=
}

# run FUNCTION DESCRIPTION: one run of the program, from a fresh fixture
# (old.exe alone in drive_c/exes) to its end, in a subshell of its own, so
# that a failed run leaves the next one a clean start. FUNCTION names the run
# in messages and in the failure's screenshot; the failed runs are gathered
# in $failed_runs.
failed_runs=()
runs_done=0
run() {
    local function=$1 description=$2 status=0
    run_name=$function
    runs_done=$((runs_done + 1))
    step "$description"
    reset_fixture old.exe
    rm -f "$record"
    set +e
    (
        set -e
        trap stop_program EXIT
        "$function"
    )
    status=$?
    set -e
    run_name=$suite
    ((status == 0)) || failed_runs+=("$function: $description")
}

# Ends a suite of separate runs: passes when every run did.
end_runs() {
    if ((${#failed_runs[@]})); then
        printf 'FAILED: %d of %d runs of %s:\n' "${#failed_runs[@]}" "$runs_done" "$suite" >&2
        printf '  %s\n' "${failed_runs[@]}" >&2
        exit 1
    fi
    echo "PASSED: $*"
}

# The steps that several runs share.
naming_shown() { naming=$(window_titled "SET NAME FOR EXE"); }
naming_gone() { ! window_titled "SET NAME FOR EXE" >/dev/null; }
# The progress window's title names the file between curly quotes, and the
# program.
progress_title='Copying “big.exe” — Bindlo[z]'
progress_shown() { progress=$(window_titled "$progress_title"); }

# drop_and_name "X Y WIDTH HEIGHT" LOG COPY SOURCE: drags from that drag
# source, which reports to LOG, onto the drop target and waits for the naming
# window; the copy lies in drive_c as COPY and holds SOURCE's bytes.
drop_and_name() {
    local log=$2 ended
    ended=$(grep -c '^drag ended' "$log" || true)
    drag_to_target "$1"
    # A refused drop ends the drag at once, with action 0.
    named_or_refused() {
        naming_shown || [ "$(grep '^drag ended' "$log" | sed -n "$((ended + 1))p")" = "drag ended with action 0" ]
    }
    wait_for 'the naming window "SET NAME FOR EXE"' named_or_refused
    naming_shown || fail "the drop target refused the drop"
    shift 2
    [ -f "$drive/$1" ] || fail "the dropped file was not copied into drive_c: $(ls -A "$drive" | tr '\n' ' ')"
    cmp -s "$2" "$drive/$1" || fail "the copy in drive_c differs from the dropped file"
}

# quit_with_ctrl_q WINDOW: Ctrl+Q in that window of the program.
quit_with_ctrl_q() {
    quitting=1
    xdotool windowactivate --sync "$1" key ctrl+q
}

# name_copy NAME COPY SOURCE: types NAME in the naming window and presses
# "Do it"; drive_c/COPY becomes drive_c/exes/NAME.exe, with SOURCE's bytes.
name_copy() {
    local name=$1 copy=$2 source=$3
    click_in "$naming" $((16 + 251 / 2)) $((40 + 22 / 2))
    xdotool type --delay 30 "$name"
    click_in "$naming" $((149 + 80 / 2)) $((71 + 20 / 2))
    imported() { [ -f "$exes/$name.exe" ] && [ ! -e "$drive/$copy" ]; }
    wait_for "drive_c/exes/$name.exe in place of drive_c/$copy" imported
    cmp -s "$source" "$exes/$name.exe" || fail "the imported executable differs from the dropped file"
    wait_for "the naming window to close" naming_gone
}

# choose_row COMMAND...: opens the executable list's popup, runs COMMAND
# (keys that move to a row) and takes the row with Return.
choose_row() {
    local before
    before=$(app_windows)
    click_in "$main" $((10 + 182 / 2)) $((109 + 20 / 2))
    popup_open() { popup=$(new_app_window "$before") && [ -n "$popup" ]; }
    wait_for "the executable list's popup" popup_open
    "$@"
    xdotool key Return
    popup_closed() { ! app_windows | grep -qx "$popup"; }
    wait_for "the popup to close" popup_closed
}

press_run() { click_in "$main" $((44 + 114 / 2)) $((158 + 22 / 2)); }

# box_open: a window of the program that is not in the list $before (a
# message box) shows; its id is then in $box.
box_open() { box=$(new_app_window "$before") && [ -n "$box" ]; }

# wait_for_box WINDOWS: waits for a message box that is not in WINDOWS.
wait_for_box() {
    local before=$1
    wait_for "a message box" box_open
}

# dismiss_box: Return in the message box $box, which then goes.
dismiss_box() {
    xdotool windowactivate --sync "$box"
    xdotool key Return
    box_closed() { ! app_windows | grep -qx "$box"; }
    wait_for "the message box to close" box_closed
}

# ---------------------------------------------------------------- suites

suite_import_run_delete() {
    step "start the program"
    start_program
    screenshot "$main" "$artifacts/main-window.png" 202 "$main_h"

    step "drag game.exe from another program onto \"Drag here the .exe\""
    start_drag_source "Drag source" "$work/drag-source.log" 40 40 "$source_exe"
    small_source=$source_geometry
    drag_to_target "$small_source"
    wait_for 'the naming window "SET NAME FOR EXE"' naming_shown
    [ -f "$drive/game.exe" ] || fail "the dropped file was not copied into drive_c"
    cmp -s "$source_exe" "$drive/game.exe" || fail "the copy in drive_c differs from the dropped file"
    read -r naming_x naming_y naming_w naming_h < <(window_geometry "$naming")
    echo "   naming window $naming at $naming_x,$naming_y: $naming_w x $naming_h"
    ((naming_w == 287 && naming_h == 102)) || fail "naming window is $naming_w x $naming_h, not 287 x 102"
    screenshot "$naming" "$artifacts/naming-window.png" 287 102

    step "a second drag onto the main window while the naming window is open is refused"
    # drags_ended N: the small drag source has reported the end of N drags.
    drags_ended() { [ "$(grep -c '^drag ended' "$work/drag-source.log")" = "$1" ]; }
    # The naming window is moved off the drop target first, so that the drag
    # really ends over the main window.
    xdotool windowmove --sync "$naming" 600 450
    read -r naming_x naming_y naming_w naming_h < <(window_geometry "$naming")
    drag_to_target "$small_source"
    wait_for "the second drag to end" drags_ended 2
    [ "$(grep '^drag ended' "$work/drag-source.log" | tail -n 1)" = "drag ended with action 0" ] ||
        fail "the blocked main window took the drop: $(tail -n 1 "$work/drag-source.log")"
    [ "$(ls "$drive")" = "$(printf 'exes\ngame.exe')" ] || fail "the refused drop changed drive_c: $(ls "$drive")"
    [ "$(window_titled "SET NAME FOR EXE")" = "$naming" ] || fail "the naming window changed"

    step "type a name and press \"Do it\""
    name_copy mygame game.exe "$source_exe"

    step "choose mygame.exe in the popup"
    # The popup takes the keyboard: typing a row's text moves to that row.
    choose_row xdotool type --delay 30 "mygame"

    step "press \"Run!\""
    press_run
    launched() { [ -s "$record" ]; }
    wait_for "the wrapper's launcher to run" launched
    [ "$(cat "$record")" = "launched mygame.exe" ] || fail "launcher record: $(cat "$record")"
    cmp -s <(plist_naming mygame.exe) "$wrapper/Contents/info.plist" || {
        diff <(plist_naming mygame.exe) "$wrapper/Contents/info.plist" >&2 || true
        fail "the property list is not the expected one byte for byte"
    }

    step "press \"Delete\""
    click_in "$main" $((44 + 114 / 2)) $((190 + 22 / 2))
    deleted() { [ ! -e "$exes/mygame.exe" ]; }
    wait_for "drive_c/exes/mygame.exe to go" deleted
    [ -f "$exes/old.exe" ] || fail "Delete removed another executable"

    step "press \"Delete\" on \"Select executable\""
    before=$(app_windows)
    click_in "$main" $((44 + 114 / 2)) $((190 + 22 / 2))
    wait_for_box "$before"
    # Its size is the framework's, so the picture is only checked against the
    # window's own geometry, read again on each try.
    box_shot_ok() {
        read -r _ _ box_w box_h < <(window_geometry "$box") && screenshot_ok "$box" "$artifacts/message-box.png" "$box_w" "$box_h"
    }
    wait_for "a painted picture of the message box" box_shot_ok
    echo "   message box $box \"$(xdotool getwindowname "$box")\": $artifacts/message-box.png ($box_w x $box_h)"
    dismiss_box
    [ "$(ls "$exes")" = "old.exe" ] || fail "the refused Delete changed drive_c/exes: $(ls "$exes")"
    cmp -s <(plist_naming mygame.exe) "$wrapper/Contents/info.plist" || fail "the refused Delete changed the property list"

    step "drag the large big.exe onto \"Drag here the .exe\"; the copy's progress window shows"
    start_drag_source "Big drag source" "$work/big-drag-source.log" 40 260 "$big_exe"
    launches_before=$(wc -l <"$record")
    drag_to_target "$source_geometry"
    # The drop is over for the drag's source before the copy begins: the target
    # answers the drop (XdndFinished) at once, while the copy takes seconds.
    source_done() {
        grep -q 'drag ended with action 1' "$work/big-drag-source.log" &&
            grep -q 'drop finished by the target' "$work/big-drag-source.log"
    }
    wait_for "the drag source to see its drop finished by the target" source_done
    [ ! -e "$drive/big.exe" ] || fail "the drop was answered only once the copy had ended"
    # A click on "Run!" right then, while the copy runs: its first half second
    # holds input back, and then the progress window blocks the main window, so
    # the click reaches nothing (it would show "Select executable!").
    press_run
    wait_for "the progress window \"$progress_title\"" progress_shown
    read -r progress_x progress_y progress_w progress_h < <(window_geometry "$progress")
    echo "   progress window $progress at $progress_x,$progress_y: $progress_w x $progress_h"
    # It lies over the main window, to which it belongs.
    xprop -id "$progress" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$main")" ||
        fail "the progress window does not belong to the main window: $(xprop -id "$progress" WM_TRANSIENT_FOR)"
    progress_shot_ok() { screenshot_ok "$progress" "$artifacts/progress-window.png" "$progress_w" "$progress_h"; }
    wait_for "a painted picture of the progress window" progress_shot_ok
    echo "   screenshot $artifacts/progress-window.png ($progress_w x $progress_h)"
    window_titled "$progress_title" >/dev/null || fail "the copy ended before it could be cancelled"
    [ "$(ls -A "$drive")" = "exes" ] || fail "the copy was in sight while it ran: $(ls -A "$drive")"

    step "Escape cancels the copy"
    xdotool windowactivate --sync "$progress"
    xdotool key Escape
    progress_gone() { ! window_titled "$progress_title" >/dev/null; }
    wait_for "the progress window to close" progress_gone
    [ "$(ls -A "$drive")" = "exes" ] || fail "the cancelled copy left something in drive_c: $(ls -A "$drive")"
    [ "$(wc -l <"$record")" = "$launches_before" ] || fail "the click on \"Run!\" during the copy ran the wrapper"

    step "the next drop shows the naming window alone, and its Cancel deletes the copy"
    before=$(app_windows)
    drag_to_target "$small_source"
    wait_for 'the naming window "SET NAME FOR EXE"' naming_shown
    [ "$(new_app_window "$before")" = "$naming" ] || fail "another window came with the naming window"
    [ "$(app_windows | wc -l)" = 2 ] || fail "the program shows more than its two windows: $(app_windows | tr '\n' ' ')"
    [ "$(ls -A "$drive" | sort | tr '\n' ' ')" = "exes game.exe " ] || fail "drive_c holds: $(ls -A "$drive")"
    click_in "$naming" $((58 + 80 / 2)) $((71 + 20 / 2))
    wait_for "the naming window to close" naming_gone
    wait_for "the copy in drive_c to go" drive_holds_only_exes

    step "drag game.exe again and close the naming window with its close box"
    drag_to_target "$small_source"
    wait_for 'the naming window "SET NAME FOR EXE"' naming_shown
    [ "$(ls "$drive")" = "$(printf 'exes\ngame.exe')" ] || fail "the drop left drive_c with: $(ls "$drive")"
    xdotool windowactivate --sync "$naming"
    # The window manager's close, which is what its close box sends.
    xdotool key alt+F4
    wait_for "the naming window to close" naming_gone
    wait_for "drive_c to hold only exes again" drive_holds_only_exes
    [ "$(ls "$exes")" = "old.exe" ] || fail "the close box changed drive_c/exes: $(ls "$exes")"

    step "drag game.exe again and quit with Ctrl+Q in the naming window"
    drag_to_target "$small_source"
    wait_for 'the naming window "SET NAME FOR EXE"' naming_shown
    xdotool windowactivate --sync "$naming"
    click_in "$naming" $((16 + 251 / 2)) $((40 + 22 / 2))
    xdotool type --delay 30 "never"
    quitting=1
    xdotool key ctrl+q
    expect_quit "Ctrl+Q in the naming window"
    [ "$(wc -l <"$record")" = 1 ] || fail "the wrapper was launched more than once: $(cat "$record")"
    [ "$(ls "$exes")" = "old.exe" ] || fail "quitting changed drive_c/exes: $(ls "$exes")"
}


# ---- ways out: each run starts the program, brings it into a state in which
# leaving could lose something, and leaves.

# What the window manager sends when the main window's close box is clicked:
# openbox passes _NET_CLOSE_WINDOW on to the window as WM_DELETE_WINDOW. It
# goes to the main window itself even while a window blocks it, as a click
# on its close box would.
close_main_window() { wmctrl -i -c "$main"; }

close_box_with_naming_window() {
    start_program
    drop_and_name "$small_source" "$work/drag-source.log" game.exe "$source_exe"
    quitting=1
    close_main_window
    expect_quit "the main window's close box with the naming window open"
}

close_box_during_copy() {
    start_program
    drag_to_target "$big_source"
    wait_for "the progress window \"$progress_title\"" progress_shown
    quitting=1
    close_main_window
    expect_quit "the main window's close box during the copy"
}

file_quit_with_the_mouse() {
    start_program
    drop_and_name "$small_source" "$work/drag-source.log" game.exe "$source_exe"
    local before menu geometry timeout=10
    before=$(app_windows)
    # "File" is the first entry of the main window's menu bar.
    click_at $((main_x + 18)) $((main_y + menu_bar[$main] / 2))
    menu_open() { menu=$(new_app_window "$before") && [ -n "$menu" ]; }
    wait_for "the File menu" menu_open
    # Quit is the File menu's only entry.
    read -r -a geometry < <(window_geometry "$menu")
    quitting=1
    click_at $((geometry[0] + geometry[2] / 2)) $((geometry[1] + geometry[3] / 2))
    expect_quit "File > Quit chosen with the mouse with the naming window open"
}

ctrl_q_right_after_a_drop() {
    start_program
    drag_to_target "$big_source"
    sleep 0.1
    quitting=1
    xdotool windowactivate --sync "$main" key ctrl+q
    local progress_seen=''
    quit_watching() {
        ! progress_shown || progress_seen=1
        app_exited || naming_shown
    }
    wait_for "the program to quit after Ctrl+Q" quit_watching
    app_exited || fail "Ctrl+Q was lost: the copy ran on and the naming window came"
    [ -z "$progress_seen" ] || echo "   (the copy's progress window showed before the program ended)"
    expect_quit "Ctrl+Q right after the drop of a large file"
}

sigterm_with_naming_window() {
    start_program
    drop_and_name "$small_source" "$work/drag-source.log" game.exe "$source_exe"
    quitting=1
    kill -TERM "$app_pid"
    expect_quit "SIGTERM with the naming window open"
}

signals_during_the_quit() {
    start_program
    drop_and_name "$small_source" "$work/drag-source.log" game.exe "$source_exe"
    quitting=1
    kill -TERM "$app_pid"
    local i
    for ((i = 0; i < 400; i++)); do
        kill -HUP "$app_pid" 2>/dev/null && kill -TERM "$app_pid" 2>/dev/null || break
        sleep 0.005
    done
    expect_quit "SIGTERM, then more signals while the program quits"
}

suite_ways_out() {
    start_drag_source "Drag source" "$work/drag-source.log" 40 40 "$source_exe"
    small_source=$source_geometry
    start_drag_source "Big drag source" "$work/big-drag-source.log" 40 260 "$big_exe"
    big_source=$source_geometry
    run close_box_with_naming_window "the main window's close box with the naming window open"
    run close_box_during_copy "the main window's close box while a copy's progress window shows"
    run file_quit_with_the_mouse "File > Quit chosen with the mouse with the naming window open"
    run ctrl_q_right_after_a_drop "Ctrl+Q a tenth of a second after a large file's drop"
    run sigterm_with_naming_window "SIGTERM with the naming window open"
    run signals_during_the_quit "SIGTERM with the naming window open, then SIGHUP and SIGTERM until the program ends"
    end_runs "every way out quits with status 0 and leaves drive_c holding only exes"
}

# ---- hostile names

import_a_latin1_name() {
    start_program
    drop_and_name "$latin_source" "$work/latin-drag-source.log" "$latin_name" "$latin_exe"
    name_copy latin "$latin_name" "$latin_exe"
    quit_with_ctrl_q "$main"
    expect_quit "Ctrl+Q"
}

import_from_localhost() {
    start_program
    drop_and_name "$localhost_source" "$work/localhost-drag-source.log" local.exe "$local_exe"
    # "Cancel" takes the copy away again.
    click_in "$naming" $((58 + 80 / 2)) $((71 + 20 / 2))
    wait_for "the naming window to close" naming_gone
    wait_for "the copy in drive_c to go" drive_holds_only_exes
    quit_with_ctrl_q "$main"
    expect_quit "Ctrl+Q"
}

run_an_unwritable_name() {
    # The only executable, so that it is the row right below "Select executable".
    reset_fixture "$ffff_name"
    start_program
    choose_row xdotool key Down
    local before
    before=$(app_windows)
    press_run
    # A message box, or else what must not happen: a launch, a rewrite.
    box_or_harm() {
        box_open || [ -e "$record" ] || ! cmp -s <(plist_naming old.exe) "$wrapper/Contents/info.plist"
    }
    wait_for "a message box" box_or_harm
    box_open || fail "\"Run!\" on a name that holds U+FFFF went ahead without a message"
    echo "   message box \"$(xdotool getwindowname "$box")\""
    cmp -s <(plist_naming old.exe) "$wrapper/Contents/info.plist" || {
        diff <(plist_naming old.exe) "$wrapper/Contents/info.plist" >&2 || true
        fail "\"Run!\" on a name that holds U+FFFF changed the property list"
    }
    dismiss_box
    quit_with_ctrl_q "$main"
    expect_quit "Ctrl+Q"
    # The wrapper starts detached, so it is looked for only once the program
    # has ended.
    [ ! -e "$record" ] || fail "\"Run!\" on a name that holds U+FFFF launched the wrapper: $(cat "$record")"
}

suite_hostile_names() {
    # Two files whose names differ in one character: the Latin-1 byte E9, and
    # the UTF-8 form of U+FFFD, which is what a decoder that replaces invalid
    # bytes would make of it. Their contents differ too.
    latin_name=caf$'\xe9'.exe
    latin_exe=$desktop/$latin_name
    printf 'MZ named in Latin-1' >"$latin_exe"
    printf 'MZ named with U+FFFD' >"$desktop/caf"$'\xef\xbf\xbd'".exe"
    local_exe=$desktop/local.exe
    printf 'MZ dropped from file://localhost' >"$local_exe"
    ffff_name=odd$'\xef\xbf\xbf'.exe
    local folder
    folder=$(uri_path "$desktop")
    # Each list as a file manager sends it: one URI, a CRLF after it.
    start_drag_source "Latin-1 drag source" "$work/latin-drag-source.log" 40 40 \
        --uri-list "file://$folder/caf%E9.exe"$'\r\n'
    latin_source=$source_geometry
    start_drag_source "Localhost drag source" "$work/localhost-drag-source.log" 40 260 \
        --uri-list "file://localhost$folder/local.exe"$'\r\n'
    localhost_source=$source_geometry
    run import_a_latin1_name "a drop of file:///.../caf%E9.exe imports the Latin-1 file's own bytes"
    run import_from_localhost "a drop of file://localhost/PATH imports"
    run run_an_unwritable_name "\"Run!\" on a name that holds U+FFFF changes nothing and says so"
    end_runs "names as bytes, file://localhost and a name no property list can hold"
}

case $suite in
import_run_delete)
    suite_import_run_delete
    echo "PASSED: import, run, delete, refusals, a cancelled copy and unfinished imports in a real X display"
    ;;
ways_out) suite_ways_out ;;
hostile_names) suite_hostile_names ;;
esac

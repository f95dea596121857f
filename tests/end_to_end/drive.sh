#!/usr/bin/env bash
# End to end in a real X display: the built Bindloz.app, copied into a
# temporary folder with a wrapper fixture in its resources, is started as a
# user starts it (its own executable) under Xvfb with a window manager, and
# driven from outside the process:
#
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
# The copy of the large file is held to 2 MiB/s through the framework's test
# hook BINDLOZ_TEST_COPY_BYTES_PER_SECOND (framework/files/FileCopy.h), so
# that its progress window shows for certain however fast the disk is; the
# file is sparse (1 GiB with 16 MiB of data), so the fixture stays quick.
#
# Usage: drive.sh BUNDLE DRAG_SOURCE ARTIFACTS_DIR
# Screenshots go to ARTIFACTS_DIR, and so does a screenshot of the whole screen
# when a step fails. Every wait is bounded; nothing sleeps for a fixed time
# except the pacing of the drag gesture itself.
set -euo pipefail

if (($# != 3)); then
    echo "usage: $0 BUNDLE DRAG_SOURCE ARTIFACTS_DIR" >&2
    exit 2
fi
bundle_src=$1
drag_source=$2
artifacts=$3
timeout=${BINDLOZ_E2E_TIMEOUT:-20}

for tool in Xvfb openbox xdotool xwininfo xprop import identify convert; do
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

# Prints what the display showed and where the logs are, then fails the test.
fail() {
    printf 'FAILED: %s\n' "$*" >&2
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
        import -window root "$artifacts/failure-screen.png" 2>/dev/null &&
            echo "screen: $artifacts/failure-screen.png" >&2
    fi
    local log
    for log in "$work"/*.log; do
        [ -s "$log" ] || continue
        cp "$log" "$artifacts/"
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

# start_drag_source FILE TITLE LOG X Y: starts a drag source for FILE, waits
# for its window TITLE and moves it to X Y, clear of the main window, which is
# centred. Its window's "X Y WIDTH HEIGHT" is then in $source_geometry.
start_drag_source() {
    "$drag_source" "$1" "$2" >"$3" 2>&1 &
    pids+=($!)
    local title=$2 id=
    source_window_shown() { id=$(window_titled "$title"); }
    wait_for "the drag source's window \"$title\"" source_window_shown
    xdotool windowmove --sync "$id" "$4" "$5"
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

step "fixture in $work"
bundle=$work/Bindloz.app
[ -x "$bundle_src/Contents/MacOS/Bindloz" ] || fail "no built program in $bundle_src"
cp -a "$bundle_src" "$bundle"
wrapper=$bundle/Contents/Resources/Wrapper.app
rm -rf "$wrapper"
drive=$wrapper/Contents/Resources/drive_c
exes=$drive/exes
mkdir -p "$exes" "$wrapper/Contents/MacOS"
plist_naming old.exe >"$wrapper/Contents/info.plist"
printf 'MZ old' >"$exes/old.exe"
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
mkdir -p "$work/desktop"
source_exe=$work/desktop/game.exe
printf 'MZ\x90\x00 a small Windows program\r\n' >"$source_exe"
big_exe=$work/desktop/big.exe
truncate -s 1G "$big_exe"
for i in $(seq 0 15); do
    dd if=/dev/urandom of="$big_exe" bs=1M count=1 seek=$((i * 64)) conv=notrunc status=none
done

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

step "start the program"
export QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1
export BINDLOZ_TEST_COPY_BYTES_PER_SECOND=$((2 << 20))
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
(cd "$work" && exec "$bundle/Contents/MacOS/Bindloz") >"$work/bindloz.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
main_shown() { main=$(window_titled "Bindlo[z]"); }
wait_for 'the main window "Bindlo[z]"' main_shown
read -r main_x main_y main_w main_h < <(window_geometry "$main")
# The menu bar sits above the content area and adds to the window's height.
menu_bar[$main]=$((main_h - 238))
((main_w == 202)) || fail "main window is $main_w wide, not 202"
((main_h > 238 && main_h <= 238 + 60)) || fail "main window is $main_h high: not 238 plus a menu bar"
echo "   main window $main at $main_x,$main_y: $main_w x $main_h (menu bar $((main_h - 238)))"
screenshot "$main" "$artifacts/main-window.png" 202 "$main_h"

step "drag game.exe from another program onto \"Drag here the .exe\""
start_drag_source "$source_exe" "Drag source" "$work/drag-source.log" 40 40
small_source=$source_geometry
drag_to_target "$small_source"
naming_shown() { naming=$(window_titled "SET NAME FOR EXE"); }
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
click_in "$naming" $((16 + 251 / 2)) $((40 + 22 / 2))
xdotool type --delay 30 "mygame"
click_in "$naming" $((149 + 80 / 2)) $((71 + 20 / 2))
imported() { [ -f "$exes/mygame.exe" ] && [ ! -e "$drive/game.exe" ]; }
wait_for "drive_c/exes/mygame.exe in place of drive_c/game.exe" imported
cmp -s "$source_exe" "$exes/mygame.exe" || fail "the imported executable differs from the dropped file"
naming_gone() { ! window_titled "SET NAME FOR EXE" >/dev/null; }
wait_for "the naming window to close" naming_gone

step "choose mygame.exe in the popup"
before=$(app_windows)
click_in "$main" $((10 + 182 / 2)) $((109 + 20 / 2))
popup_open() { popup=$(new_app_window "$before") && [ -n "$popup" ]; }
wait_for "the executable list's popup" popup_open
# The popup takes the keyboard: typing a row's text moves to that row.
xdotool type --delay 30 "mygame"
xdotool key Return
popup_closed() { ! app_windows | grep -qx "$popup"; }
wait_for "the popup to close" popup_closed

step "press \"Run!\""
click_in "$main" $((44 + 114 / 2)) $((158 + 22 / 2))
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
box_open() { box=$(new_app_window "$before") && [ -n "$box" ]; }
wait_for "a message box" box_open
# Its size is the framework's, so the picture is only checked against the
# window's own geometry, read again on each try.
box_shot_ok() {
    read -r _ _ box_w box_h < <(window_geometry "$box") && screenshot_ok "$box" "$artifacts/message-box.png" "$box_w" "$box_h"
}
wait_for "a painted picture of the message box" box_shot_ok
echo "   message box $box \"$(xdotool getwindowname "$box")\": $artifacts/message-box.png ($box_w x $box_h)"
xdotool windowactivate --sync "$box"
xdotool key Return
box_closed() { ! app_windows | grep -qx "$box"; }
wait_for "the message box to close" box_closed
[ "$(ls "$exes")" = "old.exe" ] || fail "the refused Delete changed drive_c/exes: $(ls "$exes")"
cmp -s <(plist_naming mygame.exe) "$wrapper/Contents/info.plist" || fail "the refused Delete changed the property list"

step "drag the large big.exe onto \"Drag here the .exe\"; the copy's progress window shows"
start_drag_source "$big_exe" "Big drag source" "$work/big-drag-source.log" 40 260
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
click_in "$main" $((44 + 114 / 2)) $((158 + 22 / 2))
# The progress window's title names the file between curly quotes.
progress_title='Copying “big.exe”'
progress_shown() { progress=$(window_titled "$progress_title"); }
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
copy_deleted() { [ "$(ls -A "$drive")" = "exes" ]; }
wait_for "the copy in drive_c to go" copy_deleted

step "drag game.exe again and close the naming window with its close box"
drag_to_target "$small_source"
wait_for 'the naming window "SET NAME FOR EXE"' naming_shown
[ "$(ls "$drive")" = "$(printf 'exes\ngame.exe')" ] || fail "the drop left drive_c with: $(ls "$drive")"
xdotool windowactivate --sync "$naming"
# The window manager's close, which is what its close box sends.
xdotool key alt+F4
wait_for "the naming window to close" naming_gone
drive_as_before() { [ "$(ls -A "$drive")" = "exes" ]; }
wait_for "drive_c to hold only exes again" drive_as_before
[ "$(ls "$exes")" = "old.exe" ] || fail "the close box changed drive_c/exes: $(ls "$exes")"

step "drag game.exe again and quit with Ctrl+Q in the naming window"
drag_to_target "$small_source"
wait_for 'the naming window "SET NAME FOR EXE"' naming_shown
xdotool windowactivate --sync "$naming"
click_in "$naming" $((16 + 251 / 2)) $((40 + 22 / 2))
xdotool type --delay 30 "never"
quitting=1
xdotool key ctrl+q
app_exited() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for "the program to quit" app_exited
status=0
wait "$app_pid" || status=$?
((status == 0)) || fail "the program exited with status $status"
[ "$(wc -l <"$record")" = 1 ] || fail "the wrapper was launched more than once: $(cat "$record")"
! grep -E 'runtime error:|Sanitizer' "$work/bindloz.log" >&2 || fail "the sanitizers reported a fault"
[ "$(ls -A "$drive")" = "exes" ] || fail "quitting left drive_c with: $(ls -A "$drive")"
[ "$(ls "$exes")" = "old.exe" ] || fail "quitting changed drive_c/exes: $(ls "$exes")"

echo "PASSED: import, run, delete, refusals, a cancelled copy and unfinished imports in a real X display"

#!/usr/bin/env bash
# The desktop lane: starts the real terv on an Xvfb display of its own with openbox and drives it with
# real X input (xdotool), as a user at a desk does. One case per run: lane.sh CASE (the cases are at
# the end of this file). CMake passes the programs in TERV_PROGRAM, TERV_DEVSIM and
# TERV_DESKTOP_HELPER; TERV_TEST_OUTPUT receives a screenshot, the program's output and the simulated
# card's trace of a failed case.
# TERV_DESKTOP_DISPLAY (a number) makes the case take that X display instead of a free one.
#
# Windows are awaited by name with a deadline, never by a fixed sleep. Each case ends every process it
# started and removes its folders, also when it fails.
#
# A case judges what it checks (the program ended with code 0 within its bound, a list closed, a value
# changed). The programs it starts run with the sanitizers' checks but without leak detection: at exit
# LeakSanitizer reports blocks that Qt's Wayland client and fontconfig keep for good, and the program's
# own leaks are judged by the offscreen tests, which run the same code.
set -euo pipefail

CASE=${1:?usage: lane.sh CASE}
: "${TERV_PROGRAM:?}" "${TERV_DEVSIM:?}" "${TERV_DESKTOP_HELPER:?}"
OUT=${TERV_TEST_OUTPUT:-$PWD/test-output/desktop}
BOUND=${TERV_DESKTOP_BOUND:-60}  # seconds that a window may take to come or go on a busy machine
SCREEN_W=1600
SCREEN_H=1000

PIDS=()   # started processes, ended in reverse order
WORK=""   # the case's own short folder under /tmp: displays, sockets, runtime, HOME, logs
TERV_DIR=""  # the program folder beside the program (prepare_program)
STEP="start"

# Names the step that follows, for the log and for a failure.
step() {
    STEP=$1
    echo "${SECONDS}s: $STEP"
}

fail() {
    echo "FAIL [$CASE] $STEP: $*" >&2
    exit 1
}

cleanup() {
    local rc=$?
    if [ $rc -ne 0 ] && [ -n "${DISPLAY:-}" ]; then
        mkdir -p "$OUT"
        if command -v import >/dev/null; then import -display "$DISPLAY" -window root "$OUT/$CASE.png" 2>/dev/null || true; fi
        echo "--- windows on $DISPLAY:" >&2
        for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
            echo "  $w '$(xdotool getwindowname "$w" 2>/dev/null)'" >&2
        done
        if [ -n "$WAYLAND_SOCKET_NAME" ]; then
            echo "--- weston's scene:" >&2
            scene | grep -E 'top-level window|position:' >&2 || true
            echo "--- weston's pointer (event number, place): $(wl_pointer_place)" >&2
        fi
    fi
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
        kill "${PIDS[i]}" 2>/dev/null || true
        kill -CONT "${PIDS[i]}" 2>/dev/null || true  # a card stopped by its case takes the end too
    done
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
        for _ in $(seq 50); do kill -0 "${PIDS[i]}" 2>/dev/null || break; sleep 0.1; done
        kill -9 "${PIDS[i]}" 2>/dev/null || true
    done
    if [ -n "$WORK" ]; then
        if [ $rc -ne 0 ] && [ -f "$WORK/card.trace" ]; then
            mkdir -p "$OUT"
            cp "$WORK/card.trace" "$OUT/$CASE.card.trace"
        fi
        if [ $rc -ne 0 ] && [ -f "$WORK/proto.log" ]; then
            mkdir -p "$OUT"
            cp "$WORK/proto.log" "$OUT/$CASE.wayland.log"
        fi
        if [ $rc -ne 0 ] && [ -f "$WORK/terv.log" ]; then
            mkdir -p "$OUT"
            cp "$WORK/terv.log" "$OUT/$CASE.terv.log"
            echo "--- terv's output (last lines):" >&2
            tail -40 "$WORK/terv.log" >&2
        fi
        rm -rf "$WORK"
    fi
    [ -z "$TERV_DIR" ] || rm -rf "$TERV_DIR"
    exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---- the desktop ----

# Starts Xvfb on a free display (it names the display itself) and exports DISPLAY.
start_xvfb() {
    step "starting Xvfb"
    local fifo="$WORK/displayfd" number=""
    mkfifo "$fifo"
    # TERV_DESKTOP_DISPLAY names the display to take (a number); without it Xvfb takes a free one.
    # No key repeat (-r): on a busy machine a key's release may come late, and a repeated key would
    # choose a second menu entry (Alt+D, then a repeated D picks Datensatz-Info).
    if [ -n "${TERV_DESKTOP_DISPLAY:-}" ]; then
        Xvfb ":$TERV_DESKTOP_DISPLAY" -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -noreset -r \
            3>"$fifo" >"$WORK/xvfb.log" 2>&1 &
    else
        Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -noreset -r 3>"$fifo" \
            >"$WORK/xvfb.log" 2>&1 &
    fi
    PIDS+=($!)
    read -r -t "$BOUND" number <"$fifo" || fail "Xvfb named no display: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$number"
}

# Starts Xvfb and openbox on it; waits until the window manager has taken the screen.
start_desktop() {
    start_xvfb
    step "starting openbox"
    HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    PIDS+=($!)
    wait_for "openbox to manage the screen" "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
}

# ---- the Wayland desktop ----
# weston with its X11 backend fills the lane's Xvfb screen: X input that xdotool gives its window
# reaches the Wayland clients. A Wayland client's windows are no X windows: the case finds them, their
# places and their stacking in weston's scene graph (weston-debug), by their titles.

WAYLAND_SOCKET_NAME=""

# Starts Xvfb and weston on it (without a window manager) and waits for weston's desktop. weston runs
# without its panel, whose launcher starts a terminal at a click that lands there (weston's pointer
# can sit about 100 px from the X pointer), and without an input method, whose on-screen keyboard
# would cover fields and take their keys.
start_wayland_desktop() {
    start_xvfb
    step "starting weston"
    cat >"$WORK/weston.ini" <<'INI'
[core]
idle-time=0
require-input=false

[keyboard]
repeat-rate=0

[shell]
animation=none
close-animation=none
startup-animation=none
focus-animation=none
locking=false
panel-position=none

[input-method]
path=
INI
    WAYLAND_SOCKET_NAME=terv-wayland
    XDG_RUNTIME_DIR="$WORK/runtime" weston --backend=x11-backend.so --use-pixman --width="$SCREEN_W" \
        --height="$SCREEN_H" --socket="$WAYLAND_SOCKET_NAME" --config="$WORK/weston.ini" --debug \
        >"$WORK/weston.log" 2>&1 &
    PIDS+=($!)
    wait_for "weston's desktop" "scene | grep -q 'background for output'"
    # weston's record of the protocol: its pointer events tell where its pointer stands.
    XDG_RUNTIME_DIR="$WORK/runtime" WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" weston-debug proto -o "$WORK/proto.log" \
        >"$WORK/weston-debug.log" 2>&1 &
    PIDS+=($!)
    wait_for "weston's protocol record" "[ -s '$WORK/proto.log' ]"
    # Keys go to the X window under the pointer (no window manager): weston's.
    wl_pointer_to $((SCREEN_W / 2)) $((SCREEN_H / 2))
}

# weston's scene graph: its layers, each with its views from the top down.
scene() {
    XDG_RUNTIME_DIR="$WORK/runtime" WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" timeout 10 weston-debug scene-graph 2>/dev/null
}

# The window of terv whose title matches the regular expression $1: "x1 y1 x2 y2 n s", its corners on
# the screen (decorations included), its place in the stacking (0 on top) and its surface's ID;
# nothing when none.
wl_window() {
    scene | awk -v pattern="$1" '
        /^Layer / {n = 0}
        /role xdg_toplevel/ {
            view = n++; title = $0; sub(/.*top-level window \047/, "", title); sub(/\047 of .*/, "", title)
            surface = $0; sub(/.*surface ID /, "", surface); sub(/,.*/, "", surface)
            want = title ~ pattern; next}
        want && /position:/ {gsub(/[(),]|->/, " "); print $2, $3, $4, $5, view, surface; exit}'
}

# ---- the keyboard on weston ----
# weston gives a new window the keyboard a moment after it shows it, and keys that xdotool sends
# before go to the window that had it. Keys for a window of terv go once weston's record of the
# protocol says that window holds the keyboard.

# The ID of terv's surface that holds weston's keyboard (its last keyboard enter, to a client that
# titles its windows); nothing after a leave, before any enter, or when another client holds it.
wl_keyboard_surface() {
    { grep -E 'rq xdg_toplevel@[0-9]+\.set_title\(|ev wl_keyboard@[0-9]+\.(enter|leave)\(' \
        "$WORK/proto.log" 2>/dev/null || true; } | awk '
        /set_title\(/ {terv[$4] = 1; next}
        {client = $4; split($6, call, /[.(]/); kind = call[2]; s = $7; gsub(/[^0-9]/, "", s)}
        END {if (kind == "enter" && (client in terv)) print s}'
}

# Waits until terv's window whose title matches $1 holds the keyboard.
wl_keyboard_to() {
    local pattern=$1 deadline=$((SECONDS + BOUND)) surface
    while :; do
        surface=$(wl_window "$pattern" | awk '{print $6}')
        [ -n "$surface" ] && [ "$(wl_keyboard_surface)" = "$surface" ] && return
        [ $SECONDS -lt $deadline ] || fail "window '$pattern' did not get the keyboard within ${BOUND}s"
        terv_alive || fail "terv ended while waiting for the keyboard in window '$pattern'"
        sleep 0.1
    done
}

# Sends the keys $2... (as keys does) once terv's window whose title matches $1 holds the keyboard.
wl_keys() {
    wl_keyboard_to "$1"
    shift
    keys "$@"
}

# ---- the pointer on weston ----
# Under its X11 backend weston follows the X pointer by relative motion from a start of its own, so
# that its pointer can stand far from where xdotool put the X pointer. Every move on the Wayland
# desktop goes through wl_pointer_to, which reads weston's pointer back and corrects it. The
# pointer's own view in the scene graph stands off the pointer by the hot spot of the cursor image
# that the client under it chose (terv's arrow, weston's larger one, an I-beam at its middle), so the
# place is read from weston's record of its pointer events: the place on the surface the pointer is
# over, which a click there gets, plus that surface's corner in the scene graph.

# The X pointer's place: "x y".
x_pointer() {
    xdotool getmouselocation | awk '{sub(/x:/, "", $1); sub(/y:/, "", $2); print $1, $2}'
}

# weston's last pointer event to a client: "n owner surface x y", n counting the pointer events so
# far, the owner "terv" (a client that titles its windows) or "shell" (weston's desktop, whose
# background fills the screen from 0,0), the surface it is over ("?" when its enter came before the
# record began) and the place on that surface; "n" alone after a leave, nothing before the first event.
wl_pointer_event() {
    { grep -E 'rq xdg_toplevel@[0-9]+\.set_title\(|ev wl_pointer@[0-9]+\.(enter|motion|leave)\(' \
        "$WORK/proto.log" 2>/dev/null || true; } | awk '
        /set_title\(/ {terv[$4] = 1; next}
        {
            n++; client = $4; split($6, call, /[.(]/); kind = call[2]
            if (kind == "enter") {s = $7; gsub(/[^0-9]/, "", s); surface[client] = s; x = $8; y = $9}
            else if (kind == "motion") {x = $7; y = $8}
        }
        END {
            if (!n) exit
            if (kind == "leave") print n
            else printf "%d %s %s %.0f %.0f\n", n, (client in terv) ? "terv" : "shell", (client in surface) ? surface[client] : "?", x, y
        }'
}

# Where weston's pointer stands on the screen: "n x y" (n as wl_pointer_event gives it); "n" alone, or
# nothing, while that is unknown. A place on a surface of terv counts from the corner of that
# surface's view in weston's scene graph.
wl_pointer_place() {
    local n="" owner="" surface="" x="" y="" corner cx cy
    read -r n owner surface x y <<<"$(wl_pointer_event)" || true
    if [ "$owner" = terv ]; then
        corner=$(scene | awk -v id="PID $TERV_PID, surface ID $surface," '
            index($0, id) {want = 1; next}
            want && /position:/ {gsub(/[(),]|->/, " "); print $2, $3; exit}')
        if [ -n "$corner" ]; then
            read -r cx cy <<<"$corner"
            x=$((x + cx)) y=$((y + cy))
        else
            x="" y=""
        fi
    fi
    echo "$n${x:+ $x $y}"
}

# Waits until weston has taken the X pointer's moves made after its pointer event number $1 and
# prints its pointer's place (as wl_pointer_place): once a newer pointer event puts it at $2,$3, or no
# newer one came for half a second; or after two seconds without any (weston's pointer may stand at
# its screen's edge and not move).
wl_pointer_taken() {
    local seen=$1 place n x y quiet=0 since=$SECONDS last=""
    while :; do
        place=$(wl_pointer_place)
        read -r n x y <<<"$place" || true
        if [ "${n:-0}" -gt "${seen:-0}" ]; then
            [ -n "$x" ] && [ "$x $y" = "$2 $3" ] && break
            if [ "$place" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
            [ $quiet -lt 3 ] || break
        elif [ $SECONDS -gt $((since + 2)) ]; then
            break
        fi
        last=$place
        sleep 0.2
    done
    echo "$place"
}

# Moves weston's pointer to $1,$2 on the screen and waits until it stands there: reads its place back
# and corrects it by moves of the X pointer by the difference (weston follows them one to one) until
# it matches. Where the X pointer cannot go that far (it would leave the screen) or weston's place is
# unknown, both pointers are driven into the screen's far corner and then into its near one: there
# weston's pointer stops at its screen's edge as the X pointer does, and the two meet.
WL_POINTER_OFF=(0 0)  # how far weston's pointer stood from the X pointer after the last move
wl_pointer_to() {
    local x=$1 y=$2 deadline=$((SECONDS + BOUND)) n="" px="" py="" xx xy ax ay
    read -r xx xy < <(x_pointer)
    # The X pointer goes where weston's stood off it the last time, as far as the screen allows.
    ax=$((x - WL_POINTER_OFF[0])) ay=$((y - WL_POINTER_OFF[1]))
    [ $ax -ge 0 ] && [ $ax -lt $SCREEN_W ] && [ $ay -ge 0 ] && [ $ay -lt $SCREEN_H ] || ax=$x ay=$y
    if [ "$xx $xy" = "$ax $ay" ]; then
        read -r n px py <<<"$(wl_pointer_place)" || true
    else
        read -r n _ <<<"$(wl_pointer_event)" || true
        xdotool mousemove "$ax" "$ay"
        read -r n px py <<<"$(wl_pointer_taken "$n" "$x" "$y")" || true
    fi
    while [ -z "$px" ] || [ "$px $py" != "$x $y" ]; do
        [ $SECONDS -lt $deadline ] ||
            fail "weston's pointer stands at ${px:-an unknown place}${py:+,$py}, not at $x,$y, after ${BOUND}s of corrections"
        read -r xx xy < <(x_pointer)
        if [ -n "$px" ] && [ $((xx + x - px)) -ge 0 ] && [ $((xx + x - px)) -lt $SCREEN_W ] &&
            [ $((xy + y - py)) -ge 0 ] && [ $((xy + y - py)) -lt $SCREEN_H ]; then
            echo "weston's pointer at $px,$py, not at $x,$y: moving it by $((x - px)),$((y - py))"
            xdotool mousemove_relative -- $((x - px)) $((y - py))
        else
            echo "weston's pointer at ${px:-an unknown place}${py:+,$py}, not at $x,$y: through the screen's corners"
            xdotool mousemove $((SCREEN_W - 1)) $((SCREEN_H - 1))
            xdotool mousemove 0 0
            xdotool mousemove "$x" "$y"
        fi
        read -r n px py <<<"$(wl_pointer_taken "$n" "$x" "$y")" || true
    done
    read -r xx xy < <(x_pointer)
    WL_POINTER_OFF=($((x - xx)) $((y - xy)))
}

# A click (button 1) on weston at $1,$2 of the screen, once weston's pointer stands there.
wl_click() {
    wl_pointer_to "$1" "$2"
    xdotool click 1
}

# Waits for a window of terv whose title matches $1 and prints what wl_window gives.
wait_wl_window() {
    local deadline=$((SECONDS + BOUND)) w=""
    while :; do
        w=$(wl_window "$1")
        [ -n "$w" ] && break
        [ $SECONDS -lt $deadline ] || fail "no window '$1' within ${BOUND}s"
        terv_alive || fail "terv ended while waiting for window '$1'"
        sleep 0.2
    done
    echo "$w"
}

# Picks (the menu of key $1) > (the item of key $2) of the main window on Wayland: once the main
# window holds the keyboard, Alt and the menu's key go down and stay down until the menu shows, then
# the item's key. weston opens a menu only for the newest key event (the menu's grab names it): on a
# busy machine the client may ask after the keys' release came, and the menu closes at once. Then
# waits for a window whose title matches $3.
wl_menu_pick() {
    wl_keyboard_to "$MAIN_TITLE"
    xdotool keydown --delay 50 "alt+$1"
    wait_for "the menu of alt+$1" "wl_popup_open"
    xdotool keyup --delay 50 "$1" alt
    keys "$2"
    wait_wl_window "$3" >/dev/null
}

# Picks Parameter > (the item of key $1) on Wayland and waits for a window whose title matches $2.
wl_menu_window() {
    wl_menu_pick p "$1" "$2"
}

# Waits until no window of terv's title matches $1; $2 says what was expected to close it.
wait_wl_gone() {
    local deadline=$((SECONDS + BOUND))
    while [ -n "$(wl_window "$1")" ]; do
        [ $SECONDS -lt $deadline ] || fail "window '$1' still open ${BOUND}s after $2"
        sleep 0.2
    done
}

# Polls the shell condition $2 until it holds; fails after BOUND seconds naming $1.
wait_for() {
    local what=$1 condition=$2 deadline=$((SECONDS + BOUND))
    until eval "$condition" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || fail "no $what within ${BOUND}s"
        sleep 0.1
    done
}

# The visible window whose name matches the regular expression $1 (the newest when several).
find_window() {
    { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | tail -1
}

# Waits for a visible window named $1 (a regular expression) that the window manager has made the
# active one, so that keys reach it, and prints its id. With $2 "inactive" it need not be active.
wait_window() {
    local pattern=$1 deadline=$((SECONDS + BOUND)) w=""
    while :; do
        w=$(find_window "$pattern")
        [ -n "$w" ] && { [ "${2:-}" = inactive ] || [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ]; } && break
        [ $SECONDS -lt $deadline ] || fail "no active window '$pattern' within ${BOUND}s${w:+ (it is there, but not active)}"
        terv_alive || fail "terv ended while waiting for window '$pattern'"
        sleep 0.1
    done
    echo "$w"
}

# Waits until window $1 is no longer visible; $2 says what was expected to close it.
wait_gone() {
    local w=$1 why=$2 deadline=$((SECONDS + BOUND))
    while xwininfo -id "$w" 2>/dev/null | grep -q 'IsViewable'; do
        [ $SECONDS -lt $deadline ] || fail "window '$(xdotool getwindowname "$w" 2>/dev/null)' still open ${BOUND}s after $why"
        sleep 0.1
    done
}

# The client area of window $1 on the screen: "x y width height".
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# The window manager's frame around window $1: "left right top bottom" (0 0 0 0 without one).
frame_extents() {
    local e
    e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    echo "${e:-0 0 0 0}"
}

# The client area of window $1, once it has stopped changing (a window may be resized and moved
# after it appears, by the program and by the window manager): the same in looks 0.1 s apart for a
# second, or for $2 looks (on a busy machine the program's own fit may come some tenths of a second
# after the frame).
settled_geometry() {
    local w=$1 samples=${2:-10} before="" now same=0 deadline=$((SECONDS + BOUND))
    now="$(client_geometry "$w") $(frame_extents "$w")"
    while [ $same -lt "$samples" ]; do
        [ $SECONDS -lt $deadline ] || fail "window $w keeps changing its geometry"
        before=$now
        sleep 0.1
        now="$(client_geometry "$w") $(frame_extents "$w")"
        if [ "$now" = "$before" ]; then same=$((same + 1)); else same=0; fi
    done
    client_geometry "$w"
}

# ---- input ----

# Qt pixels per layout pixel on this display, as the program converts its panels' layouts. The
# helper measures them in the background while the case goes on; the first click reads them.
FX=""
FY=""
measure_factors() {
    env QT_QPA_PLATFORM=xcb HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_RUNTIME_DIR="$WORK/runtime" \
        "${TERV_ENV[@]}" "$TERV_DESKTOP_HELPER" factors \
        >"$WORK/factors" 2>"$WORK/factors.log" &
    FACTORS_PID=$!
    PIDS+=("$FACTORS_PID")
}
FACTORS_PID=""
need_factors() {
    [ -n "$FX" ] && return 0
    [ -n "$FACTORS_PID" ] || fail "the case measured no pixel factors"
    wait "$FACTORS_PID" || fail "terv-desktop-helper factors failed: $(cat "$WORK/factors.log")"
    read -r FX FY <"$WORK/factors" || fail "terv-desktop-helper factors printed nothing"
}

# The clicks move the pointer without xdotool's --sync, which waits for a motion that never comes when
# the pointer is already there; the X server takes the move and the click in their order anyway.

# Clicks into window $1 at a point given in layout pixels from an edge of its client area:
# $2 "left" or "right", $3 the horizontal distance; $4 "top" or "bottom", $5 the vertical distance.
# A sixth argument, the client area as settled_geometry gives it, spares looking at the window again.
click_layout() {
    local w=$1 from_x=$2 dx=$3 from_y=$4 dy=$5 x y cw ch px py
    need_factors
    read -r x y cw ch < <(if [ -n "${6:-}" ]; then echo "$6"; else settled_geometry "$w"; fi)
    px=$(awk -v d="$dx" -v f="$FX" 'BEGIN {printf "%d", d * f + 0.5}')
    py=$(awk -v d="$dy" -v f="$FY" 'BEGIN {printf "%d", d * f + 0.5}')
    [ "$from_x" = right ] && px=$((cw - px))
    [ "$from_y" = bottom ] && py=$((ch - py))
    xdotool mousemove $((x + px)) $((y + py)) click 1
}

# Clicks at the centre of a control of a panel whose designed size is known: window $1, the panel's
# layout height $2 and width $3, the control's layout top $4, left $5, height $6, width $7. The
# point is scaled to the window's real client size, which may have grown beyond the layout.
click_control() {
    local w=$1 ph=$2 pw=$3 top=$4 left=$5 height=$6 width=$7 x y cw ch
    read -r x y cw ch < <(settled_geometry "$w")
    xdotool mousemove $((x + (2 * left + width) * cw / (2 * pw))) $((y + (2 * top + height) * ch / (2 * ph))) click 1
}

# A message box's buttons sit 25 layout pixels above its bottom edge: one button in the middle, two
# 53 layout pixels to either side of it. $1 the box, $2 "only", "left" or "right".
click_box_button() {
    local w=$1 which=$2 geometry cw half
    need_factors
    geometry=$(settled_geometry "$w")
    read -r _ _ cw _ <<<"$geometry"
    half=$(awk -v w="$cw" -v f="$FX" 'BEGIN {printf "%d", w / 2 / f + 0.5}')
    case $which in
        only) click_layout "$w" left "$half" bottom 25 "$geometry" ;;
        left) click_layout "$w" left $((half - 53)) bottom 25 "$geometry" ;;
        right) click_layout "$w" left $((half + 53)) bottom 25 "$geometry" ;;
    esac
}

# Sends keys to whatever has the keyboard focus, as a keyboard does.
keys() {
    xdotool key --delay 50 "$@"
}

# Types text into whatever has the keyboard focus.
type_text() {
    xdotool type --delay 50 "$1"
}

# ---- the program ----

TERV_PID=""
TERV_ENV=()  # more environment of the program (NAME=VALUE)

# Whether terv still runs (an ended child that was not waited for counts as ended).
terv_alive() {
    [ -z "$TERV_PID" ] && return 0
    local state
    state=$(awk '{print $3}' "/proc/$TERV_PID/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

# Prepares the program folder: terv keeps its settings and data beside itself when it may write
# there (it finds itself through /proc/self/exe, which sees through a symbolic link), so each case
# runs its own link of the program with the program's pictures and a configuration of its own: the
# language $4 (0 German, the default; 1 English), COM 2, RS-232, the device ident $1 (none by
# default), the controller flag $2 (0) and the family $3 (0 QMR, 1 VL6). The folder lies beside the
# program, so that the link is a hard link, not a copy; it holds no socket.
prepare_program() {
    local ident=${1:-} controller=${2:-0} family=${3:-0} language=${4:-0}
    local built
    built=$(dirname "$TERV_PROGRAM")
    if [ -z "$TERV_DIR" ]; then
        mkdir -p "$built/desktop-work"
        TERV_DIR=$(mktemp -d "$built/desktop-work/$CASE.XXXXXX")
    fi
    # A case that starts terv again keeps the program and its pictures.
    [ -e "$TERV_DIR/terv" ] || ln "$TERV_PROGRAM" "$TERV_DIR/terv" 2>/dev/null || cp "$TERV_PROGRAM" "$TERV_DIR/terv"
    for f in "$built"/*.ico "$built"/*.png; do
        [ -e "$f" ] && [ ! -e "$TERV_DIR/$(basename "$f")" ] && ln -s "$f" "$TERV_DIR/"
    done
    printf '%s\r\n2\r\n%s\r\n%s\r\n0\r\n%s\r\n' "$language" "$ident" "$controller" "$family" \
        >"$TERV_DIR/konfig.kon"
}

# Starts terv with the arguments given, on the desktop with xcb (on weston's Wayland display after
# start_wayland_desktop), with a private home and without a session bus (the lane's desktop has
# none; libdbus would otherwise try to start one through X).
start_terv() {
    step "starting terv $*"
    [ -n "$TERV_DIR" ] || prepare_program 0
    local platform=(QT_QPA_PLATFORM=xcb)
    [ -n "$WAYLAND_SOCKET_NAME" ] && platform=(QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" DISPLAY=)
    (
        cd "$TERV_DIR"
        exec env "${platform[@]}" HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" \
            XDG_RUNTIME_DIR="$WORK/runtime" DBUS_SESSION_BUS_ADDRESS=disabled: "${TERV_ENV[@]}" ./terv "$@"
    ) >"$WORK/terv.log" 2>&1 &
    TERV_PID=$!
    PIDS+=("$TERV_PID")
}

# The main window, once it is there.
MAIN_TITLE='TERV QMR/VL6 '
main_window() {
    wait_window "$MAIN_TITLE" inactive
}

# Opens a menu of the main window with Alt and its letter and chooses the entry with its letter.
menu_keys() {
    local w
    w=$(main_window)
    xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
    keys "alt+$1"
    keys "$2"
}

# Sends keys $1 to the main window (made the active one first), as to the window manager's keyboard
# bindings (Alt+F4 closes the active window).
keys_to_main() {
    local w
    w=$(main_window)
    xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
    keys "$1"
}

# Chooses a menu entry as menu_keys does until the shell condition $3 holds: an entry may still be
# dimmed until the program has learnt the card's state. Each try waits a few seconds; the whole at
# most BOUND seconds.
menu_keys_until() {
    local deadline=$((SECONDS + BOUND)) try_end
    while :; do
        menu_keys "$1" "$2"
        try_end=$((SECONDS + 5))
        while [ $SECONDS -lt $try_end ]; do
            eval "$3" >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        [ $SECONDS -lt $deadline ] || fail "no effect of the menu entry (alt+$1, $2) within ${BOUND}s"
        keys Escape  # the menu may still be open over a dimmed entry
    done
}

# Waits for terv to end after Ja to its quit question and fails unless it ended with exit code $1
# (default 0: the card given back or never held). With 7 (the card did not answer: what terv took
# may still be active), its standard error must hold the line that says so, naming each of $2...
expect_terv_ends() {
    local want=${1:-0} rc=0 line what
    step "waiting for terv to end (exit code $want)"
    wait_for "end of terv after Ja" "! terv_alive"
    wait "$TERV_PID" || rc=$?
    TERV_PID=""
    [ $rc -eq "$want" ] || fail "terv ended with exit code $rc, not $want"
    line=$(grep -aE '(did not answer|gave no valid answer): .* may still be active' "$WORK/terv.log" || true)
    if [ "$want" -eq 7 ]; then
        [ -n "$line" ] || fail "no line on standard error that names what may still be active"
        echo "  $line"
        for what in "${@:2}"; do
            [[ $line == *"$what"* ]] || fail "the line on standard error does not name '$what': $line"
        done
    elif [ -n "$line" ]; then
        fail "terv said the card may still be active: $line"
    fi
}

# Fails when terv has ended during the case (a crash, a sanitizer's report).
expect_terv_running() {
    terv_alive || fail "terv ended unexpectedly"
}

card_path() {
    wait_for "device path from terv-devsim" "[ -s '$WORK/card.out' ]"
    export TERV_COM2
    TERV_COM2=$(head -1 "$WORK/card.out")
}

# Answers Ja (Alt+J) to each question ("TERV Bestätigung") until a window named $1 is there: the
# corrections of the card's reading, the warning before valve parameters. $2 names another key of
# Yes (alt+o: "Oui" in French, whose questions are titled "TERV Confirmation").
answer_ja_until() {
    local deadline=$((SECONDS + BOUND)) box yes=${2:-alt+j}
    while [ -z "$(find_window "$1")" ]; do
        box=$(find_window 'TERV (Best|Conf)')
        if [ -n "$box" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$box" ]; then
            keys "$yes"
            wait_gone "$box" "$yes"
        fi
        [ $SECONDS -lt $deadline ] || fail "no window '$1' within ${BOUND}s"
        terv_alive || fail "terv ended while waiting for window '$1'"
        sleep 0.1
    done
}

# ---- the cases ----

# A range message, then Escape or Abbrechen closes the parameter window: the message must leave no
# window blocked behind it.
case_range_close() {
    local how=$1
    start_desktop
    measure_factors
    start_terv demo
    step "opening Parameter > Rampen"
    menu_keys p r
    local rampen box
    rampen=$(wait_window 'Parameter Rampen')
    step "typing 999 and Tab in the first field"
    keys ctrl+a
    type_text 999
    keys Tab
    step "answering the range message with a click on OK"
    box=$(wait_window 'TERV Best')
    click_box_button "$box" only
    wait_gone "$box" "a click on its OK"
    step "closing Parameter Rampen with $how"
    case $how in
        escape) keys Escape ;;
        abbrechen) click_layout "$rampen" right 162 bottom 27 ;;  # Abbrechen: second button from the right
    esac
    wait_gone "$rampen" "$how"
    expect_terv_running
}

# After a dialog has closed, the main window's menu bar takes a mouse click again. The same click
# is made first on the fresh window, so that a miss of the place cannot pass for the fault.
case_menu_click_after_dialog() {
    start_desktop
    measure_factors
    start_terv demo
    local main rampen dialog
    main=$(main_window)
    step "clicking Datei in the menu bar of the fresh window, then Speichern unter (u)"
    click_layout "$main" left 20 top 9
    keys u
    dialog=$(wait_window 'speichern unter')
    keys Escape
    wait_gone "$dialog" "Escape"
    step "opening and closing Parameter > Rampen"
    menu_keys p r
    rampen=$(wait_window 'Parameter Rampen')
    keys Escape
    wait_gone "$rampen" "Escape"
    step "clicking Datei in the menu bar after the dialog, then Speichern unter (u)"
    click_layout "$main" left 20 top 9
    keys u
    dialog=$(wait_window 'speichern unter')
    expect_terv_running
}

# Return answers a question: the quit question (focus on Ja) ends the program.
case_return_answers_question() {
    start_desktop
    start_terv demo
    step "Datei > Beenden"
    menu_keys d b
    local box
    box=$(wait_window 'TERV Mitteilung')
    step "pressing Return in the question"
    keys Return
    wait_gone "$box" "Return"
    expect_terv_ends
}

# Fails unless window $1 ($2 names it) with its frame lies inside the screen.
expect_inside_screen() {
    local w=$1 what=$2 x y cw ch l r t b
    read -r x y cw ch < <(settled_geometry "$w")
    read -r l r t b < <(frame_extents "$w")
    echo "$what: client ${cw}x${ch} at $x,$y, frame $l $r $t $b"
    [ $((x - l)) -ge 0 ] && [ $((y - t)) -ge 0 ] && [ $((x + cw + r)) -le $SCREEN_W ] &&
        [ $((y + ch + b)) -le $SCREEN_H ] ||
        fail "$what reaches from $((x - l)),$((y - t)) to $((x + cw + r)),$((y + ch + b)), outside the ${SCREEN_W}x${SCREEN_H} screen"
}

# The main window and Parameter > Ventile, frames included, lie inside the screen at the font
# resolution $1. The demo plays an enhanced VL6 controller, whose Parameter Ventile is the largest.
case_fits_screen() {
    start_desktop
    TERV_ENV=(QT_FONT_DPI="$1")
    prepare_program MIMIXX2X0A222003 1 1
    start_terv demo
    step "the main window at $1 dpi"
    local main ventile
    main=$(main_window)
    expect_inside_screen "$main" "the main window"
    step "Parameter > Ventile at $1 dpi"
    menu_keys p v
    answer_ja_until 'Parameter Ventile'
    ventile=$(wait_window 'Parameter Ventile')
    expect_inside_screen "$ventile" "Parameter Ventile"
    expect_terv_running
}

# A file saved under a name without extension gets ".par". The save dialog opens in the program's
# folder, where the name is typed; Datei-Info then takes the file's notes and saves (Alt+S).
case_save_adds_par() {
    start_desktop
    start_terv demo
    step "Datei > Speichern unter"
    menu_keys d u
    local dialog info
    dialog=$(wait_window 'speichern unter')
    step "typing a name without extension and Return"
    type_text demo1
    keys Return
    wait_gone "$dialog" "Return"
    step "Speichern (Alt+S) in Datei-Info"
    info=$(wait_window 'Datei-Info')
    keys alt+s
    wait_gone "$info" "Alt+S"
    step "the saved file"
    wait_for "saved file demo1.par or demo1" "[ -s '$TERV_DIR/demo1.par' ] || [ -s '$TERV_DIR/demo1' ]"
    [ ! -e "$TERV_DIR/demo1" ] || fail "the data set was saved as demo1, without the extension .par"
    expect_terv_running
}

# The card's writes of group B0 (direct solenoid actuation) so far.
valve_writes() {
    grep -c 'group write B0' "$WORK/card.trace" || true
}

# Clicks once and waits for the card to receive a B0 write: $1 the window, $2 what is clicked, then
# the control's place as click_control takes it (after the window).
click_and_expect_b0() {
    local w=$1 what=$2 before
    shift 2
    step "one click on $what"
    before=$(valve_writes)
    click_control "$w" "$@"
    wait_for "write to the card after one click on $what" "[ \$(valve_writes) -gt $before ]"
}

# Befehle > Ventil Betätigung against the simulated card, ON-Line with Local Control and enable: each
# of Start, Stop and Schliessen acts at its first click.
case_valve_first_click() {
    # The card at rest grants the tool control (40h) and reports the enable (02h, 04h) as the tool
    # takes them, so both stay taken.
    take_control qmr 0
    local box ventil
    step "Befehle > Ventil Betätigung and a click on Ja in its warning"
    menu_keys_until b v "[ -n \"\$(find_window 'TERV Mitt')\" ]"
    box=$(wait_window 'TERV Mitt')
    click_box_button "$box" left
    ventil=$(wait_window 'Ventil Bet')
    # The window's layout: 230 x 380; the Start/Stop switch at 130,206 (28 x 150), Schliessen at
    # 188,60 (28 x 110).
    click_and_expect_b0 "$ventil" "Start" 230 380 130 206 28 150
    click_and_expect_b0 "$ventil" "Stop" 230 380 130 206 28 150
    step "one click on Schliessen"
    click_control "$ventil" 230 380 188 60 28 110
    box=$(wait_window 'TERV Mitt')
    step "a click on Ja in the warning of Schliessen"
    local before
    before=$(valve_writes)
    click_box_button "$box" left
    wait_gone "$ventil" "Ja to Schliessen's warning"
    wait_for "write to the card that ends the actuation" "[ \$(valve_writes) -gt $before ]"
    expect_terv_running
}

# The English interface (the language of the program's configuration) does a whole round: Parameters
# > Ramps, a value out of range, the range message answered with Return, then Cancel closes the
# window, and the menu bar takes the next command (File > Exit asks its question in English).
case_english_round() {
    start_desktop
    measure_factors
    prepare_program "" 0 0 1
    start_terv demo
    wait_window 'TERV QMR/VL6 .* Amplifier ' inactive >/dev/null  # the main window's title in English
    step "opening Parameters > Ramps"
    menu_keys p r
    local ramps box
    ramps=$(wait_window 'Parameters Ramps')
    step "typing 999 and Tab in the first field"
    keys ctrl+a
    type_text 999
    keys Tab
    step "answering the range message (TERV Confirm) with Return"
    box=$(wait_window 'TERV Confirm')
    keys Return
    wait_gone "$box" "Return"
    step "closing Parameters Ramps with a click on Cancel"
    click_layout "$ramps" right 162 bottom 27  # Cancel: second button from the right
    wait_gone "$ramps" "a click on Cancel"
    step "File > Exit and No in its question"
    menu_keys f x
    box=$(wait_window 'TERV Message')
    keys alt+n
    wait_gone "$box" "Alt+N"
    expect_terv_running
}

# The window manager closes windows as a user asks it to: a click on the close button of the quit
# question's title bar closes the question as No (the program goes on); Alt+F4 on the main window
# asks the quit question again, and Ja ends the program.
# A click on the close button of a window's title bar, the rightmost button a few pixels inside the
# frame's right edge.
click_close_button() {
    local win=$1 x y cw l r t b
    read -r x y cw _ < <(settled_geometry "$win")
    read -r l r t b < <(frame_extents "$win")
    xdotool mousemove $((x + cw + r - 10)) $((y - t / 2)) click 1
}

case_close_box() {
    start_desktop
    start_terv demo
    local rampen box
    step "Parameter > Rampen, closed with the close button of its title bar"
    menu_keys p r
    rampen=$(wait_window 'Parameter Rampen')
    click_close_button "$rampen"
    wait_gone "$rampen" "a click on its close button"
    expect_terv_running
    step "Datei > Beenden"
    menu_keys d b
    box=$(wait_window 'TERV Mitteilung')
    step "a click on the close button of the question's title bar"
    click_close_button "$box"
    wait_gone "$box" "a click on its close button"
    expect_terv_running
    [ -n "$(find_window "$MAIN_TITLE")" ] || fail "the main window went with the question"
    step "Alt+F4 on the main window"
    keys_to_main alt+F4
    box=$(wait_window 'TERV Mitteilung')
    expect_terv_running
    step "Ja in the quit question"
    keys alt+j
    wait_gone "$box" "Alt+J"
    expect_terv_ends
}

# The program's visible windows, an open drop-down list included.
terv_windows() {
    { xdotool search --onlyvisible --pid "$TERV_PID" 2>/dev/null || true; } | wc -l
}

# Escape in an open drop-down list of a parameter window closes the list alone; the next Escape
# closes the window (Abbrechen). Then Analyse > Diagnose closes by the close button of its title bar.
case_dropdown_escape() {
    start_desktop
    prepare_program
    printf -- '-1\nKein Fehler gemeldet.\n\t\n-2\nKeine weiteren Fehler.\n\t\n0\nCode null\n\t\n' >"$TERV_DIR/diad0.hlf"
    start_terv demo
    step "Parameter > Ventile"
    menu_keys p v
    answer_ja_until 'Parameter Ventile'
    local ventile diag before x y cw ch
    ventile=$(wait_window 'Parameter Ventile')
    step "opening the list of Kennlinienoptimierung with a click"
    before=$(terv_windows)
    # The ring sits at 29 % of the window's width and 77 % of its height (below the solenoid groups).
    read -r x y cw ch < <(settled_geometry "$ventile")
    xdotool mousemove $((x + cw * 29 / 100)) $((y + ch * 77 / 100)) click 1
    wait_for "the drop-down list" "[ \$(terv_windows) -gt $before ]"
    step "Escape in the open list"
    keys Escape
    wait_for "the list to close" "[ \$(terv_windows) -le $before ]"
    sleep 1  # what must not come: the window closing after the list
    xwininfo -id "$ventile" 2>/dev/null | grep -q IsViewable || fail "Escape in the list closed Parameter Ventile too"
    step "Escape again: Abbrechen"
    keys Escape
    wait_gone "$ventile" "Escape"
    step "Analyse > Diagnose, closed with the close button of its title bar"
    menu_keys a d
    diag=$(wait_window 'Terv Diagnose')
    click_close_button "$diag"
    wait_gone "$diag" "a click on its close button"
    expect_terv_running
}

# The simulated card of family $1 and card type $2 as it comes (a card at rest), read by terv, which
# then holds Local Control and the enable. More arguments go to the simulated card.
take_control() {
    take_local_control "$@"
    step "Befehle > Freigabe (enable)"
    menu_keys_until b f "grep -q 'control byte 1 = 03' '$WORK/card.trace'"
}

# As take_control, but terv holds Local Control alone.
take_local_control() {
    card_read "$@"
    # The menu offers Local Control and the enable once the status timer has read the card's status
    # (only the timer reads it, after the reading).
    step "waiting for the first status poll"
    wait_for "status poll of the status timer" "grep -q 'command A1 status' '$WORK/card.trace'"
    step "Befehle > TERV Bedienung (Local Control)"
    menu_keys_until b t "grep -q 'control byte 1 = 01' '$WORK/card.trace'"
}

# The simulated card of family $1 and card type $2 as it comes (a card at rest), read by terv on the
# desktop of DESK (x11 or wayland), which is then ON-Line with its main window; the desktop is started
# by the first call of a case. The card is on COM 2 over RS-232, or with LINK=bridge behind its USB
# bridge (a pseudo bridge with serial number SIM0001 at $WORK/bridge). More arguments go to the
# simulated card.
LINK=rs232
DESKTOP_UP=0
card_read() {
    step "starting the simulated card ($1, card type $2, $LINK)"
    local link=()
    [ "$LINK" = bridge ] && link=(--link "$WORK/bridge")
    "$TERV_DEVSIM" --family "$1" --card-type "$2" --trace "$WORK/card.trace" "${link[@]}" "${@:3}" \
        >"$WORK/card.out" 2>&1 &
    PIDS+=($!)
    if [ $DESKTOP_UP -eq 1 ]; then
        :
    elif [ "$DESK" = x11 ]; then
        start_desktop
        measure_factors
    else
        start_wayland_desktop
    fi
    DESKTOP_UP=1
    card_path
    # The program configured for the card: its ident, a controller (card type 1 or 2), its family.
    prepare_program "$("$TERV_DEVSIM" --family "$1" --card-type "$2" --print-ident)" $(($2 != 0)) \
        $([ "$1" = vl6 ] && echo 1 || echo 0)
    if [ "$LINK" = bridge ]; then
        sed -i '5s/^0/1/' "$TERV_DIR/konfig.kon"  # the configuration's interface line: the USB bridge
        TERV_ENV=(TERV_USB_BRIDGES="$WORK/bridge|SIM0001|VL6 simulated|10C4|81C3")
    fi
    start_terv
    step "reading the card"
    if [ "$DESK" = x11 ]; then
        answer_ja_until "$MAIN_TITLE"
    else
        wl_answer_ja_until "$MAIN_TITLE"
    fi
}

# The values that the card's trace shows written after its line $1, in order, as GROUP/POSITION=VALUE
# and a blank after each.
card_writes() {
    tail -n +$(($1 + 1)) "$WORK/card.trace" | sed -n "s/.* write \([0-9A-F]*\/[0-9A-F]*\) '\([^']*\)'.*/\1=\2/p" | tr '\n' ' '
}

# How often the card's trace holds the line $1.
card_lines() {
    grep -cF "$1" "$WORK/card.trace" || true
}

# Waits until the card's trace holds the line $1 ($2 says what it shows) more often than $3 times.
expect_card_line() {
    wait_for "$2 (card trace line \"$1\")" "[ \$(card_lines \"$1\") -gt ${3:-0} ]"
}

# Return at the warning of Befehle > Ventil Betätigung answers No: the window does not open and the
# card gets no B0 write.
case_valve_return_at_warning() {
    take_control qmr 0
    local box deadline
    step "Befehle > Ventil Betätigung and Return in its warning"
    menu_keys_until b v "[ -n \"\$(find_window 'TERV Mitt')\" ]"
    box=$(wait_window 'TERV Mitt')
    keys Return
    wait_gone "$box" "Return"
    step "no window Ventil Betätigung, no write of B0"
    deadline=$((SECONDS + 3))
    while [ $SECONDS -lt $deadline ]; do
        [ -z "$(find_window 'Ventil Bet')" ] || fail "Return at the warning opened Ventil Betätigung"
        sleep 0.1
    done
    [ "$(valve_writes)" -eq 0 ] || fail "the card got B0 writes after Return at the warning"
    expect_terv_running
}

# Takes control of a QMR amplifier, opens Befehle > Ventil Betätigung (Ja by Alt+J in its warning)
# and starts the actuation; VENTIL names the window. The window's layout: 230 x 380; the Start/Stop
# switch at 130,206 (28 x 150), Schliessen at 188,60 (28 x 110).
VENTIL=""
valve_running() {
    take_control qmr 0
    step "Befehle > Ventil Betätigung and Alt+J in its warning"
    menu_keys_until b v "[ -n \"\$(find_window 'TERV Mitt')\" ]"
    wait_window 'TERV Mitt' >/dev/null
    keys alt+j
    VENTIL=$(wait_window 'Ventil Bet')
    click_and_expect_b0 "$VENTIL" "Start" 230 380 130 206 28 150
    expect_card_line "write B0/21 '1'" "the actuation running"
}

# Escape in Ventil Betätigung stops the running actuation (B0/21 '0') and asks Schliessen's warning,
# which Return answers No (the window stays); the close box stops and asks again, and Ja leaves the
# direct actuation (B0/20 '1').
case_valve_escape_close_box() {
    local box ventil stops
    valve_running
    ventil=$VENTIL
    stops=$(card_lines "write B0/21 '0'")
    step "Escape in Ventil Betätigung"
    keys Escape
    expect_card_line "write B0/21 '0'" "the solenoid value 0 after Escape" "$stops"
    box=$(wait_window 'TERV Mitt')
    step "Return in Schliessen's warning: No"
    keys Return
    wait_gone "$box" "Return"
    [ -n "$(find_window 'Ventil Bet')" ] || fail "No to the warning closed Ventil Betätigung"
    [ "$(card_lines "write B0/20 '1'")" -eq 0 ] || fail "No to the warning left the direct actuation"
    click_and_expect_b0 "$ventil" "Start" 230 380 130 206 28 150
    stops=$(card_lines "write B0/21 '0'")
    step "the close box of Ventil Betätigung"
    click_close_button "$ventil"
    expect_card_line "write B0/21 '0'" "the solenoid value 0 after the close box" "$stops"
    box=$(wait_window 'TERV Mitt')
    step "Ja in Schliessen's warning"
    keys alt+j
    wait_gone "$ventil" "Ja to Schliessen's warning"
    expect_card_line "write B0/20 '1'" "the direct actuation left"
    expect_terv_running
}

# Schliessen in Ventil Betätigung stops the running actuation (B0/21 '0') before its warning shows;
# Nein keeps the window open and stopped: the card's solenoid stays at 0 and the switch shows Start
# (its next click starts the actuation again).
case_valve_schliessen_stops_first() {
    local box ventil stops starts
    valve_running
    ventil=$VENTIL
    stops=$(card_lines "write B0/21 '0'")
    step "one click on Schliessen"
    click_control "$ventil" 230 380 188 60 28 110
    box=$(wait_window 'TERV Mitt')
    [ "$(card_lines "write B0/21 '0'")" -gt "$stops" ] ||
        fail "Schliessen's warning showed before the card had the solenoid value 0"
    step "Alt+N in Schliessen's warning"
    keys alt+n
    wait_gone "$box" "Alt+N"
    [ -n "$(find_window 'Ventil Bet')" ] || fail "Nein to the warning closed Ventil Betätigung"
    [ "$(card_lines "write B0/20 '1'")" -eq 0 ] || fail "Nein to the warning left the direct actuation"
    [ "$(sed -n "s/.*write B0\/21 '\([0-9]*\)'.*/\1/p" "$WORK/card.trace" | tail -n 1)" = 0 ] ||
        fail "the solenoid is driven after Nein"
    starts=$(card_lines "write B0/21 '1'")
    click_and_expect_b0 "$ventil" "the switch, which shows Start" 230 380 130 206 28 150
    expect_card_line "write B0/21 '1'" "the actuation started again by the switch" "$starts"
    expect_terv_running
}

# The manual-operation words (BD/20) the card has taken, in their order.
manual_words() {
    sed -n "s/.*write BD\/20 '\(-\?[0-9]*\)'.*/\1/p" "$WORK/card.trace" | tr '\n' ' ' | sed 's/ $//'
}

# Waits until the card has taken the manual-operation words $1 (in their order, since the start);
# $2 says what they show.
expect_manual_words() {
    wait_for "$2 (manual-operation words $1)" "[ \"\$(manual_words)\" = '$1' ]"
}

# Takes control of an enhanced controller in a closed-loop mode (Befehle > Handbetrieb is offered only
# for a controller kind) and opens Handbetrieb; HAND names the window.
HAND=""
manual_mode_open() {
    # Parameter 41 (read group DB, position 20h) 9: position control, a closed-loop mode.
    printf 'DB 20 9\n' >"$WORK/card.mem"
    take_control vl6 2 --memory "$WORK/card.mem"
    step "Befehle > Handbetrieb"
    menu_keys_until b h "[ -n \"\$(find_window 'Handbetrieb')\" ]"
    HAND=$(wait_window 'Handbetrieb')
    expect_manual_words "1" "the manual mode entered"
}

# The simulated card stopped (SIGSTOP: its line stays) just after a status poll of terv's status
# timer (every 2 s beside a command window), so that the user's next step comes before the next
# poll meets the silent card; CARD names its process.
CARD=""
silence_card_after_poll() {
    local polls
    CARD=$(card_pid)
    polls=$(card_matches 'command A1 status')
    step "a status poll"
    wait_for "a status poll" "[ \$(card_matches 'command A1 status') -gt $polls ]"
    step "the simulated card falls silent (SIGSTOP)"
    kill -STOP "$CARD"
}

# Handbetrieb opened (manual_mode_open) and the axis moving forward fast by a click on the fast
# Vorwärts (at 55,192 in the window's layout of 200 x 340; 28 x 120).
manual_travel_fast_forward() {
    manual_mode_open
    step "a click on the fast Vorwärts"
    click_control "$HAND" 200 340 55 192 28 120
    expect_manual_words "1 7" "the axis moving forward fast"
}

# Befehle > Handbetrieb against an enhanced controller in a closed-loop mode (the item is offered only
# for a controller kind): Escape while the axis moves forward stops the motion (word 3) and leaves the
# manual mode (word 0) as it closes the window; the close box does the same while it moves backward.
case_manual_escape_close_box() {
    local hand
    manual_mode_open
    hand=$HAND
    # The window's layout: 200 x 340; the fast Vorwärts at 55,192 and the fast Rückwärts at 95,192
    # (28 x 120).
    step "a click on the fast Vorwärts"
    click_control "$hand" 200 340 55 192 28 120
    expect_manual_words "1 7" "the axis moving forward fast"
    step "Escape in Handbetrieb"
    keys Escape
    wait_gone "$hand" "Escape"
    expect_manual_words "1 7 3 0" "the motion stopped and the manual mode left after Escape"
    step "Befehle > Handbetrieb again"
    menu_keys_until b h "[ -n \"\$(find_window 'Handbetrieb')\" ]"
    hand=$(wait_window 'Handbetrieb')
    expect_manual_words "1 7 3 0 1" "the manual mode entered again"
    step "a click on the fast Rückwärts"
    click_control "$hand" 200 340 95 192 28 120
    expect_manual_words "1 7 3 0 1 11" "the axis moving backward fast"
    step "the close box of Handbetrieb"
    click_close_button "$hand"
    wait_gone "$hand" "a click on its close box"
    expect_manual_words "1 7 3 0 1 11 3 0" "the motion stopped and the manual mode left after the close box"
    expect_terv_running
}

# The main window's close box (Alt+F4 to the window manager) while Handbetrieb moves the axis: the
# motion stops by Handbetrieb's own stop (word 3) before the quit question comes up; Ja leaves the
# manual mode (word 0) and ends the program with the card given back.
case_close_box_stops_manual_first() {
    local hand box
    manual_travel_fast_forward
    hand=$HAND
    step "the close box of the main window"
    keys_to_main alt+F4
    box=$(wait_window 'TERV Mitt')
    [ "$(manual_words)" = "1 7 3" ] ||
        fail "the quit question came up with the manual-operation words '$(manual_words)', not '1 7 3'"
    step "Ja in the quit question"
    keys alt+j
    wait_gone "$box" "Alt+J"
    expect_terv_ends
    [ "$(manual_words)" = "1 7 3 0" ] || fail "the manual-operation words at the end: '$(manual_words)'"
}

# The next box with buttons that terv shows, once it is the active window (a please-wait box, titled
# with the error's name, closes by itself): BOX and BOX_NAME name it, and Alt+O is pressed in it,
# which presses a notice's OK and does nothing in a question (Ja and Nein): BOX_KIND is "notice"
# once the box went, else "question". Fails (after a tenth of a second) while no such box is active.
BOX="" BOX_NAME="" BOX_KIND=""
next_box() {
    BOX=$(find_window "TERV Best|TERV Mitt|^ Fehler\$")
    BOX_KIND=question
    if [ -z "$BOX" ] || [ "$(xdotool getactivewindow 2>/dev/null)" != "$BOX" ]; then
        sleep 0.1
        return 1
    fi
    BOX_NAME=$(xdotool getwindowname "$BOX")
    keys alt+o
    for _ in $(seq 50); do
        xwininfo -id "$BOX" 2>/dev/null | grep -q 'IsViewable' || { BOX_KIND=notice; return; }
        sleep 0.1
    done
}

# The main window's close box (Alt+F4) while Handbetrieb moves the axis forward fast and the simulated
# card has fallen silent (stopped: its line stays, just after a status poll): the travel's stop goes
# unanswered. The boxes are
# answered as a user would: Nein to the repeat question, OK to each notice, Nein to the quit question.
# One notice comes before the quit question (it says that the axis may still be moving, then that
# the card did not answer), none after it while Handbetrieb closes on the lost card, and the quit
# question comes once for the one close (a close that comes during a wait for the card is kept across
# the boxes that follow; the offscreen tests show that). A notice is told apart from
# a question by Alt+O, which presses its OK and does nothing in a question (Ja and Nein); the repeat
# question is titled "TERV Bestätigung". Then Datei > Beenden > Ja ends terv with exit code 7, the
# travel named on standard error; the card goes on (SIGCONT) only once terv has ended.
case_close_box_card_silent_manual_first() {
    local hand card box before=0 after=0 quit="" quiet deadline
    manual_travel_fast_forward
    hand=$HAND
    silence_card_after_poll
    card=$CARD
    step "the close box of the main window"
    keys_to_main alt+F4
    step "the boxes answered until Handbetrieb has closed and nothing more comes"
    deadline=$((SECONDS + 2 * BOUND))
    quiet=$((SECONDS + 5))
    while [ -z "$quit" ] || xwininfo -id "$hand" 2>/dev/null | grep -q 'IsViewable' || [ $SECONDS -lt $quiet ]; do
        [ $SECONDS -lt $deadline ] || fail "the boxes did not end within $((2 * BOUND))s (quit question seen: ${quit:-no})"
        expect_terv_running
        # A close given while terv waits for the card is kept across the boxes that come: the user
        # closes the main window once.
        next_box || continue
        box=$BOX
        if [ "$BOX_KIND" = notice ]; then
            step "OK (Alt+O) in a notice $([ -n "$quit" ] && echo after || echo before) the quit question"
            if [ -n "$quit" ]; then after=$((after + 1)); else before=$((before + 1)); fi
        elif [[ $BOX_NAME == *"TERV Best"* ]]; then
            step "Nein in the repeat question"
            keys alt+n
            wait_gone "$box" "Alt+N"
        else
            step "Nein in the quit question"
            [ -z "$quit" ] || fail "a second quit question"
            keys alt+n
            wait_gone "$box" "Alt+N"
            quit=1
        fi
        quiet=$((SECONDS + 5))
    done
    [ "$after" -eq 0 ] || fail "$after notice(s) came after the quit question: the axis box came too late"
    [ "$before" -eq 1 ] || fail "$before notice(s) before the quit question, not one"
    step "Datei > Beenden"
    menu_keys d b
    box=$(wait_window 'TERV Mitt')
    step "Ja in the quit question"
    keys alt+j
    wait_gone "$box" "Alt+J"
    expect_terv_ends 7 "fast travel forward of Handbetrieb" "the enable" "Local Control"
    kill -CONT "$card"
}

# Datei > Beenden while Handbetrieb moves the axis forward fast and the simulated card has fallen
# silent (stopped: its line stays), chosen before the status timer's next poll meets the silent card. The travel's stop goes unanswered: the first box with a choice is
# the repeat question, and it says first that the axis may still be moving (its two lines above the
# question's two: a box taller than the one-line quit question, which the icon's height sets); Nein to it
# brings one notice, then the quit question, once, without a second choice of the way out; Ja ends
# terv with exit code 7, and its line on standard error names the travel before the enable. A notice
# is told apart from a question by Alt+O, which presses its OK and does nothing in a question (Ja and
# Nein); the repeat question is titled "TERV Bestätigung". The first box is kept as a screenshot in
# TERV_TEST_OUTPUT. The card goes on (SIGCONT) once terv has ended.
case_quit_card_silent_motion_first() {
    local hand card box deadline notices=0 questions=0 first_h="" quit_h="" line
    manual_travel_fast_forward
    hand=$HAND
    silence_card_after_poll
    card=$CARD
    step "Datei > Beenden"
    menu_keys d b
    step "the boxes answered until the quit question"
    deadline=$((SECONDS + 2 * BOUND))
    while [ -z "$quit_h" ]; do
        [ $SECONDS -lt $deadline ] || fail "no quit question within $((2 * BOUND))s ($questions question(s), $notices notice(s))"
        expect_terv_running
        next_box || continue
        box=$BOX
        if [ "$BOX_KIND" = notice ]; then
            [ -n "$first_h" ] || fail "a notice came before the first question"
            step "OK (Alt+O) in a notice"
            notices=$((notices + 1))
        elif [[ $BOX_NAME == *"TERV Best"* ]]; then
            step "Nein in the repeat question"
            questions=$((questions + 1))
            if [ -z "$first_h" ]; then
                first_h=$(xwininfo -id "$box" | awk '/Height:/ {print $2}')
                mkdir -p "$OUT"
                import -display "$DISPLAY" -window "$box" "$OUT/$CASE.first_box.png" 2>/dev/null || true
            fi
            keys alt+n
            wait_gone "$box" "Alt+N"
        else
            quit_h=$(xwininfo -id "$box" | awk '/Height:/ {print $2}')
            step "Ja in the quit question (the first box $first_h px high, the quit question $quit_h px)"
            [ "$questions" -eq 1 ] || fail "$questions repeat question(s) before the quit question, not one"
            [ "$notices" -eq 1 ] || fail "$notices notice(s) before the quit question, not one"
            [ "$first_h" -gt "$quit_h" ] ||
                fail "the repeat question ($first_h px) is not taller than the quit question ($quit_h px): no motion's lines"
            keys alt+j
            wait_gone "$box" "Alt+J"
        fi
    done
    expect_terv_ends 7 "fast travel forward of Handbetrieb" "the enable" "Local Control"
    line=$(grep -aE 'did not answer: ' "$WORK/terv.log")
    [[ ${line%%the enable*} == *"fast travel forward of Handbetrieb"* ]] ||
        fail "standard error does not name the travel before the enable: $line"
    kill -CONT "$card"
}

# Befehle > Handbetrieb opens with the keyboard focus on Schliessen, which moves nothing: a Space
# pressed at once closes the window (the manual mode left, word 0), and no direction button takes it
# (no word 5, "Vorwärts" slow).
case_manual_space_at_opening() {
    local hand
    manual_mode_open
    hand=$HAND
    step "Space in Handbetrieb"
    keys space
    wait_gone "$hand" "Space, which Schliessen takes"
    expect_manual_words "1 0" "the manual mode left by Schliessen without any motion"
    expect_terv_running
}

# How often the card's trace holds a line matching the regular expression $1.
card_matches() {
    grep -c -e "$1" "$WORK/card.trace" || true
}

# Konfiguration > Reglermodus opens with the keyboard focus on a control that changes nothing: Down,
# Up and a letter pressed at once write no controller mode to the card (no write of group CB), and
# Escape (Abbrechen) then closes the window.
case_controller_mode_keys_at_opening() {
    take_local_control vl6 2
    step "Konfiguration > Reglermodus"
    menu_keys_until k r "[ -n \"\$(find_window 'Reglermodus')\" ]"
    local w writes deadline
    w=$(wait_window 'Reglermodus')
    writes=$(card_matches 'write CB')
    step "Down, Up and D at opening"
    keys Down Up d
    deadline=$((SECONDS + 3))  # what must not come: a write of group CB
    while [ $SECONDS -lt $deadline ]; do
        [ "$(card_matches 'write CB')" -eq "$writes" ] || fail "a key at opening wrote group CB to the card"
        sleep 0.1
    done
    step "Escape: Abbrechen"
    keys Escape
    wait_gone "$w" "Escape"
    expect_terv_running
}

# A click on a button that is dimmed while the card exchange runs does nothing, also when the button
# is undimmed by the end of that exchange. In Profile > Generator on an enhanced controller in
# position control, Antrieb Freigabe (the drive enable) dims Ganzes Profil until the card has taken
# the enable; the card takes its time with the enable's echo. A click on Ganzes Profil then would
# undim Start, whose click sends the travel command to the card; the same two clicks after the
# exchange show that they hit.
case_dimmed_click_during_exchange() {
    printf 'DB 20 9\n' >"$WORK/card.mem"  # parameter 41: position control
    # The card answers each control byte it is sent 700 ms late (the program waits 1 s for it): on a
    # busy machine the click must still find the exchange going.
    take_local_control vl6 2 --memory "$WORK/card.mem" --fault late=700:code=AA,byte=data
    step "Profile > Generator"
    menu_keys_until r g "[ -n \"\$(find_window '^Profilgenerator')\" ]"
    local gen travels lates enabled lines x y cw ch deadline
    gen=$(wait_window '^Profilgenerator')
    # The window's place, taken once it has settled: both clicks below are reckoned from it, as the
    # late answer's time is short.
    read -r x y cw ch < <(settled_geometry "$gen")
    travels=$(card_matches 'write CF/')
    lates=$(card_matches '^ *[0-9.]* fault late')
    enabled=$(card_matches 'control byte 1 = 03')
    # The window's layout: 560 x 775; Antrieb Freigabe at 38,530 and Ganzes Profil at 72,530
    # (28 x 230), Start at 106,530 (28 x 110).
    step "a click on Antrieb Freigabe, and one on Ganzes Profil while the card answers late"
    lines=$(wc -l <"$WORK/card.trace")
    xdotool mousemove $((x + (2 * 530 + 230) * cw / (2 * 775))) $((y + (2 * 38 + 28) * ch / (2 * 560))) click 1
    deadline=$((SECONDS + BOUND))
    until [ "$(card_matches '^ *[0-9.]* fault late')" -gt "$lates" ]; do
        [ $SECONDS -lt $deadline ] || fail "no late answer to the enable within ${BOUND}s"
        sleep 0.02
    done
    # The card's lines up to the click, read just before it (read after it, on a busy machine, they
    # may already hold the exchange's end that came after the click).
    local upto
    upto=$(tail -n +$((lines + 1)) "$WORK/card.trace")
    xdotool mousemove $((x + (2 * 530 + 230) * cw / (2 * 775))) $((y + (2 * 72 + 28) * ch / (2 * 560))) click 1
    # The exchange ends with F2h, sent once both control bytes came back. (A click that came after
    # it would take effect: the click on Start below would then send a travel command.)
    printf '%s\n' "$upto" | awk '/command AA/ {aa = 1} aa && /rx F2/ {over = 1} END {exit over}' ||
        fail "the exchange of the enable was over before the click on Ganzes Profil"
    expect_card_line "control byte 1 = 03" "the drive enabled" "$enabled"
    step "a click on Start: dimmed, as Ganzes Profil stayed off"
    click_control "$gen" 560 775 106 530 28 110
    deadline=$((SECONDS + 3))  # what must not come: a travel command
    while [ $SECONDS -lt $deadline ]; do
        [ "$(card_matches 'write CF/')" -eq "$travels" ] ||
            fail "the card got a travel command: the click on Ganzes Profil during the exchange took effect"
        sleep 0.2
    done
    step "the same clicks after the exchange: Ganzes Profil, then Start"
    click_control "$gen" 560 775 72 530 28 230
    click_control "$gen" 560 775 106 530 28 110
    wait_for "travel command after Ganzes Profil and Start" "[ \$(card_matches 'write CF/') -gt $travels ]"
    expect_terv_running
}

# Parameter > Rampen ON-Line against a QMR amplifier: four values typed one after the other with Tab
# between them, as a user types them (no Ctrl+A: a field that Tab or the window's opening gives the
# focus has its text selected), at $1 ms a key; more arguments go to the simulated card (a late
# answer). The card gets exactly the four values typed, in their order, and no box comes.
rampen_typed() {
    local delay=$1 w before deadline box
    card_read qmr 0 "${@:2}"
    step "Parameter > Rampen"
    menu_keys_until p r "[ -n \"\$(find_window 'Parameter Rampen')\" ]"
    w=$(wait_window 'Parameter Rampen')
    before=$(wc -l <"$WORK/card.trace")
    step "typing 1.5, 2.5, 12.75 and 0.25, each followed by Tab, at $delay ms a key"
    xdotool key --delay "$delay" 1 period 5 Tab 2 period 5 Tab 1 2 period 7 5 Tab 0 period 2 5 Tab
    # The card keeps the ramps in steps of 0.05 s: 30, 50, 255 and 5, written to C1h/20h-23h.
    step "the card's writes: 30 50 255 5, and no box"
    deadline=$((SECONDS + BOUND))
    while [ "$(card_writes "$before" | wc -w)" -lt 4 ]; do
        box=$(find_window 'TERV (Mitt|Best)')
        [ -z "$box" ] || fail "a box came: '$(xdotool getwindowname "$box")'; the card got: $(card_writes "$before")"
        [ $SECONDS -lt $deadline ] || fail "the card got only: $(card_writes "$before")within ${BOUND}s"
        sleep 0.1
    done
    # What must not come: a box, or a further write (a value written back).
    deadline=$((SECONDS + 2))
    while [ $SECONDS -lt $deadline ]; do
        box=$(find_window 'TERV (Mitt|Best)')
        [ -z "$box" ] || fail "a box came: '$(xdotool getwindowname "$box")'"
        sleep 0.1
    done
    [ "$(card_writes "$before")" = "C1/20=30 C1/21=50 C1/22=255 C1/23=5 " ] ||
        fail "the card got: $(card_writes "$before")"
    expect_terv_running
}

# On Wayland the main window fits the screen below a desktop's top panel (a client can see neither the
# panel nor the screen's free area, nor place its windows): the lane's weston has no panel, so the
# window must leave the room of a top panel of 40 px.
case_wayland_main_window_fits() {
    start_wayland_desktop
    start_terv demo
    step "the main window on weston"
    local x1 y1 x2 y2 panel=40
    read -r x1 y1 x2 y2 _ < <(wait_wl_window "$MAIN_TITLE")
    echo "main window from $x1,$y1 to $x2,$y2"
    # weston places a new window where it likes: what must hold is that it fits below such a panel.
    [ $((x2 - x1)) -le $SCREEN_W ] && [ $((y2 - y1)) -le $((SCREEN_H - panel)) ] ||
        fail "the main window of $((x2 - x1)) x $((y2 - y1)) does not fit the ${SCREEN_W}x${SCREEN_H} screen below a panel of $panel px"
    expect_terv_running
}

# On Wayland a message stays above the dialog it came from when the user clicks the dialog: the
# compositor keeps a window above its own parent only. Parameter > Rampen, a value out of range, then
# a click on the dialog beside its message; the message, answered with Return, leaves the dialog
# working (Escape closes it).
case_wayland_message_above_dialog() {
    start_wayland_desktop
    start_terv demo
    wait_wl_window "$MAIN_TITLE" >/dev/null
    step "opening Parameter > Rampen"
    wl_menu_window r 'Parameter Rampen'
    local dx1 dy1 dx2 dy2 mx1 my1 mx2 my2 x y message dialog deadline
    read -r dx1 dy1 dx2 dy2 _ < <(wait_wl_window 'Parameter Rampen')
    step "typing 999 and Tab in the first field"
    wl_keys 'Parameter Rampen' ctrl+a
    type_text 999
    keys Tab
    read -r mx1 my1 mx2 my2 _ < <(wait_wl_window 'TERV Best')
    step "a click on the dialog beside its message"
    # A corner of the dialog's client area that the message does not cover.
    x=""
    for p in "$((dx1 + 12)) $((dy2 - 12))" "$((dx2 - 12)) $((dy2 - 12))" "$((dx2 - 12)) $((dy1 + 60))" \
        "$((dx1 + 12)) $((dy1 + 60))"; do
        read -r px py <<<"$p"
        if [ "$px" -lt "$mx1" ] || [ "$px" -gt "$mx2" ] || [ "$py" -lt "$my1" ] || [ "$py" -gt "$my2" ]; then
            x=$px y=$py
            break
        fi
    done
    [ -n "$x" ] || fail "the message covers every corner of the dialog"
    wl_click "$x" "$y"
    step "the message stays above the dialog"
    deadline=$((SECONDS + 3))  # what must not come: the dialog raised over its message
    while [ $SECONDS -lt $deadline ]; do
        message=$(wl_window 'TERV Best' | awk '{print $5}')
        dialog=$(wl_window 'Parameter Rampen' | awk '{print $5}')
        [ -n "$message" ] || fail "the message went at a click on its dialog"
        [ "$message" -lt "$dialog" ] || fail "the dialog came above its message at a click on the dialog"
        sleep 0.2
    done
    step "Return answers the message, Escape closes the dialog"
    wl_keys 'TERV Best' Return
    wait_wl_gone 'TERV Best' "Return"
    wl_keys 'Parameter Rampen' Escape
    wait_wl_gone 'Parameter Rampen' "Escape"
    expect_terv_running
}

# Whether terv shows a drop-down list (a popup surface) on weston.
wl_popup_open() {
    scene | grep -q "role xdg_popup, PID $TERV_PID"
}

# A piece of the screen, "x y width height", as a picture's fingerprint (its pixels' hash).
screen_piece() {
    local x y w h
    read -r x y w h <<<"$1"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# The fingerprint of a piece of the screen once it has stopped changing: the same in five looks
# 0.1 s apart.
settled_piece() {
    local before="" now same=0 deadline=$((SECONDS + BOUND))
    now=$(screen_piece "$1")
    while [ $same -lt 4 ]; do
        [ $SECONDS -lt $deadline ] || fail "the screen at $1 keeps changing"
        before=$now
        sleep 0.1
        now=$(screen_piece "$1")
        if [ "$now" = "$before" ]; then same=$((same + 1)); else same=0; fi
    done
    echo "$now"
}

# On Wayland, as dropdown_escape on X11: Escape in an open drop-down list of Parameter Ventile closes
# the list alone; the window stays open with the value changed before (Imin A, by a click on its
# up arrow), and the next Escape closes it.
case_wayland_dropdown_escape() {
    start_wayland_desktop
    start_terv demo
    wait_wl_window "$MAIN_TITLE" >/dev/null
    step "opening Parameter > Ventile"
    wl_menu_window v 'Parameter Ventile|TERV Best'
    local deadline
    step "Return (Ja) to the questions before the valve parameters"
    deadline=$((SECONDS + BOUND))
    while [ -z "$(wl_window 'Parameter Ventile')" ]; do
        if [ -n "$(wl_window 'TERV Best')" ]; then
            wl_keys 'TERV Best' Return
            wait_wl_gone 'TERV Best' "Return"
        fi
        [ $SECONDS -lt $deadline ] || fail "no window 'Parameter Ventile' within ${BOUND}s"
        sleep 0.1
    done
    local x1 y1 x2 y2 w h field before changed
    read -r x1 y1 x2 y2 _ < <(wait_wl_window 'Parameter Ventile')
    w=$((x2 - x1)) h=$((y2 - y1))
    # Places as parts of the window: the digits of Imin A at 24 % to 33 % of its width and 31 % to
    # 32.7 % of its height, Imin A's up arrow at 34.5 % and 31.2 %, the middle of Imin B at 29 % and
    # 36.2 %, the ring of Kennlinienoptimierung at 29 % and 77 %. The digits are looked at while
    # Imin A has no keyboard focus (no text cursor blinks there) and the pointer, which weston draws
    # into the picture, waits in a free corner of the window.
    field="$((x1 + w * 24 / 100)) $((y1 + h * 310 / 1000)) $((w * 9 / 100)) $((h * 17 / 1000))"
    wl_click $((x1 + w * 29 / 100)) $((y1 + h * 362 / 1000))
    wl_pointer_to $((x1 + 12)) $((y2 - 12))
    before=$(settled_piece "$field")
    step "a click on the up arrow of Imin A, then a click in Imin B"
    wl_click $((x1 + w * 345 / 1000)) $((y1 + h * 312 / 1000))
    wl_click $((x1 + w * 29 / 100)) $((y1 + h * 362 / 1000))
    wl_pointer_to $((x1 + 12)) $((y2 - 12))
    wait_for "a new value in Imin A" "[ \"\$(screen_piece '$field')\" != '$before' ]"
    changed=$(settled_piece "$field")
    step "opening the list of Kennlinienoptimierung with a click"
    wl_click $((x1 + w * 29 / 100)) $((y1 + h * 77 / 100))
    wait_for "the drop-down list" "wl_popup_open"
    step "Escape in the open list"
    keys Escape
    wait_for "the list to close" "! wl_popup_open"
    deadline=$((SECONDS + 1))  # what must not come: the window closing after the list
    while [ $SECONDS -le $deadline ]; do
        [ -n "$(wl_window 'Parameter Ventile')" ] || fail "Escape in the list closed Parameter Ventile too"
        sleep 0.2
    done
    wl_pointer_to $((x1 + 12)) $((y2 - 12))
    [ "$(settled_piece "$field")" = "$changed" ] || fail "Imin A no longer shows the value it had before the list"
    step "Escape again: Abbrechen"
    wl_keys 'Parameter Ventile' Escape
    wait_wl_gone 'Parameter Ventile' "Escape"
    expect_terv_running
}

# On Wayland the program ends after Datei > Beenden and Ja, ten times from a fresh start: the end of
# main must not wait for ever on Qt's Wayland connection (its event thread) once the windows are gone.
# Two cases of five starts each (runs $1 to $2), so that each stays short on a busy machine.
wayland_quit_ends() {
    start_wayland_desktop
    local run gone
    for run in $(seq "$1" "$2"); do
        start_terv demo
        wait_wl_window "$MAIN_TITLE" >/dev/null
        step "quit $run of 10: Datei > Beenden"
        wl_menu_pick d b 'TERV Mitt'
        step "quit $run of 10: Return (Ja) to the quit question"
        wl_keys 'TERV Mitt' Return
        wait_wl_gone "$MAIN_TITLE" "Ja to the quit question"
        gone=$SECONDS
        expect_terv_ends
        echo "terv $run of 10 ended $((SECONDS - gone)) s after its main window went"
        # The program's bound on Qt's teardown ended it: the connection's wait did come.
        grep -h "did not close within" "$WORK/terv.log" || true
    done
}
case_wayland_quit_ends() { wayland_quit_ends 1 5; }
case_wayland_quit_ends_again() { wayland_quit_ends 6 10; }

# The main window's frame on the screen, once settled: "x y width height" of the frame's outer edge.
frame_geometry() {
    local x y cw ch l r t b
    read -r x y cw ch < <(settled_geometry "$1")
    read -r l r t b < <(frame_extents "$1")
    echo "$((x - l)) $((y - t)) $((cw + l + r)) $((ch + t + b))"
}

# Fails unless the main window $1 still has the frame geometry $2 after $3.
expect_same_place() {
    local now
    now=$(frame_geometry "$1")
    echo "the main window after $3: $now"
    [ "$now" = "$2" ] || fail "the main window moved or changed its size after $3: from $2 to $now"
}

# The main window keeps its place and size through commands that rebuild its menu bar and title:
# Speichern unter cancelled, going OFF-Line, Datei > Neu answered Nein. A click made from memory would
# otherwise miss its target.
case_main_window_keeps_place() {
    start_desktop
    start_terv demo
    local main first dialog box
    main=$(main_window)
    first=$(frame_geometry "$main")
    echo "the main window at first: $first"
    step "Datei > Speichern unter, cancelled"
    menu_keys d u
    dialog=$(wait_window 'speichern unter')
    keys Escape
    wait_gone "$dialog" "Escape"
    expect_same_place "$main" "$first" "a cancelled Speichern unter"
    step "Datei > Off Line gehen, its message answered OK"
    menu_keys d o
    keys Return  # two entries share the letter o: Return takes the one it marked
    box=$(wait_window 'TERV Best')
    keys Return
    wait_gone "$box" "Return"
    expect_same_place "$main" "$first" "going OFF-Line"
    step "Datei > Neu, its questions (save the data? keep the configuration?) answered Nein"
    menu_keys d n
    local question
    for question in save keep; do
        box=$(wait_window 'TERV Mitt')
        keys alt+n
        wait_gone "$box" "Alt+N to the question whether to $question"
    done
    expect_same_place "$main" "$first" "Datei > Neu"
    expect_terv_running
}

case_range_escape() { case_range_close escape; }
case_range_abbrechen() { case_range_close abbrechen; }

# Opens Analyse > Signalaufzeichnung (RECORDING names the window) and starts the card's recording by
# a click on Start. The window's layout: 500 x 780; Start at 440,20 and Schliessen at 440,680
# (28 x 80).
RECORDING=""
recording_running() {
    step "Analyse > Signalaufzeichnung"
    menu_keys_until a s "[ -n \"\$(find_window 'Signalaufzeichnung')\" ]"
    RECORDING=$(wait_window 'Signalaufzeichnung')
    step "a click on Start"
    click_control "$RECORDING" 500 780 440 20 28 80
    wait_for "the card's recording running" "grep -q 'recorder: sample 3 ' '$WORK/card.trace'"
}

# The recording window takes the user's clicks while its loop waits between its passes (part of the
# window has a native window of its own, where the window system gives the clicks): a click on Start
# starts the card's recording, a click on Schliessen closes the window.
case_recording_clicks() {
    take_local_control vl6 1 --pace
    recording_running
    step "a click on Schliessen"
    click_control "$RECORDING" 500 780 440 680 28 80
    wait_gone "$RECORDING" "a click on Schliessen"
    expect_terv_running
}
# Takes a picture of the Datei menu as Alt+D opens it and of the top of the main window (its menu bar
# and toolbar) into $WORK/$1-datei.png and $WORK/$1-oben.png, the pointer away from both; the menu is
# closed again with Escape.
menu_and_toolbar_shot() {
    local main before popup="" deadline x y cw
    main=$(main_window)
    xdotool mousemove $((SCREEN_W - 5)) $((SCREEN_H - 5))
    read -r x y cw _ < <(settled_geometry "$main")
    import -window root -crop "${cw}x100+${x}+${y}" +repage "$WORK/$1-oben.png"
    before=$(xdotool search --onlyvisible --pid "$TERV_PID" 2>/dev/null | sort)
    xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
    keys alt+d
    deadline=$((SECONDS + BOUND))
    while [ -z "$popup" ]; do
        [ $SECONDS -lt $deadline ] || fail "the Datei menu did not open within ${BOUND}s"
        popup=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --pid "$TERV_PID" 2>/dev/null | sort) | tail -1)
        sleep 0.1
    done
    settled_geometry "$popup" >/dev/null
    import -window "$popup" "$WORK/$1-datei.png"
    keys Escape
    wait_gone "$popup" "Escape"
    keys Escape  # the menu bar leaves its keyboard mode
}

# How many pixels the pictures $1 and $2 differ in.
picture_difference() {
    compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true
}

# The card ends (its port gone) while Analyse > Signalaufzeichnung records: once its boxes are answered
# and the window closed, Datei and the toolbar offer "On Line gehen" as the program OFF-Line offers it
# after a rebuild of its menu bar (Datei > Speichern unter, cancelled), not "Off Line gehen" as while
# the program was ON-Line.
case_recording_loss_offers_online() {
    take_local_control vl6 1 --pace
    local w box name answered=0 deadline dialog
    menu_and_toolbar_shot online
    recording_running
    w=$RECORDING
    step "ending the simulated card"
    kill "$(card_pid)"
    step "the boxes answered (Nein to a repeat question, OK to the rest), then Schliessen"
    deadline=$((SECONDS + BOUND))
    while xwininfo -id "$w" 2>/dev/null | grep -q 'IsViewable'; do
        [ $SECONDS -lt $deadline ] || fail "Signalaufzeichnung still open ${BOUND}s after the card was lost"
        terv_alive || fail "terv ended after the card was lost"
        box=$(xdotool getactivewindow 2>/dev/null || true)
        name=$(xdotool getwindowname "$box" 2>/dev/null || true)
        case $name in
            *"TERV Best"*)
                keys alt+n
                wait_gone "$box" "Alt+N"
                answered=1
                ;;
            " Fehler '"*) ;;
            *Fehler* | *"TERV Mitt"*)
                keys Return
                wait_gone "$box" "Return"
                answered=1
                ;;
            *Signalaufzeichnung*)
                [ $answered -eq 1 ] && click_control "$w" 500 780 440 680 28 80 && sleep 0.5
                ;;
        esac
        sleep 0.1
    done
    menu_and_toolbar_shot verloren
    step "Datei > Speichern unter, cancelled: the menu bar rebuilt"
    menu_keys d u
    dialog=$(wait_window 'speichern unter')
    keys Escape
    wait_gone "$dialog" "Escape"
    menu_and_toolbar_shot neu
    [ "$(picture_difference "$WORK/online-datei.png" "$WORK/neu-datei.png")" != 0 ] ||
        fail "the Datei menu looks the same ON-Line and OFF-Line"
    [ "$(picture_difference "$WORK/online-oben.png" "$WORK/neu-oben.png")" != 0 ] ||
        fail "the toolbar looks the same ON-Line and OFF-Line"
    [ "$(picture_difference "$WORK/verloren-datei.png" "$WORK/neu-datei.png")" = 0 ] || {
        mkdir -p "$OUT" && cp "$WORK"/*-datei.png "$OUT/" 2>/dev/null || true
        fail "after the loss the Datei menu does not offer what the OFF-Line program offers"
    }
    [ "$(picture_difference "$WORK/verloren-oben.png" "$WORK/neu-oben.png")" = 0 ] ||
        fail "after the loss the toolbar does not offer what the OFF-Line program offers"
    expect_terv_running
}
# The simulated card pauses (SIGSTOP: its line stays, and what terv sends meanwhile waits in it) while
# Analyse > Signalaufzeichnung records, and goes on (SIGCONT) while the repeat question is up, answering
# at once what waited. Ja: one reset finds the card (its late answers are not taken for the reset's
# identification) and the recording goes on ON-Line: the card takes samples again, and no box comes
# (neither that the connection broke nor that no communication is possible).
case_recording_resumes_after_pause() {
    take_local_control vl6 1 --pace
    local card box ab samples deadline
    recording_running
    card=$(card_pid)
    step "the simulated card pauses (SIGSTOP)"
    kill -STOP "$card"
    step "the repeat question while the card is paused"
    box=$(wait_window 'TERV Best')
    step "the card goes on (SIGCONT) under the question and answers what waited in its line"
    ab=$(wc -l <"$WORK/card.trace")
    kill -CONT "$card"
    wait_for "the card's late answers" "tail -n +$((ab + 1)) '$WORK/card.trace' | grep -q 'command A0 identify'"
    step "Ja in the repeat question"
    ab=$(wc -l <"$WORK/card.trace")
    keys alt+j
    wait_gone "$box" "Alt+J"
    wait_for "samples taken again after Ja" \
        "[ \$(tail -n +$((ab + 1)) '$WORK/card.trace' | grep -c 'recorder: sample [0-9]*\( unasked\)\?\$') -ge 5 ]"
    step "the recording goes on: no box, samples still coming"
    # The broken connection came about 6 s after Ja: the recording is watched for 10 s.
    samples=$(grep -c 'recorder: sample' "$WORK/card.trace")
    deadline=$((SECONDS + 10))
    while [ $SECONDS -lt $deadline ]; do
        box=$(find_window 'TERV Best|TERV Mitt|Fehler')
        [ -z "$box" ] || fail "a box came after Ja: '$(xdotool getwindowname "$box")'"
        expect_terv_running
        sleep 0.2
    done
    [ "$(grep -c 'recorder: sample' "$WORK/card.trace")" -gt "$samples" ] || fail "the recording stopped after Ja"
    [ "$(tail -n +$((ab + 1)) "$WORK/card.trace" | grep -c 'command A8 reset')" -eq 1 ] ||
        fail "not one reset after Ja: the first one's identification was not taken"
}
case_fits_screen_96() { case_fits_screen 96; }
case_rampen_typed_150ms() { rampen_typed 150; }
case_rampen_typed_100ms_late_card() { rampen_typed 100 --fault late=600:part=text; }
case_rampen_typed_40ms() { rampen_typed 40; }
case_fits_screen_144() { case_fits_screen 144; }

# ---- the card given back as the program ends or goes OFF-Line ----

# The values of control byte 1 that the card took, in their order, on one line.
control_bytes_1() {
    sed -n 's/.*control byte 1 = \([0-9A-F][0-9A-F]\).*/\1/p' "$WORK/card.trace" | tr '\n' ' ' | sed 's/ $//'
}

# Fails unless the card took the values $1 of control byte 1, in this order, since its start.
expect_control_bytes_1() {
    [ "$(control_bytes_1)" = "$1" ] || fail "control byte 1 taken by the card: '$(control_bytes_1)', not '$1'"
}

# The values of control byte 1 since the card's start once terv holds Local Control and the enable
# (the reading writes 00h before the toggles write 01h and 03h).
held_control_bytes_1() {
    local held
    held=$(control_bytes_1)
    [ "${held% 01 03}" != "$held" ] || fail "control byte 1 taken by the card: '$held', not ending with '01 03'"
    echo "$held"
}

# Datei > Beenden > Ja while terv holds Local Control and the enable: the enable is taken back (01h),
# then Local Control (00h), before the program ends.
case_quit_gives_card_back() {
    take_control qmr 0
    local box held
    held=$(held_control_bytes_1)
    step "Datei > Beenden"
    menu_keys d b
    box=$(wait_window 'TERV Mitteilung')
    step "Ja in the quit question"
    keys alt+j
    wait_gone "$box" "Alt+J"
    expect_terv_ends
    step "the control bytes cleared before the end"
    expect_control_bytes_1 "$held 01 00"
}

# SIGTERM while terv holds Local Control and the enable: the same end without a question, the enable
# taken back (01h), then Local Control (00h), before the program ends.
case_sigterm_gives_card_back() {
    take_control qmr 0
    local held
    held=$(held_control_bytes_1)
    step "SIGTERM to terv"
    kill -TERM "$TERV_PID"
    expect_terv_ends
    step "the control bytes cleared before the end"
    expect_control_bytes_1 "$held 01 00"
}

# The port's device node changed while terv holds Local Control and the enable: its mode set again
# to what it is and its times touched, as udev, an administrator or a login does. The node is the
# same, and so is the line: the status poll goes on, and SIGTERM then takes the enable back (01h),
# then Local Control (00h), and terv ends with 0.
case_port_node_touched_keeps_line() {
    take_control qmr 0
    local held node polls
    held=$(held_control_bytes_1)
    node=$(readlink -f "$TERV_COM2")
    [ -c "$node" ] || fail "the port's path $TERV_COM2 leads to no device node"
    step "chmod and touch of the port's node $node"
    chmod "$(stat -c %a "$node")" "$node"
    touch "$node"
    polls=$(card_lines "command A1 status")
    step "the status poll goes on"
    expect_card_line "command A1 status" "two more status polls" $((polls + 1))
    expect_terv_running
    step "SIGTERM to terv"
    kill -TERM "$TERV_PID"
    expect_terv_ends
    step "the control bytes cleared before the end"
    expect_control_bytes_1 "$held 01 00"
}

# Datei > Off Line gehen > OK while terv holds Local Control and the enable: the enable is taken back
# (01h), then Local Control (00h), as the program goes OFF-Line.
case_offline_gives_card_back() {
    take_control qmr 0
    local box held
    held=$(held_control_bytes_1)
    step "Datei > Off Line gehen"
    # Its letter O is also that of Software Download, further down: O selects it, Return chooses it.
    menu_keys d o
    keys Return
    box=$(wait_window 'TERV Best')
    step "OK in the OFF-Line question"
    keys alt+o
    wait_gone "$box" "Alt+O"
    wait_for "Local Control given back (control byte 1 = 00 after the enable's 01)" \
        "[ \"\$(control_bytes_1)\" = '$held 01 00' ]"
    expect_terv_running
}

# SIGTERM while the warning before Befehle > Ventil Betätigung is up and terv holds Local Control
# and the enable: the box closes as No (the window never opens), the enable (01h) and Local Control
# (00h) are given back, and terv ends with 0; the card gets no B0 write and nothing after the release.
case_sigterm_under_modal() {
    take_control qmr 0
    local held last
    held=$(held_control_bytes_1)
    step "Befehle > Ventil Betätigung, its warning up"
    menu_keys_until b v "[ -n \"\$(find_window 'TERV Mitt')\" ]"
    wait_window 'TERV Mitt' >/dev/null
    step "SIGTERM to terv"
    kill -TERM "$TERV_PID"
    expect_terv_ends
    step "the control bytes cleared, no B0 write, nothing written after the release"
    expect_control_bytes_1 "$held 01 00"
    [ "$(valve_writes)" -eq 0 ] || fail "the card got B0 writes"
    last=$(grep -n 'control byte 1 = 00' "$WORK/card.trace" | tail -n 1 | cut -d: -f1)
    if tail -n "+$((last + 1))" "$WORK/card.trace" | grep -q 'write'; then
        fail "the card took a write after the release: $(tail -n "+$((last + 1))" "$WORK/card.trace" | grep 'write' | head -n 1)"
    fi
}

# ---- a card lost under a command window ----

# The simulated card's process among the case's own, found by its trace file.
card_pid() {
    local p
    for p in "${PIDS[@]}"; do
        tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | grep -qF -- "--trace $WORK/card.trace" && {
            echo "$p"
            return
        }
    done
    fail "no simulated card among the case's processes"
}

# Answers the boxes that come until window $1 is gone, as a user would: Nein (Alt+N) to the
# question whether to repeat the transfer ("TERV Bestätigung"), OK (Return) to the boxes that tell
# (the link's error, the lost communication, what the window could not switch off); the box that
# asks to wait while the link is checked (" Fehler '…'") goes by itself.
answer_boxes_until_gone() {
    local w=$1 deadline=$((SECONDS + BOUND)) box name
    while xwininfo -id "$w" 2>/dev/null | grep -q 'IsViewable'; do
        [ $SECONDS -lt $deadline ] || fail "window '$(xdotool getwindowname "$w" 2>/dev/null)' still open ${BOUND}s after the card was lost"
        terv_alive || fail "terv ended after the card was lost"
        box=$(xdotool getactivewindow 2>/dev/null || true)
        name=$(xdotool getwindowname "$box" 2>/dev/null || true)
        case $name in
            *"TERV Best"*)
                echo "  Nein (Alt+N) in '$name'"
                keys alt+n
                wait_gone "$box" "Alt+N"
                ;;
            " Fehler '"* | " Error '"*) ;;
            *Fehler* | *"TERV Mitt"*)
                echo "  OK (Return) in '$name'"
                keys Return
                wait_gone "$box" "Return"
                ;;
        esac
        sleep 0.1
    done
}

# Ventil Betätigung drives the solenoid when the simulated card ends (its process killed, its port
# gone): the boxes that come are answered as a user would (Nein to the repeat question, OK to the
# rest), and the window closes by itself; then Datei > Beenden > Ja ends the program (Nein to a
# save question), with exit code 7: the enable and Local Control were never taken back.
case_card_lost_while_valve_drives() {
    local box deadline
    valve_running
    step "ending the simulated card"
    kill "$(card_pid)"
    step "the boxes answered until Ventil Betätigung closes"
    answer_boxes_until_gone "$VENTIL"
    step "Datei > Beenden"
    menu_keys d b
    box=$(wait_window 'TERV Mitt')
    step "Ja in the quit question"
    keys alt+j
    wait_gone "$box" "Alt+J"
    deadline=$((SECONDS + BOUND))
    while terv_alive && [ $SECONDS -lt $deadline ]; do
        box=$(find_window 'TERV Mitt')
        if [ -n "$box" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$box" ]; then
            step "Nein in the save question"
            keys alt+n
            wait_gone "$box" "Alt+N"
        fi
        sleep 0.1
    done
    expect_terv_ends 7 "the enable" "Local Control" "COM 2"
}

# Ventil Betätigung drives solenoid A when the simulated card falls silent (stopped: its line stays)
# and terv gets SIGTERM: terv ends without waiting on the card beyond one exchange's time-out, with
# exit code 7 and one line on standard error that names the solenoid, the enable, Local Control and
# the port. The card goes on (SIGCONT) only once terv has ended.
case_sigterm_card_silent_while_valve_drives() {
    local card start
    valve_running
    card=$(card_pid)
    step "the simulated card falls silent (SIGSTOP)"
    kill -STOP "$card"
    step "SIGTERM to terv"
    start=$SECONDS
    kill -TERM "$TERV_PID"
    expect_terv_ends 7 "solenoid A of Ventil" "the enable" "Local Control" "COM 2"
    echo "  terv ended $((SECONDS - start)) s after the signal"
    kill -CONT "$card"
}

# Run $1 of a silent end: SIGTERM to terv, which ends within 5 s with exit code 7 and the line that
# names each of the further arguments, and no window left open at the end; then the stopped card
# $CARD goes on and is ended.
silent_sigterm_end() {
    local run=$1 start ms
    shift
    start=$(date +%s%N)
    kill -TERM "$TERV_PID"
    while terv_alive && [ $((($(date +%s%N) - start) / 1000000)) -le 5000 ]; do sleep 0.05; done
    ms=$((($(date +%s%N) - start) / 1000000))
    echo "  run $run: terv ended $ms ms after the signal"
    terv_alive && fail "terv still runs 5 s after the signal"
    expect_terv_ends 7 "$@"
    ! grep -a 'did not close' "$WORK/terv.log" || fail "a window did not close at the end"
    kill -CONT "$CARD"
    kill "$CARD"
    wait_for "the end of the simulated card" "! kill -0 $CARD"
}

# SIGTERM while Analyse > Signalaufzeichnung records over the USB bridge, terv holding Local Control
# and the enable, the simulated card fallen silent (stopped: its line stays) a moment before: the
# window closes as its close box does, and terv ends within 5 s with exit code 7 and the line that
# names the enable, Local Control and the bridge, never by the way out of a window that did not
# close. Five runs, each with a card and a terv of its own, the signal 0 to 2 s after the card fell
# silent; the card goes on (SIGCONT) once terv has ended.
case_recording_sigterm_card_silent_bridge() {
    LINK=bridge
    local run card pause
    for run in 1 2 3 4 5; do
        take_control vl6 1 --pace
        recording_running
        card=$(card_pid)
        step "run $run: the simulated card falls silent (SIGSTOP)"
        kill -STOP "$card"
        pause=$(((run - 1) / 2)).$((5 * ((run - 1) % 2)))
        sleep "$pause"
        step "run $run: SIGTERM to terv, $pause s after"
        CARD=$card silent_sigterm_end "$run" "the enable" "Local Control" "SIM0001"
        mv "$WORK/card.trace" "$WORK/card.trace.$run"
        rm -f "$WORK/card.out"
    done
}

# SIGTERM while Befehle > Handbetrieb travels fast forward over the USB bridge, terv holding Local
# Control and the enable, the simulated card fallen silent (stopped: its line stays) a moment before:
# terv ends within 5 s with exit code 7 and the line that names the travel, the enable, Local Control
# and the bridge. Three runs, each with a card and a terv of its own, the signal 0, 1 and 2 s after the
# card fell silent (the signal may meet the stop, or the window's own exchange with its reset); the
# card goes on (SIGCONT) once terv has ended.
case_manual_sigterm_card_silent_bridge() {
    LINK=bridge
    local run card
    for run in 1 2 3; do
        manual_mode_open
        step "run $run: a click on the fast Vorwärts"
        click_control "$HAND" 200 340 55 192 28 120
        expect_manual_words "1 7" "the axis moving forward fast"
        card=$(card_pid)
        step "run $run: the simulated card falls silent (SIGSTOP)"
        kill -STOP "$card"
        sleep "$((run - 1))"
        step "run $run: SIGTERM to terv, $((run - 1)) s after"
        CARD=$card silent_sigterm_end "$run" "fast travel forward of Handbetrieb" "the enable" "Local Control" "SIM0001"
        mv "$WORK/card.trace" "$WORK/card.trace.$run"
        rm -f "$WORK/card.out"
    done
}

# ---- the card lost under a question ----

# Datei > Beenden by keys, the simulated card ended while the quit question is up, then Ja: terv
# finds the card gone as it gives the card back, and rebuilds its menu bar while the handler of the
# menu that asked still runs; it ends with exit code 7, the enable and Local Control not taken back.
# A second card takes the first one's path meanwhile (as a new pseudo-terminal takes a freed number,
# or a new adapter an unplugged one's name): terv sends it nothing and does not take its answers
# for the first card's.
case_card_lost_under_quit_question() {
    take_control qmr 0 --link "$WORK/com2"
    local box card line
    step "Datei > Beenden"
    menu_keys d b
    box=$(wait_window 'TERV Mitteilung')
    step "the simulated card ends under the quit question"
    card=$(card_pid)
    [ -n "$card" ] || fail "no process of the simulated card"
    kill "$card"
    wait_for "the end of the simulated card" "! kill -0 $card"
    step "a second simulated card at the first one's path"
    "$TERV_DEVSIM" --family qmr --card-type 0 --link "$WORK/com2" --trace "$WORK/card2.trace" \
        >"$WORK/card2.out" 2>&1 &
    PIDS+=($!)
    wait_for "the second card's path" "[ -s '$WORK/card2.out' ]"
    expect_terv_running
    step "Ja in the quit question"
    [ -n "$(find_window 'TERV Mitteilung')" ] || fail "the quit question went with the card"
    keys alt+j
    wait_gone "$box" "Alt+J"
    expect_terv_ends 7 "the enable" "Local Control" "COM 2"
    line=$(grep -m1 ' rx ' "$WORK/card2.trace" 2>/dev/null || true)
    [ -z "$line" ] || fail "terv talked to the second card at the first one's path: $line"
}

# ---- a bridge plugged in again ----

# The VL6 card over its bridge (a pseudo bridge with serial number SIM0001 at $WORK/bridge), read by
# terv and ON-Line; the card then ends (its bridge unplugged: the tty goes), terv says once that the
# connection broke, and a second card comes at the same tty with the same serial number (plugged in
# again). Konfiguration > Schnittstelle lists it: the USB interface window opens without the message
# that no MORVELAN device was found.
case_bridge_lost_interface_lists_it() {
    local box card name deadline w
    step "starting the simulated card behind its bridge"
    "$TERV_DEVSIM" --family vl6 --card-type 1 --link "$WORK/bridge" --trace "$WORK/card.trace" \
        >"$WORK/card.out" 2>&1 &
    PIDS+=($!)
    start_desktop
    wait_for "device path from terv-devsim" "[ -s '$WORK/card.out' ]"
    prepare_program "$("$TERV_DEVSIM" --family vl6 --card-type 1 --print-ident)" 1 1
    # The configuration's interface line: the USB bridge.
    sed -i '5s/^0/1/' "$TERV_DIR/konfig.kon"
    TERV_ENV=(TERV_USB_BRIDGES="$WORK/bridge|SIM0001|VL6 simulated|10C4|81C3")
    start_terv
    step "reading the card"
    answer_ja_until "$MAIN_TITLE"
    wait_for "status poll of the status timer" "grep -q 'command A1 status' '$WORK/card.trace'"
    step "the bridge unplugged (the card ends, its tty goes)"
    card=$(card_pid)
    kill "$card"
    wait_for "the end of the simulated card" "! kill -0 $card"
    step "the one notice that the connection broke"
    box=$(wait_window 'TERV Mitt')
    keys Return
    wait_gone "$box" "Return"
    step "plugged in again: a second card at the same tty, the same serial number"
    "$TERV_DEVSIM" --family vl6 --card-type 1 --link "$WORK/bridge" --trace "$WORK/card2.trace" \
        >"$WORK/card2.out" 2>&1 &
    PIDS+=($!)
    wait_for "the second card's path" "[ -s '$WORK/card2.out' ]"
    step "Konfiguration > Schnittstelle"
    menu_keys k i
    # The window comes and takes the keyboard; no message comes with it (the one that no device was
    # found comes as the window is built).
    deadline=$((SECONDS + BOUND))
    while :; do
        box=$(find_window 'TERV Mitt')
        [ -z "$box" ] || fail "a message with the interface window: '$(xdotool getwindowname "$box")' (no device found?)"
        w=$(find_window 'Schnittstelle USB')
        [ -n "$w" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ] && break
        [ $SECONDS -lt $deadline ] || fail "no active window 'Schnittstelle USB' within ${BOUND}s"
        terv_alive || fail "terv ended while waiting for the interface window"
        sleep 0.1
    done
    keys alt+o
    wait_gone "$w" "Alt+O"
    expect_terv_running
}

# ---- a title shown whole ----

# The title-bar label of window $1: openbox draws a window's title into a window of its own in the
# frame's title bar, the widest of the title bar's parts (beside the icon and the buttons).
title_label() {
    local frame
    frame=$(xwininfo -id "$1" -children | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$frame" ] || fail "window $1 has no frame"
    xwininfo -id "$frame" -tree |
        awk '/^        0x/ {split($(NF-1), g, /[x+]/); if (g[2] >= 8 && g[2] < 40 && g[1] > best) {best = g[1]; id = $1}}
             END {print id}'
}

# How wide the text drawn on title-bar label $1 is, in pixels: from the first to the last column in
# which a pixel differs from its row's first pixel (the label's background changes only by row).
drawn_width() {
    import -display "$DISPLAY" -window "$1" txt:- 2>/dev/null |
        awk -F'[,: ]+' 'NR > 1 {x = $1; y = $2; c = $0; sub(/.*#/, "", c); sub(/ .*/, "", c)
                                if (x == 0) first[y] = c
                                else if (c != first[y]) {if (min == "" || x < min) min = x; if (x > max) max = x}}
                        END {print (min == "" ? 0 : max - min + 1)}'
}

# The box that asks to wait while the link checks a card that fell silent is titled with the error's
# name: the window manager's title bar shows that title whole, drawn as wide as in a window with room
# to spare. The card: family $1 (qmr over RS-232, vl6 over its USB bridge), terv's language $2 (0
# German, 2 French) and its key of Yes $3; $4 the box's title.
wait_box_title_whole() {
    local family=$1 language=$2 yes=$3 title=$4 reference label want got card box
    step "starting the simulated card ($family)"
    if [ "$family" = vl6 ]; then
        "$TERV_DEVSIM" --family vl6 --card-type 1 --link "$WORK/bridge" --trace "$WORK/card.trace" \
            >"$WORK/card.out" 2>&1 &
    else
        "$TERV_DEVSIM" --family qmr --card-type 0 --trace "$WORK/card.trace" >"$WORK/card.out" 2>&1 &
    fi
    PIDS+=($!)
    start_desktop
    step "the title drawn in a window with room to spare"
    env QT_QPA_PLATFORM=xcb HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_RUNTIME_DIR="$WORK/runtime" \
        "$TERV_DESKTOP_HELPER" window "$title" 1200 >"$WORK/window.log" 2>&1 &
    reference=$!
    PIDS+=("$reference")
    box=$(wait_window "^$title\$")
    settled_geometry "$box" >/dev/null
    label=$(title_label "$box")
    want=$(drawn_width "$label")
    [ "$want" -gt 50 ] || fail "the title drawn $want pixels wide in a window of 1200 pixels"
    kill "$reference"
    wait_gone "$box" "the end of the helper"
    wait_for "device path from terv-devsim" "[ -s '$WORK/card.out' ]"
    if [ "$family" = vl6 ]; then
        prepare_program "$("$TERV_DEVSIM" --family vl6 --card-type 1 --print-ident)" 1 1 "$language"
        sed -i '5s/^0/1/' "$TERV_DIR/konfig.kon"  # the interface: the USB bridge
        TERV_ENV=(TERV_USB_BRIDGES="$WORK/bridge|SIM0001|VL6 simulated|10C4|81C3")
    else
        card_path
        prepare_program "$("$TERV_DEVSIM" --family qmr --card-type 0 --print-ident)" 0 0 "$language"
    fi
    start_terv
    step "reading the card"
    answer_ja_until "$MAIN_TITLE" "$yes"
    wait_for "status poll of the status timer" "grep -q 'command A1 status' '$WORK/card.trace'"
    card=$(card_pid)
    step "the simulated card falls silent (SIGSTOP): the box that asks to wait"
    kill -STOP "$card"
    box=$(wait_window "^$title\$")
    # The box is up only while the link checks the card: its title is measured once its frame has
    # held still for a few samples, before the repeat question replaces it on a busy machine too.
    settled_geometry "$box" 3 >/dev/null
    label=$(title_label "$box")
    got=$(drawn_width "$label")
    find_window "^$title\$" | grep -qx "$box" || fail "the box went before its title was seen"
    step "the title drawn $got pixels wide, with room $want"
    [ "$got" -ge "$want" ] || fail "the title is cut: drawn $got pixels wide, $want with room to spare"
    kill -CONT "$card"
    expect_terv_running
}

case_wait_box_title_whole_rs232() { wait_box_title_whole qmr 0 alt+j " Fehler 'Kommunikationsfehler'"; }
case_wait_box_title_whole_bridge() { wait_box_title_whole vl6 2 alt+o " Erreur 'Erreur général USB'"; }

# ---- values typed at once, on X11 (openbox) and on Wayland (weston) ----
# Each of these cases runs on either desktop: DESK is x11 or wayland.

DESK=x11

# As answer_ja_until on Wayland: Ja (Alt+J) to each question until a window named $1 is there.
wl_answer_ja_until() {
    local deadline=$((SECONDS + BOUND))
    while [ -z "$(wl_window "$1")" ]; do
        if [ -n "$(wl_window 'TERV Best')" ]; then
            wl_keys 'TERV Best' alt+j
            wait_wl_gone 'TERV Best' "Alt+J"
        fi
        [ $SECONDS -lt $deadline ] || fail "no window '$1' within ${BOUND}s"
        terv_alive || fail "terv ended while waiting for window '$1'"
        sleep 0.1
    done
}

# As card_read; then waits for the status timer's first poll, after which the menus offer what the
# card's state allows.
desk_card_read() {
    card_read "$@"
    step "waiting for the first status poll"
    wait_for "status poll of the status timer" "grep -q 'command A1 status' '$WORK/card.trace'"
}

# Picks (the menu of key $1) > (the item of key $2) until the card's trace holds the line $3: a
# command without a window of its own (Local Control, the enable).
desk_command() {
    if [ "$DESK" = x11 ]; then
        menu_keys_until "$1" "$2" "grep -q '$3' '$WORK/card.trace'"
    else
        wl_keyboard_to "$MAIN_TITLE"
        xdotool keydown --delay 50 "alt+$1"
        wait_for "the menu of alt+$1" "wl_popup_open"
        xdotool keyup --delay 50 "$1" alt
        keys "$2"
        wait_for "the card's trace line '$3'" "grep -q '$3' '$WORK/card.trace'"
    fi
}

# Picks (the menu of key $1) > (the item of key $2), answers Ja by its key to the questions before
# it, and waits until the window named $3 holds the keyboard.
desk_open() {
    step "menu $1 > $2: window '$3'"
    if [ "$DESK" = x11 ]; then
        menu_keys_until "$1" "$2" "[ -n \"\$(find_window '$3|TERV Best')\" ]"
        answer_ja_until "$3"
        wait_window "$3" >/dev/null
    else
        wl_menu_pick "$1" "$2" "$3|TERV Best"
        wl_answer_ja_until "$3"
        wl_keyboard_to "$3"
    fi
}

# The title of a box of terv that is up, nothing when none.
desk_box() {
    if [ "$DESK" = x11 ]; then
        local w
        w=$(find_window 'TERV (Mitt|Best)')
        [ -z "$w" ] || xdotool getwindowname "$w"
    else
        [ -z "$(wl_window 'TERV (Mitt|Best)')" ] || echo "a box of terv"
    fi
}

# Waits until the card's trace after its line $1 holds $2 (the writes as card_writes gives them,
# with a blank after each) and no box came; then two more seconds in which neither a box nor another
# write comes.
expect_exact_writes() {
    local before=$1 want=$2 deadline box
    step "the card's writes: $want"
    deadline=$((SECONDS + BOUND))
    while [ "$(card_writes "$before" | wc -w)" -lt "$(echo "$want" | wc -w)" ]; do
        box=$(desk_box)
        [ -z "$box" ] || fail "a box came: $box; the card got: $(card_writes "$before")"
        [ $SECONDS -lt $deadline ] || fail "the card got only: $(card_writes "$before")within ${BOUND}s"
        sleep 0.1
    done
    deadline=$((SECONDS + 2))
    while [ $SECONDS -lt $deadline ]; do
        box=$(desk_box)
        [ -z "$box" ] || fail "a box came: $box; the card got: $(card_writes "$before")"
        sleep 0.1
    done
    [ "$(card_writes "$before")" = "$want" ] || fail "the card got: $(card_writes "$before")"
}

# Sends keys $2... once terv's window named $1 holds the keyboard.
desk_keys() {
    local title=$1
    shift
    if [ "$DESK" = x11 ]; then
        wait_window "$title" >/dev/null
        keys "$@"
    else
        wl_keys "$title" "$@"
    fi
}

# Waits until terv's window named $1 is gone.
desk_gone() {
    if [ "$DESK" = x11 ]; then
        local w
        w=$(find_window "$1")
        [ -z "$w" ] || wait_gone "$w" "its key"
    else
        wait_wl_gone "$1" "its key"
    fi
}

# Clicks at the centre of a control, as click_control does, in terv's window named $1 (the rest as
# click_control takes it). On Wayland the window's corners hold its decoration drawn by Qt: a title
# bar of 30 px above the client area and a border of 3 px around it.
desk_click_control() {
    local title=$1 ph=$2 pw=$3 top=$4 left=$5 height=$6 width=$7 x1 y1 x2 y2 cw ch
    if [ "$DESK" = x11 ]; then
        click_control "$(wait_window "$title")" "$ph" "$pw" "$top" "$left" "$height" "$width"
    else
        read -r x1 y1 x2 y2 _ < <(wait_wl_window "$title")
        x1=$((x1 + 3)) y1=$((y1 + 30)) cw=$((x2 - x1 - 3)) ch=$((y2 - y1 - 3))
        wl_click $((x1 + (2 * left + width) * cw / (2 * pw))) $((y1 + (2 * top + height) * ch / (2 * ph)))
    fi
}

# Parameter > Ventile on a QMR amplifier, opened through its warning ("Durch das Verändern der
# Ventil-Parameter…", Ja by its key): the window comes back from the box on Imin A with its text
# selected, so 200 typed at once at $1 ms a key and Tab replace the value: the card gets 200 mA
# (133 of its steps of 1.5 mA).
ventile_typed_at_once() {
    desk_card_read qmr 0
    desk_open p v 'Parameter Ventile'
    local before
    before=$(wc -l <"$WORK/card.trace")
    step "typing 200 and Tab at $1 ms a key, at once"
    xdotool key --delay "$1" 2 0 0 Tab
    expect_exact_writes "$before" "C0/20=133 "
    expect_terv_running
}

# Konfiguration > Signal Skalierung on a QMR amplifier: 12.5 Tab 1.3 Tab typed at once at 40 ms a
# key, from Skalierung, the field the window opens on, into Offset A. Each value's write is answered
# while the next one is typed: the card gets 12.5 and 1.3 (on its grid of 1/1024), nothing else.
skalierung_typed_at_once() {
    desk_card_read qmr 0
    desk_open k s 'Signal Skalierung'
    local before
    before=$(wc -l <"$WORK/card.trace")
    step "typing 12.5 Tab 1.3 Tab at 40 ms a key, at once"
    xdotool key --delay 40 1 2 period 5 Tab 1 period 3 Tab
    expect_exact_writes "$before" "C8/20=12500 C2/20=133 "
    expect_terv_running
}

case_ventile_typed_at_once_40ms() { ventile_typed_at_once 40; }
case_ventile_typed_at_once_150ms() { ventile_typed_at_once 150; }
case_skalierung_typed_at_once() { skalierung_typed_at_once; }
case_wayland_ventile_typed_at_once_40ms() { DESK=wayland ventile_typed_at_once 40; }
case_wayland_ventile_typed_at_once_150ms() { DESK=wayland ventile_typed_at_once 150; }
case_wayland_skalierung_typed_at_once() { DESK=wayland skalierung_typed_at_once; }

# Befehle > Sollwertvorgabe on a VL6 enhanced controller that terv controls and has enabled: the
# preset switched on (a click on its switch), then 150 % typed into the command value (above its
# 100 %) and Tab: the range box comes, and the card keeps its setpoint (no write of the command
# value, nothing cut to the range's end); the command value has the focus again with its text
# selected, so 35 typed and Tab give the card 35 %. The window's layout: 434 x 324; the switch at 40,30
# (24 x 76), the command value at 120,140 (22 x 100).
sollwert_out_of_range() {
    desk_card_read vl6 2
    step "Befehle > TERV Bedienung (Local Control), Befehle > Freigabe (enable)"
    desk_command b t 'control byte 1 = 01'
    desk_command b f 'control byte 1 = 03'
    desk_open b o 'Sollwertvorgabe'
    local before on setpoint
    before=$(wc -l <"$WORK/card.trace")
    step "the preset on: a click on its switch"
    desk_click_control 'Sollwertvorgabe' 434 324 40 30 24 76
    wait_for "the preset's write" "[ -n \"\$(card_writes $before)\" ]"
    on=$(card_writes "$before")
    echo "the preset: $on"
    step "150 typed into the command value, and Tab"
    desk_click_control 'Sollwertvorgabe' 434 324 120 140 22 100
    before=$(wc -l <"$WORK/card.trace")
    xdotool key --delay 40 ctrl+a 1 5 0 Tab
    wait_for "the range box" "[ -n \"\$(desk_box)\" ]"
    setpoint=$(card_writes "$before")
    [ -z "$setpoint" ] || fail "the card got a setpoint: $setpoint"
    step "Return closes the range box; the card still keeps its setpoint"
    desk_keys 'TERV Best' Return
    desk_gone 'TERV Best'
    step "35 and Tab, typed into the command value that has the focus again with its text selected"
    desk_keys 'Sollwertvorgabe' 3 5 Tab
    wait_for "the setpoint's write" "[ -n \"\$(card_writes $before)\" ]"
    sleep 2  # what must not come: a further write
    setpoint=$(card_writes "$before")
    # 35 % is 11744178 on the card's scale; the write must be that, within 0.01 % of full scale.
    awk -v w="$setpoint" 'BEGIN {n = split(w, a, " "); if (n != 1 || a[1] !~ /^84\/21=/) exit 1
                                 sub(/.*=/, "", a[1]); d = a[1] - 11744178; exit (d < -3356 || d > 3356)}' ||
        fail "the card got: $setpoint (not 35 % alone)"
    step "Escape closes the window"
    desk_keys 'Sollwertvorgabe' Escape
    desk_gone 'Sollwertvorgabe'
    expect_terv_running
}
case_sollwert_out_of_range() { sollwert_out_of_range; }
case_wayland_sollwert_out_of_range() { DESK=wayland sollwert_out_of_range; }

# Befehle > Sollwertvorgabe on a VL6 enhanced controller that terv controls and has enabled, the
# preset switched on (a click on its switch), 20 typed into the command value, then the window left by
# $1: alt+a (Abbrechen by its key, which the main window's Analyse menu shares), click (a click on
# Abbrechen, at 395,124 in the window's layout, 24 x 76) or escape. The card gets no setpoint (no
# write of the command value at all) and the preset goes off: its writes after the typing are the
# switch-off, first, and the switch-off once more after the discard has restored the card's values;
# the window closes and no menu drops down.
sollwert_typed_then() {
    desk_card_read vl6 2
    step "Befehle > TERV Bedienung (Local Control), Befehle > Freigabe (enable)"
    desk_command b t 'control byte 1 = 01'
    desk_command b f 'control byte 1 = 03'
    desk_open b o 'Sollwertvorgabe'
    local before on
    before=$(wc -l <"$WORK/card.trace")
    step "the preset on: a click on its switch"
    desk_click_control 'Sollwertvorgabe' 434 324 40 30 24 76
    wait_for "the preset's write" "[ -n \"\$(card_writes $before)\" ]"
    on=$(card_writes "$before")
    [[ "$on" =~ ^[0-9A-F]+/[0-9A-F]+=1\ $ ]] || fail "the preset's write: $on"
    step "20 typed into the command value"
    desk_click_control 'Sollwertvorgabe' 434 324 120 140 22 100
    xdotool key --delay 40 ctrl+a 2 0
    sleep 1
    before=$(wc -l <"$WORK/card.trace")
    step "the window left by $1"
    case $1 in
        alt+a) desk_keys 'Sollwertvorgabe' alt+a ;;
        click) desk_click_control 'Sollwertvorgabe' 434 324 395 124 24 76 ;;
        escape) desk_keys 'Sollwertvorgabe' Escape ;;
    esac
    desk_gone 'Sollwertvorgabe'
    expect_exact_writes "$before" "${on%=1 }=0 ${on%=1 }=0 "
    [ -z "$(desk_box)" ] || fail "a box came: $(desk_box)"
    expect_terv_running
}
case_sollwert_typed_alt_a() { sollwert_typed_then alt+a; }
case_sollwert_typed_click_abbrechen() { sollwert_typed_then click; }
case_sollwert_typed_escape() { sollwert_typed_then escape; }
case_wayland_sollwert_typed_alt_a() { DESK=wayland sollwert_typed_then alt+a; }
case_wayland_sollwert_typed_click_abbrechen() { DESK=wayland sollwert_typed_then click; }
case_wayland_sollwert_typed_escape() { DESK=wayland sollwert_typed_then escape; }

# Parameter > Rampen on a QMR amplifier: 3.5 typed into the first ramp (the field the window opens
# on, its text selected), then a click on Abbrechen (second button from the right, 24 x 76, in the
# window's layout of RAMPEN_H x RAMPEN_W). Nothing is written, before the discard or after it, and no
# box comes.
RAMPEN_H=184 RAMPEN_W=588
rampen_typed_abbrechen() {
    desk_card_read qmr 0
    desk_open p r 'Parameter Rampen'
    local before
    before=$(wc -l <"$WORK/card.trace")
    step "3.5 typed into the first ramp"
    xdotool key --delay 40 3 period 5
    sleep 1
    step "a click on Abbrechen"
    desk_click_control 'Parameter Rampen' "$RAMPEN_H" "$RAMPEN_W" $((RAMPEN_H - 39)) $((RAMPEN_W - 100 - 24 - 76)) 24 76
    desk_gone 'Parameter Rampen'
    expect_exact_writes "$before" ""
    expect_terv_running
}
case_rampen_typed_abbrechen() { rampen_typed_abbrechen; }
case_wayland_rampen_typed_abbrechen() { DESK=wayland rampen_typed_abbrechen; }

# ---- the run ----

fn="case_$CASE"
declare -F "$fn" >/dev/null || fail "no such case"
# A short folder of the case's own, wherever the build tree lies: weston's socket lies in its runtime
# folder, and a Unix socket's path holds at most 107 bytes.
WORK=$(mktemp -d /tmp/terv-desktop.XXXXXX)
mkdir -p "$WORK/home" "$WORK/runtime"
chmod 700 "$WORK/runtime"
# Every sanitizer check stays on (abort_on_error and the rest as the caller set them); leak detection
# goes off (see the top of this file).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

"$fn"
echo "PASS [$CASE]"

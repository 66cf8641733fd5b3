#!/usr/bin/env bash
# End-to-end run of the real program in a real X server (Xvfb):
#   run_e2e.sh <ebook> <build_sample_book> <source dir> <binary dir>
# Builds the sample book in a temporary folder, starts the program there,
# passes the entry screen with "Iniciar", checks that the main window shows
# the first page, types a note, steps to the next page and checks in the
# book file that the note was stored in the first page. The screenshot of
# the main window is left in <binary dir>/e2e_window.png.
set -u

EBOOK=${1:?usage: run_e2e.sh <ebook> <build_sample_book> <source dir> <binary dir>}
BUILD_BOOK=${2:?missing build_sample_book}
SOURCE_DIR=${3:?missing source dir}
BINARY_DIR=${4:?missing binary dir}

ENTRY_TITLE='eBook - Obra:  Bodrana - Escritora Cotrena    '
MAIN_TITLE='eBook do Bodrana'
NOTE='Nota do leitor e2e 2024'
SCREENSHOT="$BINARY_DIR/e2e_window.png"

WORK=""
XVFB_PID=""
EBOOK_PID=""

cleanup() {
  if [ -n "$EBOOK_PID" ] && kill -0 "$EBOOK_PID" 2>/dev/null; then
    kill "$EBOOK_PID" 2>/dev/null
    wait "$EBOOK_PID" 2>/dev/null
  fi
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  [ -n "$WORK" ] && rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "e2e: FAIL: $*" >&2
  if [ -n "$WORK" ] && [ -s "$WORK/ebook.log" ]; then
    echo "--- program output ---" >&2
    cat "$WORK/ebook.log" >&2
  fi
  exit 1
}

step() { echo "e2e: $*"; }

for tool in Xvfb xdotool xdpyinfo import python3; do
  command -v "$tool" >/dev/null 2>&1 || fail "the tool '$tool' is not installed (see scripts/deps.txt)"
done
[ -x "$EBOOK" ] || fail "program not found: $EBOOK"
[ -x "$BUILD_BOOK" ] || fail "sample book tool not found: $BUILD_BOOK"
[ -d "$SOURCE_DIR/sample" ] || fail "sample sources not found in $SOURCE_DIR/sample"

WORK=$(mktemp -d /tmp/ebook-e2e.XXXXXX) || fail "no temporary folder"

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1
  shift
  local i
  for ((i = 0; i < tenths; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# ---------------------------------------------------------------- X server
DISPLAY_NUMBER=""
for n in $(seq 90 189); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    DISPLAY_NUMBER=$n
    break
  fi
done
[ -n "$DISPLAY_NUMBER" ] || fail "no free X display between :90 and :189"
export DISPLAY=":$DISPLAY_NUMBER"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
wait_for 100 xdpyinfo -display "$DISPLAY" || fail "Xvfb did not start on $DISPLAY: $(cat "$WORK/xvfb.log")"
step "X server on $DISPLAY"

# ---------------------------------------------------------------- the book
QT_QPA_PLATFORM=offscreen "$BUILD_BOOK" "$SOURCE_DIR/sample" "$WORK/eBook.bkd" >"$WORK/build.log" 2>&1 ||
  fail "the sample book could not be built: $(cat "$WORK/build.log")"
[ -s "$WORK/eBook.bkd" ] || fail "the sample book is empty"
step "sample book built in $WORK"

# The first page in stored order: its number and its note before the run.
read_first_page() {
  python3 - "$WORK/eBook.bkd" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
row = db.execute("SELECT NPag, NotasAutor FROM Geral ORDER BY rowid LIMIT 1").fetchone()
print("" if row is None else "%s\t%s" % (row[0], row[1] if row[1] is not None else ""))
PY
}
FIRST=$(read_first_page) || fail "the sample book cannot be read"
[ -n "$FIRST" ] || fail "the sample book has no page"
FIRST_NPAG=${FIRST%%$'\t'*}
[ "$FIRST_NPAG" = "1" ] || fail "the first page of the sample book is page $FIRST_NPAG, not 1"

# ---------------------------------------------------------------- the program
# The program finds "eBook.bkd" in its current folder.
(cd "$WORK" && exec env QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$EBOOK" >"$WORK/ebook.log" 2>&1) &
EBOOK_PID=$!

find_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
window_shown() { [ -n "$(find_window "$1")" ]; }

wait_for 200 window_shown "$ENTRY_TITLE" || fail "the entry screen \"$ENTRY_TITLE\" did not appear"
ENTRY=$(find_window "$ENTRY_TITLE")
step "entry screen shown (window $ENTRY)"
sleep 0.5

# "Iniciar": Label2 at 4155,2940 twips, 795x930; its centre in pixels.
xdotool mousemove --window "$ENTRY" 303 227 click 1 || fail "could not click \"Iniciar\""
wait_for 200 window_shown "$MAIN_TITLE" || fail "the main window \"$MAIN_TITLE\" did not appear after \"Iniciar\""
MAIN=$(find_window "$MAIN_TITLE")
window_shown "$ENTRY_TITLE" && fail "the entry screen is still shown after \"Iniciar\""
kill -0 "$EBOOK_PID" 2>/dev/null || fail "the program ended after \"Iniciar\""
step "main window shown (window $MAIN)"
sleep 1

# The window as the reader sees it.
import -window root "$SCREENSHOT" || fail "could not take the screenshot"
python3 - "$SCREENSHOT" <<'PY' || fail "the main window looks blank in $SCREENSHOT"
import subprocess, sys
# Colours in the window's area (45,330 twips -> 3,22 px; 795x573 px).
out = subprocess.run(["convert", sys.argv[1], "-crop", "795x573+3+22", "+repage", "-format", "%k", "info:"],
                     capture_output=True, text=True, check=True).stdout.strip()
sys.exit(0 if int(out) > 200 else 1)
PY
step "screenshot saved as $SCREENSHOT"

# ---------------------------------------------------------------- a note
# TextObs at 5415,7590 twips, 5625x690, in the frame placed at 0,-60.
xdotool mousemove --window "$MAIN" 548 525 click 1 || fail "could not click into the notes box"
sleep 0.3
xdotool key --clearmodifiers ctrl+a || fail "could not select the note"
xdotool type --delay 20 "$NOTE" || fail "could not type the note"
sleep 0.3
# The next arrow of DataGeral (5010,6825 twips, 6000x300): the second
# button from the right end of the bar.
xdotool mousemove --window "$MAIN" 696 461 click 1 || fail "could not click the next arrow"
sleep 0.5
kill -0 "$EBOOK_PID" 2>/dev/null || fail "the program ended after the next arrow"

STORED=$(read_first_page) || fail "the book cannot be read after the note"
STORED_NOTE=${STORED#*$'\t'}
[ "$STORED_NOTE" = "$NOTE" ] || fail "NotasAutor of page 1 holds \"$STORED_NOTE\", expected \"$NOTE\""
step "the note is stored in NotasAutor of page 1"

# ---------------------------------------------------------------- the way out
# BotLabelSai (2985,8100 twips, 465x390, in the frame at 0,-60) shows the
# farewell screen; its exit area LabelSaida (7635,3795, 750x705) ends the
# program.
FAREWELL_TITLE="                           eBook-Bodrana uma produção da equipa Quorvel"
farewell_shown() { [ -n "$(xdotool search --onlyvisible --name "eBook-Bodrana uma produção" 2>/dev/null | head -n 1)" ]; }
xdotool mousemove --window "$MAIN" 214 549 click 1 || fail "could not click the exit image"
wait_for 200 farewell_shown || fail "the farewell screen did not appear after the exit image"
FAREWELL=$(xdotool search --onlyvisible --name "eBook-Bodrana uma produção" | head -n 1)
[ "$(xdotool getwindowname "$FAREWELL")" = "$FAREWELL_TITLE" ] || fail "the farewell screen's caption is \"$(xdotool getwindowname "$FAREWELL")\""
window_shown "$MAIN_TITLE" || fail "the main window closed behind the farewell screen"
step "farewell screen shown (window $FAREWELL)"
sleep 0.5
xdotool mousemove --window "$FAREWELL" 534 276 click 1 || fail "could not click the exit area"
ended() { ! kill -0 "$EBOOK_PID" 2>/dev/null; }
wait_for 200 ended || fail "the program did not end after the exit area"
wait "$EBOOK_PID"; CODE=$?
EBOOK_PID=""
[ "$CODE" = "0" ] || fail "the program ended with code $CODE"
step "the exit area ended the program"
step "PASS"
exit 0

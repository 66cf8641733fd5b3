#!/usr/bin/env bash
# Synthesises the seven background tracks of the music chooser as mp3 files.
# Usage: make_music.sh OUTPUT_FOLDER [FILE...]
# With FILE names (such as Kovi.mp3) only those tracks are made.
# Each track is a short melody of its own, repeated to about half a minute,
# synthesised with sox and encoded with lame (both from the Debian archive).
set -euo pipefail

out=${1:?usage: make_music.sh OUTPUT_FOLDER [FILE...]}
shift
wanted=("$@")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make_track FILE TITLE VOICE NOTE_SECONDS REPEATS NOTE...
# VOICE is a sox synth type (pluck, sine, triangle, square, sawtooth);
# a note "-" is a rest.
make_track() {
  local file=$1 title=$2 voice=$3 len=$4 repeats=$5
  shift 5
  if [[ ${#wanted[@]} -gt 0 && " ${wanted[*]} " != *" $file "* ]]; then
    return 0
  fi
  local chain=() note
  for note in "$@"; do
    [[ ${#chain[@]} -gt 0 ]] && chain+=(:)
    if [[ $note == - ]]; then
      chain+=(synth "$len" sine 0 vol 0)
    else
      chain+=(synth "$len" "$voice" "$note" fade h 0.01 "$len" 0.06)
    fi
  done
  sox -q -n -r 22050 -c 1 -b 16 "$work/phrase.wav" "${chain[@]}"
  sox -q "$work/phrase.wav" "$work/track.wav" repeat "$repeats" norm -3
  lame --quiet -m m -b 64 --tt "$title" --ta "eBook Bodrana" "$work/track.wav" "$out/$file"
}

make_track Kovi.mp3        "Kovi"          pluck    0.30 4 C4 E4 G4 C5 G4 E4 D4 F4 A4 D5 A4 F4 E4 G4 B4 E5 B4 G4 C4 - C5 - C4 -
make_track MarAzul.mp3     "Mar Azul"      sine     0.40 4 A3 C4 E4 A4 G4 E4 F4 D4 E4 C4 D4 B3 C4 A3 - -
make_track LuardePrata.mp3 "Luar de Prata" triangle 0.35 4 E4 G4 B4 E5 D5 B4 C5 A4 F4 A4 G4 E4 D4 B3 E4 - E4 G4 -
make_track NoiteCalma.mp3  "Noite Calma"   sine     0.50 4 D4 F4 A4 F4 G4 E4 C4 E4 D4 A3 D4 -
make_track VentoNorte.mp3  "Vento Norte"   pluck    0.25 5 G3 B3 D4 G4 D4 B3 A3 C4 E4 A4 E4 C4 F3 A3 C4 F4 C4 A3 G3 D4 G4 - - -
make_track ChuvaLeve.mp3   "Chuva Leve"    triangle 0.30 5 C5 B4 A4 G4 F4 E4 D4 C4 E4 G4 C5 - A4 F4 D4 B3 C4 -
make_track SolPoente.mp3   "Sol Poente"    square   0.45 4 F3 A3 C4 F4 E4 C4 D4 Bb3 G3 Bb3 D4 G4 F4 C4 F3 -

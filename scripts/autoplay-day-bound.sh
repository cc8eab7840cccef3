#!/bin/sh
# Auto-plays the game's own server through shops at every item level and checks that the
# server credited every day in full: no ledger row of a day cut to the shop's bound.
#   scripts/autoplay-day-bound.sh [PROGRAM] [DAYS-PER-LEVEL]
# PROGRAM defaults to build/release/bin/petalia; the runs go to a temporary folder.
set -eu
program=${1:-build/release/bin/petalia}
days=${2:-14}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
highest="15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,6,6,3"
# The dearest plant of each kind, strengthened to the top, on every place.
plants=""
for place in 1 2 3 4 5 6 7 8 9; do plants="$plants@A32,5,8,0,100,$place"; done
for place in 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27; do plants="$plants@E1,5,8,0,100,$place"; done
for place in 28 29 30; do plants="$plants@G10,5,8,0,100,$place"; done
for place in 31 32; do plants="$plants@H7,5,8,0,100,$place"; done
plants=${plants#@}
failed=0
for level in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
  items=$(echo "$highest" | tr ',' '\n' | while read -r most; do
    if [ "$level" -lt "$most" ]; then echo "$level"; else echo "$most"; fi
  done | paste -sd, -)
  dir="$work/level$level"
  mkdir -p "$dir"
  # A player of level 8 x the item level, at the start of that level.
  exp=$(sed -n 's/^ *\([0-9][0-9, ]*\), *\/\/ [0-9]*\.\.[0-9]*$/\1/p' catalogue/Experience.h | tr -d ' ' | paste -sd, - |
        cut -d, -f$((level * 8)))
  printf '{"level": %d, "exp": %d, "item": "%s", "flower": "%s", "volume1": 9, "volume2": 18, "volume3": 5}\n' \
    $((level * 8)) "$exp" "$items" "$plants" > "$dir/scenario.json"
  "$program" --headless --window 160x96 --autoplay "$days" --seed 7 --data-dir "$dir/data" \
    --scenario "$dir/scenario.json" > "$dir/out.txt" 2> "$dir/err.txt"
  db="$dir/data/server/petalia.db"
  credited=$(sqlite3 "$db" "SELECT COUNT(*), COALESCE(SUM(amount), 0) FROM ledger WHERE action = 'save' AND amount > 0")
  cut=$(sqlite3 "$db" "SELECT COUNT(*) FROM ledger WHERE action LIKE 'save: day above%'")
  played=$(grep -c '^day ' "$dir/out.txt" || true)
  echo "items at level $level: $played days played, credited (days, gold) $credited, cut $cut"
  grep '^day ' "$dir/out.txt" | tail -1
  [ "$cut" -eq 0 ] || failed=1
done
exit $failed

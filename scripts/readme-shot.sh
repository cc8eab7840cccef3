#!/bin/sh
# Takes the README's picture of a busy day (docs/serving.png) from a built game: a fresh shop at
# level 20 with every place planted, opened and left unserved for about 80 seconds of its day.
# BUILD names the build tree (default build/release, as ./scripts/play.sh leaves it).
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
plants="A1,3,4,3,40,1@A2,3,4,3,100,2@A3,3,4,3,40,3@A4,3,4,3,40,4@A5,3,4,3,40,5@A6,3,4,3,40,6"
plants="$plants@A7,3,4,3,40,7@A8,3,4,3,40,8@A9,3,4,3,40,9"
place=10
for code in B1 B2 B3 B4 B5 B6 C1 C2 C3 C4 C5 C6 D1 D2 D3 D4 D5 D6; do
    plants="$plants@$code,2,3,4,50,$place"
    place=$((place + 1))
done
plants="$plants@G1,2,3,4,0,28@G2,2,3,4,0,29@G3,2,3,4,0,30@H1,2,3,4,0,31@H2,2,3,4,0,32"
cat > "$work/shop.json" <<JSON
{ "level": 20, "gold": 500000, "ruby": 100, "volume1": 20, "volume2": 30, "volume3": 10,
  "item": "4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,0,0,0",
  "flower": "$plants" }
JSON
# Both consent boxes and OK, the title, the day's greeting, then the play button.
cat > "$work/touches.txt" <<TOUCHES
40 began 33 407
41 ended 33 407
42 began 423 407
43 ended 423 407
44 began 400 452
45 ended 400 452
60 began 400 300
61 ended 400 300
200 began 400 352
201 ended 400 352
230 began 676 458
231 ended 676 458
TOUCHES
"$build/bin/petalia" --headless --seed 5 --data-dir "$work/data" --scenario "$work/shop.json" \
    --touch-script "$work/touches.txt" --frames 2701 --screenshot 2700:docs/serving.png
echo "docs/serving.png written"

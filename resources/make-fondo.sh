#!/usr/bin/env bash
# Draws fondo.png, the main window's backdrop (202 x 238, the window's
# content size): a calm parchment gradient with two faint wine bottles, dark
# enough at the edges to frame the controls and light where they sit, so
# their texts stay readable. Needs ImageMagick. The PNG is committed; run
# this only to change the picture. Its rows are stored unfiltered: the file
# grows by a few hundred bytes, but start-up no longer undoes a filter on
# every row, which took longer than all the rest of reading it.
set -euo pipefail
cd "$(dirname "$0")"

bottle() {
    # A bottle standing with its base at y=$2, centred at x=$1.
    local x=$1 base=$2
    local body_top=$((base - 70)) neck_top=$((base - 105))
    echo "roundrectangle $((x - 16)),$body_top $((x + 16)),$base 8,8"
    echo "polygon $((x - 16)),$((body_top + 6)) $((x - 5)),$((body_top - 14)) $((x + 5)),$((body_top - 14)) $((x + 16)),$((body_top + 6))"
    echo "rectangle $((x - 5)),$neck_top $((x + 5)),$((body_top - 12))"
}

convert -size 202x238 gradient:'#f4ecdf'-'#d8c0a2' \
    \( -size 202x238 xc:none -fill '#6b1f2e' \
       -draw "$(bottle 22 236)" -draw "$(bottle 180 236)" \
       -channel A -evaluate multiply 0.18 +channel \) -composite \
    \( -size 202x238 xc:none -fill none -stroke '#6b1f2e' -strokewidth 2 \
       -draw "roundrectangle 2,2 199,235 10,10" \
       -channel A -evaluate multiply 0.45 +channel \) -composite \
    -depth 8 -strip -define png:exclude-chunks=date,time \
    -define png:compression-filter=0 -define png:compression-level=9 fondo.png

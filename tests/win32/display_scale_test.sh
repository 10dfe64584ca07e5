#!/usr/bin/env bash
# The Windows launcher on a scaled display, under Wine and a virtual X server. With Wine's DPI
# (the LogPixels setting) at 96 the setup window opens at 1280 x 800; at 144 it opens at
# 1920 x 1200, because its manifest makes it aware of the scale and it draws itself at that
# scale. Its text is then drawn at the larger size, not stretched: the edges of the title's
# glyphs at 144 DPI are clearly sharper than those of the 96 DPI picture stretched 1.5 times,
# which is what a program unaware of the scale would look like.
#   display_scale_test.sh LAUNCHER_EXE [SHOTS_DIR]
set -euo pipefail
launcher_exe=$1
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_support.sh"
support=$here/../e2e/window_support.sh
. "$support"
for tool in xvfb-run xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
use_own_prefix "$work"
mkdir -p "$work/downloads"
cp "$launcher_exe" "$work/downloads/QuarnelLauncher.exe"

cat >"$work/player.sh" <<'PLAYER'
#!/usr/bin/env bash
# player.sh WORK SUPPORT: runs inside the virtual X server; one setup window per DPI setting.
set -u
work=$1
. "$2"
for dpi in 96 144; do
  wine64 reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w
  (cd "$work/downloads" && exec wine64 QuarnelLauncher.exe --lang en >"$work/setup-$dpi.out" 2>&1) &
  launcher=$!
  window=$(wait_for_window 'Install Quarnel of Vormi' 600)
  [ -n "$window" ] || { echo "no window at $dpi DPI"; exit 1; }
  sleep 3
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$dpi $WIDTH $HEIGHT" >>"$work/sizes.txt"
  import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$work/setup-$dpi.png"
  kill "$launcher" 2>/dev/null
  wait "$launcher"
  wineserver -k
  wineserver -w
done
PLAYER
chmod +x "$work/player.sh"
on_virtual_screen 2560x1600 "$work/player.sh" "$work" "$support" ||
  fail "the window runs: $(cat "$work"/setup-*.out 2>/dev/null)"
[ -z "$shots" ] || cp "$work"/setup-96.png "$work"/setup-144.png "$shots/"

sizes=$(cat "$work/sizes.txt")
[ "$sizes" = $'96 1280 800\n144 1920 1200' ] ||
  fail "window sizes per DPI: $sizes (expected 1280 x 800 at 96, 1920 x 1200 at 144)"

# The title "Quarnel of Vormi Launcher", design (52, 22) to (272, 46), in grey.
convert "$work/setup-96.png" -crop 220x24+52+22 +repage -colorspace gray "$work/title-96.pgm"
convert "$work/setup-96.png" -crop 220x24+52+22 +repage -filter Triangle -resize 150% \
  -colorspace gray "$work/title-stretched.pgm"
convert "$work/setup-144.png" -crop 330x36+78+33 +repage -colorspace gray "$work/title-144.pgm"
python3 - "$work/title-144.pgm" "$work/title-stretched.pgm" <<'MEASURE' || exit 1
import sys

def grey(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:  # P5, width, height, maximum, each after white space
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    return [[pixels[y * width + x] for x in range(width)] for y in range(height)]

def edge_share(rows):
    # Of the pixels the text touches, the share that is only part ink: the soft rim of the
    # glyphs. A stretched bitmap widens that rim.
    low, high = min(min(r) for r in rows), max(max(r) for r in rows)
    touched = soft = 0
    for row in rows:
        for value in row:
            level = (value - low) / max(high - low, 1)
            if level > 0.2:
                touched += 1
                if level < 0.8:
                    soft += 1
    return soft / max(touched, 1)

native, stretched = edge_share(grey(sys.argv[1])), edge_share(grey(sys.argv[2]))
print(f"soft share of the title's glyphs: {native:.3f} drawn at 144 DPI, {stretched:.3f} stretched")
if not native < 0.85 * stretched:
    print("FAIL: the text at 144 DPI is not sharper than a stretched picture", file=sys.stderr)
    sys.exit(1)
MEASURE
echo "PASS"

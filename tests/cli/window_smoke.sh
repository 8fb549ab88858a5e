#!/bin/bash
# Windowed smoke test: the gallery in a real window (under xvfb-run, or the offscreen video
# driver when there is no X server), a scripted screenshot, and a look at the picture: many
# colours, the water's blue, and the pale label text.
# Args: <arkisles binary> <build dir>
set -u
game="$1"
build="$2"
work="$build/cli-window-smoke"
rm -rf "$work"
mkdir -p "$work"
command -v python3 >/dev/null || { echo "skipped: python3 is needed to read the picture"; exit 77; }

# A malformed script is refused before any window opens, naming its line.
printf '0.5 tap\n1 jump\n' >"$work/bad.txt"
"$game" --showcase gallery --script "$work/bad.txt" >"$work/bad-out.txt" 2>&1
status=$?
if [ $status -ne 2 ] || ! grep -q "bad.txt:2: unknown command \"jump\"" "$work/bad-out.txt"; then
  echo "a malformed script gave status $status:"
  cat "$work/bad-out.txt"
  exit 1
fi
# No display at all: a clear message and status 1.
env -u DISPLAY SDL_VIDEODRIVER=none-such "$game" --showcase gallery --frames 1 >"$work/nodisplay.txt" 2>&1
status=$?
if [ $status -ne 1 ] || ! grep -q "no window can be opened" "$work/nodisplay.txt"; then
  echo "a windowed run without a display gave status $status:"
  cat "$work/nodisplay.txt"
  exit 1
fi

cat >"$work/script.txt" <<'SCRIPT'
# let the gallery settle, tap the water, take the picture, leave
0.5 tap 270 900
1.0 screenshot SHOT
1.2 quit
SCRIPT
sed -i "s#SHOT#$work/gallery.png#" "$work/script.txt"

run=()
if command -v xvfb-run >/dev/null 2>&1; then
  run=(xvfb-run -a)
  how="xvfb-run"
else
  export SDL_VIDEODRIVER=offscreen
  how="the offscreen video driver"
fi
timeout 120 "${run[@]}" "$game" --showcase gallery --data-dir "$work/data" --script "$work/script.txt" \
  >"$work/out.txt" 2>&1
status=$?
if [ $status -ne 0 ]; then
  if grep -q "no window can be opened" "$work/out.txt"; then
    echo "skipped: no display through $how:"
    cat "$work/out.txt"
    exit 77
  fi
  echo "arkisles exited with $status under $how:"
  cat "$work/out.txt"
  exit 1
fi
[ -s "$work/gallery.png" ] || { echo "no screenshot written"; cat "$work/out.txt"; exit 1; }

python3 - "$work/gallery.png" <<'PY'
import struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    pos, idat = 8, b""
    while pos < len(data):
        n, = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
    assert depth == 8 and ctype in (2, 6), "unexpected PNG format"
    bpp = 4 if ctype == 6 else 3
    raw, stride, rows, prev, i = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp), 0
    for _ in range(h):
        f = raw[i]; i += 1
        line = bytearray(raw[i:i + stride]); i += stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows

w, h, bpp, rows = read_png(sys.argv[1])
assert (w, h) == (540, 960), f"picture is {w}x{h}, not the window's 540x960"
colours, water, text = set(), 0, 0
for y in range(0, h, 2):
    row = rows[y]
    for x in range(0, w, 2):
        r, g, b = row[x * bpp], row[x * bpp + 1], row[x * bpp + 2]
        colours.add((r >> 3, g >> 3, b >> 3))
        if b > 170 and b > r + 60 and g > r + 20:
            water += 1
        if r > 235 and g > 235 and b > 235:
            text += 1
total = (w // 2) * (h // 2)
print(f"{len(colours)} colours, water {water / total:.0%}, white {text / total:.1%}")
assert len(colours) > 500, "too few colours: a blank or broken picture"
assert water / total > 0.25, "the water's blue is missing"
assert text / total > 0.005, "no pale text pixels found"
PY
status=$?
[ $status -eq 0 ] || exit $status

# Escape closes the window like its close button: status 0, and the snapshot and the picture
# of the last frame are still written. The script has no quit: only Escape ends the run before
# the timeout.
printf '0.3 key Escape\n' >"$work/escape.txt"
timeout 30 "${run[@]}" "$game" --showcase gallery --data-dir "$work/data" --script "$work/escape.txt" \
  --dump-state "$work/escape.json" --screenshot "$work/escape.png" >"$work/escape-out.txt" 2>&1
status=$?
if [ $status -ne 0 ] || [ ! -s "$work/escape.json" ] || [ ! -s "$work/escape.png" ]; then
  echo "Escape in a window gave status $status (snapshot and picture must be written):"
  cat "$work/escape-out.txt"
  exit 1
fi

# Helpers for the tests that open the real windows under a virtual X server (sourced).

# wait_for_window TITLE [TENTHS]: prints the id of the first window with exactly that title once
# it exists, or nothing after TENTHS tenths of a second (default 300).
wait_for_window() {
  local window=
  for _ in $(seq "${2:-300}"); do
    window=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}

# wait_for_exit PID [TENTHS]: true once the process has ended, false if it still runs after
# TENTHS tenths of a second (default 100).
wait_for_exit() {
  for _ in $(seq "${2:-100}"); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$1" 2>/dev/null
}

# expect_pixel SHOT X Y R G B: the screenshot's pixel at the design point is that colour, give or
# take a little for blending; counts a miss in `failures`.
failures=0
expect_pixel() {
  local shot=$1 actual r g b
  shift
  actual=$(convert "$shot" -format '%[fx:int(255*p{'"$1,$2"'}.r)] %[fx:int(255*p{'"$1,$2"'}.g)] %[fx:int(255*p{'"$1,$2"'}.b)]' info:)
  read -r r g b <<<"$actual"
  if [ $((r - $3)) -lt -14 ] || [ $((r - $3)) -gt 14 ] || [ $((g - $4)) -lt -14 ] ||
     [ $((g - $4)) -gt 14 ] || [ $((b - $5)) -lt -14 ] || [ $((b - $5)) -gt 14 ]; then
    echo "FAILED: pixel ($1, $2) is ($actual), expected about ($3 $4 $5)" >&2
    failures=$((failures + 1))
  fi
}

# The main window's frame and title bar at fixed design positions: the outer border line, the
# title bar's separator and the selected English language segment.
expect_main_window_frame() {
  expect_pixel "$1" 5 400 88 64 34
  expect_pixel "$1" 1158 34 62 46 37
  expect_pixel "$1" 1062 27 232 190 110
}

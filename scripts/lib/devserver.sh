# shellcheck shell=bash
# Starting and stopping the local update server from the project's scripts, tests and benchmarks
# (sourced).

# stop_devserver: ends the server start_devserver started, if any.
stop_devserver() {
  [ -z "${server:-}" ] || kill "$server" 2>/dev/null || true
  server=
}

# use_work_folder: a new temporary folder in `work`, removed together with the update server when
# the script exits.
use_work_folder() {
  work=$(mktemp -d)
  server=
  trap 'stop_devserver; end_programs_in "$work"; rm -rf "$work"' EXIT
}

# end_programs_in DIR: ends every process whose program lies under DIR and waits until they are
# gone. A launcher may outlive its test (the copy a setup window starts keeps downloading), and
# removing DIR while it still writes there fails.
end_programs_in() {
  local dir=$1 exe pid running
  for attempt in $(seq 100); do
    running=()
    for exe in /proc/[0-9]*/exe; do
      [[ "$(readlink "$exe" 2>/dev/null)" == "$dir"/* ]] || continue
      pid=${exe#/proc/}
      running+=("${pid%/exe}")
    done
    [ ${#running[@]} -gt 0 ] || return 0
    # One may end by itself before the signal arrives.
    kill "$([ "$attempt" -lt 50 ] && echo -TERM || echo -KILL)" "${running[@]}" 2>/dev/null || true
    sleep 0.1
  done
  return 0
}

# start_devserver DEVSERVER ROOT LOG [OPTION...]: serves ROOT on 127.0.0.1 (on a free port unless
# the options give --port); sets `server` and `port` once the server has said its port, and
# returns 1 with LOG on standard error when it does not start.
start_devserver() {
  local devserver=$1 root=$2 log=$3
  shift 3
  local options=("$@")
  [[ " ${options[*]} " == *" --port "* ]] || options+=(--port 0)
  "$devserver" --root "$root" "${options[@]}" >"$log" 2>&1 &
  server=$!
  port=
  for _ in $(seq 100); do
    port=$(head -n 1 "$log" 2>/dev/null || true)
    [ -n "$port" ] && return 0
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  echo "the update server did not start:" >&2
  cat "$log" >&2
  return 1
}

# write_launcher_json GAME_FOLDER PORT PUBLIC_KEY [MORE_JSON]: a launcher.json naming the live
# release on the local server; MORE_JSON (such as "links":{...}) is added to it.
write_launcher_json() {
  cat >"$1/launcher.json" <<CONFIG
{"manifest":"http://127.0.0.1:$2/updates/live/manifest.json",
 "public_key":"$3"${4:+,
 $4}}
CONFIG
}

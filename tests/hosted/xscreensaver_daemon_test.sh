#!/usr/bin/env bash
# The real XScreenSaver daemon runs the installed program: activating shows the scene and the
# program stays up; deactivating ends it without a crash report and without a process left.
# Usage: xscreensaver_daemon_test.sh <cmake> <build dir>
set -euo pipefail

cmake_command=$1
build_dir=$2

work=$(mktemp -d /tmp/lagoonia-daemon-XXXXXX)
chmod 755 "$work"
stage=$work/stage
home=$work/home
log=$work/daemon.log
xvfb_pid=
daemon_pid=

run_as_user=()
if [[ $(id -u) -eq 0 ]]; then
  # The daemon refuses to run as root.
  run_as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

cleanup() {
  [[ -n $daemon_pid ]] && kill "$daemon_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- daemon log:" >&2
  cat "$log" >&2 || true
  exit 1
}

user=$(id -un)
[[ ${#run_as_user[@]} -eq 0 ]] || user=nobody
# Only this test's program: other tests may run theirs under the same user at the same time.
lagoonia_processes() {
  local pid
  for pid in $(pgrep -x lagoonia -u "$user"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "HOME=$home" && echo "$pid"
  done
  return 0
}

# The program as a package installs it, found the way the daemon finds it: on its PATH.
"$cmake_command" --install "$build_dir" --prefix "$stage" >/dev/null
chmod -R a+rX "$stage"
mkdir -p "$home"
[[ ${#run_as_user[@]} -eq 0 ]] || chown nobody:nogroup "$home"
user_env=(env -i "HOME=$home" "PATH=$stage/bin:/usr/bin:/bin" "XDG_CONFIG_HOME=$home/.config"
  "LANG=C.UTF-8")
[[ -z ${ALSA_CONFIG_PATH:-} ]] || user_env+=("ALSA_CONFIG_PATH=$ALSA_CONFIG_PATH")
# Sanitizer builds: their options, with suppression files that the unprivileged user can read.
cp "$(dirname "$0")"/../*.supp "$work/"
chmod a+r "$work"/*.supp
[[ -z ${ASAN_OPTIONS:-} ]] || user_env+=("ASAN_OPTIONS=$ASAN_OPTIONS")
[[ -z ${TSAN_OPTIONS:-} ]] || user_env+=("TSAN_OPTIONS=suppressions=$work/tsan.supp halt_on_error=1")
[[ -z ${LSAN_OPTIONS:-} ]] || user_env+=("LSAN_OPTIONS=suppressions=$work/lsan.supp:print_suppressions=0")

# A private X server, open to the unprivileged user.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -ac -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 30 display_number <"$work/display" || fail "Xvfb did not start"
display=:$display_number
user_env+=("DISPLAY=$display")

# The user's ~/.xscreensaver: our entry added by the program itself, then the daemon told to run
# only that one, never by itself, without fades or a lock.
"${run_as_user[@]}" "${user_env[@]}" lagoonia --install-xscreensaver >/dev/null ||
  fail "lagoonia --install-xscreensaver failed"
grep -q "lagoonia --root" "$home/.xscreensaver" || fail "no entry in ~/.xscreensaver"
{
  printf 'mode:\t\tone\nselected:\t0\ntimeout:\t8:00:00\nlock:\t\tFalse\n'
  printf 'fade:\t\tFalse\nunfade:\t\tFalse\nsplash:\t\tFalse\ndpmsEnabled:\tFalse\n'
  cat "$home/.xscreensaver"
} >"$home/xscreensaver.new"
mv "$home/xscreensaver.new" "$home/.xscreensaver"
[[ ${#run_as_user[@]} -eq 0 ]] || chown nobody:nogroup "$home/.xscreensaver"

"${run_as_user[@]}" "${user_env[@]}" xscreensaver -no-splash -verbose >"$log" 2>&1 &
daemon_pid=$!

command_daemon() { "${run_as_user[@]}" "${user_env[@]}" xscreensaver-command "$@" >/dev/null 2>&1; }

for _ in $(seq 100); do
  command_daemon -version && break
  sleep 0.2
done
command_daemon -version || fail "the daemon did not come up"
[[ -z $(lagoonia_processes) ]] || fail "lagoonia runs before activation"

command_daemon -activate || fail "xscreensaver-command -activate failed"

# The scene: a picture with many colours over the whole screen, not the daemon's black.
scene_shown=false
for _ in $(seq 60); do
  sleep 0.5
  colours=$(DISPLAY=$display import -window root -colors 256 -format '%k' info: 2>/dev/null || echo 0)
  if ((colours > 64)); then
    scene_shown=true
    break
  fi
done
$scene_shown || fail "the scene did not appear (distinct colours: $colours)"
first_pid=$(lagoonia_processes)
[[ -n $first_pid ]] || fail "no lagoonia process while active"

# It stays up: the daemon counts any exit as a crash and would start it again.
sleep 3
[[ $(lagoonia_processes) == "$first_pid" ]] || fail "lagoonia did not stay up ($first_pid, now $(lagoonia_processes))"

command_daemon -deactivate || fail "xscreensaver-command -deactivate failed"
for _ in $(seq 50); do
  [[ -z $(lagoonia_processes) ]] && break
  sleep 0.1
done
[[ -z $(lagoonia_processes) ]] || fail "lagoonia still running after deactivation"

command_daemon -exit || true
wait "$daemon_pid" 2>/dev/null || true
daemon_pid=

if grep -Eiq "crash|abnormal|signal [0-9]|Sanitizer|lagoonia:" "$log"; then
  fail "the daemon's log reports a problem"
fi
echo "PASS: the daemon showed the scene and ended the program cleanly"

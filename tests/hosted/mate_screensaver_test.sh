#!/usr/bin/env bash
# MATE's screensaver daemon finds the installed program by its desktop entry, runs it in its
# window when activated (the scene shows), and the program is gone soon after deactivation.
# MATE runs theme programs only from /usr/libexec/xscreensaver/: the staged install is laid
# over that folder in a mount namespace of this test's own, so the system is left untouched.
# The test runs in a process namespace of its own too, so it sees and ends only its own processes
# while other tests run theirs under the same user.
# Usage: mate_screensaver_test.sh <cmake> <build dir>   (needs root for the namespaces)
set -euo pipefail

cmake_command=$1
build_dir=$2

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: the namespaces need root"
  exit 77
fi
if [[ ${LAGOONIA_IN_NAMESPACE:-} != 1 ]]; then
  exec env LAGOONIA_IN_NAMESPACE=1 unshare --mount --propagation private --pid --fork --mount-proc -- bash "$0" "$@"
fi

work=$(mktemp -d /tmp/lagoonia-mate-XXXXXX)
chmod 755 "$work"
stage=$work/stage
home=$work/home
out=$work/out
xvfb_pid=

cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  pkill -u nobody -x lagoonia 2>/dev/null || true
  pkill -u nobody -f mate-screensaver 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- session output:" >&2
  cat "$out/session.log" >&2 || true
  echo "--- daemon log:" >&2
  cat "$out/daemon.log" >&2 || true
  exit 1
}

"$cmake_command" --install "$build_dir" --prefix "$stage" >/dev/null
chmod -R a+rX "$stage"
mount --bind "$stage/libexec/xscreensaver" /usr/libexec/xscreensaver
mkdir -p "$home" "$out"
chown nobody:nogroup "$home" "$out"

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -ac -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 30 display_number <"$work/display" || fail "Xvfb did not start"

# The sound plays into ALSA's null device unless the caller chose another.
printf 'pcm.!default { type null }\n' >"$work/asound.conf"
chmod a+r "$work/asound.conf"
# The desktop entry is found where a package puts it (first in XDG_DATA_DIRS here); the settings
# live in a key file of the user's, read by gsettings and the daemon alike.
session_env=(env -i "HOME=$home" "PATH=/usr/bin:/bin" "XDG_CONFIG_HOME=$home/.config"
  "XDG_DATA_DIRS=$stage/share:/usr/share" "GSETTINGS_BACKEND=keyfile" "DISPLAY=:$display_number"
  "LANG=C.UTF-8" "OUT=$out" "ALSA_CONFIG_PATH=${ALSA_CONFIG_PATH:-/usr/share/alsa/alsa.conf:$work/asound.conf}")
[[ -z ${ASAN_OPTIONS:-} ]] || session_env+=("ASAN_OPTIONS=$ASAN_OPTIONS")

setpriv --reuid=nobody --regid=nogroup --clear-groups -- "${session_env[@]}" dbus-run-session -- bash -c '
  set -u
  gsettings set org.mate.screensaver mode single
  gsettings set org.mate.screensaver themes "[\"screensavers-lagoonia\"]"
  gsettings set org.mate.screensaver lock-enabled false
  gsettings set org.mate.screensaver idle-activation-enabled false
  mate-screensaver --no-daemon --debug >"$OUT/daemon.log" 2>&1 &
  for _ in $(seq 50); do mate-screensaver-command --query >/dev/null 2>&1 && break; sleep 0.2; done
  mate-screensaver-command --activate || { echo "activate failed"; exit 1; }
  colours=0
  for _ in $(seq 60); do
    sleep 0.5
    colours=$(import -window root -colors 256 -format "%k" info: 2>/dev/null || echo 0)
    ((colours > 64)) && break
  done
  echo "colours=$colours"
  echo "running=$(pgrep -x lagoonia | head -1)"
  mate-screensaver-command --deactivate
  for _ in $(seq 50); do pgrep -x lagoonia >/dev/null || break; sleep 0.1; done
  echo "after=$(pgrep -x lagoonia | head -1)"
  mate-screensaver-command --exit >/dev/null 2>&1 || true
' >"$out/session.log" 2>&1 || fail "the session script failed"

grep -q "Could not find information for theme" "$out/daemon.log" && fail "MATE does not know the theme"
colours=$(sed -n 's/^colours=//p' "$out/session.log")
running=$(sed -n 's/^running=//p' "$out/session.log")
after=$(sed -n 's/^after=//p' "$out/session.log")
[[ -n $running ]] || fail "no lagoonia process while active"
((colours > 64)) || fail "the scene did not appear (distinct colours: $colours)"
[[ -z $after ]] || fail "lagoonia still running after deactivation"
grep -q "Setting command for job: 'lagoonia --root'" "$out/daemon.log" || fail "the daemon ran another command"
echo "PASS: MATE listed the theme, showed the scene and ended the program"

#!/usr/bin/env bash
# lagoonia.scr /c under Wine, driven as a user drives it: the virtual X server's mouse and
# keyboard (xdotool) on the real dialog, the settings read from Wine's registry, the dialog's
# state from dialog_probe.exe. Screenshots of the four tabs go to LAGOONIA_SCREENSHOT_DIR when
# it is set. No request leaves this machine: the feed address is a closed port of 127.0.0.1 and
# the news directory is the built-in one.
# Usage: settings_dialog_test.sh SCR PROBE   (WINEPREFIX and DISPLAY name the test run's)
set -euo pipefail
scr=$(realpath "$1")
probe_exe=$(realpath "$2")
wine=${LAGOONIA_WINE64:-/usr/lib/wine/wine64}
key='HKCU\Software\Velmora Software\Lagoonia Screensaver'
shots=${LAGOONIA_SCREENSHOT_DIR:-}
dead_feed='http://127.0.0.1:9/feed.xml'
pid=
fail() { echo "settings_dialog_test: $*" >&2; exit 1; }
trap '[[ -z $pid ]] || kill "$pid" 2>/dev/null || true' EXIT

winpath() { echo "Z:${1//\//\\}"; }
# Runs the command until it succeeds, for at most $1 seconds.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}
probe() { "$wine" "$(winpath "$probe_exe")" "$@" 2>/dev/null | tr -d "\r"; }
# The settings as NAME=DATA lines, sorted.
settings() {
  { "$wine" reg query "$key" 2>/dev/null || true; } | tr -d '\r' |
    sed -n 's/^    \([^ ]*\)    REG_[A-Z_]*    \(.*\)$/\1=\2/p' | sort
}
value() { settings | sed -n "s/^$1=//p"; }
expect() { [[ $2 == "$3" ]] || fail "$1: '$2', expected '$3'"; }

# Writes the twelve settings, each a NAME=DATA argument (DWORDs as decimal numbers).
store_settings() {
  "$wine" reg delete "$key" /f >/dev/null 2>&1 || true
  local setting name data type
  for setting in "$@"; do
    name=${setting%%=*}
    data=${setting#*=}
    type=REG_SZ
    case $name in Brightness | SoundVolume | Show* | UseProxy) type=REG_DWORD ;; esac
    "$wine" reg add "$key" /v "$name" /t $type /d "$data" /f >/dev/null
  done
}
stored=(Brightness=100 SoundVolume=50 ShowTime=1 ShowWeather=0 ShowNews=1 ShowBlack=1 WeatherCode=BRXX0953
  TDegree=c "RSS_Url=$dead_feed" UseProxy=0 Proxy=proxy.example Port=abc)

open_dialog() {
  "$wine" "$(winpath "$scr")" /c &
  pid=$!
  wait_for 90 probe client >/dev/null || fail "no dialog titled \"Screensaver Configuration\""
}
center_of() {
  local x y w h
  read -r x y w h < <(probe rect "$1")
  echo "$((x + w / 2)) $((y + h / 2))"
}
click() { xdotool mousemove $(center_of "$1") click 1; }
# The tab control has the keyboard after a click on its first tab; the arrow keys move along.
show_tab() {
  local x y w h
  read -r x y w h < <(probe rect tabs)
  xdotool mousemove $((x + 30)) $((y + 10)) click 1
  local i
  for ((i = 0; i < $1; i++)); do xdotool key Right; done
}
# Opens the list NAME and takes its entry the keys reach.
pick() {
  local list=$1
  shift
  click "$list"
  xdotool key "$@" Return
}
text_is() { [[ $(probe text "$1") == "$2" ]]; }
count_above() { (($(probe count "$1") > $2)); }
shot() {
  [[ -n $shots ]] || return 0
  local x y w h
  read -r x y w h < <(probe client)
  import -window root -crop "${w}x${h}+${x}+${y}" "$shots/$1.png"
}
closed() { ! kill -0 "$pid" 2>/dev/null; }
wait_closed() {
  wait_for 30 closed || fail "the dialog did not close after $1"
  local status=0
  wait "$pid" || status=$?
  pid=
  expect "exit code after $1" "$status" 0
}

echo "first run: the twelve defaults are written before anything is done, and the window's client area is 539 x 576"
"$wine" reg delete "$key" /f >/dev/null 2>&1 || true
open_dialog
read -r _ _ width height < <(probe client)
expect "client area" "$width x $height" "539 x 576"
first_run=$(settings)
expect "values after the first load" "$(wc -l <<<"$first_run")" 12
expect Brightness "$(value Brightness)" 0x100
expect SoundVolume "$(value SoundVolume)" 0xc8
expect WeatherCode "$(value WeatherCode)" 20001
expect TDegree "$(value TDegree)" f
expect RSS_Url "$(value RSS_Url)" "http://news.google.com/news?ned=us&topic=w&output=rss"
shot configuration
echo "the Weather tab lists 221 countries and shows the stored place"
show_tab 1
wait_for 30 count_above country 0 || fail "the Weather tab has no countries"
expect countries "$(probe count country)" 221
expect country "$(probe text country)" USA
expect city "$(probe text city)" "Washington, DC"
expect units "$(probe text units)" "Fahrenheit degrees"
shot weather
echo "Cancel writes nothing"
click cancel
wait_closed Cancel
expect "settings after Cancel" "$(settings)" "$first_run"

echo "Cancel after changing controls leaves the stored values alone"
store_settings "${stored[@]}"
before=$(settings)
open_dialog
click showtime
read -r fx fy < <(center_of brightness)
xdotool mousemove "$fx" "$fy" mousedown 1 mousemove $((fx - 150)) "$fy" mouseup 1
click cancel
wait_closed Cancel
expect "settings after Cancel" "$(settings)" "$before"

echo "the keyboard: Tab reaches the Proxy tab's fields, typing replaces a field's text, Escape cancels"
open_dialog
show_tab 3
xdotool key Tab
xdotool type q
typed() { [[ $(probe text proxyserver) == q || $(probe text proxyport) == q ]]; }
wait_for 30 typed || fail "Tab and a typed letter did not reach a field of the Proxy tab"
xdotool key Escape
wait_closed Escape
expect "settings after Escape" "$(settings)" "$before"

echo "OK after a load writes back the same values"
open_dialog
click ok
wait_closed OK
expect "settings after OK" "$(settings)" "$before"

echo "a fader drag, a country, a city and a unit are saved by OK"
open_dialog
read -r fx fy < <(center_of brightness)
# From the knob, beyond the track's left end.
xdotool mousemove $((fx - 70)) "$fy" mousedown 1 mousemove $((fx - 90)) "$fy" mousemove $((fx - 300)) "$fy" mouseup 1
show_tab 1
wait_for 30 text_is country Brazil || fail "the Weather tab does not show Brazil"
expect city "$(probe text city)" Ananas
expect units "$(probe text units)" "Celsius degrees"
pick country End
wait_for 30 text_is country Zimbabwe || fail "choosing the last country did not take"
wait_for 30 count_above city 0 || fail "Zimbabwe's places are not listed"
pick city End
wait_for 30 text_is city "Victoria Falls" || fail "choosing the last place did not take"
pick units Home
wait_for 30 text_is units "Fahrenheit degrees" || fail "choosing Fahrenheit did not take"
click ok
wait_closed OK
expect Brightness "$(value Brightness)" 0x0
expect WeatherCode "$(value WeatherCode)" ZIXX0007
expect TDegree "$(value TDegree)" f
expect "the other settings" "$(settings | grep -v -e '^Brightness=' -e '^WeatherCode=' -e '^TDegree=')" \
  "$(grep -v -e '^Brightness=' -e '^WeatherCode=' -e '^TDegree=' <<<"$before")"

echo "the RSS News tab fills from the built-in directory, and a feed chosen there is saved by OK"
store_settings "${stored[@]}"
open_dialog
show_tab 2
wait_for 60 count_above category 1 || fail "the category list did not fill"
expect "first category" "$(probe text category)" "User Defined"
wait_for 30 text_is feedtitle "Not Available" || fail "the title of a feed that cannot be reached is not \"Not Available\""
expect "address" "$(probe text urlnews)" "$dead_feed"
shot rss-news
pick category Down
wait_for 30 count_above titlenews 0 || fail "the chosen category lists no feeds"
chosen=$(probe text urlnews)
[[ $chosen == http* && $chosen != "$dead_feed" ]] || fail "the chosen feed's address is '$chosen'"
expect "title shown" "$(probe text feedtitle)" "$(probe text titlenews)"
show_tab 3
shot proxy
click ok
wait_closed OK
expect RSS_Url "$(value RSS_Url)" "$chosen"
echo "settings_dialog_test: all passed"

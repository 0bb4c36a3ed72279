#!/usr/bin/env bash
# The installer under Wine: msiexec /i puts lagoonia.scr into the 64-bit system folder and lists
# the screensaver in Apps & features, leaving the user's choice of screensaver alone; msiexec /x
# takes it away again.
# Usage: installer_test.sh MSI   (WINEPREFIX names the test run's prefix)
set -euo pipefail
msi=$1
wine=${LAGOONIA_WINE64:-/usr/lib/wine/wine64}
scr="$WINEPREFIX/drive_c/windows/system32/lagoonia.scr"
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
fail() { echo "installer_test: $*" >&2; exit 1; }

listed() { { "$wine" reg query "$uninstall" /s 2>/dev/null || true; } | grep -q "DisplayName *REG_SZ *Lagoonia Screensaver"; }
chosen() { { "$wine" reg query 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE 2>/dev/null || true; } | tr -d '\r' | sed -n 's/.*REG_SZ *//p'; }

before=$(chosen)
[[ ! -e $scr ]] || fail "lagoonia.scr is there before the installation"
"$wine" msiexec /i "Z:${msi//\//\\}" /qn
[[ -f $scr ]] || fail "no lagoonia.scr in the system folder after msiexec /i"
cmp -s "$scr" "$(dirname "$msi")/lagoonia.scr" || fail "the installed lagoonia.scr is not the one built"
listed || fail "Apps & features does not list Lagoonia Screensaver"
[[ $(chosen) == "$before" ]] || fail "the installation changed the screensaver in use"

"$wine" msiexec /x "Z:${msi//\//\\}" /qn
[[ ! -e $scr ]] || fail "lagoonia.scr is still there after msiexec /x"
! listed || fail "Apps & features still lists Lagoonia Screensaver"
echo "installer_test: installed, listed and removed"

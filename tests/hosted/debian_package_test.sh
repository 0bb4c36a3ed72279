#!/usr/bin/env bash
# CPack's Debian package of this build: the program where the screensaver daemons look for it,
# the link for people and menus, the descriptions, and dependencies that this system satisfies.
# Usage: debian_package_test.sh <build dir>
set -euo pipefail

build_dir=$1
work=$(mktemp -d /tmp/lagoonia-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
packages=("$work"/lagoonia_*.deb)
((${#packages[@]} == 1)) || fail "expected one lagoonia_*.deb, found ${#packages[@]}"
deb=${packages[0]}

[[ $(dpkg-deb -f "$deb" Package) == lagoonia ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Architecture) == "$(dpkg --print-architecture)" ]] || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libasound2 libfltk1.3 libcurl4 libjpeg62-turbo libgif7 libfreetype6 fonts-liberation2 \
  fonts-wqy-microhei xfonts-base xdg-utils; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
suggests=$(dpkg-deb -f "$deb" Suggests)
[[ $suggests == *"xscreensaver"* && $suggests == *"mate-screensaver"* ]] || fail "Suggests: $suggests"
# Every package the relations name exists in this Debian release.
for relation in "$depends" "$suggests"; do
  for name in $(tr ',|' '\n\n' <<<"$relation" | sed 's/(.*//; s/ //g' | sort -u); do
    candidate=$(apt-cache policy "$name" 2>/dev/null | sed -n 's/^ *Candidate: //p')
    [[ -n $candidate && $candidate != "(none)" ]] || fail "$name, named by the package's relations, is not in this release"
  done
done

contents=$(dpkg-deb -c "$deb")
for file in ./usr/libexec/xscreensaver/lagoonia ./usr/bin/lagoonia-rssdir \
  ./usr/share/xscreensaver/config/lagoonia.xml ./usr/share/applications/screensavers/lagoonia.desktop \
  ./usr/share/applications/lagoonia-settings.desktop ./usr/share/man/man1/lagoonia.1 \
  ./usr/share/doc/lagoonia/copyright; do
  grep -q " $file\( \|$\)" <<<"$contents" || fail "$file is not in the package"
done
grep -q " ./usr/bin/lagoonia -> ../libexec/xscreensaver/lagoonia$" <<<"$contents" ||
  fail "usr/bin/lagoonia is not a link to the program"
grep -q "^-rwxr-xr-x .* ./usr/libexec/xscreensaver/lagoonia$" <<<"$contents" ||
  fail "the program is not executable for everyone"

# dpkg would install it here: every dependency is satisfied and nothing conflicts (asking needs
# root).
[[ $(id -u) -ne 0 ]] ||
  dpkg --dry-run -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg refuses the package"; }
echo "PASS: $(basename "$deb")"

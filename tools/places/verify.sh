#!/usr/bin/env bash
# Regenerates the location tables into a temporary folder and compares them byte for byte with
# the committed ones in assets/places/. Exits non-zero on any difference.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
committed="$here/../../assets/places"
fresh="$(mktemp -d)"
trap 'rm -rf "$fresh"' EXIT
"$here/generate.sh" "$fresh"
status=0
for file in LocationCountries.bin LocationPlaces.bin LocationCoords.bin NOTICE; do
  if cmp -s "$fresh/$file" "$committed/$file"; then
    echo "same: $file"
  else
    echo "DIFFERS: $file"
    status=1
  fi
done
exit "$status"

#!/usr/bin/env bash
# Regenerates every picture and the sound under assets/ (and the readers' test pictures under
# tests/data/images/). Deterministic: the same machine makes the same bytes. See README.md.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-$root/assets}"
python=/usr/bin/python3  # Debian's, with python3-numpy, python3-pil and python3-cairo
export PYTHONDONTWRITEBYTECODE=1
export PYTHONHASHSEED=0

cd "$root"
"$python" "$here/make_scene.py" "$out"     # VIM1, VMV1, VMV2, VIM2logo
"$python" "$here/make_birds.py" "$out"     # VMV3SG, VMV3SGsmall, VMV3PL, VMV3PLRL
"$python" "$here/make_weather.py" "$out"   # VMV3Weather
"$python" "$here/make_gadgets.py" "$out"   # VIM2GadgetPanel, VGC1, VGW1, VGW1OpenMeteo, VGR1
"$python" "$here/make_dialog.py" "$out"    # Image1, Image2, FaderGround, FaderKnob, buttons
"$python" "$here/make_sound.py" "$out"     # SoundName
"$python" "$here/make_preview.py" "$out"   # PREVIEWBMP (from the pictures above)
"$python" "$here/make_test_fixtures.py" "$root/tests/data/images"
echo "assets written to $out"

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (fuzzer, address and undefined-behaviour sanitizers)
# and runs each for a while.
#
#   fuzz/build.sh [seconds] [target...]
#
# seconds: how long each target runs (default 60; 0 builds only). Targets: the names of
# fuzz/<name>_fuzz.cpp (default: every one listed below, one after the other). Output, corpora and any crash files go to
# $FUZZ_BUILD_DIR (default build-fuzz/ at the top of the repository). The run stops at the
# first target that finds a problem, with the failing input saved there.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
cxx=${CXX_FUZZ:-clang++}

# The sources each target needs besides its own file.
feed_sources="src/feeds/MarkupText.cpp src/feeds/CharacterReferences.cpp src/feeds/WeatherDocument.cpp
  src/feeds/NewsDocument.cpp src/feeds/MarkupScanner.cpp src/feeds/FeedText.cpp src/feeds/TextEncoding.cpp
  src/platform/posix/TextConversion.cpp"
declare -A sources=(
  [markup]="src/feeds/MarkupText.cpp src/feeds/CharacterReferences.cpp"
  [feeds]="$feed_sources"
  [bmp]="src/platform/BmpDecode.cpp"
  [settings]="src/platform/RegDocument.cpp src/platform/RegValue.cpp
    src/platform/RegValueText.cpp"
)
# The longest input each target is given: whole feed documents can be large.
declare -A max_len=(
  [markup]=16384
  [feeds]=1048576
  [bmp]=65536
  [settings]=16384
)

targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=("${!sources[@]}")
fi

mkdir -p "$out"
for target in "${targets[@]}"; do
  if [[ -z "${sources[$target]+set}" ]]; then
    echo "build.sh: unknown target '$target' (known: ${!sources[*]})" >&2
    exit 2
  fi
  extra=()
  for source in ${sources[$target]}; do extra+=("$root/$source"); done
  echo "== building ${target}_fuzz"
  "$cxx" -std=c++20 -g -O1 -Wall -Wextra \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I "$root/src" "$root/fuzz/${target}_fuzz.cpp" "${extra[@]}" -o "$out/${target}_fuzz"

  if ((seconds > 0)); then
    corpus="$out/corpus/$target"
    mkdir -p "$corpus"
    seeds=()
    [[ -d "$root/fuzz/corpus/$target" ]] && seeds+=("$root/fuzz/corpus/$target")
    dict=()
    [[ -f "$root/fuzz/$target.dict" ]] && dict+=("-dict=$root/fuzz/$target.dict")
    echo "== running ${target}_fuzz for ${seconds}s"
    (cd "$out" && "./${target}_fuzz" -max_total_time="$seconds" -max_len="${max_len[$target]}" \
      -print_final_stats=1 "${dict[@]}" "$corpus" "${seeds[@]}")
  fi
done

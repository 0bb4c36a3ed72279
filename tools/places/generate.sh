#!/usr/bin/env bash
# Regenerates assets/places/ (the country, place and coordinate tables and their NOTICE) from
# the pinned npm packages. Needs Node.js 20 and npm with access to the npm registry.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../assets/places}"
cd "$here"
npm ci --no-audit --no-fund --loglevel=error
node src/main.js "$out"

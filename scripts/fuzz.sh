#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs each for a number of executions.
#   scripts/fuzz.sh [RUNS] [TARGET...]     default: 100000 runs of every target
# Corpora grow in build/fuzz/corpus/<target>/; the conformance fixtures seed the loaders.
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-100000}"
shift || true
./scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in build/fuzz/bin/fuzz_*; do targets+=("$(basename "$bin" | sed 's/^fuzz_//')"); done
fi

for t in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$t"
  mkdir -p "$corpus"
  case "$t" in
    atlas_xml) cp -n tests/data/conformance/starling/*.xml "$corpus/" ;;
    skeleton_json) cp -n tests/data/conformance/dragonbones/*.json "$corpus/" ;;
    server_actions | server_portal | server_picture | server_answers | game_settings | scenario_file) cp -n "fuzz/seeds/$t"/* "$corpus/" ;;
    http_request) cp -n fuzz/seeds/http_request/* "$corpus/" ;;
  esac
  echo "== $t: $runs runs"
  log="build/fuzz/$t.log"
  # A crash or an undefined-behaviour report stops the run with a non-zero status; show its log then.
  if ! "build/fuzz/bin/fuzz_$t" -runs="$runs" -max_len=16384 "$corpus" >"$log" 2>&1; then
    cat "$log"
    exit 1
  fi
  tail -n 1 "$log"
done

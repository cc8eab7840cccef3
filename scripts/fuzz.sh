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
    skeleton_json)
      # The target reads skeleton JSON, a NUL byte, then the atlas JSON: join each sample so.
      for skeleton in tests/data/conformance/dragonbones/*_ske.json build/*/assets/*/*_ske.json; do
        [ -f "$skeleton" ] || continue
        joined="$corpus/joined-$(basename "$(dirname "$skeleton")")-$(basename "$skeleton" _ske.json)"
        [ -f "$joined" ] || { cat "$skeleton"; printf '\0'; cat "${skeleton%_ske.json}_tex.json"; } >"$joined"
      done ;;
    server_actions | server_portal | server_picture | server_answers | game_settings | scenario_file | record_file | save_record) cp -n "fuzz/seeds/$t"/* "$corpus/" ;;
    sound_length) cp -n fuzz/seeds/sound_length/* tests/data/sound/*.ogg "$corpus/" ;;
    http_request) cp -n fuzz/seeds/http_request/* "$corpus/" ;;
  esac
  echo "== $t: $runs runs"
  log="build/fuzz/$t.log"
  # A crash or an undefined-behaviour report stops the run with a non-zero status; show its log then.
  max_len=16384
  [ "$t" = skeleton_json ] && max_len=262144  # a joined sample is up to about 210 KB
  if ! "build/fuzz/bin/fuzz_$t" -runs="$runs" -max_len="$max_len" "$corpus" >"$log" 2>&1; then
    cat "$log"
    exit 1
  fi
  tail -n 1 "$log"
done

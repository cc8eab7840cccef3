#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh                 the dev build's tests
#   scripts/test.sh --preset asan   the same suites under AddressSanitizer and UndefinedBehaviorSanitizer
#   scripts/test.sh --jobs N        at most N compile jobs and N tests at once (default: the
#                                   build tool's own choice and the preset's 8 tests)
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '2,7s/^# \{0,1\}//p' "$0"; }
preset=dev
jobs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --preset) [ $# -ge 2 ] || { echo "test.sh: --preset needs a name" >&2; exit 2; }; preset="$2"; shift 2 ;;
    --jobs)
      if [ $# -lt 2 ] || ! [[ "$2" =~ ^[1-9][0-9]{0,3}$ ]]; then echo "test.sh: --jobs needs a whole number from 1 to 9999" >&2; exit 2; fi
      jobs=(-j "$2"); shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "test.sh: unknown option $1 (--help lists them)" >&2; exit 2 ;;
  esac
done

./scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" ${jobs[@]+"${jobs[@]}"}

# The server's storage tests also run against PostgreSQL when a throwaway cluster can be started.
if [ -x scripts/pg-throwaway.sh ] && [ -z "${PETALIA_TEST_PG_URL:-}" ]; then
  pgdir=$(mktemp -d)
  trap 'scripts/pg-throwaway.sh stop "$pgdir" || true; rm -rf "$pgdir"' EXIT
  if url=$(scripts/pg-throwaway.sh start "$pgdir"); then
    export PETALIA_TEST_PG_URL="$url"
  else
    echo "PostgreSQL could not be started: its storage tests are skipped" >&2
  fi
fi

ctest --preset "$preset" ${jobs[@]+"${jobs[@]}"}

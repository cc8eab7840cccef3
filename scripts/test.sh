#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh                 the dev build's tests
#   scripts/test.sh --preset asan   the same suites under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."

preset=dev
if [ "${1:-}" = "--preset" ]; then preset="$2"; fi

./scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"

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

ctest --preset "$preset"

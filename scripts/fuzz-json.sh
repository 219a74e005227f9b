#!/usr/bin/env bash
# Fuzzes the JSON reader and script evaluator for the given number of seconds
# (default 60); scripts/fuzz.sh runs this and the other targets.
#   scripts/fuzz-json.sh 600
set -euo pipefail
exec bash "$(dirname "$0")/fuzz.sh" -t "${1:-60}" json

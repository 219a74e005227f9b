#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (every library instrumented for the
# address and undefined-behaviour sanitizers) and fuzzes them one after the
# other, each seeded with its own files: fuzz/seeds/<target>, and for the JSON
# reader the public conformance files of tests/data/json/parsing.
#
#   scripts/fuzz.sh                        every target, 60 seconds each
#   scripts/fuzz.sh -t 600 plantilla       one target for ten minutes
#   scripts/fuzz.sh --ci                   every target for a few seconds on a
#                                          fresh copy of its seeds (the tests)
#
# Targets: json (JSON reader and script), plantilla (report templates),
# seleccion (selection formulas, sort fields, formula assignments),
# comanderas (Comanderas.cfg), anchos (CONSULTASLEN.VQX), mascaras
# (consultas.VQX), escaner (scanner files).
#
# The corpus each run grows is kept in fuzz-corpus/<target>; an input that
# crashes, hangs or leaks is written to fuzz-corpus/artifacts/<target>/ and
# the script ends with status 1 once every target has run. Replay one with
#   build-fuzz/fuzz/<target>_fuzz fuzz-corpus/artifacts/<target>/crash-...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
TODOS=(json plantilla seleccion comanderas anchos mascaras escaner)

seconds=60
ci=0
objetivos=()
while [ $# -gt 0 ]; do
  case "$1" in
    -t) seconds="$2"; shift 2 ;;
    --ci) ci=1; seconds=4; shift ;;
    -h|--help) sed -n '2,/^set -e/{/^#/s/^# \{0,1\}//p}' "$0"; exit 0 ;;
    [0-9]*) seconds="$1"; shift ;;  # scripts/fuzz.sh 600 (as the JSON script took it)
    *) objetivos+=("$1"); shift ;;
  esac
done
[ ${#objetivos[@]} -eq 0 ] && objetivos=("${TODOS[@]}")
for o in "${objetivos[@]}"; do
  case " ${TODOS[*]} " in
    *" $o "*) ;;
    *) echo "fuzz.sh: no target \"$o\" (targets: ${TODOS[*]})" >&2; exit 2 ;;
  esac
done

semillas() {
  case "$1" in
    json) echo "$root/tests/data/json/parsing" ;;
    *) echo "$root/fuzz/seeds/$1" ;;
  esac
}
largo_maximo() {
  case "$1" in
    plantilla) echo 16384 ;;
    json|mascaras) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

# Optimised as fuzzers are usually built: quick to compile, stacks with lines.
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DPLANTA_FUZZ=ON -DPLANTA_TESTS=OFF -DPLANTA_BENCH=OFF -DPLANTA_ASAN=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${objetivos[@]/%/_fuzz}"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fallidos=()
for o in "${objetivos[@]}"; do
  if [ "$ci" = 1 ]; then
    corpus="$build/corpus-ci/$o"
    artefactos="$build/corpus-ci/artifacts/$o"
    rm -rf "$corpus" "$artefactos"
  else
    corpus="$root/fuzz-corpus/$o"
    artefactos="$root/fuzz-corpus/artifacts/$o"
  fi
  mkdir -p "$corpus" "$artefactos"
  for f in "$(semillas "$o")"/*; do
    case "$(basename "$f")" in LICENSE*|README*) continue ;; esac
    cp -n "$f" "$corpus"/
  done
  opciones=(-max_total_time="$seconds" -max_len="$(largo_maximo "$o")" -timeout=10 -rss_limit_mb=4096
            -artifact_prefix="$artefactos/" -print_final_stats=1)
  [ -f "$root/fuzz/$o.dict" ] && opciones+=(-dict="$root/fuzz/$o.dict")
  [ "$ci" = 1 ] && opciones+=(-seed=1)
  echo "== $o: ${seconds}s"
  # The working folder takes the files a target may leave behind.
  if ! (cd "$artefactos" && "$build/fuzz/${o}_fuzz" "$corpus" "${opciones[@]}" 2>"$artefactos/fuzz.log"); then
    tail -n 40 "$artefactos/fuzz.log" >&2
    fallidos+=("$o")
  else
    grep -E '^(stat::number_of_executed_units|Done)' "$artefactos/fuzz.log" || true
  fi
done
if [ ${#fallidos[@]} -gt 0 ]; then
  echo "fuzz.sh: failed: ${fallidos[*]} (inputs in the artifacts folders)" >&2
  exit 1
fi

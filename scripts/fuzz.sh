#!/usr/bin/env bash
# `make fuzz`: builds every libFuzzer target (fuzz/*Fuzz.cpp) with the "fuzz" preset (clang,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs each for FUZZ_SECONDS (default 60), up to
# JOBS at a time, on its seed corpus fuzz/corpus/<name>/ (which also keeps the inputs that once
# failed, as regressions). New inputs collect in build/fuzz/corpus/<name>/, findings (crash-*,
# timeout-*, oom-*, leak-*) in build/fuzz/findings/<name>/. Any crash, hang, sanitizer report or
# broken check of a target fails the run. A summary line per target gives executions and coverage.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-4}
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$jobs"

out=build/fuzz/runs
rm -rf "$out" build/fuzz/findings
mkdir -p "$out"
targets=$(for f in fuzz/*Fuzz.cpp; do basename "$f" .cpp; done)

run_one() {
    local name=$1 seconds=$2 out=$3
    local findings=build/fuzz/findings/$name work=build/fuzz/corpus/$name
    mkdir -p "$findings" "$work" "fuzz/corpus/$name"
    local rc=0
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
        "build/fuzz/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$name" >"$out/$name.log" 2>&1 || rc=$?
    echo "$rc" >"$out/$name.rc"
}
export -f run_one
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$out"

failed=0
for name in $targets; do
    rc=$(cat "$out/$name.rc")
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$name.log" | tail -1)
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$out/$name.log" | tail -1)
    corpus=$(ls "build/fuzz/corpus/$name" | wc -l)
    if [ "$rc" = 0 ] && [ -z "$(ls -A "build/fuzz/findings/$name")" ]; then
        echo "fuzz $name: ${seconds} s, ${execs:-?} executions, ${cov:-cov: ?}, corpus $corpus"
    else
        failed=$((failed + 1))
        echo "fuzz $name: FAILED (exit $rc), findings in build/fuzz/findings/$name, log $out/$name.log"
        grep -m5 -E 'ERROR|runtime error|fuzz check failed|SUMMARY' "$out/$name.log" | sed 's/^/    /' || true
    fi
done
[ "$failed" -eq 0 ]

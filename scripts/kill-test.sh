#!/usr/bin/env bash
# The kill test: N SIGKILLs at random moments of an autoplayed headless run, all on one data
# directory. After each kill the store, as the next start finds it (the file, its log and the log's
# index), must open, pass SQLite's integrity check, not have been moved aside nor had its log set
# aside as damaged, and hold no value that went backwards: the level, the best score, the coins and
# the counters of statistics only grow, and the first start day never changes. The checks read a
# copy of the three files: the sqlite3 tool folds the log into the file it closes, which would hand
# the next run a store the game never left.
#
#   scripts/kill-test.sh [N] [GAME_BINARY]     (default: 100 kills of build/release/scenes/spindle-crash)
#
# Prints one line per failure and a closing "N passed, M failed" line; exits 1 on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

kills=${1:-100}
game=${2:-build/release/scenes/spindle-crash}
[ -x "$game" ] || { echo "kill-test: no game binary at $game (make it with cmake --preset release and a build)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "kill-test: needs the sqlite3 tool (scripts/bootstrap-deps.sh)" >&2; exit 2; }

data=$(mktemp -d)
look=$(mktemp -d)
trap 'rm -rf "$data" "$look"' EXIT
db="$data/prefs.db"
copy="$look/prefs.db"

# Keys whose values only grow during autoplay (it never buys anything).
growing="'curr_level','best_scores','TALU_COINS','sus_play_total','sus_complete','sus_gameover','sus_lvl_score_best'"
snapshot() {
    sqlite3 -batch "$copy" "SELECT key || ' ' || value FROM prefs WHERE key IN ($growing) OR key = 'first_start_day' ORDER BY key"
}

passed=0 failed=0 before=""
for ((i = 1; i <= kills; i++)); do
    "$game" --headless --autoplay --autoplay-levels 100000 --data-dir "$data" --seed "$i" >/dev/null 2>&1 &
    pid=$!
    ms=$((RANDOM % 1500 + 10))
    sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    problem=""
    rm -f "$look"/*
    for f in "$db" "$db-wal" "$db-shm"; do [ ! -f "$f" ] || cp "$f" "$look/"; done
    if ls "$db".[0-9]* >/dev/null 2>&1; then
        problem="the store was moved aside as unreadable"
    elif ls "$db"-wal.[0-9]* >/dev/null 2>&1; then
        problem="the store's log was set aside as damaged"
    elif [ ! -f "$db" ]; then
        problem="no store after the run"
    elif ! check=$(sqlite3 -batch "$copy" "PRAGMA integrity_check" 2>&1) || [ "$check" != "ok" ]; then
        problem="integrity check: $check"
    else
        after=$(snapshot)
        while read -r key value; do
            [ -n "$key" ] || continue
            now=$(printf '%s\n' "$after" | awk -v k="$key" '$1 == k { $1 = ""; sub(/^ /, ""); print; exit }')
            if [ -z "$now" ]; then
                problem="$key vanished (was $value)"
            elif [ "$key" = first_start_day ]; then
                [ "$now" = "$value" ] || problem="first_start_day changed from '$value' to '$now'"
            elif [ "$now" -lt "$value" ]; then
                problem="$key went back from $value to $now"
            fi
            [ -z "$problem" ] || break
        done <<<"$before"
        before=$after
    fi
    if [ -n "$problem" ]; then
        failed=$((failed + 1))
        echo "kill $i (after ${ms} ms): $problem"
    else
        passed=$((passed + 1))
    fi
done
# The store after the last kill opens in the game too.
"$game" --headless --scene Play --frames 2 --data-dir "$data" >/dev/null 2>&1 || { failed=$((failed + 1)); echo "the game did not start on the last store"; }
if ls "$db".[0-9]* "$db"-wal.[0-9]* >/dev/null 2>&1; then
    failed=$((failed + 1))
    echo "the game set the last store or its log aside as damaged"
fi
echo "kill-test: reached $(printf '%s\n' "$before" | tr '\n' ';')"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

# The two set-up commands of a fresh machine: `make run` and `make test`.
# Each installs the Debian packages first (scripts/bootstrap-deps.sh), then configures with the
# matching CMake preset and builds.

JOBS ?= $(shell nproc)
GAME_ARGS ?=
FUZZ_SECONDS ?= 60
KILLS ?= 100

.PHONY: all deps run test bench balance sounds tsan package fuzz kill-test format clean

all: test

deps:
	@scripts/bootstrap-deps.sh

build/release/build.ninja build/debug/build.ninja build/bench/build.ninja build/tsan/build.ninja: CMakeLists.txt CMakePresets.json
	@cmake --preset $(word 2,$(subst /, ,$@)) >/dev/null

# Plays the game: in a window when there is a display, else one headless autoplay round that
# prints what happens.
run: deps build/release/build.ninja
	@cmake --build build/release --target spindle-crash -j $(JOBS)
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		./build/release/scenes/spindle-crash $(GAME_ARGS); \
	else \
		echo "No display found: running a headless autoplay round instead."; \
		./build/release/scenes/spindle-crash --headless --autoplay $(GAME_ARGS); \
	fi

# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
test: deps build/debug/build.ninja
	@cmake --build build/debug -j $(JOBS)
	@ctest --test-dir build/debug --output-on-failure -j $(JOBS)

# Release build of the benchmarks, then runs them all.
bench: deps build/bench/build.ninja
	@cmake --build build/bench -j $(JOBS)
	@set -e; for b in build/bench/bench/*_bench; do [ -x "$$b" ] && "$$b"; done; true

# The difficulty table of simulated players (novice, casual, expert, holder, tapper) per level, the
# economy of casual players over 150 rounds, a soak of 500 seeded rounds checked for a ball off its
# line or a finger held with nothing happening, and the difficulty targets; a fault or a missed
# target fails it.
BALANCE_ARGS ?=
balance: deps build/bench/build.ninja
	@cmake --build build/bench --target balance -j $(JOBS)
	@./build/bench/bench/balance --jobs $(JOBS) $(BALANCE_ARGS)

# Every sound effect as a WAV file, as it is heard, with each one's figures (length, peak, RMS, the
# share of its energy above 8 kHz).
SOUNDS_DIR ?= build/sounds
sounds: deps build/release/build.ninja
	@cmake --build build/release --target spindle-crash -j $(JOBS)
	@./build/release/scenes/spindle-crash --write-sounds $(SOUNDS_DIR)

# ThreadSanitizer run of the threaded tests (network, adverts).
tsan: deps build/tsan/build.ninja
	@cmake --build build/tsan -j $(JOBS)
	@ctest --test-dir build/tsan --output-on-failure -j $(JOBS) -R 'Net|Advert|Thread|MainThread'

# Release build, then the installable packages in build/release/: a .deb (with its dependencies
# read from the libraries the game links) and a .tar.gz to unpack anywhere.
package: deps build/release/build.ninja
	@cmake --build build/release -j $(JOBS)
	@cd build/release && cpack

# libFuzzer targets (clang), each run for FUZZ_SECONDS; any finding fails. Not part of `make test`.
fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) scripts/fuzz.sh

# KILLS SIGKILLs at random moments of an autoplayed release run; the store must survive each.
kill-test: deps build/release/build.ninja
	@cmake --build build/release --target spindle-crash -j $(JOBS)
	@scripts/kill-test.sh $(KILLS) build/release/scenes/spindle-crash

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build

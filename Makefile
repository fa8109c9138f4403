# Merge Legion — the commands a developer and CI use. See README.md.
BUILD     ?= build
JOBS      ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps build play package test bench test-asan fuzz save-soak content-soak memory-soak tap-attacks format format-check clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DML_WERROR=ON $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/merge-legion $(ARGS)

# The Debian packages merge-legion and merge-legion-tools, in $(BUILD)/packages/: made from a
# player's build ($(PLAYER_BUILD), configured with ML_DEVELOPER off: no developer panel, button or
# debug console).
PLAYER_BUILD ?= $(BUILD)-player
package: deps
	cmake -S . -B $(PLAYER_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DML_WERROR=ON -DML_DEVELOPER=OFF $(CMAKE_ARGS)
	cmake --build $(PLAYER_BUILD) -j $(JOBS)
	@# The debug console is a developer build's: a player's game carries no ImGui.
	@if nm -C $(PLAYER_BUILD)/merge-legion | grep -q ' ImGui::'; then \
		echo "package: the player's build links ImGui" >&2; exit 1; fi
	cd $(PLAYER_BUILD) && cpack -G DEB -D CPACK_OUTPUT_FILE_PREFIX=$(abspath $(BUILD))/packages

test: build
	JOBS=$(JOBS) scripts/run-tests $(BUILD)

bench: build
	$(BUILD)/ml-bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true $(ARGS)

# The whole suite under the address and undefined-behaviour sanitizers (the fuzz run is make test's).
test-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DML_SANITIZE=ON -DML_WERROR=ON $(CMAKE_ARGS)
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# Hard kills of the game during its saves and flipped bytes in its save (tests/soak/save-attacks).
save-soak: build
	tests/soak/save-attacks $(BUILD) $${KILLS:-200} $${FLIPS:-500} $${SPINS:-100}

# Every content file broken in every way tests/soak/content-attacks knows (about 480 attacks).
content-soak: build
	tests/soak/content-attacks $(BUILD) $${ATTACKS:-0} $${SEED:-1}

# Memory over BATTLES battles with their popups, headless: the peak may grow 10 % over the first's.
memory-soak: build
	tests/soak/memory-soak $(BUILD) $${BATTLES:-100} $${SEED:-1} $${WINDOW:-540x960}

# Random taps, drags and back keys over SEEDS sessions, checked against the gold ledger of their logs.
tap-attacks: build
	tests/soak/tap-attacks $(BUILD) $${SEEDS:-60} $${SECONDS:-240} $${SEED:-1}

fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DML_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	scripts/run-fuzz build-fuzz $${FUZZ_SECONDS:-300}

format: deps
	scripts/format

format-check: deps
	scripts/format --check

clean:
	rm -rf build build-asan build-fuzz

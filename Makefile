# The two commands for players and developers: `make play` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_GEN  := $(shell command -v ninja >/dev/null 2>&1 && echo -G Ninja)
PREFIX     ?= /usr/local
# CI (make test) fails on any compiler warning; a player's build only shows them.
WERROR     ?= OFF

.PHONY: play test build setup asan bench install clean

# The game opens at its start scene "Start" (the first-run screen, then the garage); extra
# options go here, e.g. make play PLAY_ARGS="--scene City".
PLAY_ARGS  ?=

play: build
	./$(BUILD)/driftline $(PLAY_ARGS)

setup:
	@bash scripts/setup

build: setup
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDL_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Everything with ctest, then the unit tests once more under AddressSanitizer + UBSan.
test: WERROR = ON
test: build asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L unit

asan: setup
	@cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DDL_SANITIZE=ON -DDL_BENCH=OFF -DDL_WERROR=$(WERROR) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

bench: build
	@for b in $(BUILD)/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

# The program, its content, a desktop entry and icons under PREFIX (default /usr/local); DESTDIR
# stages the files elsewhere, as packagers do: make install PREFIX=/usr DESTDIR=/tmp/pkg
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

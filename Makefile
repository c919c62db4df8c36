# The README's commands, and the builds behind them. Each installs what is
# missing first.
BUILD_DIR := build
# Everything again with clang, AddressSanitizer (leaks checked) and
# UndefinedBehaviorSanitizer, the Qt game included, and the two libFuzzer
# targets in the same tree: every test but the package's, and the fuzzers,
# each for FUZZ_SECONDS from its seed corpus.
SANITIZE_DIR := build-asan
FUZZ_SECONDS := 60
# Snoutsum.exe, cross-compiled with mingw-w64, and its download,
# Snoutsum-<version>-win64.zip; its tests run under Wine.
WINDOWS_DIR := build-windows
# make check: the toolkit-free libraries alone and their unit tests, the
# quick loop for whoever changes the rules.
CHECK_DIR := build-check
JOBS := 2
# make web: the game as a static site for browsers, built with Emscripten
# into $(WEB_DIR)/site; its tests run under Node and in headless Chromium.
# Debian's Emscripten runs its glue under Node 20 only without Node's own
# fetch, which would take the .wasm's path for an address.
WEB_DIR := build-web
WEB_EMULATOR := /usr/bin/node;--no-experimental-fetch
# The site alone needs neither GoogleTest nor a browser; make test sets its own.
WEB_FLAGS := -DBUILD_TESTING=OFF
# make bench: the game timed against empty windows of its toolkits by
# bench/run-bench, which keeps its figures in $(BENCH_DIR)/bench-raw.json and
# has bench/report write docs/benchmarks.md from them (make bench-report
# writes it again from those figures, measuring nothing), and the site in
# headless Chromium against an empty page, written to docs/benchmarks-web.md
# by bench/web/web-bench; not part of make test. Its own builds, with the
# shipped flags: BENCH_DIR the game, the floors, the probe and the rules
# bench, with the tick trace; BENCH_WINDOWS_DIR the Win32 floor and a traced
# Snoutsum.exe. The shipped Snoutsum.exe comes from make windows.
BENCH_DIR := build-bench
BENCH_WINDOWS_DIR := build-bench-windows
# Rounds of interleaved runs (floor, game, floor, game...); each takes some
# three minutes.
BENCH_RUNS := 7
# The browser bench's audit: npm's Lighthouse, pinned (13 needs Node 22),
# installed into the bench's tree when it is not there at this version.
LIGHTHOUSE_VERSION := 12.2.3
LIGHTHOUSE := $(CURDIR)/$(BENCH_DIR)/lighthouse/node_modules/.bin/lighthouse

.PHONY: run test check build package check-sanitize windows web bench bench-report deps clean

# Playing needs no test: the game alone is built.
run: DEPS := run
run: CONFIGURE_FLAGS := -DBUILD_TESTING=OFF
run: build
	$(BUILD_DIR)/snoutsum

# The Windows program first: the Linux build's real-window tests play it too.
test: DEPS := test
test: CONFIGURE_FLAGS := -DBUILD_TESTING=ON -DSNOUTSUM_WINDOWS_EXE=$(CURDIR)/$(WINDOWS_DIR)/Snoutsum.exe
# The browser test compares the page's canvas with the Qt window's picture,
# drawn by the Linux build's window_picture.
test: WEB_FLAGS := -DBUILD_TESTING=ON -DSNOUTSUM_WINDOW_PICTURE=$(CURDIR)/$(BUILD_DIR)/tests/window/window_picture
test: windows build check-sanitize web
	cd $(WINDOWS_DIR) && ctest --output-on-failure -j$(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)
	cd $(WEB_DIR) && ctest --output-on-failure -j$(JOBS)

# The rules, the host base, the screen and the command line, with no toolkit:
# built and unit-tested in seconds once the first build is done.
check: DEPS := check
check: deps
	cmake -S . -B $(CHECK_DIR) -DSNOUTSUM_HOST=none
	cmake --build $(CHECK_DIR) -j$(JOBS)
	cd $(CHECK_DIR) && ctest --output-on-failure -j$(JOBS) -L unit

build: deps
	cmake -S . -B $(BUILD_DIR) $(CONFIGURE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS)

# The .deb for Debian 12, into $(BUILD_DIR): CPack, with dpkg-shlibdeps
# reading the binary's libraries. `make test` builds, lints, installs and
# purges it again (the package test).
package: DEPS := package
package: build
	cmake --build $(BUILD_DIR) --target package

# The package label is left out: its .deb test installs system-wide, as root.
# CTest reads the sanitizers' options, the leak suppressions and the D-Bus
# address from tests/sanitizers/, so a hand-run ctest there gets them too.
check-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_CXX_COMPILER=clang++ -DSNOUTSUM_FUZZ=ON \
	  -DSNOUTSUM_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(SANITIZE_DIR) -j$(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j$(JOBS) -LE package

windows: DEPS ?= test
windows: deps
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DSNOUTSUM_HOST=win32
	cmake --build $(WINDOWS_DIR) -j$(JOBS)
	cmake --build $(WINDOWS_DIR) --target package

web: DEPS ?= web
web: deps
	emcmake cmake -S . -B $(WEB_DIR) -DSNOUTSUM_HOST=web -DCMAKE_CROSSCOMPILING_EMULATOR="$(WEB_EMULATOR)" $(WEB_FLAGS)
	cmake --build $(WEB_DIR) -j$(JOBS)

bench: DEPS := bench
bench: windows web
	cmake -S . -B $(BENCH_DIR) -DSNOUTSUM_BENCH=ON -DSNOUTSUM_TICK_TRACE=ON
	cmake --build $(BENCH_DIR) -j$(JOBS) --target snoutsum_bench_programs
	cmake -S . -B $(BENCH_WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DSNOUTSUM_HOST=win32 \
	  -DSNOUTSUM_BENCH=ON -DSNOUTSUM_TICK_TRACE=ON
	cmake --build $(BENCH_WINDOWS_DIR) -j$(JOBS) --target snoutsum_bench_programs
	bench/run-bench --runs $(BENCH_RUNS) --bench-dir $(CURDIR)/$(BENCH_DIR) \
	  --windows-bench-dir $(CURDIR)/$(BENCH_WINDOWS_DIR) --exe $(CURDIR)/$(WINDOWS_DIR)/Snoutsum.exe
	[ "$$($(LIGHTHOUSE) --version 2>/dev/null)" = $(LIGHTHOUSE_VERSION) ] || \
	  npm install --prefix $(BENCH_DIR)/lighthouse --no-audit --no-fund --save-exact lighthouse@$(LIGHTHOUSE_VERSION)
	bench/web/web-bench --site $(CURDIR)/$(WEB_DIR)/site --lighthouse $(LIGHTHOUSE)

# docs/benchmarks.md again from the figures the last make bench kept: the
# targets, the verdicts and the prose, without measuring anything.
bench-report:
	bench/report --data $(CURDIR)/$(BENCH_DIR)/bench-raw.json

DEPS ?= test
deps:
	@tools/install-deps.sh $(DEPS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(WINDOWS_DIR) $(WEB_DIR) $(CHECK_DIR) $(BENCH_DIR) $(BENCH_WINDOWS_DIR)

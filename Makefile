# The two commands of the README, and the builds behind them. Each installs
# what is missing first.
BUILD_DIR := build
# The toolkit-free libraries and their tests again, with AddressSanitizer and
# UndefinedBehaviorSanitizer, built without any toolkit.
SANITIZE_DIR := build-sanitize
# Snoutsum.exe, cross-compiled with mingw-w64; its tests run under Wine.
WINDOWS_DIR := build-windows
JOBS := 2

.PHONY: run test build package sanitize windows deps clean

run: DEPS := run
run: build
	$(BUILD_DIR)/snoutsum

# The Windows program first: the Linux build's real-window tests play it too.
test: DEPS := test
test: CONFIGURE_FLAGS := -DSNOUTSUM_WINDOWS_EXE=$(CURDIR)/$(WINDOWS_DIR)/Snoutsum.exe
test: windows build sanitize
	cd $(WINDOWS_DIR) && ctest --output-on-failure -j$(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

build: deps
	cmake -S . -B $(BUILD_DIR) $(CONFIGURE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS)

# The .deb for Debian 12, into $(BUILD_DIR): CPack, with dpkg-shlibdeps
# reading the binary's libraries. `make test` builds, lints, installs and
# purges it again (the package test).
package: DEPS := package
package: build
	cmake --build $(BUILD_DIR) --target package

sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DSNOUTSUM_SANITIZE=ON -DSNOUTSUM_HOST=none
	cmake --build $(SANITIZE_DIR) -j$(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j$(JOBS)

windows: DEPS ?= test
windows: deps
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DSNOUTSUM_HOST=win32
	cmake --build $(WINDOWS_DIR) -j$(JOBS)

DEPS ?= test
deps:
	@tools/install-deps.sh $(DEPS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(WINDOWS_DIR)

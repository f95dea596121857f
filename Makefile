# Two commands for a fresh machine: `make run` starts the program, `make test`
# runs every test. Both install what they need first.
PRESET ?= default
BUILD_DIR := build/$(PRESET)

.PHONY: all setup configure build run test test-asan fuzz bench clean

all: build

setup:
	@bash scripts/setup

configure: setup
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

# Only the program and what it needs to start (the framework library and the
# bundle's resources with its wrapper), so that the window does not wait for
# the tests, fuzzers and benchmarks to compile.
run: configure
	cmake --build --preset $(PRESET) --target Bindloz
	$(BUILD_DIR)/Bindloz.app/Contents/MacOS/Bindloz

# Every test: the unit and offscreen window tests, the end-to-end suite under
# Xvfb, and (with CI set) the sanitizer build and the short fuzz runs.
test: setup
	bash scripts/test-all

bench: build
	bash bench/run

clean:
	rm -rf build

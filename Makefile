# One-word entry points. Each installs what is missing, configures and builds what it needs.
JOBS ?= $(shell nproc)

.PHONY: all deps build run test test-debug bench fuzz clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	@build/release/vilarejo

test: build
	@ctest --preset release -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)
	@ctest --preset debug -j $(JOBS)

# The libFuzzer targets (scene loader, scenario scripts, settings, models and textures), one process each, for
# FUZZ_SECONDS each (side by side); fails on any crash, leak or input slower than 10 s.
FUZZ_SECONDS ?= 600
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_scene fuzz_script fuzz_settings fuzz_assets
	@fuzz/run $(FUZZ_SECONDS)

bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build

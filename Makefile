# One-word entry points. Each installs what is missing, configures and builds what it needs.
JOBS ?= $(shell nproc)
# WERROR=ON makes every compiler warning an error (the CI builds use it).
WERROR ?= OFF

.PHONY: all deps build run test test-debug bench fuzz install package clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release -DVILAREJO_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	@build/release/vilarejo

test: build
	@ctest --preset release -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test-debug: deps
	@cmake --preset debug -DVILAREJO_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset debug -j $(JOBS)
	@ctest --preset debug -j $(JOBS)

# The libFuzzer targets (scene loader, scenario scripts, settings, models and textures), one process each, for
# FUZZ_SECONDS each (side by side); fails on any crash, leak or input slower than 10 s.
FUZZ_SECONDS ?= 600
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_scene fuzz_script fuzz_settings fuzz_assets
	@fuzz/run $(FUZZ_SECONDS)

# Installs the game under PREFIX (bin/vilarejo, share/vilarejo, the desktop entry, icons and
# metainfo); DESTDIR, when set, is put in front as usual.
PREFIX ?= /usr/local
install: build
	@cmake --install build/release --prefix $(PREFIX)

# The .deb (build/release/vilarejo_VERSION_ARCH.deb), for `apt install ./vilarejo_*.deb`.
package: build
	@cd build/release && cpack -G DEB

bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build

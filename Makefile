# One-word entry points. Each installs what is missing, configures and builds what it needs.
JOBS ?= $(shell nproc)
# WERROR=ON makes every compiler warning an error (the CI builds use it).
WERROR ?= OFF

.PHONY: all deps build run test test-debug bench fuzz install package clean web web-serve test-web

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

# The game for the browser, into build/web/ (index.html, vilarejo.js, .wasm, .data): Emscripten
# and the libraries' sources from Debian, the libraries built once into WEB_PREFIX.
WEB_PREFIX ?= $(CURDIR)/build/web-prefix
WEB_ENV = NODE_PATH=/usr/share/nodejs
web:
	@scripts/install-deps web
	@JOBS=$(JOBS) $(WEB_ENV) scripts/web-prefix $(WEB_PREFIX)
	@$(WEB_ENV) emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DVILAREJO_WEB_PREFIX=$(WEB_PREFIX) -DVILAREJO_WEB_OUT=$(CURDIR)/build/web >build/web-cmake.log 2>&1 || \
		{ cat build/web-cmake.log; exit 1; }
	@$(WEB_ENV) cmake --build build/web-cmake -j $(JOBS)

# Serves build/web on WEB_HOST:WEB_PORT (this machine only, unless WEB_HOST=0.0.0.0 for a phone
# on the same network).
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
web-serve: web
	@echo "Vilarejo at http://$(WEB_HOST):$(WEB_PORT)/ (Ctrl+C stops)"
	@python3 -m http.server --bind $(WEB_HOST) --directory build/web $(WEB_PORT)

# The browser build played in headless Chromium through the DevTools protocol.
test-web: web
	@python3 tests/web/run_web_tests.py build/web

bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build

# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
RELEASE := build/release
DEBUG := build/debug

PACKAGE := build/package
PREFIX ?= /usr/local
CMAKE_ARGS ?=

.PHONY: deps run build release test bench clean install deb deb-check deb-try deb-try-fresh screenshots fuzz load-test load-test-faults

deps:
	@scripts/install-deps

$(RELEASE)/CMakeCache.txt:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release

$(DEBUG)/CMakeCache.txt:
	cmake -S . -B $(DEBUG) -DCMAKE_BUILD_TYPE=Debug

release: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS) --target quandel

# Without a display the game says so in one line; that is not a failure of make.
run: release
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(RELEASE)/quandel $(ARGS) || true; else $(RELEASE)/quandel $(ARGS); fi

build: deps $(DEBUG)/CMakeCache.txt
	cmake --build $(DEBUG) -j $(JOBS)

test: build
	cd $(DEBUG) && ctest --output-on-failure -j $(JOBS) --timeout 900

# The drawing benchmarks open real windows up to 3840 x 2160: on a display of
# their own where Xvfb is there.
BENCH_DISPLAY := $(if $(shell command -v xvfb-run),xvfb-run -a -s "-screen 0 3840x2160x24",)

# The build's own lines go to a log, shown only when it fails, so that what
# is printed is the benchmarks' figures.
bench: deps $(RELEASE)/CMakeCache.txt
	@echo "building $(RELEASE) (log: $(RELEASE)/bench-build.log)"
	@cmake --build $(RELEASE) -j $(JOBS) > $(RELEASE)/bench-build.log 2>&1 || { cat $(RELEASE)/bench-build.log; exit 1; }
	@for b in $(RELEASE)/bench/*_bench; do echo "== $$b"; $(BENCH_DISPLAY) $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

clean:
	rm -rf build

# Installs the Release build under $(PREFIX), staged under $(DESTDIR) when set.
install: release
	cmake --build $(RELEASE) -j $(JOBS) --target quandel_install_files
	DESTDIR=$(DESTDIR) cmake --install $(RELEASE) --prefix $(PREFIX) --strip

# A Debian package in build/package/, built with Debian's hardening flags.
# Debian keeps games' programs in /usr/games; the assets stay in /usr/share/quandel.
deb: deps
	cmake -S . -B $(PACKAGE) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_INSTALL_BINDIR=games -DQUANDEL_SYSTEM_FONTS=ON -DQUANDEL_BUILD_TESTS=OFF \
	  -DCMAKE_C_FLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" $(CMAKE_ARGS)
	cmake --build $(PACKAGE) -j $(JOBS)
	cd $(PACKAGE) && cpack -G DEB
	@ls $(PACKAGE)/quandel_*.deb

# The package's validators: lintian, desktop-file-validate, appstreamcli, man.
deb-check: deb
	@scripts/install-package-tools
	scripts/check-package $(PACKAGE)/quandel_*.deb

# The same in a fresh minimal Debian 12 (a chroot made with mmdebstrap):
# shows what apt pulls in on a machine that has none of the libraries.
deb-try-fresh: deb
	@scripts/install-package-tools
	scripts/try-package-fresh $(PACKAGE)/quandel_*.deb

# The screenshots the AppStream metainfo names, in build/screenshots/.
screenshots: release
	scripts/make-screenshots $(RELEASE)/quandel build/screenshots

# Installs the package with apt, plays it (version, a script, a window under
# Xvfb with a window manager) and removes it again. Changes the system: run it
# on a machine meant for it.
deb-try: deb
	@scripts/install-package-tools
	scripts/try-package $(PACKAGE)/quandel_*.deb

# ---- Coverage-guided fuzzing (fuzz/) ---------------------------------------
# `make fuzz` builds the libFuzzer targets with clang in build/fuzz and runs
# each for FUZZ_SECONDS, one after the other (FUZZ_TARGETS to choose). New
# inputs go to build/fuzz/corpus/<target> (the seeds in fuzz/corpus are only
# read; fuzz/<target>.dict gives the words of its format); a crash or
# broken invariant stops with its input saved in
# build/fuzz/findings/<target>/. `make test` replays fuzz/corpus without clang.
FUZZ := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= saved_record feed icon layout driver
FUZZ_FLAGS ?=
# A decoded icon is at most 1024 x 1024: a decoder that asks for more is a finding.
FUZZ_FLAGS_icon := -malloc_limit_mb=256

$(FUZZ)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=Debug -DQUANDEL_FUZZ=ON

fuzz: deps
	@fuzz/install-deps
	@$(MAKE) --no-print-directory $(FUZZ)/CMakeCache.txt
	cmake --build $(FUZZ) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ)/corpus/$$t $(FUZZ)/findings/$$t; \
	  case $$t in icon) extra="$(FUZZ_FLAGS_icon)";; *) extra="";; esac; \
	  [ -f fuzz/$$t.dict ] && extra="$$extra -dict=fuzz/$$t.dict"; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  $(FUZZ)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=20 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ)/findings/$$t/ $$extra $(FUZZ_FLAGS) \
	    $(FUZZ)/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

# ---- The browser build (web/): the same game compiled to wasm -------------
# `make web` installs the web toolchain when missing (scripts/install-web-deps)
# and builds build-web/index.html with its .js, .wasm and .data; `make
# web-serve` serves it on 127.0.0.1; `make web-test` plays it by touch in
# headless Chromium, then as the installed app, offline and across a new
# build, then in a match against the desktop game (build/debug) through a
# Prosody on loopback; `make web-measure` prints its sizes and load time.
WEB_OUT := build-web
WEB_TREE := build-web-obj
WEB_PORT ?= 8080

.PHONY: web-deps web web-serve web-test web-measure

web-deps:
	@scripts/install-web-deps

web: web-deps
	@bash -c 'set -e; . scripts/web/env.sh; \
	  if [ ! -f $(WEB_TREE)/CMakeCache.txt ]; then \
	    emcmake cmake -S web -B $(WEB_TREE) -G Ninja -DCMAKE_FIND_ROOT_PATH="$$WEB_PREFIX" \
	      -DQUANDEL_WEB_OUT="$(CURDIR)/$(WEB_OUT)" >/dev/null; fi; \
	  cmake --build $(WEB_TREE) -j $(JOBS)'

web-serve: web
	node web/test/StaticServer.js $(WEB_OUT) $(WEB_PORT)

web-test: web build
	@bash -c '. scripts/web/env.sh; cmake --build $(WEB_TREE) --target fetch_client_checks'
	node web/test/fetch.js $(WEB_TREE)/fetch-checks
	node web/test/play.js $(WEB_OUT)
	node web/test/offline.js $(WEB_OUT)
	node web/test/sound.js $(WEB_OUT)
	node web/test/match.js $(WEB_OUT) $(DEBUG)/quandel
	node web/test/phone.js $(WEB_OUT)

web-measure: web
	node web/test/measure.js $(WEB_OUT)

# ---- Load test of the match server (tools/loadtest/) -----------------------
# Concurrent scripted matches against a Prosody of its own on loopback, ramped
# through LOAD_LEVELS until latency degrades; one JSON line of figures a level.
# Bounded by LOAD_MAX_SECONDS; not part of `make test`.
LOAD_LEVELS ?= 100,1000,2000,5000
LOAD_MAX_SECONDS ?= 1200
LOAD_FLAGS ?=

load-test:
	@tools/loadtest/install-deps
	tools/loadtest/match_load.py --levels $(LOAD_LEVELS) --max-seconds $(LOAD_MAX_SECONDS) $(LOAD_FLAGS)

# The same matches with LOAD_FAULT_SHARE of the clients dropping their
# connection at random and coming back: every level of LOAD_FAULT_LEVELS is
# played, and its line counts the matches completed and diverged.
LOAD_FAULT_LEVELS ?= 100,1000
LOAD_FAULT_SHARE ?= 0.5

load-test-faults:
	@tools/loadtest/install-deps
	tools/loadtest/match_load.py --levels $(LOAD_FAULT_LEVELS) --fault-share $(LOAD_FAULT_SHARE) \
	  --max-seconds $(LOAD_MAX_SECONDS) $(LOAD_FLAGS)

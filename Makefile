# The two everyday commands: `make run` builds and runs the show, `make test` builds and runs
# every test (the normal build, then the AddressSanitizer + UBSan build, then the web build in
# headless Chromium and Firefox ESR, then a short run of each fuzz harness). `make web` builds the
# browser version into build-web/, `make web-serve` serves it at http://127.0.0.1:8000/ (PORT=N
# for another).
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
WEB_BUILD  ?= build-web
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
# Tests at once: twice the cores. The end-to-end tests wait on real time much of theirs (the
# show's clock, a sound driver's pace) while the show draws frames nobody looks at; more of them
# side by side keep the cores busy with fewer such frames (sanitizer stage 178 -> 141 s).
TEST_JOBS  ?= $(shell echo $$(( $$(nproc) * 2 )))
# Tests always get a display of their own, whatever DISPLAY says: they switch screen modes, and
# the golden frames are Mesa's software renderer's, which LIBGL_ALWAYS_SOFTWARE asks for.
XVFB       := LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp"

# `make install PREFIX=/opt/pellum` (default /usr/local); `make package` builds a .deb for /usr
# with the tested build's optimisation, its program stripped; the symbols stay beside it in
# pellum.debug (same build id: gdb finds them under /usr/lib/debug/.build-id/).
PREFIX        ?= /usr/local
PACKAGE_BUILD ?= build-package

.PHONY: run test deps build build-sanitize check check-sanitize install package clean web web-deps web-single web-serve web-check \
        build-fuzz fuzz check-fuzz

run: build
	./$(BUILD)/pellum $(ARGS)

test: check check-sanitize web-check check-fuzz

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPELLUM_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)

check: build
	cd $(BUILD) && SDL_AUDIODRIVER=dummy $(XVFB) ctest --output-on-failure -j $(TEST_JOBS)

# The whole-show capture (label "slow") stays in the normal build: under the sanitizers a
# 96-second show on a software renderer takes too long to be worth repeating. So does the
# package check (label "package"): a sanitized program is not what ships. GCC 12's runtime
# misreads a dynamic TLS block of Mesa's that starts 16 bytes into a page and crashes in the
# leak check at exit (google/sanitizers issue 1322); not intercepted, such a block is plain heap.
check-sanitize: build-sanitize
	cd $(SAN_BUILD) && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 $(XVFB) ctest --output-on-failure -j $(TEST_JOBS) -LE 'slow|package'

# The web build has its own Makefile (em++ has no use for the desktop's CMake libraries).
web: web-deps
	$(MAKE) -f web/Makefile WEB_BUILD=$(WEB_BUILD) -j $(JOBS)

# One file: build-web/single/pellum.html, with the wasm, the script and the data inside.
# After `make web`: the single file is made from its objects, never beside it.
web-single: web
	$(MAKE) -f web/Makefile WEB_BUILD=$(WEB_BUILD) -j $(JOBS) single

web-deps:
	@scripts/install-deps.sh --web

# Compressed where the browser accepts it, as the tests serve it; PORT=N for another port.
PORT ?= 8000
web-serve: web
	python3 scripts/web-serve.py --port $(PORT) $(WEB_BUILD)

# Headless Chromium on SwiftShader and Firefox ESR on llvmpipe against a server on 127.0.0.1
# (and the single file from file://); stills go to out/web/ and are compared with the golden
# frames by the desktop build's compare_frames.
web-check: web web-single build
	python3 tests/web/web_test.py $(WEB_BUILD) tests/golden out/web $(BUILD)/compare_frames

# The prefix is compiled in (the show's last place to look for its data), so it is configured.
install: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS)
	cmake --install $(BUILD)

package: deps
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack
	objcopy --only-keep-debug $(PACKAGE_BUILD)/pellum $(PACKAGE_BUILD)/pellum.debug

# The fuzz harnesses: clang with libFuzzer, ASan and UBSan, in a project of their own (fuzz/).
build-fuzz: deps
	CC=clang CXX=clang++ cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each harness for FUZZ_SECONDS, growing its corpus in out/fuzz-corpus; crashes in out/fuzz-crashes.
fuzz: build-fuzz
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Part of `make test`: each harness for 15 s from its seeds alone.
check-fuzz: build-fuzz
	fuzz/run.sh $(FUZZ_BUILD) 15 --fresh

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WEB_BUILD) $(PACKAGE_BUILD) $(FUZZ_BUILD)

# make run:  installs what is missing, builds (the data files too), plays the show.
# make test: installs what is missing, builds, runs every test, then again
#            under AddressSanitizer and UndefinedBehaviorSanitizer, then the
#            effects' and fills' tests with the plain vector routines, the
#            whole tree built for 64-bit ARM with tests under qemu-user, the real-time
#            show's tests under ThreadSanitizer, and each fuzz target briefly.
# make fuzz: each fuzz target for FUZZ_SECONDS (60 unless given).
# make format: the tree in the style of .clang-format.
JOBS ?= $(shell nproc)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
PLAIN_BUILD ?= build-plain
AARCH64_BUILD ?= build-aarch64
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = data_file_fuzz module_fuzz settings_fuzz command_lines_fuzz
# Warnings stop the build (CI relies on it); WERROR=OFF lets a newer compiler
# with new warnings build anyway. Every target uses the same setting, so switching
# between `make run` and `make test` rebuilds nothing.
WERROR ?= ON

# make install / make uninstall: under PREFIX (and DESTDIR, for staging).
PREFIX ?= /usr/local
MANIFEST = $(DESTDIR)$(PREFIX)/share/tideglass/install-manifest.txt

.PHONY: format deps configure programs build run video test test-release test-sanitize test-plain test-aarch64 test-tsan test-fuzz fuzz fuzz-build bench clean install uninstall

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DSHOW_WERROR=$(WERROR)

# What the show needs to play and to be recorded: the three programs, the
# video library and the data files. The tests and benchmarks come with `build`.
PROGRAMS = show show-record show-data show_video data_files
programs: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The whole show as one video file (H.264 and AAC, 1440x1080 at 60 frames a second), made in
# the build folder beside the data files.
VIDEO = $(BUILD)/tideglass.mp4
RENDER_VIDEO = ./apps/show-record --video tideglass.mp4 && \
  echo "The show is in $(VIDEO); open it with any video player"

# Without a display (the show's status 3) the show goes into the video file instead.
run: programs
	@cd $(BUILD) && { ./apps/show; status=$$?; \
	  if [ $$status -ne 3 ]; then exit $$status; fi; \
	  echo "make run: rendering the show into $(VIDEO) instead"; \
	  $(RENDER_VIDEO); }

video: programs
	@cd $(BUILD) && $(RENDER_VIDEO)

test: test-release test-sanitize test-plain test-aarch64 test-tsan test-fuzz

test-release: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHOW_SANITIZE=ON -DSHOW_BENCHMARKS=OFF -DSHOW_WERROR=$(WERROR)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(SANITIZE_BUILD) -j $(JOBS) --output-on-failure

# The plain versions of the SSE2 routines, on this machine: the effects' and
# the fills' tests (the reference frames, the random triangles) against them.
test-plain: deps
	cmake -S . -B $(PLAIN_BUILD) -DCMAKE_BUILD_TYPE=Release -DSHOW_PLAIN_VECTORS=ON -DSHOW_HOSTS=OFF -DSHOW_WERROR=$(WERROR)
	cmake --build $(PLAIN_BUILD) -j $(JOBS) --target effects_tests raster_tests
	ctest --test-dir $(PLAIN_BUILD) -j $(JOBS) -L '^(effects|raster)$$' --output-on-failure

# The whole tree built for 64-bit ARM, its tests run under qemu-user, but for
# those of the data makers and the programs: they run the content generators,
# which take about nine minutes of processor time under emulation. The target's
# libraries come into the build folder's sysroot, downloaded once.
test-aarch64: deps
	scripts/aarch64-sysroot $(AARCH64_BUILD)/sysroot
	cmake -S . -B $(AARCH64_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release -DSHOW_WERROR=$(WERROR)
	cmake --build $(AARCH64_BUILD) -j $(JOBS)
	ctest --test-dir $(AARCH64_BUILD) -j $(JOBS) -LE '^(content|apps)$$' --output-on-failure

# The tests that run the show's threads (the timer, the audio callback, the
# main flow) under ThreadSanitizer; any report fails them. Only what they
# need is built.
TSAN_TESTS = ShowInRealTimeTest|ShowStopTest|KitTest|MixAheadTest|QuietPlayerTicksTest|SelectPaletteTest|SyncTimerTest
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHOW_TSAN=ON -DSHOW_BENCHMARKS=OFF -DSHOW_WERROR=$(WERROR)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target show kit_tests show_tests apps_tests
	TSAN_OPTIONS="halt_on_error=1 exitcode=66" ctest --test-dir $(TSAN_BUILD) -R '$(TSAN_TESTS)' -j $(JOBS) --output-on-failure

# The fuzz targets, built with clang's libFuzzer; their seeds come from the
# release build's data files.
fuzz-build: programs
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHOW_FUZZ=ON -DSHOW_TESTS=OFF -DSHOW_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)

fuzz: fuzz-build
	scripts/fuzz $(FUZZ_BUILD) $(BUILD) $(FUZZ_SECONDS)

# A few seconds each: enough to replay the seeds and the inputs that once failed.
test-fuzz: fuzz-build
	scripts/fuzz $(FUZZ_BUILD) $(BUILD) 3

# Every benchmark program (in the build folder, by the data files), then the
# whole-show, per-frame and window figures against the reference program.
bench: build
	cd $(BUILD) && for b in bench/*_bench; do ./$$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done
	bench/figures.sh $(BUILD)

install: programs
	cmake --install $(BUILD) --prefix $(PREFIX)

# Takes out what the install's manifest lists (it lives with the installed data,
# so a clean build folder does not lose it): the files, and the folders the
# install made once they are empty. A staged install is taken out under DESTDIR.
uninstall:
	@test -f "$(MANIFEST)" || { echo "make uninstall: nothing installed under $(PREFIX) ($(MANIFEST) is missing)" >&2; exit 1; }
	scripts/uninstall "$(MANIFEST)" "$(DESTDIR)"

format:
	git ls-files '*.cc' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(PLAIN_BUILD) $(AARCH64_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)

# make run:  installs what is missing, builds, makes the content, plays the show.
# make test: installs what is missing, builds, runs every test, then again
#            under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
# Warnings stop the build (CI relies on it); WERROR=OFF lets a newer compiler
# with new warnings build anyway. Every target uses the same setting, so switching
# between `make run` and `make test` rebuilds nothing.
WERROR ?= ON

.PHONY: deps build content run test test-release test-sanitize bench clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DSHOW_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

content: build
	cd $(BUILD) && ./apps/show-data build --out .

run: content
	cd $(BUILD) && ./apps/show

test: test-release test-sanitize

test-release: build
	cd $(BUILD) && ./apps/show-data build --out .
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHOW_SANITIZE=ON -DSHOW_BENCHMARKS=OFF -DSHOW_WERROR=$(WERROR)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ./apps/show-data build --out .
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(SANITIZE_BUILD) -j $(JOBS) --output-on-failure

bench: build
	for b in $(BUILD)/bench/*_bench; do $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)

# make run: build and start the program; make test: build and run every test.
BUILD       ?= build
TSAN_BUILD  ?= build-tsan
BENCH_BUILD ?= build-bench
CMAKE_FLAGS ?=
JOBS       ?= $(shell nproc)

.PHONY: all deps build run test tsan bench clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Only the program: the tests are built by make test.
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target TamboroM_Synth
	$(BUILD)/bin/TamboroM_Synth

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 120

# The tests again, built with ThreadSanitizer.
tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DTB_TSAN=ON $(CMAKE_FLAGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/cmake/tsan.supp" ctest --output-on-failure -j $(JOBS) --timeout 300

# The benchmarks, built for speed; they are run by hand from $(BENCH_BUILD)/bin/.
bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DTB_BENCH=ON -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target benchmarks

clean:
	rm -rf $(BUILD) $(TSAN_BUILD) $(BENCH_BUILD)

# The two commands of the README: `make play` and `make test`. Each runs scripts/deps first,
# so on a fresh machine either one alone does all the set-up.
JOBS ?= $(shell nproc)
DEBUG_DIR := build/debug
RELEASE_DIR := build/release
ASAN_DIR := build/asan
ARGS ?=
# `make fuzz FUZZ_ARGS="--seconds 600 --seed 7"` (or --cases N); see scripts/fuzz-content.
FUZZ_ARGS ?= --seconds 60 --seed 1

.PHONY: play test deps asan fuzz bench build release check format clean

deps:
	@scripts/deps

$(DEBUG_DIR)/CMakeCache.txt:
	cmake -S . -B $(DEBUG_DIR) -DCMAKE_BUILD_TYPE=Debug

$(RELEASE_DIR)/CMakeCache.txt:
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DSTRONDEL_TESTS=OFF

$(ASAN_DIR)/CMakeCache.txt:
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DSTRONDEL_SANITIZE=ON -DSTRONDEL_BENCH=OFF

build: deps $(DEBUG_DIR)/CMakeCache.txt
	cmake --build $(DEBUG_DIR) -j $(JOBS)

release: deps $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target strondel

# Plays in a window when a display is present, headless with the autopilot otherwise.
play: release
	$(RELEASE_DIR)/strondel $(if $(ARGS),$(ARGS),$(if $(DISPLAY)$(WAYLAND_DISPLAY),play,run --headless --autoplay --seconds 120))

test: build
	ctest --test-dir $(DEBUG_DIR) --output-on-failure -j $(JOBS)

asan: deps $(ASAN_DIR)/CMakeCache.txt
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# Mutates copies of the shipped content and runs check and a short headless run of the sanitizer
# build on each; failing cases are kept under build/fuzz.
fuzz: deps $(ASAN_DIR)/CMakeCache.txt
	cmake --build $(ASAN_DIR) -j $(JOBS) --target strondel
	scripts/fuzz-content $(FUZZ_ARGS)

bench: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DSTRONDEL_TESTS=OFF -DSTRONDEL_BENCH=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target strondel_bench strondel
	$(RELEASE_DIR)/strondel_bench
	$(RELEASE_DIR)/strondel bench horde --counts 250,1000,2000,4000,10000

check: build
	$(DEBUG_DIR)/strondel check

# Applies .clang-format to every C++ file the repository tracks.
format:
	git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format -i

clean:
	rm -rf build

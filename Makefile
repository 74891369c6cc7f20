# Brimlow's build entry points; each wraps CMake with Ninja.
#   make run    install dependencies, build, and start the program from its program folder
#   make test   build and run the whole test suite, then again with ASan and UBSan, the threaded
#               tests with TSan, then fuzz
#   make package  build the Debian package: build/release/brimlow_<version>_<arch>.deb
#   make bench  build and run the benchmarks
#   make fuzz   build the libFuzzer targets (clang)
#   make format format the sources with clang-format (format-check: fail on unformatted files)

JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 20

RELEASE := build/release
ASAN := build/asan
TSAN := build/tsan
FUZZ := build/fuzz
# The test programs (folders of tests/) that exercise threads: the window system with its X11
# backend, the toolkit core and its controls, the devices, storage under concurrency, and the
# lighting with its sound capture. Not the services of os/: those on D-Bus run GLib threads
# that lock with futexes of GLib's own, which the sanitizer cannot see, so it reports all
# their traffic.
TSAN_TESTS := win x11 core controls device storage lighting

# Compilations are cached with ccache when it is installed (the dependency script installs it):
# the four builds of make test share most of their work across runs and checkouts. Paths are
# taken relative to the checkout, so a fresh clone still finds what an earlier one compiled.
CCACHE := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
export CMAKE_C_COMPILER_LAUNCHER := ccache
export CMAKE_CXX_COMPILER_LAUNCHER := ccache
endif

CMAKE_RELEASE := cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
CMAKE_ASAN := cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIMLOW_SANITIZE=ON \
	-DBRIMLOW_BENCH=OFF -DBRIMLOW_WERROR=ON
CMAKE_TSAN := cmake -S . -B $(TSAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIMLOW_SANITIZE=thread \
	-DBRIMLOW_BENCH=OFF -DBRIMLOW_WERROR=ON "-DBRIMLOW_TEST_PROGRAMS=$(TSAN_TESTS)"
CMAKE_FUZZ := cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMLOW_FUZZ=ON \
	-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14

.PHONY: all deps build run package test test-release test-asan test-tsan bench fuzz fuzz-run \
	format format-check clean

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	$(CMAKE_RELEASE)
	cmake --build $(RELEASE) -j $(JOBS)

run: deps
	$(CMAKE_RELEASE)
	cmake --build $(RELEASE) -j $(JOBS) --target brimlow
	cd $(RELEASE)/out && ./brimlow $(ARGS)

package: deps
	$(CMAKE_RELEASE)
	cmake --build $(RELEASE) -j $(JOBS) --target package

# The steps run one after the other even under `make -j`: each build takes every core.
test: deps
	$(MAKE) format-check
	$(MAKE) test-release
	$(MAKE) test-asan
	$(MAKE) test-tsan
	$(MAKE) fuzz-run

test-release:
	$(CMAKE_RELEASE) -DBRIMLOW_WERROR=ON
	cmake --build $(RELEASE) -j $(JOBS)
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS)

test-asan:
	$(CMAKE_ASAN)
	cmake --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

# Only the threaded test programs are built here, and what they need.
test-tsan:
	$(CMAKE_TSAN)
	cmake --build $(TSAN) -j $(JOBS) --target $(TSAN_TESTS:%=%_tests)
	ctest --test-dir $(TSAN) --output-on-failure -j $(JOBS)

bench: deps
	$(CMAKE_RELEASE)
	cmake --build $(RELEASE) -j $(JOBS) --target benchmarks
	@set -e; for b in $(RELEASE)/bench/*_bench; do echo "== $$b"; $$b; done

fuzz: deps
	$(CMAKE_FUZZ)
	cmake --build $(FUZZ) -j $(JOBS) --target fuzzers

fuzz-run: fuzz
	./scripts/run-fuzzers.sh $(FUZZ) $(FUZZ_SECONDS)

CLANG_FORMAT := clang-format-14

format:
	git ls-files '*.cpp' '*.h' | xargs $(CLANG_FORMAT) -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs $(CLANG_FORMAT) --dry-run --Werror

clean:
	rm -rf build

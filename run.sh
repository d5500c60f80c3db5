#!/usr/bin/env bash
# Set up what is missing, build what changed, then start the game (./run.sh [ARGS...])
# or run the whole test suite (./run.sh test), sanitizer build included, with a short soak and
# the fuzzers for a short while where clang is installed. ./run.sh soak [EVENTS] runs random
# fingers over every house long; ./run.sh fuzz [SECONDS] runs the fuzzers long.
set -euo pipefail
cd "$(dirname "$0")"

# What building and playing need; the tests need more (a virtual screen and a window manager to
# play on, an X screenshot tool, the desktop files' validators), installed by ./run.sh test.
packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev
          libegl-mesa0 libgl1-mesa-dri libpng-dev libjpeg-dev zlib1g-dev nlohmann-json3-dev
          libpugixml-dev librsvg2-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb openbox xdotool imagemagick
               desktop-file-utils appstream man-db)

missing_of() { # missing_of PACKAGE...: those not installed
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
install_missing() { # install_missing PACKAGE...
  local missing
  mapfile -t missing < <(missing_of "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "run.sh: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2
    apt-get install -y -qq "${missing[@]}" >&2
  else
    echo "run.sh: missing packages; run: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

if [ "${1:-}" = "test" ] || [ "${1:-}" = "soak" ] || [ "${1:-}" = "fuzz" ]; then
  install_missing "${packages[@]}" "${test_packages[@]}"
else
  install_missing "${packages[@]}"
fi

jobs=$(nproc)
build() { # build DIR [cmake args...]
  local dir=$1; shift
  if [ ! -f "$dir/CMakeCache.txt" ] || grep -q "^SCHOOLTRIP_TESTS:BOOL=OFF" "$dir/CMakeCache.txt"; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCHOOLTRIP_TESTS=ON "$@" >&2
  fi
  cmake --build "$dir" -j "$jobs" >&2
}

# Playing builds the program only, and without the test libraries when they are not installed.
build_to_play() {
  if [ ! -f build/CMakeCache.txt ]; then
    local tests=ON
    [ -n "$(missing_of libgtest-dev libgmock-dev libbenchmark-dev)" ] && tests=OFF
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCHOOLTRIP_TESTS=$tests \
      -DSCHOOLTRIP_BENCH=$tests >&2
  fi
  cmake --build build -j "$jobs" --target schooltrip desktop_icons >&2
}

# The parsers' fuzzers need clang's libFuzzer; without clang they are skipped with a line.
fuzz() { # fuzz SECONDS
  if ! command -v clang++ >/dev/null 2>&1; then
    echo "run.sh: clang++ is not installed; the fuzzers are skipped" >&2
    return 0
  fi
  if [ ! -f build-fuzz/CMakeCache.txt ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSCHOOLTRIP_FUZZ=ON >&2
  fi
  cmake --build build-fuzz -j "$jobs" --target fuzz_layout fuzz_particles fuzz_skeleton \
    fuzz_playscript fuzz_image >&2
  tests/fuzz/run_fuzzers.sh build-fuzz "$1"
}

sanitized() { # sanitized COMMAND...: under the sanitizer build's settings
  ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    SCHOOLTRIP_SOURCE_ASSETS="$PWD/assets" SCHOOLTRIP_GENERATED_ASSETS="$PWD/build-asan/generated_assets" \
    "$@"
}

if [ "${1:-}" = "fuzz" ]; then
  build build
  fuzz "${2:-300}"
elif [ "${1:-}" = "soak" ]; then
  build build-asan -DSCHOOLTRIP_SANITIZE=ON -DSCHOOLTRIP_BENCH=OFF
  sanitized tests/soak/soak.sh build-asan/schooltrip "${2:-1000000}"
elif [ "${1:-}" = "test" ]; then
  shift
  build build
  ctest --test-dir build --output-on-failure -j "$jobs" "$@"
  # The benchmarks measure the optimised build; the sanitizer build only runs the tests.
  build build-asan -DSCHOOLTRIP_SANITIZE=ON -DSCHOOLTRIP_BENCH=OFF
  sanitized ctest --test-dir build-asan --output-on-failure -j "$jobs" "$@"
  sanitized tests/soak/soak.sh build-asan/schooltrip 2700
  fuzz 20
else
  build_to_play
  exec ./build/schooltrip "$@"
fi

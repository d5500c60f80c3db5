#!/usr/bin/env bash
# Set up what is missing, build what changed, then start the game (./run.sh [ARGS...])
# or run the whole test suite (./run.sh test), sanitizer build included, with a short soak and
# the fuzzers for a short while where clang is installed. ./run.sh soak [EVENTS] runs random
# fingers over every house long; ./run.sh fuzz [SECONDS] runs the fuzzers long.
# ./run.sh web builds the game for browsers into build-web/ and serves it on 127.0.0.1;
# ./run.sh test-web builds it and runs its test in headless chromium (./run.sh test runs that
# test too once build-web/ exists).
set -euo pipefail
cd "$(dirname "$0")"

# What building and playing need; the tests need more (a virtual screen and a window manager to
# play on, an X screenshot tool, the desktop files' validators), installed by ./run.sh test.
packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev
          libegl-mesa0 libgl1-mesa-dri libpng-dev libjpeg-dev zlib1g-dev nlohmann-json3-dev
          libpugixml-dev librsvg2-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb openbox xdotool imagemagick
               desktop-file-utils appstream man-db)
# The browser build: Debian's emscripten, and apt's source tool for the libraries it builds from
# Debian's sources; its test drives Debian's chromium with playwright-core from npm.
web_packages=(emscripten dpkg-dev python3)
web_test_packages=(chromium)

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
elif [ "${1:-}" = "web" ]; then
  install_missing "${packages[@]}" "${web_packages[@]}"
elif [ "${1:-}" = "test-web" ]; then
  install_missing "${packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}"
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

# apt-get source needs a deb-src line; as root one is added for Debian's own mirror.
ensure_deb_src() {
  if grep -rqsE "^(deb-src|Types:.*deb-src)" /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "run.sh: the web build needs Debian's source packages: add a deb-src line for" \
         "bookworm to /etc/apt/sources.list.d/ and run apt-get update" >&2
    exit 1
  fi
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" \
    > /etc/apt/sources.list.d/schooltrip-web-src.sources
  apt-get update -qq >&2
}

# The browser build: the pictures and sounds come from the native build's generators, the
# libraries from Debian's sources (built once into build-web/deps), then the page itself.
build_web() {
  if [ ! -f build/CMakeCache.txt ]; then
    local tests=ON
    [ -n "$(missing_of libgtest-dev libgmock-dev libbenchmark-dev)" ] && tests=OFF
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCHOOLTRIP_TESTS=$tests \
      -DSCHOOLTRIP_BENCH=$tests >&2
  fi
  cmake --build build -j "$jobs" --target generated_assets >&2
  export NODE_PATH=/usr/share/nodejs
  if [ ! -f build-web/deps/lib/libpugixml.a ]; then
    ensure_deb_src
    web/deps.sh build-web/deps "$jobs" >&2
  fi
  if [ ! -f build-web/CMakeCache.txt ]; then
    emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
      -DSCHOOLTRIP_WEB_DEPS="$PWD/build-web/deps" -DSCHOOLTRIP_NATIVE_BUILD="$PWD/build" >&2
  fi
  cmake --build build-web -j "$jobs" >&2
}

# The browser test: Debian's chromium driven by playwright-core (installed from npm the first
# time); the pictures it takes go to build-web/pictures.
test_web() {
  if ! command -v chromium >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    echo "run.sh: chromium or npm is not installed; the browser test is skipped" >&2
    return 0
  fi
  if [ ! -d tests/web/node_modules/playwright-core ]; then
    (cd tests/web && npm ci --no-audit --no-fund >&2)
  fi
  node tests/web/phone.test.js build-web/site "${SCHOOLTRIP_WEB_PICTURES:-build-web/pictures}"
}

if [ "${1:-}" = "web" ]; then
  build_web
  port=${SCHOOLTRIP_WEB_PORT:-8080}
  echo "run.sh: School Trip is served at http://127.0.0.1:$port/ (Ctrl+C stops it)" >&2
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
elif [ "${1:-}" = "test-web" ]; then
  build_web
  test_web
elif [ "${1:-}" = "fuzz" ]; then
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
  # The browser build is long to make from nothing: tested here only once it has been made.
  if [ -f build-web/CMakeCache.txt ]; then
    install_missing "${web_packages[@]}" "${web_test_packages[@]}"
    build_web
    test_web
  fi
else
  build_to_play
  exec ./build/schooltrip "$@"
fi

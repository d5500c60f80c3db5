#!/usr/bin/env bash
# Builds the C libraries the web build links (zlib, libpng, libjpeg-turbo, pugixml) for
# WebAssembly from Debian's source packages, into PREFIX (./web/deps.sh PREFIX). Emscripten's own
# ports would download their sources from the internet; Debian's mirror is all we rely on.
# Each library is built once; delete PREFIX to build them again.
set -euo pipefail
prefix=$(realpath -m "$1")
jobs=${2:-4}
src=$prefix/src
mkdir -p "$src" "$prefix/include" "$prefix/lib"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# fetch PACKAGE: the unpacked Debian source of PACKAGE under $src (the folder's name printed).
fetch() {
  local package=$1 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$package-*" | head -n 1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$package" >/dev/null 2>"$src/$package.log") || {
      echo "web/deps.sh: cannot fetch the Debian source of $package (see $src/$package.log);" \
           "apt needs a deb-src line for bookworm" >&2
      exit 1
    }
    dir=$(find "$src" -maxdepth 1 -type d -name "$package-*" | head -n 1)
  fi
  echo "$dir"
}

# compile_all OUTPUT.a FLAGS... -- SOURCES...: a static library from plain C/C++ sources.
compile_all() {
  local out=$1; shift
  local flags=() sources=() objects=() seen=0
  for a in "$@"; do
    if [ "$a" = "--" ]; then seen=1; continue; fi
    if [ $seen -eq 0 ]; then flags+=("$a"); else sources+=("$a"); fi
  done
  local objdir=$out.objects
  mkdir -p "$objdir"
  local s compiler
  for s in "${sources[@]}"; do objects+=("$objdir/$(basename "$s").o"); done
  for s in "${sources[@]}"; do
    compiler=emcc
    [[ $s == *.cpp ]] && compiler=em++
    echo "$compiler -O2 ${flags[*]} -c $s -o $objdir/$(basename "$s").o"
  done | xargs -P "$jobs" -I{} sh -c '{}'
  rm -f "$out"
  emar rcs "$out" "${objects[@]}"
}

if [ ! -f "$prefix/lib/libz.a" ]; then
  dir=$(fetch zlib)
  compile_all "$prefix/lib/libz.a" -I"$dir" -DHAVE_UNISTD_H -DHAVE_STDARG_H -- \
    "$dir"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
fi

if [ ! -f "$prefix/lib/libpng.a" ]; then
  dir=$(fetch libpng1.6)
  cp "$dir/scripts/pnglibconf.h.prebuilt" "$prefix/include/pnglibconf.h"
  cp "$dir/png.h" "$dir/pngconf.h" "$prefix/include/"
  compile_all "$prefix/lib/libpng.a" -I"$prefix/include" -DPNG_ARM_NEON_OPT=0 -- \
    "$dir"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
fi

if [ ! -f "$prefix/lib/libjpeg.a" ]; then
  dir=$(fetch libjpeg-turbo)
  emcmake cmake -S "$dir" -B "$src/jpeg-build" -DCMAKE_BUILD_TYPE=Release -DWITH_SIMD=OFF \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_INCLUDEDIR=include \
    >"$src/jpeg-build.log" 2>&1
  # CMake's type-size probe misreads wasm32 objects; size_t is 4 bytes there.
  sed -i 's/^#define SIZEOF_SIZE_T .*/#define SIZEOF_SIZE_T  4/' "$src/jpeg-build/jconfigint.h"
  cmake --build "$src/jpeg-build" -j "$jobs" --target jpeg-static >>"$src/jpeg-build.log" 2>&1
  cp "$src/jpeg-build/libjpeg.a" "$prefix/lib/libjpeg.a"
  cp "$dir/jpeglib.h" "$dir/jmorecfg.h" "$dir/jerror.h" "$src/jpeg-build/jconfig.h" "$prefix/include/"
fi

if [ ! -f "$prefix/lib/libpugixml.a" ]; then
  dir=$(fetch pugixml)
  compile_all "$prefix/lib/libpugixml.a" -std=c++17 -- "$dir/src/pugixml.cpp"
  cp "$dir/src/pugixml.hpp" "$dir/src/pugiconfig.hpp" "$prefix/include/"
fi

# The JSON library is headers only: Debian's own copy serves every target.
if [ ! -e "$prefix/include/nlohmann" ]; then
  ln -s /usr/include/nlohmann "$prefix/include/nlohmann"
fi

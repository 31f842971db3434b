#!/usr/bin/env bash
# Cross-builds the game and its tests for 64-bit ARM (Debian's aarch64 cross
# toolchain, the arm64 builds of the same Debian libraries) and runs the whole
# test suite under qemu's user-mode emulation. ARM's plain `char` is unsigned
# and its atomics and alignment are stricter than x86's: this is where such
# slips show. The last line is ctest's summary.
#
#   scripts/test-arm64.sh            # JOBS=3 by default
#   JOBS=2 scripts/test-arm64.sh
#
# The arm64 -dev packages install beside the native ones (multiarch); the
# script refuses to go on if apt would remove anything to make room.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-3}
case "$JOBS" in
  ''|*[!0-9]*|0) echo "JOBS must be a whole number of at least 1, found '$JOBS'" >&2; exit 1 ;;
esac
started=$SECONDS

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

native=(g++-aarch64-linux-gnu qemu-user-static binfmt-support pkg-config cmake ninja-build
        nlohmann-json3-dev libcli11-dev libglm-dev fonts-dejavu-core)
arm64=(libsdl2-dev libgl-dev libgles-dev libegl-dev libgl1-mesa-dri libbullet-dev librecast-dev
       libsqlite3-dev libspdlog-dev libstb-dev libgtest-dev libgmock-dev)
wanted=("${native[@]}")
for p in "${arm64[@]}"; do wanted+=("$p:arm64"); done

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then $sudo dpkg --add-architecture arm64; fi
  $sudo apt-get update
  # The arm64 libraries must match the native ones' versions; apt may upgrade
  # the native ones to get there, but nothing native may go.
  if $sudo apt-get -s install --no-install-recommends "${missing[@]}" | grep -q '^Remv'; then
    echo "apt would remove packages to install the arm64 libraries; not going on:" >&2
    $sudo apt-get -s install --no-install-recommends "${missing[@]}" | grep '^Remv' >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# binfmt lets the tests that start the game binary (tests/app) run it as they
# would natively; ctest itself goes through qemu either way.
if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
  $sudo mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc || true
fi
$sudo update-binfmts --enable qemu-aarch64 >/dev/null 2>&1 || true
if [ ! -e /proc/sys/fs/binfmt_misc/qemu-aarch64 ]; then
  echo "binfmt for aarch64 could not be enabled (qemu-user-static, binfmt-support)" >&2
  exit 1
fi

installed=$SECONDS
echo "arm64: installing took $((installed - started)) s"

# Each header compiling on its own is a property of the source, checked by
# the native build; here it would only add a seventh to the build's time.
cmake --preset arm64 -DTARMAQ_BUILD_TESTS=ON -DTARMAQ_BUILD_BENCH=OFF -DTARMAQ_CHECK_HEADERS=OFF
cmake --build --preset arm64 -j "$JOBS"
built=$SECONDS
echo "arm64: building took $((built - installed)) s"
# Mesa's llvmpipe compiles shaders to ARM code at run time, and under
# qemu-user that code crashes: LLVM's JIT places a shader's constants further
# than an ADRP reach from its code in qemu's address space, so the load reads
# unmapped memory (SIGSEGV inside the generated code, in every GL program,
# the game's and the tests'). softpipe, Mesa's interpreting rasteriser, draws
# the same pictures without a JIT, so the GL tests run under emulation too.
export GALLIUM_DRIVER=softpipe
echo "arm64: the GL tests draw with Mesa's softpipe (llvmpipe's JIT crashes under qemu-user)"
echo "arm64: not built here: services_jni_tests (it starts a desktop JVM from the JDK's libjvm, and there is no arm64 JDK to link; the native run has it)"
ctest --preset arm64 -j "$JOBS"

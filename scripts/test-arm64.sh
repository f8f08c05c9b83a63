#!/usr/bin/env bash
# Cross-builds the engine, the game's logic and the headless tests for 64-bit
# ARM (the phones' architecture) and runs every test under qemu's user-mode
# emulator, the pinned state hash among them: a game recorded on the desktop
# replays the same on a phone. Not part of `make test`: it adds a second
# architecture to the machine's package system.
#
#   scripts/test-arm64.sh [ctest arguments, e.g. -R StateHash]
#
# Environment: JOBS (build and test workers, default 6); ARM64_BUILD (the build
# folder, default build/arm64); ARM64_BULLET=packaged links Debian's arm64
# Bullet instead of the one built here (to see the difference it makes).
#
# Debian's arm64 Bullet is compiled with fused multiply-adds (GCC's default on
# aarch64), which rounds differently from x86_64, so Bullet is built here from
# Debian's own source package with the flags Debian uses plus
# -ffp-contract=off, as our own code is everywhere.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-6}
build=${ARM64_BUILD:-$root/build/arm64}
toolchain=$root/cmake/aarch64-linux-gnu.cmake

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

"$root/scripts/install-deps.sh"

# The second architecture, the source archive (for Bullet's source package)
# and the cross packages; the header-only libraries come with install-deps.
update=0
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "test-arm64: adding the arm64 architecture"
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
  update=1
fi
if ! grep -rqsE '^(Types: *deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "test-arm64: adding Debian's source archive"
  . /etc/os-release
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$VERSION_CODENAME" "$VERSION_CODENAME" |
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tornado-deb-src.sources >/dev/null
  update=1
fi
packages=(
  g++-12-aarch64-linux-gnu qemu-user-static dpkg-dev
  libsqlite3-dev:arm64 libstb-dev:arm64 libfreetype-dev:arm64 libzip-dev:arm64 libimgui-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64
)
if [ "${ARM64_BULLET:-}" = packaged ]; then
  packages+=(libbullet-dev:arm64)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "test-arm64: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if [ $update -eq 1 ] || ! apt-cache show g++-12-aarch64-linux-gnu >/dev/null 2>&1; then
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif [ $update -eq 1 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
fi

# Bullet from Debian's source package: the single-precision libraries (static,
# so the installed game the tests move about needs no library path), with
# the package's own configuration and compiler flags, and no fused operations.
bullet_root=$build/bullet
if [ "${ARM64_BULLET:-}" = packaged ]; then
  bullet_args=()
  echo "test-arm64: linking Debian's arm64 Bullet (fused multiply-adds)"
else
  if [ ! -f "$bullet_root/install/lib/libBulletDynamics.a" ]; then
    mkdir -p "$bullet_root"
    if [ ! -d "$bullet_root/source" ]; then
      rm -rf "$bullet_root/get"
      mkdir -p "$bullet_root/get"
      (cd "$bullet_root/get" && apt-get source -qq bullet)
      mv "$bullet_root"/get/bullet-*/ "$bullet_root/source"
    fi
    flags="$(DEB_HOST_ARCH=arm64 dpkg-buildflags --get CPPFLAGS) $(DEB_HOST_ARCH=arm64 dpkg-buildflags --get CXXFLAGS)"
    cflags="$(DEB_HOST_ARCH=arm64 dpkg-buildflags --get CPPFLAGS) $(DEB_HOST_ARCH=arm64 dpkg-buildflags --get CFLAGS)"
    cmake -S "$bullet_root/source" -B "$bullet_root/build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_INSTALL_PREFIX="$bullet_root/install" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS="$flags -ffp-contract=off" \
      -DCMAKE_C_FLAGS="$cflags -ffp-contract=off" \
      -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_EXTRAS=OFF \
      -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
      -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON >/dev/null
    cmake --build "$bullet_root/build" -j "$jobs"
    cmake --install "$bullet_root/build" >/dev/null
  fi
  bullet_args=(-DBULLET_ROOT="$bullet_root/install")
fi

# The game: engine, game logic, the command and the tests; no window, sound or
# benchmarks (the phone's window and sound backends are SDL, GL ES and OpenAL,
# checked on the desktop). -O2 without the sanitizers, which qemu runs poorly;
# warnings are not errors, as in the release build: g++ 12 warns falsely about
# string copies at -O2 (-Warray-bounds).
cmake -S "$root" -B "$build/game" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORNADO_WERROR=OFF -DTORNADO_WINDOW=OFF -DTORNADO_BENCH=OFF \
  "${bullet_args[@]}" >/dev/null
cmake --build "$build/game" -j "$jobs"

# The pinned run, shown: the same hash as on x86_64.
echo "test-arm64: $(aarch64-linux-gnu-readelf -h "$build/game/tornado" | grep Machine | tr -s " ")"
"$build/game/tornado-run" sim LEVEL1 --autopilot --seconds 20 --seed 1 2>/dev/null | tail -n 1

ctest --test-dir "$build/game" -j "$jobs" --output-on-failure "$@"

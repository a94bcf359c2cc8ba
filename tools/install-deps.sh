#!/usr/bin/env bash
# Installs the Debian packages that building and testing selfdoc need, where missing; with
# --build, only what building the viewer and the pack tool needs.
set -euo pipefail
build_packages=(cmake ninja-build g++ pkg-config musl-dev)
packages=(
  cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev
  libncurses-dev ncurses-base ncurses-term  # the terminal library and every entry our terminfo reader is compared with
  libvterm-dev        # the terminal emulator of the end-to-end tests
  musl-dev g++-aarch64-linux-gnu  # the static stubs (the cross compiler conflicts with g++-multilib)
  qemu-user-static file             # the aarch64 viewer run in its tests; what kind of file a stub is
  dpkg-dev            # cpack's Debian package (dpkg-shlibdeps)
  clang libclang-rt-14-dev  # the fuzzers
  cups-daemon cups-client   # a private print spooler for the printer tests
  less                # the viewer the benchmark compares with
  dosbox nasm         # the DOS viewer's tests: DOSBox, and the assembler of its key hook
)
[ "${1:-}" = --build ] && packages=("${build_packages[@]}")
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null

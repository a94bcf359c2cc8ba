#!/usr/bin/env bash
# Installs the Debian packages that building and testing selfdoc need, where missing; with
# --build, only what building the viewer and the pack tool needs (md4c, zlib and ICU for the pack tool).
set -euo pipefail
build_packages=(cmake ninja-build g++ pkg-config musl-dev libmd4c-dev zlib1g-dev libicu-dev)
packages=(
  cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev
  libncurses-dev ncurses-base ncurses-term  # the terminal library and every entry our terminfo reader is compared with
  zlib1g-dev          # the pack tool: the image a web page carries is gzipped, a .gz input read
  libicu-dev          # the pack tool: Latin letters without a glyph spelled by ICU's Latin-ASCII transform
  libmd4c-dev         # the pack tool's Markdown reader
  libvterm-dev        # the terminal emulator of the end-to-end tests
  g++-12-multilib     # the 16-bit DOS viewer (the versioned package: the unversioned one refuses cross compilers beside it)
  musl-dev g++-aarch64-linux-gnu  # the static stubs
  qemu-user-static file             # the aarch64 viewer run in its tests; what kind of file a stub is
  dpkg-dev            # cpack's Debian package (dpkg-shlibdeps)
  clang libclang-rt-14-dev  # the fuzzers
  cups-daemon cups-client   # a private print spooler for the printer tests
  less                # the viewer the benchmark compares with
  most                # and the other pager it measures beside them
  dosbox nasm mtools  # the DOS viewer's tests: DOSBox, the assembler of its key hook, floppy images
  lld binaryen wasi-libc libc++-14-dev-wasm32  # the browser viewer: wasm-ld, wasm-opt, wasm32 headers
  python3-fonttools python3-brotli fonts-dejavu-core  # its font, subset to woff2 at build time
  chromium            # its test: headless Chromium, driven from node (npm ci installs the driver)
  firefox-esr         # and headless Firefox, driven the same way
  g++-mingw-w64-x86-64-win32  # the Windows viewer
  wine wine64 tmux    # the Windows viewer's tests: wine in a tmux pane
  dash zsh busybox    # the shells a viewer for every machine (--target any) is tested under
)
[ "${1:-}" = --build ] && packages=("${build_packages[@]}")
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
# Node.js from elsewhere often brings its own npm, which Debian's npm package conflicts with.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null

#!/usr/bin/env bash
# Installs the Debian packages that building and testing selfdoc need, where missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev libgmock-dev
  zlib1g-dev          # the pack tool: the image a web page carries is gzipped
  libmd4c-dev         # the pack tool's Markdown reader
  libvterm-dev        # the terminal emulator of the end-to-end tests
  g++-12-multilib     # the 16-bit DOS viewer (the versioned package: the unversioned one refuses cross compilers beside it)
  clang libclang-rt-14-dev  # the fuzzers
  cups-daemon cups-client   # a private print spooler for the printer tests
  less                # the viewer the benchmark compares with
  dosbox nasm         # the DOS viewer's tests: DOSBox, and the assembler of its key hook
  lld binaryen wasi-libc libc++-14-dev-wasm32  # the browser viewer: wasm-ld, wasm-opt, wasm32 headers
  python3-fonttools python3-brotli fonts-dejavu-core  # its font, subset to woff2 at build time
  chromium            # its test: headless Chromium, driven from node (npm ci installs the driver)
  g++-mingw-w64-x86-64-win32  # the Windows viewer
  wine wine64 tmux    # the Windows viewer's tests: wine in a tmux pane
)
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

#!/usr/bin/env bash
# Installs everything the build, the app and the tests need on a plain Debian 12.
# Safe to run again: apt skips what is already there, npm ci only runs when the lock changed.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential g++ cmake ninja-build make pkg-config git ca-certificates
  clang-format
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev
  libmariadb-dev mariadb-server-core mariadb-client
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver
  libcrypt-dev libsodium-dev libcurl4-openssl-dev zlib1g-dev libbrotli-dev
  libcpp-httplib-dev libicu-dev
  clang libclang-rt-14-dev clang-19 libclang-rt-19-dev
  util-linux
  xvfb xauth dbus-x11 fonts-dejavu-core
  lame libjpeg-turbo-progs
  poppler-utils
  fonttools fonts-symbola
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The interface's toolchain needs a newer Node.js than Debian 12 ships.
if ! command -v node >/dev/null 2>&1; then
  echo "setup: Node.js 20 or newer is required (node was not found on PATH)" >&2
  exit 1
fi
node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" -lt 20 ]; then
  echo "setup: Node.js 20 or newer is required (found $(node --version))" >&2
  exit 1
fi

# The interface's packages, and the end-to-end suite's own (kept apart from the interface's).
for project in ui tests/e2e; do
  if [ -f "$here/$project/package-lock.json" ]; then
    stamp="$here/$project/node_modules/.korvel-lock"
    if [ ! -f "$stamp" ] || ! cmp -s "$here/$project/package-lock.json" "$stamp"; then
      (cd "$here/$project" && npm ci --no-audit --no-fund)
      cp "$here/$project/package-lock.json" "$stamp"
    fi
  fi
done

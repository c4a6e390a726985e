#!/usr/bin/env bash
# Installs everything the build, the tests and the tools need, from Debian packages; with
# "fuzz", also clang and its sanitizer runtime for the libFuzzer build of scripts/fuzz.sh.
# Safe to run again: when every package is already there it prints nothing and exits.
#
#   bash scripts/setup.sh [fuzz]
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  googletest libgtest-dev libgmock-dev
  gsoap libgsoap-dev libssl-dev openssl zlib1g-dev
  libcurl4-openssl-dev curl
  libboost-dev
  libpugixml-dev libxml2-dev
  libpng-dev libjpeg-dev
  libcairo2-dev fonts-dejavu-core fonts-dejavu-extra poppler-utils qpdf
  python3
)
case "${1:-}" in
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
  "") ;;
  *) echo "usage: bash scripts/setup.sh [fuzz]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >&2

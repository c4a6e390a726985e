#!/usr/bin/env bash
# Installs, from Debian packages, what the build, the tests and the tools need; with "run", only
# what scripts/run.sh needs (the build and the demo, not the tools the tests read PDFs with); with
# "fuzz", also clang and its sanitizer runtime for the libFuzzer build of scripts/fuzz.sh.
# Safe to run again: when every package is already there it prints nothing and exits.
# Installing needs root or sudo; without either it names the packages that are missing and the
# one command that installs them, and exits with status 1.
#
#   bash scripts/setup.sh [run|fuzz]
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  googletest libgtest-dev libgmock-dev
  gsoap libgsoap-dev libssl-dev openssl zlib1g-dev
  libcurl4-openssl-dev curl
  libboost-dev
  libpugixml-dev libxml2-dev
  libpng-dev libjpeg-dev
  libcairo2-dev fonts-dejavu-core fonts-dejavu-extra
  python3
)
# What only the tests use: they read the text and the pages of the PDFs the runs export, and check
# that every PDF is well formed.
test_packages=(poppler-utils qpdf)
case "${1:-}" in
  run) ;;
  fuzz) packages+=("${test_packages[@]}" clang libclang-rt-14-dev) ;;
  "") packages+=("${test_packages[@]}") ;;
  *) echo "usage: bash scripts/setup.sh [run|fuzz]" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null; then
  echo "setup: dpkg-query was not found: this set-up installs Debian packages (${packages[*]})." >&2
  exit 1
fi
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
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup: these Debian packages are missing: ${missing[*]}" >&2
    echo "setup: installing them needs root and there is no sudo; this command asks for root's password" \
      "and installs them: su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'" >&2
    exit 1
  fi
  SUDO="sudo"
fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >&2

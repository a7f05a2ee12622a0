#!/usr/bin/env bash
# Installs what the build needs from Debian's packages (when run as root;
# otherwise prints the command to run) and configures and builds into $1.
set -euo pipefail

packages=(g++ cmake make pkg-config libntl-dev libgmp-dev libmpfr-dev libfplll-dev libecm-dev
          libgtest-dev libbenchmark-dev parallel man-db bc clang clang-format libclang-rt-14-dev
          gnuplot-nox nlohmann-json3-dev pybind11-dev python3-pybind11 python3-pytest python3-dev)

missing=()
for p in "${packages[@]}"; do
   if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
   fi
done
if ((${#missing[@]})); then
   if [ "$(id -u)" -eq 0 ]; then
      apt-get update -qq
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
   else
      echo "setup: missing packages; install them with:" >&2
      echo "  sudo apt-get install -y ${missing[*]}" >&2
      exit 1
   fi
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

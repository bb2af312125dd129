#!/usr/bin/env bash
# Usage: install-packages.sh [--test] [--clang] [--windows]
# Installs the Debian packages that are still missing: those that build and run the program and, with --test, those
# that the tests need as well; with --clang, those for the fuzzers and clang-tidy; with --windows, the MinGW-w64
# compiler of scripts/check-windows.sh.
set -euo pipefail

packages=(
    g++ cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core
    libsqlite3-dev unixodbc-dev libssl-dev libgsf-1-dev libdeflate-dev zlib1g-dev
    libgtest-dev libgmock-dev
    python3 openssl
)
for option in "$@"; do
    case $option in
    --test)
        packages+=(
            git clang-format
            mariadb-server-core mariadb-client-core odbc-mariadb tdsodbc odbcinst
            sqlfluff
            xvfb xauth xdotool
        )
        ;;
    --clang) packages+=(clang clang-tidy libclang-rt-dev llvm) ;;
    --windows) packages+=(g++-mingw-w64-x86-64-posix) ;;
    *)
        echo "Unknown option: $option" >&2
        exit 2
        ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

as_root=()
((EUID == 0)) || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"

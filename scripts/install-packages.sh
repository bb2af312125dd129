#!/usr/bin/env bash
# Installs the Debian packages that are still missing: those that build and run the program and,
# with --test, those that the tests need as well; with --clang, those for the fuzzers and clang-tidy.
set -euo pipefail

packages=(
    g++ cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core
    libsqlite3-dev unixodbc-dev libssl-dev libgsf-1-dev zlib1g-dev
    libgtest-dev libgmock-dev
    python3 openssl
)
if [[ ${1:-} == --test ]]; then
    packages+=(
        git clang-format
        mariadb-server-core mariadb-client-core odbc-mariadb tdsodbc odbcinst
        sqlfluff
        xvfb xauth xdotool
    )
elif [[ ${1:-} == --clang ]]; then
    packages+=(clang clang-tidy libclang-rt-dev llvm)
fi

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

#!/usr/bin/env bash
# Usage: check-windows.sh [BUILD-FOLDER]
# Compiles every source of the program for Windows with MinGW-w64, syntax only, so that the code that is only for
# Windows is compiled too. Each file gets the definitions and the project's include folders that it has in
# BUILD-FOLDER (build/ by default, which must be configured), and of the system's headers only Qt's, OpenSSL's,
# SQLite's and libdeflate's, which Debian has for Linux alone and which are the same for Windows; the C and C++
# libraries, ODBC and Windows itself come from MinGW.
#
# This proves that the sources parse and type-check against Windows' headers with Q_OS_WIN set. It does not prove
# that they link or run, and it cannot see what only a Windows build of Qt declares: these Qt headers are configured
# for Linux.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

scripts/install-packages.sh --windows
if [[ ! -e $build/compile_commands.json ]]; then
    echo "$build is not configured: run cmake --preset default first." >&2
    exit 1
fi

# Only these headers of the system are offered; the multiarch folder would bring Linux's own with them.
multiarch=$(gcc -print-multiarch)
headers=$build/windows-headers
rm -rf "$headers"
mkdir -p "$headers/openssl"
ln -s /usr/include/sqlite3.h /usr/include/sqlite3ext.h /usr/include/libdeflate.h "$headers/"
ln -s /usr/include/openssl/*.h "/usr/include/$multiarch"/openssl/*.h "$headers/openssl/"

python3 - "$build/compile_commands.json" "$headers" "/usr/include/$multiarch/qt6" \
    "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" <<'EOF'
import concurrent.futures, json, os, re, shlex, subprocess, sys

commands, headers, qt, jobs = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3], int(sys.argv[4])
root = os.getcwd()
# libgsf's headers need GLib's, and GLib's need iconv.h, which MinGW lacks.
skipped = {"workspace/import/workbook/container.cpp"}
system = ["-isystem", headers, "-isystem", qt]
for module in ("QtCore", "QtGui", "QtWidgets", "QtXml", "QtNetwork"):
    system += ["-isystem", f"{qt}/{module}"]

def command(entry):
    arguments = shlex.split(entry["command"])
    own = [a for a in arguments if a.startswith("-D") or (a.startswith("-I") and a[2:].startswith(root))]
    return ["x86_64-w64-mingw32-g++-posix", "-fsyntax-only", "-std=c++20", "-Wall", "-Wextra",
            "-Wno-missing-field-initializers", "-Werror", *system, *own, entry["file"]]

sources = {}
for entry in commands:
    source = os.path.relpath(entry["file"], root)
    if re.match(r"(platform|dao|pictures|workspace)/", source) and source not in skipped:
        sources[source] = command(entry)

def check(source):
    done = subprocess.run(sources[source], capture_output=True, text=True)
    return source, done.returncode, done.stderr

failed = 0
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for source, status, errors in pool.map(check, sorted(sources)):
        if status:
            failed += 1
            print(f"{source}:\n{errors}", file=sys.stderr)
if failed:
    sys.exit(f"{failed} of {len(sources)} sources do not compile for Windows.")
print(f"All {len(sources)} sources of the program compile for Windows, syntax only; {len(skipped)} left out.")
EOF

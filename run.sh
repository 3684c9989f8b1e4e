#!/usr/bin/env bash
# Installs what is missing, builds the system in build/ and starts the
# desktop program WINKORBA2015 with the example project open. The project
# is a copy in build/example/, so its report, plot-data file and any edits
# stay out of examples/. Without a display (neither DISPLAY nor
# WAYLAND_DISPLAY set) the program cannot show a window: the example then
# runs through the engine library alone, and its report and plot-data file
# land in build/example/.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what the program needs: the engine library, the desktop program and
# the engine's command-line runner (./test.sh builds the tests).
cmake --build build -j"$(nproc)" --target KORBA2015_DLL WINKORBA2015 korba_run
mkdir -p build/example
cp examples/pipe_pile_layered.kb7d examples/pipe_pile_layered.cpt build/example/
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/bin/WINKORBA2015 build/example/pipe_pile_layered.kb7d
fi
echo "No display (DISPLAY and WAYLAND_DISPLAY are not set): WINKORBA2015 cannot open its window."
echo "Running the example project through the engine instead."
./build/bin/korba_run build/example/pipe_pile_layered.kb7d

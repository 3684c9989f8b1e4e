#!/usr/bin/env bash
# Installs what is missing, builds the system in build/, and runs the example
# project in examples/ through the engine library. The report and plot-data
# file land in build/example/, beside a copy of the project.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
mkdir -p build/example
cp examples/pipe_pile_layered.kb7d examples/pipe_pile_layered.cpt build/example/
./build/bin/korba_run build/example/pipe_pile_layered.kb7d

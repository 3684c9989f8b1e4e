#!/usr/bin/env bash
# ./run.sh on a machine without a display, against a stand-in cmake that
# records its calls: the newcomer's first command builds only what the
# program needs (the engine library, WINKORBA2015 and korba_run; the tests
# are ./test.sh's), copies the example and runs it through korba_run.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/repo/tools" "$work/repo/examples" "$work/bin"
cp "$source_dir/run.sh" "$work/repo/"
printf '#!/bin/sh\nexit 0\n' >"$work/repo/tools/install-deps.sh"
echo project >"$work/repo/examples/pipe_pile_layered.kb7d"
echo cpt >"$work/repo/examples/pipe_pile_layered.cpt"
cat >"$work/bin/cmake" <<'EOF'
#!/bin/sh
echo "cmake $*" >>"$CALLS"
mkdir -p build/bin
printf '#!/bin/sh\necho "korba_run $*" >>"$CALLS"\n' >build/bin/korba_run
chmod +x build/bin/korba_run
EOF
chmod +x "$work/bin/cmake" "$work/repo/tools/install-deps.sh"
export CALLS="$work/calls"
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" bash "$work/repo/run.sh" >"$work/out"

fail() {
  echo "FAILED: $*"
  echo "--- calls:"
  cat "$CALLS"
  exit 1
}
builds=$(grep -c '^cmake --build' "$CALLS" || true)
[ "$builds" = 1 ] || fail "expected one build, found $builds"
targets=$(grep '^cmake --build' "$CALLS" | sed -n 's/.*--target //p' | tr ' ' '\n' | sort | tr '\n' ' ')
[ "$targets" = "KORBA2015_DLL WINKORBA2015 korba_run " ] || fail "built targets: '${targets}'"
grep -qx 'korba_run build/example/pipe_pile_layered.kb7d' "$CALLS" || fail "the example was not run"
cmp -s "$work/repo/examples/pipe_pile_layered.cpt" "$work/repo/build/example/pipe_pile_layered.cpt" ||
  fail "the example's CPT table was not copied"
echo "run.sh: $(grep '^cmake --build' "$CALLS")"

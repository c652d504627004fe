#!/usr/bin/env bash
# Runs a copy of .ci/run with stand-ins for cmake, ctest, the package script, the test and benchmark programs, each
# case making one command fail, and expects the run to fail there: a non-zero exit, and no command of a later step.
# Usage: check_ci_fails.sh SOURCE_DIR
set -uo pipefail
source_dir=$(cd "${1:-.}" && pwd) || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "CI: $*" >&2; status=1; }

mkdir -p "$work/bin"
# The stand-in cmake and ctest log their arguments and fail when they match $CI_STANDIN_FAIL. A default build
# leaves a test program that passes whatever it is asked to run, and a benchmark that fails on $CI_STANDIN_FAIL.
cat >"$work/bin/cmake" <<'EOF'
#!/usr/bin/env bash
echo "$(basename "$0") $*" >>"$CI_STANDIN_LOG"
if [ "$*" = "--build --preset default" ]; then
    mkdir -p build/default/tests build/default/bench
    printf '%s\n' '#!/usr/bin/env bash' \
        'for name in $(echo "${1#--gtest_filter=}" | tr : " "); do echo "[       OK ] $name (0 ms)"; done' \
        >build/default/tests/test_platform_sys
    printf '%s\n' '#!/usr/bin/env bash' 'echo bench >>"$CI_STANDIN_LOG"' \
        '[ "$CI_STANDIN_FAIL" != bench ]' >build/default/bench/bench_standin
    chmod 0755 build/default/tests/test_platform_sys build/default/bench/bench_standin
fi
[ "$(basename "$0") $*" != "$CI_STANDIN_FAIL" ]
EOF
cp "$work/bin/cmake" "$work/bin/ctest"
chmod 0755 "$work/bin/cmake" "$work/bin/ctest"

# Each case: the command that fails, then the first command that must not run after it ("" when all pass).
cases=(
    "cmake --preset default|cmake --build --preset default"
    "cmake --build --preset default|ctest --preset default"
    "ctest --preset default|bench"
    "bench|cmake --preset release"
    "cmake --build --preset release -j $(nproc)|ctest --preset release"
    "ctest --preset release|cmake --preset asan"
    "cmake --build --preset asan -j $(nproc)|ctest --preset asan"
    "ctest --preset asan|cmake --preset tsan"
    "cmake --build --preset tsan -j $(nproc)|ctest --preset tsan"
    "ctest --preset tsan|cmake --preset fuzz"
    "cmake --preset fuzz|cmake --build --preset fuzz"
    "none|"
)
for entry in "${cases[@]}"; do
    failing=${entry%%|*}
    not_after=${entry#*|}
    tree="$work/tree"
    rm -rf "$tree"
    mkdir -p "$tree/.ci" "$tree/tools"
    cp "$source_dir/.ci/run" "$tree/.ci/run"
    printf '%s\n' '#!/usr/bin/env bash' 'exit 0' >"$tree/tools/install-packages"
    chmod 0755 "$tree/.ci/run" "$tree/tools/install-packages"
    log="$work/calls"
    : >"$log"
    exit_status=0
    PATH="$work/bin:$PATH" CI_STANDIN_LOG="$log" CI_STANDIN_FAIL="$failing" \
        bash "$tree/.ci/run" >"$work/output" 2>&1 || exit_status=$?
    if [ "$failing" = none ]; then
        [ "$exit_status" = 0 ] || fail "with nothing failing, .ci/run exits $exit_status: $(tail -n 5 "$work/output")"
        continue
    fi
    grep -qxF "$failing" "$log" || { fail "'$failing' never ran: $(tr '\n' ';' <"$log")"; continue; }
    [ "$exit_status" != 0 ] || fail "'$failing' failed, yet .ci/run exits 0"
    if grep -q "^$not_after" "$log"; then
        fail "'$failing' failed, yet '$not_after' ran after it"
    fi
done
exit $status

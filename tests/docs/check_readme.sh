#!/usr/bin/env bash
# Keeps the README's set-up text true: its package line is the package script's list, CI runs its test command
# as written, and its layout names only folders that exist. Usage: check_readme.sh SOURCE_DIR
set -uo pipefail
cd "${1:-.}" || exit 1
status=0
fail() { echo "README: $*" >&2; status=1; }

readme_packages=$(grep -m1 '^ *sudo apt-get install -y ' README.md | sed 's/^ *sudo apt-get install -y //' | tr ' ' '\n' | sort)
script_packages=$(tools/install-packages --list | sort)
[ -n "$readme_packages" ] || fail "has no 'sudo apt-get install -y' line"
[ "$readme_packages" = "$script_packages" ] ||
    fail "package line differs from tools/install-packages --list: $(diff <(echo "$readme_packages") <(echo "$script_packages") | grep '^[<>]' | tr '\n' ' ')"

test_command=$(grep -m1 '^    tools/install-packages && .*ctest --preset default$' README.md | sed 's/^    tools\/install-packages && //')
[ -n "$test_command" ] || fail "has no test command ending in 'ctest --preset default'"
# Under set -e a failed command inside an && list does not stop the script, so CI runs it followed by || exit 1.
grep -qxF "$test_command || exit 1" .ci/run ||
    fail "test command is not run as written (followed by '|| exit 1') by .ci/run: $test_command"

layout=$(sed -n '/^## Layout/,/^## /p' README.md)
for folder in $(grep -o '`[a-z]*/[a-z/]*`' <<<"$layout" | tr -d '`'); do
    [ -d "$folder" ] || fail "layout names $folder, which does not exist"
done
exit $status

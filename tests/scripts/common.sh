# The shared start of the script checks. $1: folder of kelvaro-render, $2: tests/data.
# Sets render and data, a scratch folder work that goes on exit, fail, which counts failures, and
# need, which skips the check without a program it needs.
render="$1/kelvaro-render"
data="$2"
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvaro_check_XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Ends the check as skipped when a program it needs is missing.
need() { command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed (scripts/setup.sh installs it)"; exit 0; }; }

# The shared start of the script checks. $1: folder of kelvaro-render, $2: tests/data.
# Sets render and data, a scratch folder work that goes on exit, and fail, which counts failures.
render="$1/kelvaro-render"
data="$2"
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvaro_check_XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

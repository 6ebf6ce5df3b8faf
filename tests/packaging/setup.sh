# What the packaging checks share, sourced by each (`. setup.sh`, given its own arguments): the
# build folder ($build), the game's id ($id), a temporary folder removed on exit ($work) and
# `fail`, which names the check that failed.
set -eu
[ $# -ge 1 ] || {
    echo "usage: $(basename "$0") BUILD_DIR" >&2
    exit 2
}
build=$1
id=org.vilarejo.Vilarejo
check=$(basename "$0" .sh)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$check: $*" >&2
    exit 1
}

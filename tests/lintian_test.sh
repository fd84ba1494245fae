#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Debian's checker accepts the package: lintian --pedantic -I reports no tag
# but those the package overrides, with a reason, in its own overrides file.
#
#   lintian_test.sh BUILD_DIR CPACK      (exit 77: lintian is not installed)
set -euo pipefail
command -v lintian > /dev/null || { echo "lintian not installed"; exit 77; }
build=$1
cpack=$2
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT

(cd "$build" && "$cpack" -G DEB -B "$arbeit" > /dev/null)
lintian --pedantic -I --fail-on error,warning,info,pedantic --tag-display-limit 0 "$arbeit"/*.deb
echo "lintian: no tag"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The source release holds exactly the tracked files but debian/ (which the
# Debian source package adds itself) under wertsieb-VERSION/, owned by root, and two releases made from two copies of the sources give
# the same bytes: the second copy in another folder, on a tmpfs (/dev/shm)
# where there is one, under umask 077, a second later. A git checkout is
# compared with what git tracks, so without git the test is skipped (77);
# an unpacked release is compared with the files it holds.
#
#   quellpaket_test.sh SOURCE_DIR VERSION
set -euo pipefail
quellen=$1
version=$2
. "$(dirname "$0")/texte.sh"
klon=false
[ ! -e "$quellen/.git" ] || klon=true
if $klon && ! command -v git > /dev/null; then
  echo "SKIPPED: the sources are a git checkout and git is not installed"
  exit 77
fi
zwei_orte

name=wertsieb-$version
for kopie in "$arbeit/erste:022" "$zweites/zweite:077"; do
  ort=${kopie%:*}
  (
    umask "${kopie##*:}"
    if $klon; then
      git clone -q --no-hardlinks "$quellen" "$ort"
    else
      mkdir "$ort"
      tar -C "$quellen" --exclude='./build*' -cf - . | tar -C "$ort" -xf -
    fi
    cd "$ort"
    cmake --workflow --preset source > /dev/null
  ) || fehler "the source release in $ort failed"
  sleep 1
done

erste=$arbeit/erste/build-source
for datei in "$name.tar.gz" "$name.tar.gz.sha256"; do
  cmp "$erste/$datei" "$zweites/zweite/build-source/$datei" || fehler "$datei differs"
done
(cd "$erste" && sha256sum --quiet -c "$name.tar.gz.sha256") || fehler "the SHA-256 sum does not match"

liste=$(tar -tvzf "$erste/$name.tar.gz")
if grep -v " 0/0 " <<< "$liste"; then
  fehler "the entries above are not owned by root"
fi
if grep -v "^[-d]rw[-x]r-[-x]r-[-x] " <<< "$liste"; then
  fehler "the entries above are not 0644, 0755 or a folder 0755"
fi
inhalt=$(tar -tzf "$erste/$name.tar.gz" | grep -v '/$' | sed "s#^$name/##" | sort)
if $klon; then
  erwartet=$(git -C "$arbeit/erste" ls-files | grep -v '^debian/' | sort)
else
  erwartet=$(cd "$quellen" && find . -path './build*' -prune -o -path ./debian -prune -o ! -type d -print | sed 's#^\./##' | sort)
fi
[ "$inhalt" = "$erwartet" ] || fehler "the release holds other files than the sources: $(diff <(echo "$erwartet") <(echo "$inhalt") || true)"
for muss in CMakeLists.txt CMakePresets.json LICENSE README.md src/wertsieb.cpp; do
  grep -qx "$muss" <<< "$inhalt" || fehler "the release lacks $muss"
done
! grep -E '^(\.git/|build|debian/)' <<< "$inhalt" || fehler "the release holds a build folder, .git or debian/"
echo "source release: the same bytes twice, $(wc -l <<< "$inhalt") files"

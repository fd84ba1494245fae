#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README as a newcomer follows it: a fresh minimal Debian (12, bookworm,
# or 13, trixie) from the archive that apt uses here, with nothing but sudo,
# git and ca-certificates added, a user who may use sudo, the project cloned into the user's home,
# and every shell block of the README's parts "From source" and "For
# packagers" run exactly as it stands there, in order, from the clone's top
# folder, each in a bash -e of its own, with yes to every question. The
# blocks are read from README.md itself. After the blocks:
# - the build-and-run block printed the worked example the README shows, and
#   build/bericht.txt holds its report lines;
# - the test block passed every test and skipped none but the rows for
#   Windows and those that need a mount namespace;
# - after the install block, man shows the page; after the removal block,
#   nothing of it is left under /usr/local;
# - the source release and the Debian packages exist;
# - the clone is as cloned, but for its build folders.
# Needs root (the chroot) and mmdebstrap; without them it is skipped (77).
#
#   readme_test.sh SOURCE_DIR WORK_DIR [SUITE]   (SUITE: bookworm, the default, or trixie)
set -euo pipefail
quellen=$(realpath "$1")
arbeit=$(realpath -m "$2")
suite=${3:-bookworm}

. "$(dirname "$0")/debian_wurzel.sh"
in_eigenem_namensraum "$@"
fehler() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$arbeit"
mkdir -p "$arbeit"
wurzel=$arbeit/wurzel
benutzer=anna
heim=/home/$benutzer
klon=$heim/wertsieb

frische_wurzel minbase "$suite" "$wurzel" "$arbeit" sudo,git,ca-certificates || fehler "no fresh Debian $suite"
[ -z "$(ls -A "$wurzel/var/lib/apt/lists" 2>/dev/null | grep -v -x -e lock -e partial -e auxfiles)" ] ||
  fehler "the fresh system already has package lists"
chroot "$wurzel" useradd --create-home --shell /bin/bash "$benutzer"
echo "$benutzer ALL=(ALL) NOPASSWD: ALL" > "$wurzel/etc/sudoers.d/$benutzer"
chmod 0440 "$wurzel/etc/sudoers.d/$benutzer"

# As the user, in the chroot, in a login-like environment.
als_benutzer() {
  chroot --userspec="$benutzer:$benutzer" "$wurzel" \
    env -i HOME="$heim" USER="$benutzer" LOGNAME="$benutzer" PATH=/usr/local/bin:/usr/bin:/bin "$@"
}
# The user clones the project with the fresh system's git.
git clone --quiet --bare "$quellen" "$wurzel$heim/quelle.git"
chroot "$wurzel" chown -R "$benutzer:$benutzer" "$heim/quelle.git"
als_benutzer git clone --quiet "$heim/quelle.git" "$klon"

# The shell blocks of the two parts, in order, each as a file of its own.
mkdir -p "$arbeit/bloecke"
awk -v ziel="$arbeit/bloecke" '
  /^## / { teil = ($0 == "## For packagers") ? "packager" : "" }
  /^### / && teil != "packager" { teil = ($0 == "### From source") ? "source" : "" }
  /^```sh$/ && teil != "" { n++; datei = sprintf("%s/%02d.sh", ziel, n); im_block = 1; next }
  /^```$/ && im_block { im_block = 0; close(datei); next }
  im_block { print > datei }
' "$quellen/README.md"
bloecke=("$arbeit"/bloecke/*.sh)
[ -e "${bloecke[0]}" ] || fehler "no shell block in the README's parts"
echo "${#bloecke[@]} shell blocks in From source and For packagers"

# The worked example as the README shows it, in the program's ISO 8859-1.
beispiel=$arbeit/beispiel.txt
awk '/^It prints an empty line, the banner/ { such = 1 } such && /^```$/ && drin { exit }
     drin { print } such && /^```text$/ { drin = 1 }' "$quellen/README.md" |
  iconv -f utf-8 -t latin1 > "$beispiel"
[ -s "$beispiel" ] || fehler "no worked example in the README"

for block in "${bloecke[@]}"; do
  name=$(basename "$block" .sh)
  echo "-- block $name:"
  sed 's/^/   /' "$block"
  cp "$block" "$wurzel/tmp/block.sh"
  chmod 0644 "$wurzel/tmp/block.sh"
  log=$arbeit/$name.log
  if ! als_benutzer bash -c "cd $klon && exec bash -e /tmp/block.sh" < <(yes) > "$log" 2>&1; then
    tail -n 60 "$log"
    fehler "block $name failed (whole output: $log)"
  fi
  if grep -q '&& (cd build && ./wertsieb werte.sample bericht.txt)' "$block"; then
    tail -c "$(stat -c %s "$beispiel")" "$log" | cmp - "$beispiel" ||
      fehler "block $name did not end with the README's worked example"
    tail -n 3 "$beispiel" | cmp - "$wurzel$klon/build/bericht.txt" || fehler "build/bericht.txt is not the example's report"
  fi
  if grep -q '^ctest ' "$block" || grep -q '&& ctest ' "$block"; then
    grep -q '^100% tests passed, 0 tests failed out of [1-9]' "$log" || fehler "block $name: not every test passed"
    # Skipped may be only what cannot run here: the rows for Windows (they
    # run against wertsieb.exe under Wine) and the disk-full rows, which
    # need a mount namespace that a chroot's user cannot make. Every tool a
    # test needs is in the README's list.
    ungeplant=$(grep -E '\(Skipped\)$' "$log" |
      grep -v -E -f <(cat "$quellen"/tests/nur_windows.muster "$quellen"/tests/ohne_namensraum.muster | grep -v '^#') || true)
    [ -z "$ungeplant" ] || fehler "block $name skipped tests that should run: $ungeplant"
    grep '^100% tests passed' "$log"
  fi
  if grep -q 'cmake --install' "$block"; then
    als_benutzer man wertsieb > "$arbeit/man.txt" 2>&1 || { cat "$arbeit/man.txt"; fehler "man wertsieb"; }
    grep -q '^BESCHREIBUNG' "$arbeit/man.txt" || fehler "man wertsieb shows no page"
    [ -x "$wurzel/usr/local/bin/wertsieb" ] || fehler "no /usr/local/bin/wertsieb"
    echo "man wertsieb shows the page"
  fi
  if grep -q 'install_manifest.txt' "$block"; then
    rest=$(find "$wurzel/usr/local" -name '*wertsieb*')
    [ -z "$rest" ] || fehler "left after the removal: $rest"
    echo "nothing of wertsieb left in /usr/local"
  fi
  if grep -q 'autopkgtest .* -- null' "$block"; then
    grep -E '^programm +PASS' "$log" || fehler "the autopkgtest did not pass"
  fi
done

ls "$wurzel$klon"/build-source/wertsieb-*.tar.gz > /dev/null || fehler "no source release"
ls "$wurzel$klon"/build-debian/wertsieb_*.deb "$wurzel$klon"/build-debian/wertsieb_*.dsc > /dev/null ||
  fehler "no Debian packages"
rest=$(als_benutzer git -C "$klon" status --porcelain --ignored | grep -v -E '^!! build[^/]*/$' || true)
[ -z "$rest" ] || fehler "the README's blocks left these in the sources: $rest"
echo "README: every block of From source and For packagers ran as written on a fresh Debian $suite"

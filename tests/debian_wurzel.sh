# SPDX-License-Identifier: MIT
# Sourced by the tests that make a fresh Debian root with mmdebstrap and
# work in it through chroot.
#
#   in_eigenem_namensraum "$@"
# at the script's start: skips the test (77) without root or mmdebstrap, and
# runs the script again in a mount namespace of its own, so that the
# root's mounts end with the test, however it ends.
#
#   frische_wurzel VARIANT SUITE ROOT WORK_DIR [PACKAGE,...]
# makes ROOT a fresh Debian SUITE of mmdebstrap's VARIANT (minbase, buildd)
# with the packages given, from the archive below, its log and sources in
# WORK_DIR, with /proc, /sys and /dev mounted and this machine's name
# servers; fails with the log's end.
#
#   archivquellen SUITE FILE
# writes to FILE the apt sources of a Debian release (bookworm, trixie, ...)
# in deb822 form: the release, its updates and its security updates, from the
# Debian archive that apt uses on this machine (its sources files say where),
# signed by Debian's archive keyring. Other archives in those files are left
# out: the fresh root is to hold Debian alone.
archivquellen() {
  local suite=$1 ziel=$2 datei debian="" sicherheit="" uri
  for datei in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -s "$datei" ] || continue
    # deb822 "URIs: ..." lines and one-line "deb URI suite ..." entries.
    for uri in $(sed -n -e 's/^URIs:[[:space:]]*//p' -e 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\).*/\2/p' "$datei"); do
      uri=${uri%/}
      case $uri in
        */debian-security) [ -n "$sicherheit" ] || sicherheit=$uri ;;
        */debian) [ -n "$debian" ] || debian=$uri ;;
      esac
    done
  done
  if [ -z "$debian" ]; then
    echo "no Debian archive in this machine's apt sources" >&2
    return 1
  fi
  {
    printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$debian" "$suite" "$suite"
    if [ -n "$sicherheit" ]; then
      printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$sicherheit" "$suite"
    fi
  } > "$ziel"
}

in_eigenem_namensraum() {
  if [ "$(id -u)" != 0 ] || ! command -v mmdebstrap > /dev/null; then
    echo "SKIPPED: needs root and mmdebstrap"
    exit 77
  fi
  if [ -z "${WERTSIEB_EIGENE_MOUNTS:-}" ]; then
    exec env WERTSIEB_EIGENE_MOUNTS=1 unshare --mount --propagation private bash "$0" "$@"
  fi
}

frische_wurzel() {
  local variante=$1 suite=$2 wurzel=$3 arbeit=$4 pakete=${5:-}
  archivquellen "$suite" "$arbeit/archiv.sources" || return 1
  if ! mmdebstrap --variant="$variante" ${pakete:+--include="$pakete"} --quiet "$suite" "$wurzel" \
    "$arbeit/archiv.sources" > "$arbeit/mmdebstrap.log" 2>&1; then
    tail -n 30 "$arbeit/mmdebstrap.log"
    echo "mmdebstrap failed" >&2
    return 1
  fi
  mount -t proc proc "$wurzel/proc"
  mount --rbind /sys "$wurzel/sys"
  mount --rbind /dev "$wurzel/dev"
  cp /etc/resolv.conf "$wurzel/etc/resolv.conf" 2>/dev/null || true
}

# SPDX-License-Identifier: MIT
# Sourced by the tests that make a fresh Debian root with mmdebstrap.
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

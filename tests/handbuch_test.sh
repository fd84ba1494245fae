#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual page in both its variants, the Linux page and the Windows one
# (-rwindows=1, the HTML manual in the ZIP): mandoc -Tlint and groff -ww find
# nothing to say, lexgrog finds the name line that man's index reads, and
# every string of several words that a variant defines is set with its
# blanks (a string handed to a font macro unquoted is set word by word,
# without them).
# Exit 77 when groff, mandoc or lexgrog (man-db) is not installed.
#
#   handbuch_test.sh PAGE
set -euo pipefail
seite=$1
fehler() { echo "FAIL: $*" >&2; exit 1; }
for werkzeug in groff mandoc lexgrog; do
  command -v "$werkzeug" > /dev/null || { echo "SKIPPED: $werkzeug not installed (groff-base, mandoc, man-db)"; exit 77; }
done

# The page of a variant: mandoc knows no -r, so the register is set on top.
variante() {
  if [ "$1" = windows ]; then echo '.nr windows 1'; fi
  cat "$seite"
}

lexgrog "$seite" | grep -q ': "wertsieb - ' || fehler "lexgrog finds no name line: $(lexgrog "$seite" 2>&1)"

geprueft=0
for art in linux windows; do
  register=-rwindows=0
  [ "$art" = linux ] || register=-rwindows=1
  befund=$(variante "$art" | mandoc -Tlint 2>&1 || true)
  [ -z "$befund" ] || fehler "mandoc -Tlint, $art: $befund"
  befund=$(groff -man -ww -z "$register" "$seite" 2>&1)
  [ -z "$befund" ] || fehler "groff -ww, $art: $befund"

  # Every string's value in this variant, as groff holds it (.tm prints it
  # with escapes interpreted as far as copy mode does), then the page set on
  # one long line per paragraph without overstriking.
  text=$(groff -man -Tutf8 -P-cbou -rLL=1000n "$register" "$seite" 2>/dev/null | tr -s ' \n' '  ')
  for name in $(sed -n 's/^\.[[:space:]]*ds[[:space:]]\+\([[:alnum:]_]\+\).*/\1/p' "$seite" | sort -u); do
    wert=$( { cat "$seite"; printf '.tm WERT:\\*[%s]\n' "$name"; } |
      groff -man -Tutf8 -z "$register" 2>&1 | sed -n 's/^WERT://p')
    # Font changes and minus signs as the page sets them.
    wert=$(printf '%s' "$wert" | sed -e 's/\\f[BIRP]//g' -e 's/\\f(CR//g' -e 's/\\-/-/g' -e 's/\\(:a/ä/g')
    case "$wert" in *" "*) ;; *) continue ;; esac
    grep -q "$name" <(grep -v '^\.[[:space:]]*ds' "$seite") || continue
    grep -qF -- "$wert" <<< "$text" || fehler "$art: the string $name (\"$wert\") is not set with its blanks"
    geprueft=$((geprueft + 1))
  done
done
echo "both variants: no finding of mandoc or groff, the name line found, $geprueft strings of several words set whole"

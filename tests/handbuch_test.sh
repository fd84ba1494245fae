#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual page in both its variants, the Linux page and the Windows one
# (-rwindows=1, the HTML manual in the ZIP), each set by groff and by mandoc:
# - mandoc -Tlint and groff -ww find nothing to say, and lexgrog finds the
#   name line that man's index reads;
# - every string of several words that a variant defines is set with its
#   blanks (a string handed to a font macro unquoted is set word by word,
#   without them);
# - at 80 columns (groff's and mandoc's setting, and man's: man-db sets
#   the page 39/40 as wide as MANWIDTH, 78 at 80) no line is longer than 80
#   characters, no line has a gap
#   of several blanks that the same text set on one long line has not (the
#   gaps of justified text; the program's own blanks and a tag's indent are
#   the same at any width), no word is hyphenated, and no bold or italic
#   literal is broken across two lines;
# - the HTML has no typographic apostrophe and nothing bold and italic;
# with PROGRAM:
# - the banner, the syntax text, every message and the report lines of the
#   worked example, as PROGRAM prints them (each run here on a case that
#   gives it), stand in the page as whole lines, at 80 columns and on long
#   lines (a text too long for 80 columns broken only at its blanks), and
#   in the HTML with their blanks and apostrophes;
# - the worked example is the command and exactly what PROGRAM prints; in
#   the Windows variant as the command prompt shows it, with the prompt
#   before the command and, after an empty line, the exit status as
#   echo %ERRORLEVEL% prints it.
# Exit 77 when groff, mandoc, lexgrog (man-db) or perl is not installed.
#
#   handbuch_test.sh PAGE [PROGRAM]
set -euo pipefail
seite=$(realpath "$1")
programm=${2:+$(realpath "$2")}
fehler() { echo "FAIL: $*" >&2; exit 1; }
for werkzeug in groff mandoc lexgrog perl; do
  command -v "$werkzeug" > /dev/null || { echo "SKIPPED: $werkzeug not installed (groff-base, groff, mandoc, man-db, perl)"; exit 77; }
done
export LC_ALL=C.UTF-8
groff_html=
if echo | groff -Thtml > /dev/null 2>&1; then
  groff_html=ja
fi
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT

# The page of a variant: mandoc knows no -r, so the register is set on top.
variante() {
  if [ "$1" = windows ]; then echo '.nr windows 1'; fi
  cat "$seite"
}

lexgrog "$seite" | grep -q ': "wertsieb - ' || fehler "lexgrog finds no name line: $(lexgrog "$seite" 2>&1)"

# The program's texts, one a line, in UTF-8: each from a run of PROGRAM in
# a fresh folder on a case that prints it. The worked example as each
# variant shows it goes to $arbeit/beispiel-linux.txt and
# $arbeit/beispiel-windows.txt: the command, the console, and on Windows
# the exit status.
texte=$arbeit/texte.txt
: > "$texte"
if [ -n "$programm" ]; then
  erwartet=14 # four lines of the worked example, two of the syntax text, eight messages
  lauf() { # FOLDER ARGUMENTS...: the console of a run, in UTF-8
    local ordner=$arbeit/$1
    shift
    mkdir -p "$ordner"
    # The exit status is not looked at here: a message comes with 1 or 2.
    (
      cd "$ordner"
      "$@" 2> /dev/null || :
    ) | iconv -f latin1 -t utf-8
  }
  letzte() { grep -v '^$' | tail -n 1; } # a message: the last line
  lauf beispiel "$programm" werte.sample bericht.txt > "$arbeit/beispiel.txt"
  grep -v '^$' "$arbeit/beispiel.txt" > "$texte"
  status=0
  (cd "$arbeit/beispiel" && "$programm" werte.sample bericht.txt > /dev/null 2>&1) || status=$?
  { echo '$ wertsieb werte.sample bericht.txt'; cat "$arbeit/beispiel.txt"; } > "$arbeit/beispiel-linux.txt"
  prompt='C:\wertsieb>'
  { echo "${prompt}wertsieb.exe werte.sample bericht.txt"; cat "$arbeit/beispiel.txt"
    printf '\n%secho %%ERRORLEVEL%%\n%s\n' "$prompt" "$status"; } > "$arbeit/beispiel-windows.txt"
  # No arguments: the syntax text, then the message about the output file.
  lauf syntax "$programm" | sed '1,2d' | grep -v '^$' >> "$texte"
  lauf dieselbe "$programm" werte.sample werte.sample | letzte >> "$texte"
  echo 'meine Notizen' > "$arbeit/notiz.txt"
  lauf kein_bericht "$programm" werte.sample ../notiz.txt | letzte >> "$texte"
  if command -v flock > /dev/null; then
    lauf belegt flock ../notiz.txt "$programm" werte.sample ../notiz.txt | letzte >> "$texte"
  else
    echo "SKIPPED: no flock(1); the message of a locked output file is not compared"
    erwartet=$((erwartet - 1))
  fi
  if [ -w /dev/full ]; then
    lauf schreiben "$programm" werte.sample /dev/full | letzte >> "$texte"
  else
    echo "SKIPPED: no /dev/full; the message of a failed write is not compared"
    erwartet=$((erwartet - 1))
  fi
  lauf oeffnen "$programm" fehlt.log bericht.txt | letzte >> "$texte"
  mkdir -p "$arbeit/lesen/verzeichnis"
  lauf lesen "$programm" verzeichnis bericht.txt | letzte >> "$texte"
  mkdir -p "$arbeit/demo/werte.sample"
  lauf demo "$programm" | sed -n 4p >> "$texte"
  [ "$(grep -c . "$texte")" -eq "$erwartet" ] || fehler "the program gave not its $erwartet texts: $(cat "$texte")"
fi

# Checks one setting of the page (plain text, one line per rendered line)
# against its setting on long lines, and the program's texts against both.
#   pruefe_satz NAME SET_AT_80 SET_LONG OVERSTRUCK_AT_80
pruefe_satz() {
  perl -CSD -e '
    use strict; use warnings;
    my ($name, $schmal, $breit, $roh, $texte, $beispiel) = @ARGV;
    sub lies { my ($datei) = @_; open(my $f, "<:encoding(UTF-8)", $datei) or die "$datei: $!";
               my @z = map { chomp; $_ } <$f>; close $f; return @z; }
    my @schmal = lies($schmal);
    my @breit = map { my $z = $_; $z =~ s/^\s+|\s+$//g; $z } lies($breit);
    my $breit_text = join("\n", @breit);
    my @fehler;
    for my $i (0 .. $#schmal) {
      my $z = $schmal[$i];
      push @fehler, "line " . ($i + 1) . " has " . length($z) . " columns: $z" if length($z) > 80;
      (my $inhalt = $z) =~ s/^\s+|\s+$//g;
      # The header and the footer are set in three parts of the line.
      next if $inhalt =~ /WERTSIEB\(1\)/;
      # A word hyphenated at the line end (groff sets the hyphen as U+2010).
      push @fehler, "line " . ($i + 1) . " ends in a hyphenated word: $z" if $inhalt =~ /\x{2010}$/;
      if ($inhalt =~ /\S {2,}\S/ && index($breit_text, $inhalt) < 0) {
        push @fehler, "line " . ($i + 1) . " has a gap that the long setting has not: $z";
      }
    }
    # Bold (c\bc) and italic (_\bc) characters: a literal must not go on
    # in the next line in the same font, unless no line could hold it. A
    # heading (set left of the text) is bold on its own.
    my @art;
    for my $z (lies($roh)) {
      my @zeichen;
      while ($z =~ /\G(?:(.)\x08(\1)|_\x08(.)|(.))/gs) {
        if (defined $2) { push @zeichen, [$1, "fett"]; }
        elsif (defined $3) { push @zeichen, [$3, "kursiv"]; }
        else { push @zeichen, [$4, ""]; }
      }
      my @sichtbar = grep { $_->[0] !~ /\s/ } @zeichen;
      my $text = join("", map { $_->[0] } @zeichen);
      my ($einzug) = $text =~ /^(\s*)/;
      my ($vorn, $hinten) = ("", "");
      # The part of the literal in this line: its blanks are in no font.
      for my $c (@zeichen) {
        last unless $c->[0] =~ /\s/ || ($c->[1] ne "" && $c->[1] eq $sichtbar[0][1]);
        $vorn .= $c->[0];
      }
      for my $c (reverse @zeichen) {
        last unless $c->[0] =~ /\s/ || ($c->[1] ne "" && $c->[1] eq $sichtbar[-1][1]);
        $hinten = $c->[0] . $hinten;
      }
      push @art, [@sichtbar ? $sichtbar[0][1] : "", @sichtbar ? $sichtbar[-1][1] : "", $text,
                  length($einzug) < 7, $vorn, $hinten];
    }
    for my $i (0 .. $#art - 1) {
      my ($ende, $anfang) = ($art[$i][1], $art[$i + 1][0]);
      next if $art[$i][3] && $art[$i][2] =~ /\S/;
      (my $stueck = $art[$i][5] . " " . $art[$i + 1][4]) =~ s/^\s+|\s+$//g;
      $stueck =~ s/\s+/ /g;
      if ($ende ne "" && $ende eq $anfang && length($stueck) <= 73) {
        push @fehler, "a $ende literal broken across lines " . ($i + 1) . " and " . ($i + 2) . ":\n  $art[$i][2]\n  $art[$i + 1][2]";
      }
    }
    # A text stands as a whole line, or, when longer than the 73 columns of
    # an indented line, as lines that join with one blank to it.
    sub steht {
      my ($text, @zeilen) = @_;
      for my $i (0 .. $#zeilen) {
        my $stueck = "";
        for my $j ($i .. $#zeilen) {
          $stueck = $j == $i ? $zeilen[$j] : "$stueck $zeilen[$j]";
          return $j == $i || length($text) > 73 if $stueck eq $text;
          last if index($text, $stueck) != 0;
        }
      }
      return 0;
    }
    my @s = map { my $z = $_; $z =~ s/^\s+|\s+$//g; $z } @schmal;
    for my $text (lies($texte)) {
      push @fehler, "not set whole on long lines: $text" unless steht($text, @breit);
      push @fehler, "not set whole at 80 columns: $text" unless steht($text, @s);
    }
    if ($beispiel ne "") {
      my @soll = map { my $z = $_; $z =~ s/\s+$//; $z } lies($beispiel);
      my $soll = join("\n", @soll);
      my $ist = join("\n", map { my $z = $_; $z =~ s/^\s+//; $z =~ s/\s+$//; $z } @schmal);
      push @fehler, "the worked example is not the command and its console, line for line:\n$soll"
        if index($ist, $soll) < 0;
    }
    if (@fehler) { print STDERR "FAIL: $name: $_\n" for @fehler; exit 1; }
  ' "$1" "$2" "$3" "$4" "$texte" "${5:-}"
}

# The HTML as a browser shows it: tags out, entities in, non-breaking
# spaces as blanks; a display (<pre>) line for line without blanks at the
# ends of its lines, white space elsewhere one blank, and a line break
# (<br>, which newer groff sets a display with) or a paragraph's end a new
# line.
html_text() {
  perl -CSD -0777 -ne '
    sub entities { my ($t) = @_; $t =~ s/<[^>]*>//g;
      $t =~ s/&nbsp;|&#160;|&#xA0;|&#x00A0;|\x{A0}/ /gi;
      $t =~ s/&#(\d+);/chr($1)/ge; $t =~ s/&#x([0-9a-f]+);/chr(hex($1))/gie;
      my %name = (quot => "\"", apos => "\x27", lt => "<", gt => ">", auml => "\x{E4}", ouml => "\x{F6}",
                  uuml => "\x{FC}", Auml => "\x{C4}", Ouml => "\x{D6}", Uuml => "\x{DC}", szlig => "\x{DF}",
                  Iacute => "\x{CD}", ndash => "\x{2013}", bdquo => "\x{201E}", ldquo => "\x{201C}",
                  bull => "\x{2022}", copy => "\x{A9}", rsquo => "\x{2019}");
      $t =~ s/&([A-Za-z]+);/exists $name{$1} ? $name{$1} : "&$1;"/ge; $t =~ s/&amp;/&/g;
      return $t; }
    my $aus = "";
    for my $teil (split /(<pre\b.*?<\/pre>)/s) {
      if ($teil =~ /^<pre/) { my $t = entities($teil); $t =~ s/[ \t]+$//mg; $aus .= "\n$t\n"; }
      else { (my $t = $teil) =~ s/<br\s*\/?>|<\/?p\b[^>]*>/\x{1}/gi; $t = entities($t); $t =~ s/\s+/ /g;
             $t =~ s/ ?\x{1} ?/\n/g; $aus .= $t; }
    }
    print $aus;'
}

pruefe_html() { # NAME HTML VARIANT
  local name=$1 html=$2 art=$3
  if grep -q -e $'\u2019' -e '&rsquo;' -e '&#8217;' -e '&#x2019;' "$html"; then
    fehler "$name: a typographic apostrophe: $(grep -m 3 -e $'\u2019' -e '&rsquo;' -e '&#8217;' -e '&#x2019;' "$html")"
  fi
  # One font for a literal: never bold and italic at once.
  if grep -q -e '<b><i>' -e '<i><b>' "$html"; then
    fehler "$name: bold italic: $(grep -m 3 -e '<b><i>' -e '<i><b>' "$html")"
  fi
  html_text < "$html" > "$arbeit/html.txt"
  tr '\n' ' ' < "$arbeit/html.txt" > "$arbeit/html-zeile.txt"
  while IFS= read -r text; do
    grep -qF -- "$text" "$arbeit/html-zeile.txt" || fehler "$name: not in the HTML as printed: $text"
  done < "$texte"
  if [ -n "$programm" ]; then
    perl -CSD -0777 -e '
      open(my $f, "<:encoding(UTF-8)", $ARGV[0]) or die; my $html = <$f>;
      open($f, "<:encoding(UTF-8)", $ARGV[1]) or die; my $beispiel = <$f>;
      $beispiel =~ s/[ \t]+$//mg;
      exit(index($html, $beispiel) < 0 ? 1 : 0);
    ' "$arbeit/html.txt" "$arbeit/beispiel-$art.txt" ||
      fehler "$name: the worked example is not the command and its console, line for line"
  fi
}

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

  # The settings a reader sees: groff's at 80 columns, man's at
  # MANWIDTH=80 (a line length of 78), mandoc's at 80 columns, each beside
  # the same renderer's setting on long lines.
  g=$arbeit/groff-$art
  groff -man -Tutf8 -P-c -rLL=80n -rLT=80n "$register" "$seite" > "$g.roh" 2>/dev/null
  sed 's/.\x08//g' "$g.roh" > "$g.80"
  groff -man -Tutf8 -P-c -rLL=78n -rLT=78n "$register" "$seite" > "$g.man.roh" 2>/dev/null
  sed 's/.\x08//g' "$g.man.roh" > "$g.man.80"
  groff -man -Tutf8 -P-cbou -rLL=1000n -rLT=1000n "$register" "$seite" > "$g.lang" 2>/dev/null
  m=$arbeit/mandoc-$art
  variante "$art" | mandoc -Tutf8 -Owidth=80 > "$m.roh"
  sed 's/.\x08//g' "$m.roh" > "$m.80"
  variante "$art" | mandoc -Tutf8 -Owidth=1000 | sed 's/.\x08//g' > "$m.lang"
  beispiel=
  [ -z "$programm" ] || beispiel=$arbeit/beispiel-$art.txt
  pruefe_satz "groff, $art" "$g.80" "$g.lang" "$g.roh" "$beispiel" || exit 1
  pruefe_satz "man (MANWIDTH=80), $art" "$g.man.80" "$g.lang" "$g.man.roh" "$beispiel" || exit 1
  pruefe_satz "mandoc, $art" "$m.80" "$m.lang" "$m.roh" "$beispiel" || exit 1

  variante "$art" | mandoc -Thtml > "$m.html"
  pruefe_html "mandoc -Thtml, $art" "$m.html" "$art"
  # groff's HTML device is in the package groff, not in groff-base; the
  # Windows ZIP's manual is made with it.
  if [ -n "$groff_html" ]; then
    groff -man -Thtml "$register" "$seite" > "$g.html" 2>/dev/null
    pruefe_html "groff -Thtml, $art" "$g.html" "$art"
  fi
done
if [ -z "$groff_html" ]; then
  echo "SKIPPED: groff's HTML (no HTML device: the package groff is not installed, only groff-base)"
fi
echo "both variants: no finding of mandoc or groff, the name line found, $geprueft strings of several words set whole"
echo "both variants, groff, man and mandoc: at most 80 columns, no gaps of justified text, no hyphenation, no literal broken, no typographic apostrophe and no bold italic in the HTML"
if [ -n "$programm" ]; then
  echo "the program's $(wc -l < "$texte") texts set whole at 80 columns, on long lines and in the HTML; the worked example as the program prints it, on Windows in the command prompt with its exit status"
else
  echo "SKIPPED: no PROGRAM given: the program's texts and the worked example are not compared"
fi

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plants one fault at a time in the sources and asks the tests to find it.

Each mutant changes one operator, constant or statement in one source file:
the file is changed in place, the build folder rebuilt and the test command
run; the file is restored afterwards, also on Ctrl-C or an error. A mutant
that does not build is counted apart; one that builds and passes the tests
survives. Comments, strings, character literals and preprocessor lines are
never changed. Lines that only the Windows build compiles (inside
#ifdef _WIN32, or the #else of #ifndef _WIN32) are planted only with
--windows, and then only they.

  python3 tools/mutanten.py [--sample N --seed S] [--build DIR] [--test CMD]
                            [--windows] [--list] FILE...

The results go line by line as JSON to BUILD/mutanten/ergebnis.jsonl; the
end of the run lists the counts per file and every survivor.
"""

import argparse
import json
import os
import random
import re
import signal
import subprocess
import sys
import time

# (name, pattern, replacement); a pattern matches code only (see code_maske).
# The lookarounds keep an operator from matching inside a longer one.
ERSETZUNGEN = [
    ("==", r"(?<![=!<>])==(?!=)", "!="),
    ("!=", r"!=", "=="),
    ("<=", r"(?<![<])<=", "<"),
    (">=", r"(?<![>-])>=", ">"),
    ("<", r"(?<![<\w:])<(?![<=:\w])", "<="),  # only a comparison: blanks around
    (">", r"(?<=\s)>(?=\s)", ">="),
    ("&&", r"&&", "||"),
    ("||", r"\|\|", "&&"),
    ("+", r"(?<=\s)\+(?=\s)", "-"),
    ("-", r"(?<=\s)-(?=\s)", "+"),
    ("+=", r"\+=", "-="),
    ("-=", r"-=", "+="),
    ("++", r"\+\+", "--"),
    ("--", r"(?<![-])--(?![-])", "++"),
    ("*", r"(?<=\s)\*(?=\s)", "/"),
    ("/", r"(?<=\s)/(?=\s)", "*"),
    ("%", r"(?<=\s)%(?=\s)", "*"),
    ("!", r"!(?!=)", ""),
    ("true", r"\btrue\b", "false"),
    ("false", r"\bfalse\b", "true"),
    ("break", r"\bbreak;", "continue;"),
    ("continue", r"\bcontinue;", "break;"),
]
ZAHL = re.compile(r"(?<![\w.])(\d+)(?![\w.])")
ANWEISUNG = re.compile(r"^(\+\+|--)?[\w:]+(\.|->|\[|\(|\s*[-+*/|&]?=\s|\+\+|--)")
WINDOWS_MAKRO = re.compile(r"^\s*#\s*(ifdef|ifndef|if)\b(.*)$")


def code_maske(text):
    """For every character: True where it is code, not comment or literal."""
    maske = [True] * len(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            ende = text.find("\n", i)
            ende = n if ende < 0 else ende
        elif text.startswith("/*", i):
            ende = text.find("*/", i + 2)
            ende = n if ende < 0 else ende + 2
        elif c in "\"'":
            ende = i + 1
            while ende < n and text[ende] != c:
                ende += 2 if text[ende] == "\\" else 1
            ende = min(ende + 1, n)
        else:
            i += 1
            continue
        for j in range(i, ende):
            maske[j] = False
        i = ende
    return maske


def zeilenarten(zeilen):
    """Per line: 'praepro' (a preprocessor line), 'windows' (only the
    Windows build compiles it), 'andere' (only the others do) or 'alle'."""
    arten = []
    stapel = []  # per open #if: 'windows', 'andere' or None (not about _WIN32)
    for zeile in zeilen:
        kopf = WINDOWS_MAKRO.match(zeile)
        befehl = re.match(r"^\s*#\s*(\w+)", zeile)
        if kopf:
            art, bedingung = kopf.groups()
            zweig = None
            if "_WIN32" in bedingung:
                negiert = art == "ifndef" or "!" in bedingung
                zweig = "andere" if negiert else "windows"
            stapel.append(zweig)
        elif befehl and befehl.group(1) in ("else", "elif") and stapel:
            zweig = stapel[-1]
            stapel[-1] = {"windows": "andere", "andere": "windows"}.get(zweig)
        elif befehl and befehl.group(1) == "endif" and stapel:
            stapel.pop()
        if befehl:
            arten.append("praepro")
        elif "windows" in stapel:
            arten.append("windows")
        elif "andere" in stapel:
            arten.append("andere")
        else:
            arten.append("alle")
    return arten


def mutanten_der_datei(pfad, windows):
    with open(pfad, encoding="latin-1") as f:
        text = f.read()
    maske = code_maske(text)
    zeilen = text.split("\n")
    arten = zeilenarten(zeilen)
    gesucht = ("windows",) if windows else ("alle", "andere")
    ergebnis = []
    anfang = 0
    for nummer, zeile in enumerate(zeilen, 1):
        art = arten[nummer - 1]
        if art in gesucht and zeile.strip():
            code = "".join(z if maske[anfang + k] else " " for k, z in enumerate(zeile))
            for name, muster, ersatz in ERSETZUNGEN:
                for treffer in re.finditer(muster, code):
                    ergebnis.append((pfad, nummer, anfang + treffer.start(), anfang + treffer.end(), ersatz, name))
            for treffer in ZAHL.finditer(code):
                wert = int(treffer.group(1))
                neu = "1" if wert == 0 else str(wert + 1)
                ergebnis.append((pfad, nummer, anfang + treffer.start(), anfang + treffer.end(), neu, "Zahl"))
            # A whole statement left out: an assignment, a call or a step,
            # not a declaration (which would not build without it).
            stripped = code.strip()
            if stripped.endswith(";") and ANWEISUNG.match(stripped) and code.count("(") == code.count(")"):
                start = anfang + len(zeile) - len(zeile.lstrip())
                ende = anfang + len(code.rstrip())
                ergebnis.append((pfad, nummer, start, ende, "", "Anweisung weg"))
        anfang += len(zeile) + 1
    return text, ergebnis


def lauf(befehl, zeitgrenze, ausgabe):
    """Runs a shell command in its own process group; True when it exits 0."""
    with open(ausgabe, "w") as log:
        proz = subprocess.Popen(befehl, shell=True, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            return proz.wait(timeout=zeitgrenze) == 0
        except subprocess.TimeoutExpired:
            os.killpg(proz.pid, signal.SIGKILL)
            proz.wait()
            return False


def main():
    teiler = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    teiler.add_argument("dateien", nargs="+")
    teiler.add_argument("--build", default="build")
    teiler.add_argument("--test", default=None,
                        help="test command, exit 0 = no fault found (default: ctest of the build folder)")
    teiler.add_argument("--sample", type=int, default=0, help="plant N mutants chosen at random")
    teiler.add_argument("--seed", type=int, default=1)
    teiler.add_argument("--windows", action="store_true", help="only the lines that only Windows compiles")
    teiler.add_argument("--timeout", type=int, default=900, help="seconds for the test command")
    teiler.add_argument("--list", action="store_true", help="only list the mutants")
    args = teiler.parse_args()

    test = args.test or f"ctest --test-dir {args.build} -j2 --stop-on-failure --timeout 120"
    bau = f"cmake --build {args.build} -j2"

    texte = {}
    alle = []
    for pfad in args.dateien:
        texte[pfad], mutanten = mutanten_der_datei(pfad, args.windows)
        alle.extend(mutanten)
    auswahl = alle
    if args.sample and args.sample < len(alle):
        auswahl = random.Random(args.seed).sample(alle, args.sample)
        auswahl.sort(key=lambda m: (args.dateien.index(m[0]), m[2]))
    if args.list:
        for pfad, nummer, start, ende, ersatz, name in auswahl:
            zeile = texte[pfad].split("\n")[nummer - 1]
            spalte = start - (texte[pfad].rfind("\n", 0, start) + 1) + 1
            print(f"{pfad}:{nummer}:{spalte}: {name}: {zeile.strip()}  ->  {ersatz!r}")
        print(f"{len(auswahl)} of {len(alle)} mutants")
        return 0

    ordner = os.path.join(args.build, "mutanten")
    os.makedirs(ordner, exist_ok=True)
    ergebnisdatei = os.path.join(ordner, "ergebnis.jsonl")
    zaehler = {}
    ueberlebende = []

    def zurueck():
        for pfad, text in texte.items():
            with open(pfad, "w", encoding="latin-1", newline="") as f:
                f.write(text)

    signal.signal(signal.SIGTERM, lambda *_: sys.exit(130))
    try:
        with open(ergebnisdatei, "a") as ergebnis:
            for i, (pfad, nummer, start, ende, ersatz, name) in enumerate(auswahl, 1):
                text = texte[pfad]
                with open(pfad, "w", encoding="latin-1", newline="") as f:
                    f.write(text[:start] + ersatz + text[ende:])
                beginn = time.time()
                if not lauf(bau, 900, os.path.join(ordner, "bau.log")):
                    status = "did not compile"
                elif lauf(test, args.timeout, os.path.join(ordner, "test.log")):
                    status = "survived"
                else:
                    status = "killed"
                zurueck()
                zeile = text.split("\n")[nummer - 1].strip()
                spalte = start - (text.rfind("\n", 0, start) + 1) + 1
                eintrag = {"file": pfad, "line": nummer, "column": spalte, "operator": name, "code": zeile,
                           "replaced": text[start:ende], "by": ersatz, "status": status,
                           "seconds": round(time.time() - beginn, 1), "seed": args.seed}
                ergebnis.write(json.dumps(eintrag, ensure_ascii=False) + "\n")
                ergebnis.flush()
                z = zaehler.setdefault(pfad, {"planted": 0, "did not compile": 0, "killed": 0, "survived": 0})
                z["planted"] += 1
                z[status] += 1
                if status == "survived":
                    ueberlebende.append(eintrag)
                print(f"[{i}/{len(auswahl)}] {pfad}:{nummer} {name}: {status}", flush=True)
    finally:
        zurueck()
        # Rebuild the restored sources, so the build folder is the tree's again.
        lauf(bau, 900, os.path.join(ordner, "bau.log"))

    print("\nfile: planted / did not compile / killed / survived")
    for pfad, z in zaehler.items():
        print(f"  {pfad}: {z['planted']} / {z['did not compile']} / {z['killed']} / {z['survived']}")
    print("\nsurvivors:")
    for e in ueberlebende:
        print(f"  {e['file']}:{e['line']}:{e['column']}: {e['code']}   [{e['replaced']!r} -> {e['by']!r}]")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plants one fault at a time in the sources and asks the tests to find it.

Each mutant changes one operator, constant, condition, return value or
statement in one source file. The tree itself is never changed: every worker
has its own copy of the tracked files (BUILD/mutanten/wN/quelle) and its own
build folder (BUILD/mutanten/wN/bau, configured once with the cache options
of BUILD, or with --configure). A worker plants the mutant in its copy,
rebuilds, runs the tests and restores the copy. A mutant that does not build
is counted apart; one that builds and passes the tests survives. Comments,
strings, character literals and preprocessor lines are never changed. Lines
that only the Windows build compiles (the system file *_windows.cpp, and
anything inside #ifdef _WIN32 or the #else of #ifndef _WIN32) are planted
only with --windows, and then only they; the other system files' lines
(*_posix.cpp) only without it.

  python3 tools/mutanten.py [--build DIR] [--jobs N] [--timeout S] [--test CMD]
                            [--sample N --seed S] [--windows] [--list] FILE...

Every result goes as a JSON line to BUILD/mutanten/ergebnis.jsonl, with the
file, line, column, the line's text and the changed line. A run skips every
mutant recorded there whose line is unchanged, so a stopped run goes on where
it stopped; survivors that are not judged are planted again. The judged
survivors are in tools/mutanten_urteile.txt; a survivor that is not there
makes the run end with status 1.
"""

import argparse
import hashlib
import json
import os
import queue
import random
import re
import shlex
import shutil
import signal
import subprocess
import sys
import threading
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
ZAHL = re.compile(r"(?<![\w.])(0[xX][0-9a-fA-F]+|\d+)([uUlL]*)(?![\w.])")
# A statement that declares a name: left out, it would not build.
DEKLARATION = re.compile(r"^(?!(return|delete|throw|goto|case|else|do)\b)(?:[\w:]+(?:<[^;]*?>)?[\s*&]+)+\w+\s*(=|\{|\(|;|\[)")
STEUERWORT = re.compile(r"\b(if|while|for|switch)\s*\(")
AUFRUF = re.compile(r"^(!\s*)?([\w:]+(?:(?:\.|->)[\w]+)*)\s*\(")
WINDOWS_MAKRO = re.compile(r"^\s*#\s*(ifdef|ifndef|if)\b(.*)$")
STANDARD_AUSSER = ("packages_rebuild|lintian|install_and_package|source_release|readme|tarball|zip_package|rpm|debian"
                   "|man_page|alone_in_an_empty_root")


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


# The system files: each build compiles the one for its system only.
SYSTEMDATEI = re.compile(r"_(windows|posix)\.cpp$")


def zeilenarten(zeilen, pfad=""):
    """Per line: 'praepro' (a preprocessor line), 'windows' (only the
    Windows build compiles it), 'andere' (only the others do) or 'alle'."""
    arten = []
    system = SYSTEMDATEI.search(pfad)
    # per open #if: 'windows', 'andere' or None (not about _WIN32); a system
    # file is one such branch as a whole.
    stapel = [{"windows": "windows", "posix": "andere"}[system.group(1)]] if system else []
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


def schliessende(code, auf):
    """Index of the parenthesis that closes the one at `auf`, or -1."""
    tiefe = 0
    for i in range(auf, len(code)):
        if code[i] in "([{":
            tiefe += 1
        elif code[i] in ")]}":
            tiefe -= 1
            if tiefe == 0:
                return i
    return -1


def ist_zuweisung(code, i):
    """Whether the '=' at i assigns (not ==, !=, <=, >=)."""
    vor = code[i - 1] if i > 0 else ""
    nach = code[i + 1] if i + 1 < len(code) else ""
    return nach != "=" and vor not in "=!<>"


def abschnitte(code, anfang, ende):
    """The parts of code[anfang:ende] at its own depth between separators
    (, ; ? : =), each as (start, end), blanks trimmed; nested groups are
    handled by the caller."""
    teile = []
    tiefe = 0
    start = anfang
    i = anfang
    while i < ende:
        c = code[i]
        if c in "([":
            tiefe += 1
        elif c in ")]":
            tiefe -= 1
        elif tiefe <= 0 and (c in ",;?{}" or (c == ":" and code[i - 1:i + 1] != "::" and code[i:i + 2] != "::")
                             or (c == "=" and ist_zuweisung(code, i))):
            teile.append((start, i))
            start = i + 1
        i += 1
    teile.append((start, ende))
    ergebnis = []
    for a, e in teile:
        while a < e and code[a] == " ":
            a += 1
        while e > a and code[e - 1] == " ":
            e -= 1
        if code.startswith("return ", a):
            a += len("return ")
        if a < e:
            ergebnis.append((a, e))
    return ergebnis


def teile_an(code, a, e, operator):
    """Splits code[a:e] at `operator` on its own depth: [(start, end)], the
    operands with blanks trimmed, and the operators' positions."""
    operanden, stellen = [], []
    tiefe = 0
    start = a
    i = a
    while i < e:
        c = code[i]
        if c in "([{":
            tiefe += 1
        elif c in ")]}":
            tiefe -= 1
        elif tiefe == 0 and code.startswith(operator, i):
            operanden.append((start, i))
            stellen.append(i)
            start = i + len(operator)
            i += len(operator)
            continue
        i += 1
    operanden.append((start, e))
    getrimmt = []
    for s, t in operanden:
        while s < t and code[s] == " ":
            s += 1
        while t > s and code[t - 1] == " ":
            t -= 1
        getrimmt.append((s, t))
    return getrimmt, stellen


def gruppen(code):
    """Every parenthesised group of the line, and the line itself: (a, e)."""
    ergebnis = [(0, len(code))]
    for i, c in enumerate(code):
        if c == "(":
            zu = schliessende(code, i)
            ergebnis.append((i + 1, zu if zu >= 0 else len(code)))
    return ergebnis


def bedingungsmutanten(code):
    """(start, end, replacement, name) in the line's code: conditions negated
    or dropped, and a call's result ignored where it is a condition."""
    ergebnis = []
    bedingungen = []  # the operands that are conditions
    # if/while/for/switch: the condition negated (for: the middle part).
    for treffer in STEUERWORT.finditer(code):
        auf = treffer.end() - 1
        zu = schliessende(code, auf)
        if zu < 0 or treffer.group(1) == "switch":
            continue
        a, e = auf + 1, zu
        if treffer.group(1) == "for":
            teile = code[a:e].split(";")
            if len(teile) != 3 or not teile[1].strip() or ":" in code[a:e].replace("::", ""):
                continue
            a = a + len(teile[0]) + 1
            e = a + len(teile[1])
        while a < e and code[a] == " ":
            a += 1
        while e > a and code[e - 1] == " ":
            e -= 1
        ergebnis.append((a, e, "!(" + code[a:e] + ")", "Bedingung negiert"))
        bedingungen.append((a, e))
    # ?: the condition negated: back from the '?' to the start of its part.
    for frage in [i for i, c in enumerate(code) if c == "?"]:
        tiefe = 0
        i = frage - 1
        while i >= 0:
            c = code[i]
            if c in ")]}":
                tiefe += 1
            elif c in "([{":
                if tiefe == 0:
                    break
                tiefe -= 1
            elif tiefe == 0 and (c in ",;" or (c == "=" and ist_zuweisung(code, i))):
                break
            i -= 1
        a, e = i + 1, frage
        if code.startswith(" return ", a - 1) or code[a:].lstrip().startswith("return "):
            a = code.index("return", a) + len("return")
        while a < e and code[a] == " ":
            a += 1
        while e > a and code[e - 1] == " ":
            e -= 1
        if a < e:
            ergebnis.append((a, e, "!(" + code[a:e] + ")", "Bedingung negiert"))
            bedingungen.append((a, e))
    # a && b and a || b: each operand left out, || first (it binds weaker).
    for ga, ge in gruppen(code):
        for a, e in abschnitte(code, ga, ge):
            oder, oder_stellen = teile_an(code, a, e, "||")
            stufen = [(oder, oder_stellen, "||")]
            for oa, oe in oder:
                stufen.append(teile_an(code, oa, oe, "&&") + ("&&",))
            for operanden, stellen, operator in stufen:
                if len(operanden) < 2:
                    continue
                for k, (s, t) in enumerate(operanden):
                    if k + 1 < len(operanden):
                        weg_a, weg_e = s, operanden[k + 1][0]
                    else:
                        weg_a, weg_e = operanden[k - 1][1], t
                    ergebnis.append((weg_a, weg_e, "", f"{operator}-Teil weg"))
                    bedingungen.append((s, t))
    # A call that is a condition: called, its result not looked at.
    gesehen = set()
    for a, e in bedingungen:
        while a < e and code[a] == "(" and schliessende(code, a) == e - 1:
            a, e = a + 1, e - 1
        treffer = AUFRUF.match(code[a:e])
        if not treffer or treffer.group(2) in ("if", "while", "for", "return", "sizeof"):
            continue
        s = a + (len(treffer.group(1)) if treffer.group(1) else 0)
        auf = a + treffer.end() - 1
        if schliessende(code, auf) != e - 1 or (s, e) in gesehen:
            continue
        gesehen.add((s, e))
        for wert in ("true", "false"):
            ergebnis.append((s, e, f"({code[s:e]}, {wert})", "Ergebnis ignoriert"))
    return ergebnis


def mutanten_der_datei(pfad, text, windows):
    """Every mutant of the file: dicts with the file, line, column, the
    stretch of text replaced, the replacement and the operator's name."""
    maske = code_maske(text)
    zeilen = text.split("\n")
    arten = zeilenarten(zeilen, pfad)
    gesucht = ("windows",) if windows else ("alle", "andere")
    anfaenge = []
    anfang = 0
    for zeile in zeilen:
        anfaenge.append(anfang)
        anfang += len(zeile) + 1
    codes = ["".join(z if maske[anfaenge[n] + k] else " " for k, z in enumerate(zeile))
             for n, zeile in enumerate(zeilen)]
    ergebnis = []

    def neu(nummer, start, ende, ersatz, name, bis=None):
        ergebnis.append({"file": pfad, "line": nummer, "last": bis or nummer, "start": start, "end": ende,
                         "by": ersatz, "operator": name})

    vorige = ""  # the code of the last line with code
    for nummer, zeile in enumerate(zeilen, 1):
        art = arten[nummer - 1]
        code = codes[nummer - 1]
        basis = anfaenge[nummer - 1]
        if art not in gesucht or not code.strip():
            if art == "praepro" or code.strip():
                vorige = code.strip() if art != "praepro" else vorige
            continue
        for name, muster, ersatz in ERSETZUNGEN:
            for treffer in re.finditer(muster, code):
                neu(nummer, basis + treffer.start(), basis + treffer.end(), ersatz, name)
        # Every integer constant moved by one both ways.
        for treffer in ZAHL.finditer(code):
            ziffern, endung = treffer.groups()
            wert = int(ziffern, 0) if not re.match(r"^0\d", ziffern) else int(ziffern, 8)
            for schritt in (-1, 1):
                anders = wert + schritt
                if anders < 0:
                    neu_text = "-1"
                elif ziffern.lower().startswith("0x"):
                    # As many digits as before, in the same case.
                    art = "x" if ziffern[2:].islower() else "X"
                    neu_text = ziffern[:2] + format(anders, f"0{len(ziffern) - 2}{art}") + endung
                else:
                    neu_text = str(anders) + endung
                neu(nummer, basis + treffer.start(), basis + treffer.end(), neu_text, f"Zahl {schritt:+d}")
        for a, e, ersatz, name in bedingungsmutanten(code):
            neu(nummer, basis + a, basis + e, ersatz, name)
        stripped = code.strip()
        # return x: !x, 0 and x + 1 (what does not fit the type will not build).
        rueckgabe = re.match(r"^return\s+(.+?)\s*;$", stripped)
        if rueckgabe and not rueckgabe.group(1).startswith("{"):
            wert = rueckgabe.group(1)
            a = basis + code.index(wert, code.index("return") + len("return"))
            e = a + len(wert)
            if not re.match(r"^(true|false|nullptr|-?\d+|-?0[xX][0-9a-fA-F]+)$", wert):
                if not wert.startswith("!"):
                    neu(nummer, a, e, f"!({wert})", "return !x")
                neu(nummer, a, e, "0", "return 0")
                neu(nummer, a, e, f"({wert}) + 1", "return x + 1")
        # A whole statement left out: any that begins on this line, save a
        # declaration (which would not build without it) and a return with a
        # value.
        beginnt = vorige == "" or vorige.endswith((";", "{", "}", ":")) or re.match(
            r"^(\}\s*)?(else|do)\b|^(if|for|while)\b.*\)$", vorige)
        if (beginnt and not stripped.startswith(("}", "{", "case ", "default", "return ", "public", "private"))
                and not DEKLARATION.match(stripped) and not re.match(r"^(if|for|while|switch|else|do)\b", stripped)):
            bis = nummer
            offen = 0
            stueck = code
            klammern = 0
            while True:
                offen += stueck.count("(") - stueck.count(")")
                klammern += stueck.count("{") - stueck.count("}")
                if klammern != 0:
                    bis = 0  # a function's head, not a statement
                    break
                if offen == 0 and stueck.rstrip().endswith(";"):
                    break
                if bis >= len(zeilen) or arten[bis] != art:
                    bis = 0
                    break
                bis += 1
                stueck = codes[bis - 1]
            if bis:
                start = basis + len(code) - len(code.lstrip())
                ende = anfaenge[bis - 1] + len(codes[bis - 1].rstrip())
                # Its line breaks stay, so every line after it keeps its number.
                neu(nummer, start, ende, "\n" * (bis - nummer), "Anweisung weg", bis)
        vorige = stripped
    # The same changed text from two operators is one mutant.
    einmal = {}
    for m in ergebnis:
        schluessel = (m["line"], m["last"], text[:m["start"]] + m["by"] + text[m["end"]:])
        einmal.setdefault(schluessel, m)
    ergebnis = sorted(einmal.values(), key=lambda m: (m["start"], m["end"], m["by"]))
    # What a judgment and a result are matched on: the line's text (as
    # often as it occurs before in the file) and the changed text.
    gezaehlt = {}
    vorkommen = []
    for zeile in zeilen:
        gezaehlt[zeile.strip()] = gezaehlt.get(zeile.strip(), 0) + 1
        vorkommen.append(gezaehlt[zeile.strip()])
    for m in ergebnis:
        von, bis = m["line"], m["last"]
        alt = zeilen[von - 1:bis]
        neu_text = (text[:m["start"]] + m["by"] + text[m["end"]:])[anfaenge[von - 1]:]
        neu_zeilen = neu_text.split("\n")[:bis - von + 1]
        m["code"] = " ".join(z.strip() for z in alt)
        m["mutated"] = " ".join(z.strip() for z in neu_zeilen).strip()
        m["occurrence"] = vorkommen[von - 1]
        m["column"] = m["start"] - anfaenge[von - 1] + 1
        m["replaced"] = text[m["start"]:m["end"]]
    return ergebnis


def normal(text):
    return " ".join(text.split())


def schluessel(m):
    return (m["file"], m.get("occurrence", 1), normal(m["code"]), normal(m["mutated"]))


def lies_urteile(pfad):
    """The judged survivors: blocks of three lines,
         FILE[#N]: the line as it stands
           -> the line as changed
           KIND: reason
    KIND is equivalent, exotic, windows or sanitizer; #N picks the N-th of
    equal lines."""
    urteile = []
    if not os.path.exists(pfad):
        return urteile
    with open(pfad, encoding="utf-8") as f:
        zeilen = [z.rstrip("\n") for z in f]
    i = 0
    while i < len(zeilen):
        zeile = zeilen[i]
        if not zeile.strip() or zeile.lstrip().startswith("#"):
            i += 1
            continue
        kopf = re.match(r"^(\S+?)(?:#(\d+))?: (.*)$", zeile)
        pfeil = re.match(r"^\s+-> ?(.*)$", zeilen[i + 1]) if i + 1 < len(zeilen) else None
        grund = re.match(r"^\s+(equivalent|exotic|windows|sanitizer): (.+)$", zeilen[i + 2]) if i + 2 < len(zeilen) else None
        if not (kopf and pfeil and grund):
            sys.exit(f"{pfad}:{i + 1}: expected 'FILE: line', '  -> changed line', '  KIND: reason'")
        urteile.append({"file": kopf.group(1), "occurrence": int(kopf.group(2)) if kopf.group(2) else None,
                        "code": normal(kopf.group(3)), "mutated": normal(pfeil.group(1)), "kind": grund.group(1),
                        "reason": grund.group(2), "line": i + 1})
        i += 3
    return urteile


def urteil_fuer(urteile, m):
    for u in urteile:
        if (u["file"] == m["file"] and u["code"] == normal(m["code"]) and u["mutated"] == normal(m["mutated"])
                and u["occurrence"] in (None, m.get("occurrence", 1))):
            return u
    return None


# Processes started, so that a stop ends them all.
laufende = set()
laufende_sperre = threading.Lock()
halt = threading.Event()


def beende_sitzung(sitzung):
    """Kills every process of the session (the test programs start the
    program in process groups of their own)."""
    for _ in range(3):
        gefunden = False
        for eintrag in os.listdir("/proc"):
            if not eintrag.isdigit():
                continue
            try:
                with open(f"/proc/{eintrag}/stat") as f:
                    felder = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(felder[3]) == sitzung:
                gefunden = True
                try:
                    os.kill(int(eintrag), signal.SIGKILL)
                except OSError:
                    pass
        if not gefunden:
            return
        time.sleep(0.1)


def lauf(befehl, zeitgrenze, ausgabe, umgebung=None, cwd=None):
    """Runs a shell command in its own session; 'ok', 'failed' or 'timeout'."""
    with open(ausgabe, "w") as log:
        proz = subprocess.Popen(befehl, shell=True, stdout=log, stderr=subprocess.STDOUT, start_new_session=True,
                                env=umgebung, cwd=cwd)
        with laufende_sperre:
            laufende.add(proz.pid)
        try:
            status = "ok" if proz.wait(timeout=zeitgrenze) == 0 else "failed"
        except subprocess.TimeoutExpired:
            status = "timeout"
        finally:
            beende_sitzung(proz.pid)
            proz.wait()
            with laufende_sperre:
                laufende.discard(proz.pid)
    return status


def wurzel():
    """The top of the tree the planter is run in."""
    try:
        return subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True, text=True,
                              check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def cache_optionen(build, baum, quelle):
    """The -D options of BUILD's cache that the user or a preset sets, with
    paths in the tree moved to the copy."""
    optionen = []
    generator = None
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
        for zeile in f:
            treffer = re.match(r"^([A-Za-z_][\w-]*):(\w+)=(.*)$", zeile.rstrip("\n"))
            if not treffer:
                continue
            name, typ, wert = treffer.groups()
            if name == "CMAKE_GENERATOR" and typ == "INTERNAL":
                generator = wert
            if typ in ("INTERNAL", "STATIC"):
                continue
            if name.startswith("WERTSIEB_") or name in ("CMAKE_BUILD_TYPE", "CMAKE_TOOLCHAIN_FILE", "CMAKE_CXX_FLAGS",
                                                        "CMAKE_C_FLAGS", "CMAKE_EXE_LINKER_FLAGS", "CMAKE_CXX_COMPILER",
                                                        "CMAKE_C_COMPILER"):
                if wert.startswith(baum + "/"):
                    wert = os.path.join(quelle, wert[len(baum) + 1:])
                optionen.append(f"-D{name}:{typ}={wert}")
    if generator:
        optionen += ["-G", generator]
    return optionen


class Arbeiter:
    """One worker: its copy of the tree, its build folder, its mutants."""

    def __init__(self, nummer, args, baum, ordner, dateien):
        self.nummer = nummer
        self.args = args
        self.baum = baum
        self.ordner = os.path.abspath(os.path.join(ordner, f"w{nummer}"))
        self.quelle = os.path.join(self.ordner, "quelle")
        self.bau = os.path.join(self.ordner, "bau")
        self.dateien = dateien
        self.geaendert = {}  # file -> original text, while a mutant is planted
        self.umgebung = dict(os.environ, GTEST_FAIL_FAST="1")
        if args.sanitizer:
            self.umgebung.update(ASAN_OPTIONS="abort_on_error=1:detect_leaks=1")
        if args.windows:
            self.umgebung.update(WINEPREFIX=os.path.join(self.bau, "wine"), WINEDEBUG="-all")
        self.jobs = max(1, 2 // args.jobs)
        self.bausekunden = 0

    def platzhalter(self, befehl):
        return (befehl.replace("{bau}", shlex.quote(self.bau)).replace("{quelle}", shlex.quote(self.quelle))
                .replace("{baum}", shlex.quote(self.baum)).replace("{jobs}", str(self.jobs)))

    def einrichten(self):
        """The copy brought up to the tree's files (only those that differ
        are written, so the build stays incremental), configured once, built."""
        os.makedirs(self.quelle, exist_ok=True)
        for pfad in self.dateien:
            ziel = os.path.join(self.quelle, pfad)
            quelle = os.path.join(self.baum, pfad)
            if not os.path.isfile(quelle) or os.path.islink(quelle):
                continue
            with open(quelle, "rb") as f:
                inhalt = f.read()
            try:
                with open(ziel, "rb") as f:
                    if f.read() == inhalt:
                        continue
            except OSError:
                pass
            os.makedirs(os.path.dirname(ziel), exist_ok=True)
            with open(ziel, "wb") as f:
                f.write(inhalt)
            shutil.copymode(quelle, ziel)
        log = os.path.join(self.ordner, "einrichten.log")
        if not os.path.exists(os.path.join(self.bau, "CMakeCache.txt")):
            if self.args.configure:
                befehl = self.platzhalter(self.args.configure)
            else:
                optionen = cache_optionen(self.args.build, self.baum, self.quelle)
                if self.args.sanitizer:
                    optionen.append("-DWERTSIEB_SANITIZE:BOOL=ON")
                befehl = shlex.join(["cmake", "-S", self.quelle, "-B", self.bau] + optionen)
            if lauf(befehl, 900, log, self.umgebung) != "ok":
                sys.exit(f"worker {self.nummer}: configure failed, see {log}")
        if lauf(self.baubefehl(), 3600, log, self.umgebung) != "ok":
            sys.exit(f"worker {self.nummer}: the unchanged tree does not build, see {log}")
        if self.args.windows:
            # A Wine prefix of its own, with a persistent server whose streams
            # go nowhere (as CI makes it): a server started by a test would
            # hold that test's pipes open.
            prefix = os.path.join(self.bau, "wine")
            if not os.path.isdir(prefix):
                lauf("/usr/lib/wine/wine64 wineboot -i </dev/null; /usr/lib/wine/wineserver -w", 600, log,
                     self.umgebung)
            subprocess.Popen("/usr/lib/wine/wineserver -p", shell=True, env=self.umgebung, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).wait()
            lauf("/usr/lib/wine/wine64 wineboot </dev/null", 600, log, self.umgebung)
        self.grundcode = self.objektcode()
        if lauf(self.testbefehl(), self.args.timeout * 3, os.path.join(self.ordner, "test.log"),
                self.umgebung) != "ok":
            sys.exit(f"worker {self.nummer}: the tests fail on the unchanged tree, see "
                     f"{os.path.join(self.ordner, 'test.log')}")

    def objektcode(self):
        """A hash per object file of the build folder: a mutant that leaves
        them all as they were is the same program."""
        ergebnis = {}
        for ordner, _, namen in os.walk(self.bau):
            for name in namen:
                if name.endswith((".o", ".obj")):
                    pfad = os.path.join(ordner, name)
                    with open(pfad, "rb") as f:
                        ergebnis[pfad] = hashlib.sha256(f.read()).hexdigest()
        return ergebnis

    def baubefehl(self):
        return f"cmake --build {shlex.quote(self.bau)} -j{self.jobs}"

    def testbefehl(self):
        if self.args.test:
            return self.platzhalter(self.args.test)
        ctest = (f"ctest --test-dir {shlex.quote(self.bau)} -j{self.jobs} --stop-on-failure --timeout 120 "
                 f"-E {shlex.quote(self.args.exclude)}")
        if not self.args.windows:
            return ctest
        linux = os.path.abspath(self.args.linux_build)
        return (f"WERTSIEB_PROGRAMM={shlex.quote(os.path.join(self.bau, 'wertsieb.exe'))} "
                f"WERTSIEB_STARTER=/usr/lib/wine/wine64 {shlex.quote(os.path.join(linux, 'tests', 'wertsieb_test'))} "
                f"--gtest_filter='Tabelle/*' --gtest_fail_fast --gtest_brief=1 && {ctest}")

    def pflanze(self, m, text):
        ziel = os.path.join(self.quelle, m["file"])
        self.geaendert[ziel] = text
        with open(ziel, "w", encoding="latin-1", newline="") as f:
            f.write(text[:m["start"]] + m["by"] + text[m["end"]:])

    def zurueck(self):
        for ziel, text in list(self.geaendert.items()):
            with open(ziel, "w", encoding="latin-1", newline="") as f:
                f.write(text)
            del self.geaendert[ziel]

    def pruefe(self, m, text):
        beginn = time.time()
        self.pflanze(m, text)
        try:
            gebaut = lauf(self.baubefehl(), 900, os.path.join(self.ordner, "bau.log"), self.umgebung)
            if halt.is_set():
                return None, 0
            self.bausekunden = round(time.time() - beginn, 1)
            if gebaut != "ok":
                status = "did not compile"
            elif self.objektcode() == self.grundcode:
                status = "same object code"
            else:
                getestet = lauf(self.testbefehl(), self.args.timeout, os.path.join(self.ordner, "test.log"),
                                self.umgebung)
                status = {"ok": "survived", "failed": "killed", "timeout": "timeout"}[getestet]
        finally:
            self.zurueck()
        if halt.is_set():
            return None, 0
        return status, round(time.time() - beginn, 1)

    def aufraeumen(self):
        self.zurueck()
        if self.args.windows:
            subprocess.run("/usr/lib/wine/wineserver -k", shell=True, env=self.umgebung, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)


def baumdateien(baum):
    """The files of the tree: tracked, and new ones that are not ignored."""
    ausgabe = subprocess.run(["git", "-C", baum, "ls-files", "--cached", "--others", "--exclude-standard", "-z"],
                             capture_output=True, check=True).stdout
    return sorted({p.decode() for p in ausgabe.split(b"\0") if p})


def zusammenfassung(mutanten, ergebnisse, urteile):
    """Counts per file over every recorded result of these mutants; the
    survivors that are not judged."""
    zaehler = {}
    offen = []
    nicht_geplant = 0
    for m in mutanten:
        e = ergebnisse.get(schluessel(m))
        z = zaehler.setdefault(m["file"], {"planted": 0, "did not compile": 0, "killed": 0, "survived": 0,
                                           "same object code": 0, "equivalent": 0, "exotic": 0, "windows": 0,
                                           "sanitizer": 0, "not yet": 0})
        if not e:
            z["not yet"] += 1
            nicht_geplant += 1
            continue
        z["planted"] += 1
        status = e["status"]
        if status in ("killed", "timeout"):
            z["killed"] += 1
        elif status in ("did not compile", "same object code"):
            z[status] += 1
        else:
            u = urteil_fuer(urteile, m)
            if u:
                z[u["kind"]] += 1
            else:
                z["survived"] += 1
                offen.append(dict(e, line=m["line"], column=m["column"]))
    return zaehler, offen, nicht_geplant


def main():
    teiler = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    teiler.add_argument("dateien", nargs="+")
    teiler.add_argument("--build", default="build",
                        help="build folder whose cache options the workers take; results go below it")
    teiler.add_argument("--configure", default=None,
                        help="configure command for a worker's build folder ({quelle}, {bau} are replaced)")
    teiler.add_argument("--test", default=None,
                        help="test command, exit 0 = no fault found ({bau}, {quelle}, {baum}, {jobs} are replaced; "
                             "default: ctest of the worker's build folder, the slow tests left out)")
    teiler.add_argument("--exclude", default=STANDARD_AUSSER, help="ctest -E of the default test command")
    teiler.add_argument("--linux-build", default="build",
                        help="with --windows: the Linux build whose wertsieb_test runs the table under Wine")
    teiler.add_argument("--jobs", type=int, default=2, help="workers, each with its own copy and build folder")
    teiler.add_argument("--sample", type=int, default=0, help="plant N mutants chosen at random")
    teiler.add_argument("--seed", type=int, default=1)
    teiler.add_argument("--windows", action="store_true", help="only the lines that only Windows compiles")
    teiler.add_argument("--sanitizer", action="store_true",
                        help="only the survivors judged 'sanitizer', in sanitizer builds (WERTSIEB_SANITIZE=ON) below "
                             "BUILD/mutanten-san: each must be killed there")
    teiler.add_argument("--timeout", type=int, default=120, help="seconds for the test command of one mutant")
    teiler.add_argument("--again", action="store_true", help="plant every mutant, also those recorded")
    teiler.add_argument("--judged", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                         "mutanten_urteile.txt"))
    teiler.add_argument("--list", action="store_true", help="only list the mutants")
    args = teiler.parse_args()

    baum = wurzel()
    urteile = lies_urteile(args.judged)
    texte = {}
    alle = []
    for pfad in args.dateien:
        relativ = os.path.relpath(os.path.abspath(pfad), baum)
        with open(os.path.join(baum, relativ), encoding="latin-1", newline="") as f:
            texte[relativ] = f.read()
        alle.extend(mutanten_der_datei(relativ, texte[relativ], args.windows))
    if args.sanitizer:
        # Their judgment says a sanitizer shows them: here it must, so the
        # judgment excuses nothing.
        alle = [m for m in alle if (urteil_fuer(urteile, m) or {}).get("kind") == "sanitizer"]
        urteile = [u for u in urteile if u["kind"] != "sanitizer"]
    auswahl = alle
    if args.sample and args.sample < len(alle):
        reihenfolge = {id(m): i for i, m in enumerate(alle)}
        auswahl = sorted(random.Random(args.seed).sample(alle, args.sample), key=lambda m: reihenfolge[id(m)])

    ordner = os.path.join(args.build, "mutanten-san" if args.sanitizer else "mutanten")
    ergebnisdatei = os.path.join(ordner, "ergebnis.jsonl")
    ergebnisse = {}
    if os.path.exists(ergebnisdatei):
        with open(ergebnisdatei, encoding="utf-8") as f:
            for zeile in f:
                if zeile.strip():
                    e = json.loads(zeile)
                    if "mutated" in e:
                        ergebnisse[schluessel(e)] = e

    if args.list:
        for m in auswahl:
            e = ergebnisse.get(schluessel(m))
            print(f"{m['file']}:{m['line']}:{m['column']}: {m['operator']}: {m['code']}  ->  {m['mutated']}"
                  + (f"   [{e['status']}]" if e else ""))
        print(f"{len(auswahl)} of {len(alle)} mutants")
        return 0

    def offen_fuer_lauf(m):
        e = ergebnisse.get(schluessel(m))
        if args.again or not e:
            return True
        return e["status"] == "survived" and not urteil_fuer(urteile, m)

    zu_pflanzen = [m for m in auswahl if offen_fuer_lauf(m)]
    print(f"{len(auswahl)} mutants, {len(auswahl) - len(zu_pflanzen)} recorded, {len(zu_pflanzen)} to plant",
          flush=True)

    os.makedirs(ordner, exist_ok=True)
    anzahl = min(max(1, args.jobs), len(zu_pflanzen))
    arbeiter = [Arbeiter(n, args, baum, ordner, baumdateien(baum)) for n in range(1, anzahl + 1)]

    def stopp(*_):
        halt.set()
        with laufende_sperre:
            for pid in list(laufende):
                beende_sitzung(pid)
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, stopp)
    signal.signal(signal.SIGINT, stopp)
    schlange = queue.Queue()
    for i, m in enumerate(zu_pflanzen, 1):
        schlange.put((i, m))
    schreib_sperre = threading.Lock()
    fehler = []

    def arbeite(w):
        try:
            w.einrichten()
            while not halt.is_set():
                try:
                    i, m = schlange.get_nowait()
                except queue.Empty:
                    return
                status, sekunden = w.pruefe(m, texte[m["file"]])
                if status is None:
                    return
                eintrag = {k: m[k] for k in ("file", "line", "column", "occurrence", "operator", "code", "replaced",
                                             "by", "mutated")}
                eintrag.update(status=status, seconds=sekunden, build_seconds=w.bausekunden, worker=w.nummer)
                u = urteil_fuer(urteile, m) if status == "survived" else None
                if u:
                    eintrag["judged"] = f"{u['kind']}: {u['reason']}"
                with schreib_sperre:
                    with open(ergebnisdatei, "a", encoding="utf-8") as f:
                        f.write(json.dumps(eintrag, ensure_ascii=False) + "\n")
                    ergebnisse[schluessel(m)] = eintrag
                    print(f"[{i}/{len(zu_pflanzen)}] {m['file']}:{m['line']}:{m['column']} {m['operator']}: "
                          f"{status}{' (judged)' if u else ''}, {sekunden} s (build {w.bausekunden} s)", flush=True)
        except SystemExit as e:
            fehler.append(str(e))
            halt.set()
        except Exception as e:  # noqa: BLE001 - ends the run, reported below
            fehler.append(f"worker {w.nummer}: {e!r}")
            halt.set()

    beginn = time.time()
    faeden = [threading.Thread(target=arbeite, args=(w,), daemon=True) for w in arbeiter]
    unterbrochen = False
    try:
        for faden in faeden:
            faden.start()
        while any(f.is_alive() for f in faeden):
            time.sleep(0.2)
    except KeyboardInterrupt:
        unterbrochen = True
        halt.set()
        for faden in faeden:
            faden.join(timeout=30)
    finally:
        for w in arbeiter:
            w.aufraeumen()
    for text in fehler:
        print(text, file=sys.stderr)

    # The list as it stands now: judgments written during the run count.
    urteile = [u for u in lies_urteile(args.judged) if not (args.sanitizer and u["kind"] == "sanitizer")]
    zaehler, offen, nicht_geplant = zusammenfassung(auswahl, ergebnisse, urteile)
    print(f"\n{round(time.time() - beginn)} s. file: planted / did not compile / same object code / killed / "
          f"survived / judged equivalent, exotic, windows, sanitizer / not yet planted")
    for pfad, z in zaehler.items():
        print(f"  {pfad}: {z['planted']} / {z['did not compile']} / {z['same object code']} / {z['killed']} / "
              f"{z['survived']} / {z['equivalent']}, {z['exotic']}, {z['windows']}, {z['sanitizer']} / {z['not yet']}")
    if offen:
        print("\nsurvivors not judged:")
        for e in offen:
            print(f"  {e['file']}:{e['line']}:{e['column']}: {e['code']}\n    -> {e['mutated']}")
    # Judgments of these files that match no mutant: their line changed,
    # and they are to be judged anew or deleted.
    beide = [m for pfad in texte for windows in (False, True) for m in mutanten_der_datei(pfad, texte[pfad], windows)]
    verwaist = [u for u in urteile if u["file"] in texte and not any(
        u["file"] == m["file"] and u["code"] == normal(m["code"]) and u["mutated"] == normal(m["mutated"])
        for m in beide)]
    if verwaist:
        print(f"\njudgments in {args.judged} that match no mutant (line changed?):")
        for u in verwaist:
            print(f"  line {u['line']}: {u['file']}: {u['code']}")
    if nicht_geplant:
        print(f"\n{nicht_geplant} mutants not yet planted: run again to go on")
    if fehler or unterbrochen:
        return 2
    return 1 if offen else 0


if __name__ == "__main__":
    sys.exit(main())

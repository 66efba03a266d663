#!/usr/bin/env python3
"""Runs end-to-end transcripts against the real korvane binary.

A transcript file (*.t) holds cases. Each case runs the program once, in a fresh
temporary directory that is also HOME, feeds it the typed lines on standard input and
compares what a terminal would show (standard output and standard error together, in
the order written) and the exit code.

    # A comment.
    platforms: linux windows      (before the first case: where the file runs; default linux)

    === what the case shows
    args: -c "SHOW TIME"          the program's arguments, split like a shell's words
    env: NAME=value               an environment variable (repeatable)
    platforms: linux              where this case runs (default: the file's)
    file: LOGIN.COM               a fixture file in the directory; its lines follow as
    | $ SHOW TIME                 "| text" (or a lone "|" for an empty line);
    |= $ EXIT\\r                  "|= text" takes the escapes of "$=",
    |- $ EXIT                     and "|- text" adds no line end;
    |* 1000 x                     "|* N text" is the text repeated N times
    mode: 0444                    the permission bits (octal) of the fixture file above
    $ SHOW TIME                   a line typed at the prompt
    $= a\\x00b                    a typed line with \\xHH, \\t, \\r and \\\\ escapes
    $* 1048576 a                  a typed line of the text repeated N times
      14-DEC-2026 05:45:12        an expected output line, literally
    ~   \\d+-[A-Z]{3}-\\d{4} .*   an expected output line, as a regular expression
    \\$ SHOW TIME                 a literal output line that begins with a marker
    (no newline)                  the output does not end with a newline
    expect-file: OUT.TXT          after the run, the file holds exactly these lines
    | first line
    exit: 0                       the exit code; ends the case

The expected lines are the whole output in order; they sit below the typed line that
produces them for the reader, but only the order of the output itself is checked.
{{TMP}} in arguments, typed lines and fixtures stands for the case's directory, and the
directory in the output is shown as {{TMP}}.

Usage: run_transcripts.py [--wine EMULATOR] [--helpers DIR] [--update] [--only PATTERN] BINARY DIR|FILE...
With --helpers, DIR (the test programs that transcripts run as host programs) comes first
in the program search of the binary: on PATH, or under Wine on WINEPATH as a Z: path.
With --update, failing cases get their expected lines rewritten from the actual output
(regular-expression lines that still match are kept) for review with git diff.
"""

import argparse
import concurrent.futures
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

TIMEOUT_SECONDS = 60
# What Wine's process start says when it fails for reasons of its own.
WINE_START_FAILURE = ": Internal error."
HELPERS = None  # the --helpers directory


class Case:
    def __init__(self, name, line):
        self.name = name
        self.line = line  # where the case starts in its file
        self.args = []
        self.env = {}
        self.platforms = None
        self.files = []  # (name, [lines])
        self.modes = {}  # fixture name -> permission bits
        self.expect_files = []  # (name, [lines])
        self.items = []  # ("in", bytes) | ("out", text) | ("re", pattern) in file order
        self.no_newline = False
        self.exit = None
        self.first_item_index = None  # index in the file's lines of the first typed/output line
        self.exit_index = None


def unescape(text):
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n == "x" and re.fullmatch(r"[0-9a-fA-F]{2}", text[i + 2:i + 4]):
                out.append(int(text[i + 2:i + 4], 16))
                i += 4
                continue
            simple = {"t": b"\t", "r": b"\r", "n": b"\n", "\\": b"\\"}
            if n in simple:
                out += simple[n]
                i += 2
                continue
        out += c.encode("utf-8")
        i += 1
    return bytes(out)


def parse(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    file_platforms = ["linux"]
    cases = []
    case = None
    block = None  # the list that "|" lines go to
    for index, raw in enumerate(lines):
        where = f"{path}:{index + 1}"
        if raw.startswith("|"):
            if block is None:
                raise SystemExit(f"{where}: '|' line outside a file block")
            if raw.startswith("|= "):
                block.append(unescape(raw[3:]) + b"\n")
            elif raw.startswith("|- "):
                block.append(unescape(raw[3:]))
            elif raw.startswith("|* "):
                count, _, text = raw[3:].partition(" ")
                block.append(text.encode("utf-8") * int(count) + b"\n")
            else:
                block.append((raw[2:] if raw.startswith("| ") else raw[1:]).encode("utf-8") + b"\n")
            continue
        block = None
        if case is None:
            if raw.startswith("#") or raw.strip() == "":
                continue
            if raw.startswith("platforms:"):
                file_platforms = raw.split(":", 1)[1].split()
                continue
            if not raw.startswith("=== "):
                raise SystemExit(f"{where}: expected '=== name' to start a case")
        if raw.startswith("=== "):
            if case is not None and case.exit is None:
                raise SystemExit(f"{where}: the case before this one has no 'exit:' line")
            case = Case(raw[4:].strip(), index + 1)
            case.platforms = file_platforms
            cases.append(case)
            continue
        if case.exit is not None:
            if raw.startswith("#") or raw.strip() == "":
                continue
            raise SystemExit(f"{where}: text after 'exit:' that does not start a case")
        started = case.first_item_index is not None
        if raw.startswith("#") and not started:
            continue
        if not started and raw.startswith("args:"):
            case.args = shlex.split(raw[5:])
        elif not started and raw.startswith("env:"):
            name, _, value = raw[4:].strip().partition("=")
            case.env[name] = value
        elif not started and raw.startswith("platforms:"):
            case.platforms = raw.split(":", 1)[1].split()
        elif not started and raw.startswith("mode:") and case.files:
            case.modes[case.files[-1][0]] = int(raw[5:].strip(), 8)
        elif not started and raw.startswith("file:"):
            content = []
            case.files.append((raw[5:].strip(), content))
            block = content
        elif raw.startswith("expect-file:"):
            content = []
            case.expect_files.append((raw[12:].strip(), content))
            block = content
        elif raw.startswith("exit:"):
            case.exit = int(raw[5:].strip())
            case.exit_index = index
        elif raw == "(no newline)":
            case.no_newline = True
        else:
            if case.first_item_index is None:
                case.first_item_index = index
            if raw.startswith("$ ") or raw == "$":
                case.items.append(("in", raw[2:].encode("utf-8") + b"\n"))
            elif raw.startswith("$= "):
                case.items.append(("in", unescape(raw[3:]) + b"\n"))
            elif raw.startswith("$* "):
                count, _, text = raw[3:].partition(" ")
                case.items.append(("in", text.encode("utf-8") * int(count) + b"\n"))
            elif raw.startswith("~ "):
                case.items.append(("re", raw[2:]))
            elif raw.startswith("\\"):
                case.items.append(("out", raw[1:]))
            else:
                case.items.append(("out", raw))
    if case is not None and case.exit is None:
        raise SystemExit(f"{path}: the last case has no 'exit:' line")
    return lines, cases


def run_case(case, binary, wine, typed_items=None):
    """Runs the case; returns (output text, exit code, {file: content or None})."""
    tmp = tempfile.mkdtemp(prefix="korvane-t-")
    try:
        subst = lambda s: s.replace("{{TMP}}", tmp)
        for name, content in case.files:
            full = os.path.join(tmp, name)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(b"".join(content).replace(b"{{TMP}}", tmp.encode("utf-8")))
            if name in case.modes:
                os.chmod(full, case.modes[name])
        items = case.items if typed_items is None else typed_items
        stdin = b"".join(data for kind, data in items if kind == "in").replace(b"{{TMP}}", tmp.encode("utf-8"))
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": tmp,
            "TZ": "UTC",
            "LANG": "C.UTF-8",
            "TMPDIR": tmp,
        }
        if wine:
            for key in ("WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "WINEARCH"):
                if key in os.environ:
                    env[key] = os.environ[key]
            env.setdefault("WINEDEBUG", "-all")
        if HELPERS and wine:
            env["WINEPATH"] = "Z:" + HELPERS.replace("/", "\\")
        elif HELPERS:
            env["PATH"] = HELPERS + os.pathsep + env["PATH"]
        env.update({k: subst(v) for k, v in case.env.items()})
        command = ([wine] if wine else []) + [binary] + [subst(a) for a in case.args]
        proc = subprocess.run(command, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              cwd=tmp, env=env, timeout=TIMEOUT_SECONDS)
        files = {}
        for name, _ in case.expect_files:
            try:
                with open(os.path.join(tmp, name), encoding="utf-8", errors="surrogateescape", newline="") as f:
                    files[name] = f.read()
            except OSError:
                files[name] = None
        text = proc.stdout.decode("utf-8", errors="surrogateescape").replace(tmp, "{{TMP}}")
        return text, proc.returncode, files
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def output_lines(text):
    """The output as lines, and whether it ended with a newline."""
    if text == "":
        return [], True
    ends = text.endswith("\n")
    lines = text.split("\n")
    if ends:
        lines.pop()
    return lines, ends


def compare(case, text, code, files):
    """A list of problems; empty when the case passed."""
    problems = []
    got, ends = output_lines(text)
    want = [(k, v) for k, v in case.items if k != "in"]
    for i in range(max(len(got), len(want))):
        g = got[i] if i < len(got) else None
        w = want[i] if i < len(want) else None
        if w is None:
            problems.append(f"unexpected output line {i + 1}: {g!r}")
            break
        if g is None:
            problems.append(f"missing output line {i + 1}: {w[1]!r}")
            break
        ok = re.fullmatch(w[1], g) is not None if w[0] == "re" else g == w[1]
        if not ok:
            problems.append(f"output line {i + 1}: want {'~ ' if w[0] == 're' else ''}{w[1]!r}, got {g!r}")
            break
    if got and ends == case.no_newline:
        problems.append("output ends without a newline" if not ends else "output ends with a newline")
    if code != case.exit:
        problems.append(f"exit code: want {case.exit}, got {code}")
    for name, content in case.expect_files:
        want_text = b"".join(content).decode("utf-8", errors="surrogateescape")
        if files.get(name) != want_text:
            problems.append(f"file {name}: want {want_text!r}, got {files.get(name)!r}")
    return problems


def updated_items(case, binary, wine):
    """The case's items with the output of each typed line placed below it, found by
    running the case once per prefix of its typed lines."""
    typed = [item for item in case.items if item[0] == "in"]
    old = [item for item in case.items if item[0] != "in"]
    texts = [run_case(case, binary, wine, typed[:k])[0] for k in range(len(typed) + 1)]
    if all(texts[k + 1].startswith(texts[k]) for k in range(len(typed))):
        items = []
        for k in range(len(typed) + 1):
            if k > 0:
                items.append(typed[k - 1])
            part = texts[k][len(texts[k - 1]):] if k > 0 else texts[0]
            items += [("out", line) for line in output_lines(part)[0]]
    else:  # the output of a prefix is not a prefix of the whole: all output goes last
        items = typed + [("out", line) for line in output_lines(texts[-1])[0]]
    # Keep regular expressions that still match the line at their position.
    outputs = [i for i, item in enumerate(items) if item[0] == "out"]
    for pos, idx in enumerate(outputs):
        if pos < len(old) and old[pos][0] == "re" and re.fullmatch(old[pos][1], items[idx][1]):
            items[idx] = old[pos]
    return items


def render(kind, value):
    if kind == "in":
        text = value[:-1].decode("utf-8", errors="replace")
        return "$ " + text if text else "$"
    if kind == "re":
        return "~ " + value
    if value.startswith(("$", "~", "\\", "#", "|", "===", "exit:", "args:", "env:", "file:", "expect-file:",
                         "platforms:", "mode:")) or value == "(no newline)":
        return "\\" + value
    return value


def rewrite(path, lines, updates):
    """Replaces each updated case's items (from its first item to its exit line)."""
    def start_of(case):
        return case.first_item_index if case.first_item_index is not None else case.exit_index

    for case, items, code in sorted(updates, key=lambda u: -start_of(u[0])):  # bottom up keeps indexes valid
        start = start_of(case)
        body = [render(k, v) for k, v in items]
        kept_tail = [l for l in lines[start:case.exit_index] if l.startswith("expect-file:") or l.startswith("|")]
        lines[start:case.exit_index + 1] = body + kept_tail + [f"exit: {code}"]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def run_file(path, binary, wine, update, only):
    lines, cases = parse(path)
    platform = "windows" if wine else "linux"
    failures = []
    updates = []
    ran = 0
    for case in cases:
        if platform not in case.platforms or (only and not re.search(only, case.name)):
            continue
        ran += 1
        try:
            text, code, files = run_case(case, binary, wine)
            problems = compare(case, text, code, files)
            if problems and wine and WINE_START_FAILURE in text:
                # Wine now and then fails to start a program while the machine is busy
                # ("Internal error." from its process start): such a case runs once more.
                text, code, files = run_case(case, binary, wine)
                problems = compare(case, text, code, files)
        except subprocess.TimeoutExpired:
            problems = [f"timed out after {TIMEOUT_SECONDS} s"]
            text, code = "", None
        if problems:
            shown = [l if len(l) <= 200 else l[:200] + f"... ({len(l)} characters)" for l in text.split("\n")[:60]]
            problems = [p if len(p) <= 400 else p[:400] + "..." for p in problems]
            failures.append(f"{path}:{case.line}: {case.name}\n    " + "\n    ".join(problems)
                            + "\n    --- actual output ---\n" + "".join("    | " + l + "\n" for l in shown))
            if update and code is not None:
                updates.append((case, updated_items(case, binary, wine), code))
    if updates:
        rewrite(path, lines, updates)
    return ran, failures


def main():
    # Every program runs with the usual mask, so that the permission bits of the files it
    # makes are the same whoever runs the tests.
    os.umask(0o022)
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--wine", help="emulator that runs the Windows binary")
    parser.add_argument("--helpers", help="directory of test programs put first on the binary's search path")
    parser.add_argument("--update", action="store_true", help="rewrite failing cases from the actual output")
    parser.add_argument("--only", help="run only cases whose name matches this regular expression")
    parser.add_argument("binary")
    parser.add_argument("paths", nargs="+")
    opts = parser.parse_args()
    opts.binary = os.path.abspath(opts.binary)
    global HELPERS
    HELPERS = os.path.abspath(opts.helpers) if opts.helpers else None
    files = []
    for p in opts.paths:
        if os.path.isdir(p):
            files += sorted(os.path.join(p, f) for f in os.listdir(p) if f.endswith(".t"))
        else:
            files.append(p)
    total = 0
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for ran, failed in pool.map(lambda f: run_file(f, opts.binary, opts.wine, opts.update, opts.only), files):
            total += ran
            failures += failed
    for f in failures:
        print(f, file=sys.stderr)
    print(f"{total - len(failures)} of {total} transcript cases passed ({len(files)} files)")
    return 1 if failures or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())

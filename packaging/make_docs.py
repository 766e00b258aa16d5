#!/usr/bin/env python3
"""Writes the installed documents that are made from other texts, so they never drift from them:

  metainfo  the AppStream file, from its template, the README's opening paragraph and the version
  manpage   nightwick.6(.gz), from what the built game prints for --help, --version and `save --help`
  description  prints the README's opening paragraph (the package's long description)
"""
import argparse
import gzip
import html
import os
import re
import subprocess
import sys
import textwrap

# The README and the help texts are small; anything far larger is not what we mean to read.
MAX_TEXT = 1 << 20


def read_text(path):
    with open(path, encoding="utf-8") as f:
        text = f.read(MAX_TEXT + 1)
    if len(text) > MAX_TEXT:
        raise SystemExit(f"make_docs: {path} is larger than {MAX_TEXT} bytes")
    return text


def readme_description(readme):
    """The paragraph under the README's title, as one line of words."""
    lines = readme.splitlines()
    try:
        start = next(i for i, l in enumerate(lines) if l.startswith("# ")) + 1
    except StopIteration:
        raise SystemExit("make_docs: the README has no '# ' title")
    para = []
    for line in lines[start:]:
        if not line.strip():
            if para:
                break
            continue
        if line.startswith("#"):
            break
        para.append(line.strip())
    if not para:
        raise SystemExit("make_docs: the README has no paragraph under its title")
    return " ".join(para)


def releases(template):
    """[(version, date)] of the template's releases, newest first."""
    return re.findall(r'<release\s+version="([^"]+)"\s+date="(\d{4}-\d{2}-\d{2})"', template)


def metainfo(args):
    template = read_text(args.template)
    versions = [v for v, _ in releases(template)]
    if not versions or versions[0] != args.version:
        raise SystemExit(
            f"make_docs: the newest release in {args.template} is {versions[:1] or 'none'}, "
            f"the project is {args.version}: add a <release> for it")
    if not re.fullmatch(r"https://[^\s<>&\"]+/", args.screenshot_url):
        raise SystemExit(f"make_docs: the screenshot address must be https://.../, got '{args.screenshot_url}'")
    desc = "    <p>" + html.escape(readme_description(read_text(args.readme)), quote=False) + "</p>"
    out = (template.replace("@NW_APP_ID@", args.app_id)
           .replace("@NW_DESCRIPTION@", desc)
           .replace("@NW_SCREENSHOT_URL@", args.screenshot_url))
    if "@NW_" in out:
        raise SystemExit(f"make_docs: {args.template} has a placeholder this script does not fill")
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(out)


def roff(text):
    """Plain text as roff: backslashes and hyphens escaped, no line taken for a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def run(cmd):
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=60,
                          env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
    if done.returncode != 0:
        raise SystemExit(f"make_docs: {' '.join(cmd)} failed ({done.returncode}): {done.stderr.strip()}")
    if len(done.stdout) > MAX_TEXT:
        raise SystemExit(f"make_docs: {' '.join(cmd)} printed more than {MAX_TEXT} bytes")
    return done.stdout


OPTION = re.compile(r"^  (-\S+(?: [A-Z:]+)?)\s{2,}(.*)$")


def help_sections(help_text):
    """[(title, [(option, description) or (None, line)])] from the --help text; the usage line apart."""
    usage, sections, current = None, [], None
    for line in help_text.splitlines():
        if line.startswith("Usage: "):
            usage = line[len("Usage: "):].strip()
        elif line and not line[0].isspace() and line.endswith(":"):
            current = (line[:-1], [])
            sections.append(current)
        elif not line.strip() or current is None:
            continue
        elif m := OPTION.match(line):
            current[1].append([m.group(1), m.group(2).strip()])
        elif current[1] and current[1][-1][0] is not None and line.startswith("    "):
            current[1][-1][1] += " " + line.strip()  # a description wrapped onto the next line
        else:
            current[1].append([None, line.strip()])
    if not usage or not sections:
        raise SystemExit("make_docs: --help printed no 'Usage:' line or no option sections")
    return usage, sections


def manpage(args):
    exe = args.exe
    help_text = run([exe, "--help"])
    version_line = run([exe, "--version"]).strip()
    save_help = run([exe, "save", "--help"])
    usage, sections = help_sections(help_text)
    name, _, version = version_line.partition(" ")
    # Dated by the newest release, so the page is the same whenever it is built.
    dated = releases(read_text(args.template))
    if not dated:
        raise SystemExit(f"make_docs: {args.template} has no dated release")
    date = dated[0][1]
    out = [
        f'.TH {name.upper()} 6 "{date}" "{roff(version_line)}" "Games"',
        ".SH NAME",
        f"{name} \\- {roff(args.summary)}",
        ".SH SYNOPSIS",
        f".B {name}",
        roff(usage[len(name):].strip()),
        ".br",
        f".B {name} save",
        "show | export FILE | import FILE [\\-\\-data\\-dir DIR]",
        ".SH DESCRIPTION",
        roff(readme_description(read_text(args.readme))),
    ]
    for title, entries in sections:
        if title.lower().startswith("save tool"):
            continue  # the save tool has a section of its own below, from its own help
        out.append(".SH " + roff(title.upper()))
        for opt, desc in entries:
            if opt is None:
                out += [".PP", roff(desc)]
            else:
                flag, _, arg = opt.partition(" ")
                out += [".TP", f"\\fB{roff(flag)}\\fR" + (f" \\fI{roff(arg)}\\fR" if arg else ""), roff(desc)]
    out += [".SH SAVE TOOL", ".nf"]
    out += [roff(l) for l in save_help.splitlines()]
    out += [".fi",
            ".SH FILES",
            ".TP",
            f"\\fI$XDG_DATA_HOME/{name}/\\fR (usually \\fI~/.local/share/{name}/\\fR)",
            "Saves and settings, screenshots (F12) in its \\fIscreenshots/\\fR folder.",
            ".TP",
            f"\\fI<prefix>/share/{name}/\\fR",
            f"The game's content and built pictures and sounds, beside the \\fI<prefix>/bin/\\fR that holds "
            f"the program (\\fI/usr/share/{name}/\\fR when installed from the package)."]
    page = ("\n".join(out) + "\n").encode("utf-8")
    if args.out.endswith(".gz"):
        # No name or time in the header, so the same page always packs to the same bytes.
        with open(args.out, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0) as f:
            f.write(page)
    else:
        with open(args.out, "wb") as f:
            f.write(page)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="what", required=True)
    m = sub.add_parser("metainfo")
    m.add_argument("--template", required=True)
    m.add_argument("--readme", required=True)
    m.add_argument("--version", required=True)
    m.add_argument("--app-id", required=True)
    m.add_argument("--screenshot-url", required=True)
    m.add_argument("--out", required=True)
    p = sub.add_parser("manpage")
    p.add_argument("--exe", required=True)
    p.add_argument("--readme", required=True)
    p.add_argument("--summary", required=True)
    p.add_argument("--template", required=True, help="the metainfo template, whose newest release dates the page")
    p.add_argument("--out", required=True)
    d = sub.add_parser("description")
    d.add_argument("--readme", required=True)
    args = ap.parse_args(argv)
    if args.what == "description":
        print(textwrap.fill(readme_description(read_text(args.readme)), 79))
    else:
        (metainfo if args.what == "metainfo" else manpage)(args)


if __name__ == "__main__":
    main(sys.argv[1:])

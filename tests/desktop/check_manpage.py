#!/usr/bin/python3
"""The manual page is the manual: each section and each listed term of doc/manual.md is in the
built page, no place is left unfilled, and man reads it without a warning.

usage: check_manpage.py <manual.md> <bramwick.1>
"""
import re
import shutil
import subprocess
import sys

manual_path, page_path = sys.argv[1:3]
manual = open(manual_path, encoding="utf-8").read()
page = open(page_path, encoding="utf-8").read()
failures = []

for heading in re.findall(r"^## (.+)$", manual, re.M):
    if f'.SH "{heading.upper()}"' not in page:
        failures.append(f"the section {heading!r} is not in the page")
for term in re.findall(r"^- `([^`]+)`:", manual, re.M):
    shown = term.replace("{{settings file}}", "~/.config/vardel/vardel.conf")
    shown = re.sub(r"\{\{[^}]+\}\}", "", shown).replace("-", "\\-")
    if shown not in page:
        failures.append(f"the term {term!r} is not in the page")
if "{{" in page:
    failures.append("a place is left unfilled in the page")
if not page.startswith(".TH BRAMWICK 1 "):
    failures.append(f"the page begins {page[:40]!r}")
if shutil.which("man"):
    warned = subprocess.run(["man", "--warnings", "-l", page_path], capture_output=True,
                            text=True, env={"MANWIDTH": "80", "PATH": "/usr/bin:/bin"})
    if warned.stderr.strip():
        failures.append(f"man warns: {warned.stderr.strip()}")

for failure in failures:
    print(f"FAIL: {failure}")
sys.exit(1 if failures else 0)

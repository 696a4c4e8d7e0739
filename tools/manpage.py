#!/usr/bin/python3
"""Writes the manual page from the manual's Markdown source, which the Help window also shows.

usage: manpage.py <manual.md> <output.1> <version> <month year>

The source keeps to a little of Markdown: a title line "# name - summary", "## " sections,
paragraphs, "- " list items ("- `term`: text" becomes a tagged paragraph), `code`, *italics* and
**bold**. The places the Help window fills in at run time ({{settings file}} and the like) are
the usual ones here.
"""
import re
import sys

PLACES = {
    "{{settings file}}": "~/.config/vardel/vardel.conf",
    "{{backup folder}}": "~/.local/share/vardel/notes-backup/",
    "{{book folder}}": "~/.local/share/vardel/",
}


# A list item that names its terms first: "- `term`: text", "- **F1**, **F2**: text".
TERM = r"(?:`[^`]+`|\*\*[^*]+\*\*)"
TAGGED = re.compile(rf"({TERM}(?:(?:, | to ){TERM})*): (.*)")


def inline(text):
    for place, usual in PLACES.items():
        text = text.replace(place, usual)
    text = text.replace("\\", "\\e").replace("-", "\\-")
    text = re.sub(r"`([^`]+)`", r"\\fB\1\\fR", text)
    text = re.sub(r"\*\*([^*]+)\*\*", r"\\fB\1\\fR", text)
    text = re.sub(r"\*([^*]+)\*", r"\\fI\1\\fR", text)
    return text


def line(text):
    # A line that begins with a dot or an apostrophe would be read as a request.
    return "\\&" + text if text[:1] in (".", "'") else text


def blocks(source):
    """Paragraphs and list items, each joined into one line, with the headings between them."""
    block = []
    for raw in source.splitlines():
        if not raw.strip() or raw.startswith("#") or raw.startswith("- "):
            if block:
                yield " ".join(block)
                block = []
            if raw.startswith("#") or raw.startswith("- "):
                block = [raw.strip()]
                if raw.startswith("#"):
                    yield block.pop()
            continue
        block.append(raw.strip())
    if block:
        yield " ".join(block)


def main():
    source_path, output_path, version, date = sys.argv[1:5]
    with open(source_path, encoding="utf-8") as f:
        source = f.read()
    out = []
    for block in blocks(source):
        if block.startswith("## "):
            out.append(f'.SH "{block[3:].upper()}"')
        elif block.startswith("# "):
            name, _, summary = block[2:].partition(" - ")
            out.append(f'.TH {name.upper()} 1 "{date}" "{name} {version}" "User Commands"')
            out.append(".SH NAME")
            out.append(f"{name} \\- {inline(summary)}")
        elif block.startswith("- "):
            item = block[2:]
            tagged = TAGGED.match(item)
            if tagged:
                out += [".TP", line(inline(tagged.group(1))), line(inline(tagged.group(2)))]
            else:
                out += [".IP \\(bu 2", line(inline(item))]
        elif re.fullmatch(r"`[^`]+`", block):
            # A command line on its own: shown as it is typed, not filled and justified.
            out += [".PP", ".nf", line(inline(block)), ".fi"]
        else:
            out += [".PP", line(inline(block))]
    # A paragraph mark straight after a section heading says nothing.
    text = "\n".join(out).replace('"\n.PP\n', '"\n') + "\n"
    text = re.sub(r'(\.SH "[^"]*")\n\.PP\n', r"\1\n", text)
    with open(output_path, "w", encoding="utf-8") as f:
        f.write(text)


sys.exit(main())

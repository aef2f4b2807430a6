#!/usr/bin/env python3
"""The Zelvane commands inside Inkscape: Extensions > Zelvane runs them through zvhost.

Inkscape starts this script for every menu item of the Zelvane submenu with the drawing saved in
a temporary SVG file (the last argument), one --id=ID per selected object and the item's
parameters as --NAME=VALUE. The script copies the drawing into a private temporary folder under
the drawing's own name, runs `zvhost run DRAWING.svg COMMAND ...` with the dialog's choices as
dialog-robot steps, and then
  - for an output command (the layered EPS output, 2.5D, braille, watermark jobs) leaves the files
    zvhost wrote in the chosen folder and hands the drawing back unchanged;
  - for a command that changes the drawing saves the result with `--save OUT.svg` and hands that
    drawing back to Inkscape on standard output.
zvhost's own messages reach the person on standard error (Inkscape shows them); anything that
goes wrong ends with a non-zero status, so that Inkscape leaves the drawing as it was.

Inkscape names objects by their id; the SVG importer names an object by its inkscape:label and
only falls back to the id, and a label can be shared (a duplicate keeps it). So the selected
objects are given a label of their own in the private copy, selected by that label, and the
labels they had are put back into the drawing that returns.

The table COMMANDS is the one description of the menu items: `--write-inx DIR` writes the .inx
file Inkscape reads for each of them (the install script calls it). Standard library only.
"""

import argparse
import json
import os
import re
import secrets
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape, quoteattr

INKSCAPE_NS = "http://www.inkscape.org/namespaces/inkscape"
ZELVANE_NS = "http://zelvane.org/namespaces/svg"
EXTENSION_NS = "http://www.inkscape.org/namespace/inkscape/extension"
SCRIPT_NAME = "zelvane.py"
# The file beside this script that names the zvhost program (written by the install script).
ZVHOST_LOCATION_FILE = "zvhost-location"
ID_PREFIX = "org.zelvane."


class Param:
    """One parameter of a menu item's dialog, as Inkscape shows it and passes it."""

    def __init__(self, name, kind, text, default, options=None, low=None, high=None, precision=None, tip=None):
        self.name, self.kind, self.text, self.default = name, kind, text, default
        self.options = options or []  # (value, text) for kind "option"
        self.low, self.high, self.precision, self.tip = low, high, precision, tip

    def parse(self, text):
        if self.kind == "bool":
            return text.strip().lower() in ("true", "1", "yes")
        if self.kind == "float":
            try:
                return float(text)
            except ValueError:
                raise UserError("%s: \"%s\" is not a number" % (self.text, text)) from None
        if self.kind == "option":
            values = [v for v, _ in self.options]
            if text not in values:
                raise UserError("%s: \"%s\" is not one of %s" % (self.text, text, ", ".join(values)))
        return text

    def inx(self):
        attrs = 'name="%s" gui-text=%s' % (self.name, quoteattr(self.text))
        if self.tip:
            attrs += " gui-description=%s" % quoteattr(self.tip)
        if self.kind == "folder":
            return '<param %s type="path" mode="folder">%s</param>' % (attrs, escape(self.default))
        if self.kind == "string":
            return '<param %s type="string">%s</param>' % (attrs, escape(self.default))
        if self.kind == "bool":
            return '<param %s type="bool">%s</param>' % (attrs, "true" if self.default else "false")
        if self.kind == "float":
            return '<param %s type="float" min="%g" max="%g" precision="%d">%g</param>' % (
                attrs, self.low, self.high, self.precision, self.default)
        options = "".join("<option value=%s>%s</option>" % (quoteattr(v), escape(t)) for v, t in self.options)
        return '<param %s type="optiongroup" appearance="combo">%s</param>' % (attrs, options)


def folder_param(text="Folder"):
    return Param("folder", "folder", text, "", tip="The folder the files are written to")


NAME_PARAM = Param("name", "string", "File name", "",
                   tip="The start of the files' names; empty: the drawing's name")


def on(flag):
    return "on" if flag else "off"


class Command:
    """A menu item: the plug-in command it runs, its dialog and the robot steps that answer it.

    kind "output" writes files and hands the drawing back unchanged; "change" returns the changed
    drawing. `steps(values)` gives the --set/--press arguments for the chosen values (None when
    the command opens no dialog); `check(values)` raises UserError for a choice the dialog would
    not take."""

    def __init__(self, key, command, title, kind, uses_selection, params, steps, about, check=None):
        self.key, self.command, self.title, self.kind = key, command, title, kind
        self.uses_selection, self.params, self.steps, self.about = uses_selection, params, steps, about
        self.check = check or (lambda values: None)


def relief_steps(v):
    mode_item = "13" if v["mode"] == "standard" else "14"
    shape_item = {"1": "6", "2": "7", "3": "8"}[v["shape"]]
    order_item = {"1": "10", "2": "11"}[v["order"]]
    return ["--set", mode_item + "=on", "--set", "15=" + v["level"], "--set", shape_item + "=on",
            "--set", order_item + "=on", "--press", "1"]


def relief_check(v):
    if v["mode"] == "high-speed" and v["level"] in ("1", "2"):
        raise UserError("Level: high-speed mode takes level 3, 4 or 5, not %s" % v["level"])


def braille_steps(v):
    mode_item = {"high-speed": "56", "standard": "55", "compliant": "57"}[v["mode"]]
    steps = ["--set", mode_item + "=on"]
    if v["mode"] == "compliant":
        steps += ["--set", ("59" if v["type"] == "JIS" else "60") + "=on"]
    else:
        steps += ["--set", "62=" + v["level"], "--set", ("65" if v["order"] == "braille-first" else "64") + "=on"]
        # "Use white ink" applies only to high-speed braille printed before the colour.
        if v["mode"] == "high-speed" and v["order"] == "braille-first":
            steps += ["--set", "66=" + on(v["white"])]
    return steps + ["--press", "1"]


def extract_frame_steps(v):
    steps = ["--set", "3=%g" % v["offset"], "--set", "4=" + v["join"]]
    if v["join"] == "Miter":  # the miter limit is there for miter joins only
        steps += ["--set", "6=%g" % v["miter"]]
    return steps + ["--set", "5=" + on(v["inner"]), "--press", "1"]


def taper_steps(v):
    return ["--set", "8=%g" % v["upper"], "--set", "9=%g" % v["lower"], "--set", "10=%g" % v["height"],
            "--set", "11=%g" % v["position"], "--press", "1"]


def mm(name, text, default, tip=None):
    return Param(name, "float", text, default, low=0, high=10000, precision=2, tip=tip)


COMMANDS = [
    Command("eps", "eps", "EPS Output", "output", False, [folder_param(), NAME_PARAM],
            lambda v: None,
            "Writes one EPS file per ink layer for the RIP into the folder. The drawing is not changed."),
    Command("relief", "relief", "2.5D Output", "output", True,
            [folder_param(), NAME_PARAM,
             Param("mode", "option", "Mode", "standard", [("standard", "Standard"), ("high-speed", "High speed")]),
             Param("level", "option", "Level", "5", [(str(n), str(n)) for n in range(1, 6)],
                   tip="1 to 5; high-speed mode takes 3 to 5"),
             Param("shape", "option", "Shape", "1", [("1", "1"), ("2", "2"), ("3", "3")]),
             Param("order", "option", "Order", "1", [("1", "1"), ("2", "2")])],
            relief_steps,
            "Writes the layered EPS output and an emboss file of the selected paths into the folder. "
            "The drawing is not changed.",
            relief_check),
    Command("braille", "braille", "Braille Output", "output", True,
            [folder_param(), NAME_PARAM,
             Param("mode", "option", "Mode", "high-speed",
                   [("high-speed", "High speed"), ("standard", "Standard"), ("compliant", "Compliant")]),
             Param("level", "option", "Level", "1", [(str(n), str(n)) for n in range(1, 5)],
                   tip="High-speed and standard modes"),
             Param("order", "option", "Print order", "colour-first",
                   [("colour-first", "Colour first"), ("braille-first", "Braille first")],
                   tip="High-speed and standard modes"),
             Param("white", "bool", "Use white ink", False, tip="High-speed mode with the braille printed first"),
             Param("type", "option", "Type", "ADA", [("ADA", "ADA"), ("JIS", "JIS")], tip="Compliant mode")],
            braille_steps,
            "Writes the print files of the selected braille dots into the folder. The drawing is not changed."),
    Command("watermark", "watermark", "Watermark Output", "output", False,
            [folder_param("Hot folder"), Param("mirror", "bool", "Mirror", False)],
            lambda v: ["--set", "30=" + v["folder"], "--set", "33=" + on(v["mirror"]), "--press", "1"],
            "Writes the clear, white and colour PDF jobs into the hot folder: the bottom visible layer is the "
            "design, the visible layers above it hold the white watermark shapes. The drawing is not changed."),
    Command("extract-frame", "extract-frame", "Extract Cut Frame", "change", True,
            [Param("offset", "float", "Offset (in the drawing's units)", 1.0, low=-1000, high=1000, precision=3),
             Param("join", "option", "Joins", "Round", [("Round", "Round"), ("Miter", "Miter"), ("Bevel", "Bevel")]),
             Param("miter", "float", "Miter limit", 4.0, low=1, high=500, precision=2, tip="For miter joins"),
             Param("inner", "bool", "Include inner contours", True)],
            extract_frame_steps,
            "Adds a cut frame around the selected objects: one outline in the spot colour CutContour."),
    Command("cutline", "cutline", "Convert to Cut Line", "change", True, [], lambda v: None,
            "Gives the selected paths the cut line style: a CutContour hairline."),
    Command("subtract", "subtract", "Subtract Area", "change", True, [], lambda v: None,
            "The lowest layer with a selection is the artwork, the selected objects on layers above it the "
            "shapes: adds the layers Mask1 and Inverse Mask1 on top."),
    Command("taper", "taper", "Taper Transform", "change", True,
            [mm("upper", "Upper diameter (mm)", 80.0), mm("lower", "Lower diameter (mm)", 60.0),
             mm("height", "Cup height (mm)", 110.0),
             mm("position", "Design position (mm)", 30.0, tip="The design's distance from the bottom edge")],
            taper_steps,
            "Warps the selected art for the side of a tapered cup, in a new layer on the cup side's frame."),
    Command("multilayer", "multilayer", "Add White/Black Layers", "change", False,
            [Param("layers", "option", "Layers", "4",
                   [("3", "3 layers: white"), ("4", "4 layers: white, black"),
                    ("5", "5 layers: white, black, white")])],
            lambda v: ["--set", {"3": "4", "4": "5", "5": "6"}[v["layers"]] + "=on", "--press", "1"],
            "Adds marker layers for printing in several passes directly under the top layer."),
]


class UserError(Exception):
    """A problem the person can act on; its text is what Inkscape shows."""


# ------------------------------------------------------------------ .inx files

def inx_text(cmd):
    params = ['<param name="command" type="string" gui-hidden="true">%s</param>' % cmd.key]
    params += [p.inx() for p in cmd.params]
    about = '<label>%s</label>' % escape(cmd.about) if cmd.params else ""
    return """<?xml version="1.0" encoding="UTF-8"?>
<!-- Written by the Zelvane install script from the table in zelvane.py; edit that table instead. -->
<inkscape-extension xmlns="%s">
  <name>%s</name>
  <id>%s%s</id>
  %s
  %s
  <effect needs-live-preview="false">
    <object-type>all</object-type>
    <effects-menu><submenu name="Zelvane"/></effects-menu>
    <menu-tip>%s</menu-tip>
  </effect>
  <script><command location="inx" interpreter="python">%s</command></script>
</inkscape-extension>
""" % (EXTENSION_NS, escape(cmd.title), ID_PREFIX, cmd.key, about, "\n  ".join(params), escape(cmd.about),
       SCRIPT_NAME)


def write_inx(folder):
    """Writes zelvane-KEY.inx for every command into `folder`; prints the names written."""
    for cmd in COMMANDS:
        name = "zelvane-%s.inx" % cmd.key
        path = os.path.join(folder, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(inx_text(cmd))
        print(name)


# ------------------------------------------------------------------ running zvhost

def find_zvhost():
    override = os.environ.get("ZVHOST")
    if override:
        path, where = override, "$ZVHOST"
    else:
        location = os.path.join(os.path.dirname(os.path.abspath(__file__)), ZVHOST_LOCATION_FILE)
        try:
            with open(location, encoding="utf-8") as f:
                path = f.read().strip()
        except OSError as e:
            raise UserError("Zelvane: cannot read %s (%s): install the extension again with "
                            "scripts/install-inkscape-extension" % (location, e.strerror))
        where = location
    if not (os.path.isfile(path) and os.access(path, os.X_OK)):
        raise UserError("Zelvane: zvhost is not an executable program at %s (named by %s)" % (path, where))
    return path


def drawing_name(svg_path):
    """The drawing's own name, without folder and extension ("drawing" for an unsaved one)."""
    name = os.path.basename(os.environ.get("DOCUMENT_PATH", ""))
    if not name:
        try:
            for _, element in ET.iterparse(svg_path, events=("start",)):
                name = os.path.basename(element.get("{http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd}docname", ""))
                break
        except (ET.ParseError, OSError):
            name = ""
    stem = re.sub(r"\.svgz?$", "", name, flags=re.IGNORECASE)
    return stem if stem and stem not in (".", "..") else "drawing"


def prepare_drawing(source, target, ids):
    """Copies the drawing to `target`, each object of `ids` labelled with a name of its own.

    Returns (select arguments for zvhost, {new label: the label to put back, None for none}).
    Marks of an earlier selection that zvhost wrote into the drawing are dropped: the selection
    is Inkscape's."""
    for prefix, uri in (("", "http://www.w3.org/2000/svg"), ("inkscape", INKSCAPE_NS),
                        ("sodipodi", "http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"),
                        ("xlink", "http://www.w3.org/1999/xlink"), ("zelvane", ZELVANE_NS)):
        ET.register_namespace(prefix, uri)
    try:
        tree = ET.parse(source)
    except (ET.ParseError, OSError) as e:
        raise UserError("Zelvane: cannot read the drawing Inkscape passed (%s): %s" % (source, e))
    label_key, selected_key = "{%s}label" % INKSCAPE_NS, "{%s}selected" % ZELVANE_NS
    by_id = {}
    for element in tree.iter():
        element.attrib.pop(selected_key, None)
        element_id = element.get("id")
        if element_id is not None:
            by_id.setdefault(element_id, element)
    run_tag = secrets.token_hex(4)
    select, restore = [], {}
    for n, object_id in enumerate(dict.fromkeys(ids)):
        element = by_id.get(object_id)
        if element is None:
            raise UserError("Zelvane: the selected object %s is not in the drawing" % object_id)
        token = "zelvane-selection-%s-%d" % (run_tag, n)
        restore[token] = element.get(label_key) or None
        element.set(label_key, token)
        is_layer = element.get("{%s}groupmode" % INKSCAPE_NS) == "layer"
        select += ["--select", ("layer:" if is_layer else "name:") + token]
    tree.write(target, encoding="utf-8", xml_declaration=True)
    return select, restore


def restore_labels(svg_text, restore):
    """The drawing zvhost saved, with the selected objects' own labels and no selection marks."""
    svg_text = re.sub(r'\s+zelvane:selected="true"', "", svg_text)
    if not restore:
        return svg_text
    tokens = re.compile("|".join(re.escape(t) for t in restore))

    def put_back(match):
        label = match.group(1)
        if label in restore and restore[label] is None:
            return ""  # the object had no label: it comes back without one
        # Attribute text as the writer escapes it: the old label escaped the same way (a name
        # made from a selected object's, such as a copy's, gets the old label or nothing).
        return ' inkscape:label="%s"' % tokens.sub(
            lambda t: escape(restore[t.group(0)] or "", {'"': "&quot;"}), label)

    return re.sub(r'\s+inkscape:label="([^"]*)"', put_back, svg_text)


def zvhost_messages(stderr, transcript_path):
    """What zvhost told the person: its alerts, warnings and errors, without progress captions
    and the toolkit's own diagnostics."""
    captions = set()
    try:
        with open(transcript_path, encoding="utf-8") as f:
            captions = {str(c).strip() for c in json.load(f).get("progress", [])}
    except (OSError, ValueError, AttributeError):
        pass
    kept, in_message, alerted = [], False, False
    for line in stderr.splitlines():
        if line.startswith("zvhost: "):
            text = line[len("zvhost: "):].strip()
            # After an alert the robot names the dialog steps the stopped command left unused:
            # they are this script's answers, not news for the person.
            in_message = text not in captions and not (alerted and re.match(r"dialog step \d+ .* was not used", text))
            alerted = alerted or re.match(r"(error|message|caution|warning): ", text) is not None
            if in_message:
                kept.append(line)
        elif not line.strip() or line.startswith("(") or line.startswith("** "):
            in_message = False  # a blank line or a GTK/GLib diagnostic ends a message
        elif in_message:
            kept.append(line)  # a message's further lines
    return kept


def run(cmd, values, ids, svg_path, out):
    cmd.check(values)
    zvhost = find_zvhost()
    if cmd.uses_selection and not ids:
        raise UserError("%s: select the objects to work on first" % cmd.title)
    work = tempfile.mkdtemp(prefix="zelvane-")
    try:
        drawing = os.path.join(work, drawing_name(svg_path) + ".svg")
        select, restore = prepare_drawing(svg_path, drawing, ids if cmd.uses_selection else [])
        transcript = os.path.join(work, "transcript.json")
        args = [zvhost, "run", drawing, cmd.command]
        if cmd.kind == "output":
            folder = values["folder"]
            if not folder:
                raise UserError("%s: choose the folder to write to" % cmd.title)
            if not os.path.isdir(folder):
                raise UserError("%s: the folder %s does not exist" % (cmd.title, folder))
            folder = values["folder"] = os.path.abspath(folder)
            if "name" in values:
                name = values["name"].strip() or drawing_name(svg_path)
                if "/" in name or name in (".", ".."):
                    raise UserError("%s: the file name \"%s\" is not a name for a file in the folder "
                                    "(no \"/\", not \".\" or \"..\")" % (cmd.title, name))
                args += ["--pref", "PrintLayerCheck=true", "--output", os.path.join(folder, name + ".eps")]
        saved = os.path.join(work, "result.svg")
        if cmd.kind == "change":
            args += ["--save", saved]
        args += select + (cmd.steps(values) or []) + ["--transcript", transcript]
        done = subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        messages = zvhost_messages(done.stderr.decode("utf-8", "replace"), transcript)
        # 0: done; 3: a caution or a stop the plug-in chose, the drawing as the command left it.
        if done.returncode not in (0, 3):
            if not messages:
                how = ("ended with status %d" % done.returncode if done.returncode > 0
                       else "was stopped by signal %d" % -done.returncode)
                messages = ["%s: zvhost %s" % (cmd.title, how)]
            raise UserError("\n".join(messages))
        if cmd.kind == "change":
            try:
                with open(saved, encoding="utf-8") as f:
                    result = restore_labels(f.read(), restore)
            except (OSError, UnicodeDecodeError) as e:
                lost = "%s: zvhost saved no drawing to hand back (%s)" % (cmd.title, e)
                raise UserError("\n".join(messages + [lost]))
            out.write(result.encode("utf-8"))
        else:
            with open(svg_path, "rb") as f:
                shutil.copyfileobj(f, out)
        out.flush()
        if messages:
            sys.stderr.write("\n".join(messages) + "\n")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main(argv):
    if len(argv) == 2 and argv[0] == "--write-inx":
        write_inx(argv[1])
        return 0
    parser = argparse.ArgumentParser(prog=SCRIPT_NAME, description="Runs a Zelvane command for Inkscape.")
    parser.add_argument("--command", required=True, choices=[c.key for c in COMMANDS])
    parser.add_argument("--id", action="append", default=[])
    parser.add_argument("drawing")
    known, rest = parser.parse_known_args(argv)
    cmd = next(c for c in COMMANDS if c.key == known.command)
    values = {p.name: p.default for p in cmd.params}
    own = {p.name: p for p in cmd.params}
    try:
        for arg in rest:
            # Inkscape passes every parameter as --NAME=VALUE; names this item does not have are ignored.
            match = re.match(r"--([A-Za-z0-9_-]+)=(.*)$", arg, re.DOTALL)
            if match and match.group(1) in own:
                values[match.group(1)] = own[match.group(1)].parse(match.group(2))
        run(cmd, values, known.id, known.drawing, sys.stdout.buffer)
    except UserError as e:
        sys.stderr.write("%s\n" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

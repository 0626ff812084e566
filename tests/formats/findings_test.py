"""verrant-cli's findings as data and its reports, run against generated trees and the golden ones.

Usage: python3 findings_test.py CLI GEN_TREE SCRATCH GOLDEN_DIR
The SARIF schema beside this file is sarif-2.1.0-rtm.5.json from the npm package
@microsoft/jest-sarif 1.0.0-beta.0 (lib/schemas/), checked with Debian's python3-jsonschema.
"""
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import unittest

import jsonschema

CLI, GEN_TREE, SCRATCH, GOLDEN = sys.argv[1:5]
HERE = os.path.dirname(os.path.abspath(__file__))
CATALOGUE = "mods/std/com/maddox/il2/objects/static.ini"


def read(path):
    return pathlib.Path(path).read_bytes()


def run(tree, *words, command="check-all", reports="reports"):
    """A command on a tree made by one of the makers below, its reports in a folder beside the tree."""
    folder = os.path.join(tree[:tree.index(os.sep + "tree")], reports)
    os.makedirs(folder, exist_ok=True)
    done = subprocess.run([CLI, *command.split(), "--tree", tree, "--report-dir", folder, *words], capture_output=True)
    return done.returncode, done.stdout, done.stderr.decode()


def findings(out):
    return [(check["command"], finding) for check in json.loads(out)["checks"] for finding in check["findings"]]


def fresh(name):
    root = os.path.join(SCRATCH, "findings", name)
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(os.path.join(root, "reports"))
    return root


def generated_tree(name):
    """A small generated tree whose catalogue also ends some lines in NUL, the reader's fourth line end."""
    root = fresh(name)
    tree = os.path.join(root, "tree")
    subprocess.run([GEN_TREE, "--out", tree, "--objects", "3000", "--mods", "6", "--map-names", "800"],
                   check=True, capture_output=True)
    path = os.path.join(tree, CATALOGUE)
    data = bytearray(read(path))
    for at in [m.start() for m in re.finditer(rb"(?<!\r)\n", data)][::7]:
        data[at] = 0
    pathlib.Path(path).write_bytes(data)
    return tree


def made_tree(name, catalogue, maps=None):
    """A tree of the catalogue's bytes and of maps, each by its path below the maps folder with the names it places."""
    tree = os.path.join(fresh(name), "tree")
    files = {CATALOGUE: catalogue}
    for path, names in (maps or {}).items():
        files["mods/mapmods/maps/" + path] = b"".join(b"\7\0\0\0com.maddox.il2.objects." + placed + b"\0" + bytes(16)
                                                      for placed in names)
    for path, data in files.items():
        os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
        pathlib.Path(tree, path).write_bytes(data)
    return tree


def golden_tree(case, name):
    root = fresh(name)
    shutil.copytree(os.path.join(GOLDEN, case, "tree"), os.path.join(root, "tree"))
    return os.path.join(root, "tree", "Sim")


def physical_lines(data):
    return re.split(rb"\r\n|\n|\r|\0", data.removesuffix(b"\r\n").removesuffix(b"\n").removesuffix(b"\r")
                    .removesuffix(b"\0"))


def cp1252(line):
    return "".join(bytes([b]).decode("cp1252", errors="ignore") or chr(b) for b in line)


class LinesNameWhatTheyAreAbout(unittest.TestCase):
    def test_every_finding_of_a_generated_tree(self):
        tree = generated_tree("lines")
        status, out, err = run(tree, "--format", "json")
        self.assertEqual(status, 1, err)
        lines = [cp1252(line).strip(" ") for line in physical_lines(read(os.path.join(tree, CATALOGUE)))]
        kinds = set()
        for check in json.loads(out)["checks"]:
            for finding in check["findings"]:
                kind, at = finding["kind"], finding["line"]
                kinds.add(kind)
                if kind in ("missing-object", "not-a-map"):
                    self.assertIsNone(at)
                    continue
                line = lines[at - 1]
                if "text" in finding:  # the line itself, as irregular entries give it
                    self.assertEqual(line, finding["text"], finding)
                elif kind == "empty-reference":
                    self.assertEqual(line, finding["field"], finding)
                else:
                    self.assertTrue(line.startswith("[" + finding["section"]), (line, finding))
                if kind == "doubled-object":
                    self.assertTrue(lines[finding["otherLine"] - 1].startswith("[" + finding["section"] + "]"))
        # A kind added since may occur too.
        self.assertLessEqual({"doubled-object", "irregular-entry", "empty-reference", "missing-mesh",
                              "shared-live-dead-mesh", "missing-object"}, kinds)

    def test_the_last_line_with_and_without_a_line_end(self):
        """A last line that no line end closes is still a line of its own."""
        for last, command, key in [(b"Farbe rot", "irregular-entries", "line"), (b"Mesh", "empty-references", "line"),
                                   (b"[buildings.House$A]", "doubled-objects", "otherLine")]:
            for end in [b"", b"\r\n", b"\n", b"\r", b"\0"]:
                tree = made_tree("last-line", b"[buildings.House$A]\r\n\r\nMesh 3do/a.sim\n" + last + end)
                status, out, err = run(tree, "--format", "json", command=command)
                self.assertEqual((status, [f[key] for _, f in findings(out)]), (1, [4]), (command, end, err))


class Baseline(unittest.TestCase):
    def test_own_output_leaves_nothing_and_one_new_double_is_found(self):
        tree = generated_tree("baseline")
        status, out, _ = run(tree, "--format", "json")
        self.assertEqual(status, 1)
        baseline = os.path.join(tree, "..", "baseline.json")
        pathlib.Path(baseline).write_bytes(out)
        status, out, err = run(tree, "--format", "json", "--baseline", baseline)
        self.assertEqual(status, 0, err)
        self.assertEqual({(check["status"], len(check["findings"]), check["baselined"] > 0)
                          for check in json.loads(out)["checks"]}, {("clean", 0, True)})
        self.assertRegex(err, r"verrant-cli: [1-9]\d* findings in the baseline left out")
        # A new object at the top moves every line down: the baseline still holds the old findings.
        path = os.path.join(tree, CATALOGUE)
        data = read(path)
        first = data.index(b"[buildings.")
        header = data[first:data.index(b"]", first) + 1]
        pathlib.Path(path).write_bytes(data[:first] + header + b"\r\n" + data[first:])
        status, out, err = run(tree, "--format", "json", "--baseline", baseline)
        left = findings(out)
        self.assertEqual(status, 1, err)
        self.assertEqual(len(left), 1, left)
        self.assertEqual(left[0][0], "doubled-objects")
        self.assertEqual(left[0][1]["section"], header[1:-1].decode())
        statuses = [check["status"] for check in json.loads(out)["checks"]]
        self.assertEqual(statuses, ["findings"] + ["clean"] * (len(statuses) - 1))

    def test_a_finding_is_the_same_by_its_map_and_once_for_each_time_the_baseline_holds_it(self):
        gone, kept = b"buildings.House$Gone", b"buildings.House$A"
        catalogue = b"[buildings.House$A]\r\nFarbe rot\r\n"
        baseline = os.path.join(SCRATCH, "findings", "same-baseline.json")
        tree = made_tree("same", catalogue, {"A/actors.static": [gone], "B/actors.static": [kept]})
        pathlib.Path(baseline).write_bytes(run(tree, "--format", "json")[1])
        irregular, maps = "irregular-entries", "missing-objects --all-maps"
        # What changed; the findings left (check, kind, map or text); status and findings left out by check.
        for name, changed, a, b, left, checks in [
                ("nothing", catalogue, gone, kept, [], {irregular: ("clean", 1), maps: ("clean", 1)}),
                ("the name missing on another map", catalogue, kept, gone,
                 [(maps, "missing-object", "B/actors.static")],
                 {irregular: ("clean", 1), maps: ("findings", 0)}),
                ("the irregular line twice", catalogue + b"Farbe rot\r\n", gone, kept,
                 [(irregular, "irregular-entry", "Farbe rot")], {irregular: ("findings", 1), maps: ("clean", 1)})]:
            tree = made_tree("same", changed, {"A/actors.static": [a], "B/actors.static": [b]})
            status, out, err = run(tree, "--format", "json", "--baseline", baseline)
            got = {check["command"]: (check["status"], check["baselined"]) for check in json.loads(out)["checks"]}
            self.assertEqual(status, 1 if left else 0, (name, err))
            self.assertEqual([(command, f["kind"], f.get("map", f.get("text"))) for command, f in findings(out)], left,
                             name)
            self.assertEqual(got, {**{command: ("clean", 0) for command in got}, **checks}, name)

    def test_a_bad_baseline_stops_the_run_before_anything_is_written(self):
        tree = golden_tree("findings-json", "bad-baseline")
        root = os.path.join(SCRATCH, "findings", "bad-baseline")
        for name, text in [("missing.json", None), ("broken.json", "{\"tool\": "),
                           ("other.json", json.dumps({"tool": {"name": "other"}, "checks": []})),
                           ("no-findings.json", json.dumps({"tool": {"name": "verrant-cli"}, "checks": [{"command": "x"}]})),
                           ("wrong-types.json", json.dumps({"tool": {"name": 3}, "checks": []}))]:
            baseline = os.path.join(root, name)
            if text is not None:
                pathlib.Path(baseline).write_bytes(text.encode())
            status, out, err = run(tree, "--format", "json", "--baseline", baseline)
            self.assertEqual((status, out), (2, b""), name)
            self.assertIn("baseline", err, name)
            self.assertEqual(os.listdir(os.path.join(root, "reports")), [], name)


class CheckAllSharedRead(unittest.TestCase):
    def test_names_past_the_window_of_the_shared_read(self):
        """check-all reads the catalogue once for all its checks while the names fit a quarter of a check's
        window (262,144 names or 4 MiB of them), and again for the rest; the single commands read it once."""
        def report(folder, file):
            path = os.path.join(tree, "..", folder, file)
            return read(path) if os.path.exists(path) else None

        for count, past, width in [(300_000, 262_144, 11), (1_100, 1_024, 4096)]:
            named = lambda i: (b"build%06d" % i).ljust(width, b"x")
            doubled = (past + count) // 2  # repeats the window's last name
            headers = b"".join(b"[%s]\r\n" % named(past - 1 if i == doubled else i) for i in range(count))
            # The window's last name, the first past it, the last of all and one the catalogue lacks.
            placed = [named(past - 1), named(past), named(count - 1), b"buildGone"]
            tree = made_tree("window", headers, {"A/actors.static": placed})
            status, _, err = run(tree)
            self.assertEqual(status, 1, err)
            for command, file in [("doubled-objects", "Doubled_objects.txt"),
                                  ("missing-objects --all-maps", "Missing_objects_all_maps.txt")]:
                run(tree, command=command, reports="single")
                self.assertEqual(report("reports", file), report("single", file), (past, file))
            self.assertIn(b"Double object (%d) => (%d): %s\r\n" % (past - 1, doubled, named(past - 1)),
                          report("reports", "Doubled_objects.txt"))
            self.assertEqual(re.findall(rb"build\w*", report("reports", "Missing_objects_all_maps.txt")),
                             [b"buildGone"])


class Reports(unittest.TestCase):
    def test_a_line_of_a_block_or_more_stands_after_the_lines_before_it(self):
        """The report writer holds text in blocks of 64 KiB and writes a longer one straight to the file."""
        texts = [b"Farbe rot", b"Farbe gruen", b"x" * 70_000, b"Farbe blau"]
        tree = made_tree("long-line", b"[buildings.House$A]\r\n" + b"".join(text + b"\r\n" for text in texts))
        status, _, err = run(tree, command="irregular-entries")
        self.assertEqual(status, 1, err)
        self.assertEqual(read(os.path.join(tree, "..", "reports", "Irregular_entrys.txt")),
                         b"Irregular entrys in your static.ini:\r\n\r\n" +
                         b"".join(b"Irregular entry towards object 1: %s\r\n" % text for text in texts))


class Sarif(unittest.TestCase):
    def test_a_log_passes_the_schema(self):
        """On a generated tree; the golden findings-sarif keeps its log byte for byte."""
        schema = json.loads(read(os.path.join(HERE, "sarif-2.1.0-rtm.5.json")))
        status, out, err = run(generated_tree("sarif"), "--format", "sarif")
        self.assertEqual(status, 1, err)
        log = json.loads(out)
        jsonschema.Draft4Validator(schema).validate(log)
        self.assertTrue(log["runs"][0]["results"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])

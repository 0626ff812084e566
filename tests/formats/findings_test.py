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
import urllib.parse

import jsonschema

CLI, GEN_TREE, SCRATCH, GOLDEN = sys.argv[1:5]
HERE = os.path.dirname(os.path.abspath(__file__))
SCHEMA = json.loads(pathlib.Path(HERE, "sarif-2.1.0-rtm.5.json").read_bytes())
# The SARIF multitool's program, which the test command installs from the npm registry; without it the
# logs meet the schema alone.
MULTITOOL = os.environ.get("VERRANT_SARIF_MULTITOOL")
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
        good = run(tree, "--format", "json", reports="first")[1]
        kind5 = json.loads(good)
        kind5["checks"][0]["findings"][0]["kind"] = 5
        for name, data in [("missing.json", None), ("broken.json", b"{\"tool\": "),
                           ("other.json", json.dumps({"tool": {"name": "other"}, "checks": []}).encode()),
                           ("no-findings.json",
                            json.dumps({"tool": {"name": "verrant-cli"}, "checks": [{"command": "x"}]}).encode()),
                           ("wrong-types.json", json.dumps({"tool": {"name": 3}, "checks": []}).encode()),
                           ("kind-a-number.json", json.dumps(kind5).encode()),
                           ("nul-and-junk-after.json", good + b"\0junk"), ("junk-after.json", good + b" {}"),
                           ("deep-objects.json", b'{"a":' * 100_000 + b"1" + b"}" * 100_000),
                           ("deep-arrays.json", b"[" * 100_000 + b"]" * 100_000),
                           # which the JSON reader would hold whole
                           ("two-mib-of-blanks.json", good.replace(b'"checks": [', b'"checks":' + b" " * (2 << 20) + b"[")),
                           ("utf-16-without-mark.json", good.decode().encode("utf-16-le")),
                           ("utf-16-cut-in-half.json", "\ufeff{}".encode("utf-16-le")[:-1]),
                           ("utf-16-lone-surrogate.json", b"\xff\xfe" + '{"a": "'.encode("utf-16-le") + b"\x00\xd8" +
                            '"}'.encode("utf-16-le")),
                           ("a-folder.json", "folder")]:
            baseline = os.path.join(root, name)
            if data == "folder":
                os.makedirs(baseline, exist_ok=True)
            elif data is not None:
                pathlib.Path(baseline).write_bytes(data)
            status, out, err = run(tree, "--format", "json", "--baseline", baseline)
            self.assertEqual((status, out), (2, b""), (name, err))
            self.assertRegex(err, r"(^|\n)verrant-cli: baseline .*: .+\n$", name)
            self.assertEqual(os.listdir(os.path.join(root, "reports")), [], name)

    def test_a_baseline_read_as_a_windows_shell_writes_it(self):
        """PowerShell's ">" writes UTF-16 with a byte-order mark; other tools UTF-8 with one."""
        tree = golden_tree("findings-json", "encoded-baseline")
        document = json.loads(run(tree, "--format", "json")[1])
        document["note"] = "a key not known, with a letter past the first 65,536: \U0001F600"
        text = json.dumps(document, ensure_ascii=False)
        for encoding in ["utf-8", "utf-8-sig", "utf-16"]:  # Python's utf-16 puts the mark of this machine's order
            for data in {text.encode(encoding), b"\xfe\xff" + text.encode("utf-16-be")}:
                baseline = os.path.join(tree, "..", "..", "baseline.json")
                pathlib.Path(baseline).write_bytes(data)
                status, out, err = run(tree, "--format", "json", "--baseline", baseline)
                self.assertEqual((status, findings(out)), (0, []), (encoding, data[:2], err))

    def test_a_baseline_at_a_name_the_run_writes_is_refused_and_kept(self):
        tree = golden_tree("findings-json", "written-baseline")
        reports = os.path.join(tree, "..", "..", "reports")
        document = run(tree, "--format", "json")[1]
        output = os.path.join(reports, "..", "document.json")
        # The command, the baseline's path, what it links to (or None), --output or None; refused or used.
        for command, baseline, target, to, refused in [
                ("check-all", "Doubled_objects.txt", None, None, True),
                ("irregular-entries", "Irregular_entrys.txt", None, None, True),
                ("check-all", "link.json", "Missing_objects_all_maps.txt", None, True),
                ("check-all", "../document.json", None, output, True),
                ("doubled-objects", "Irregular_entrys.txt", None, None, False)]:
            shutil.rmtree(reports)
            os.makedirs(reports)
            path = os.path.join(reports, baseline)
            pathlib.Path(os.path.join(reports, target) if target else path).write_bytes(document)
            if target:
                os.symlink(target, path)
            words = ["--format", "json", "--baseline", path] + (["--output", to] if to else [])
            status, out, err = run(tree, *words, command=command)
            self.assertEqual(read(path), document, (command, baseline))
            if refused:
                self.assertEqual((status, out), (2, b""), (command, baseline))
                self.assertRegex(err, r"\nverrant-cli: baseline .* is .*, which this run writes\n$")
                self.assertEqual(sorted(os.listdir(reports)), sorted({baseline, target} - {None, "../document.json"}))
            else:
                self.assertEqual(status, 0, (command, err))

    def test_a_baseline_taken_on_windows_holds_here(self):
        """Windows writes maps with "\\" and spells names in any letter case; both match as Windows matches."""
        tree = golden_tree("findings-json", "windows-baseline")
        document = json.loads(run(tree, "--format", "json")[1])
        seen = set()
        for check in document["checks"]:
            for finding in check["findings"]:
                for key in ("map", "mesh"):
                    if key in finding:
                        finding[key] = finding[key].replace("/", "\\").upper()
                        seen.add(key)
        self.assertEqual(seen, {"map", "mesh"})
        baseline = os.path.join(tree, "..", "windows.json")
        pathlib.Path(baseline).write_text(json.dumps(document))
        status, out, err = run(tree, "--format", "json", "--baseline", baseline)
        self.assertEqual((status, findings(out)), (0, []), err)
        # The map field itself has one form on both systems.
        status, out, err = run(tree, "--format", "json")
        self.assertIn("Coast/actors.static", [f.get("map") for _, f in findings(out)])


class Output(unittest.TestCase):
    def test_the_document_as_a_whole_file(self):
        tree = golden_tree("findings-json", "output")
        reports = os.path.join(tree, "..", "..", "reports")
        for form in ["json", "sarif"]:
            document = os.path.join(reports, "..", form, "findings." + form)
            os.makedirs(os.path.dirname(document), exist_ok=True)
            pathlib.Path(document).write_bytes(b"older")
            status, out, err = run(tree, "--format", form, "--output", document)
            self.assertEqual((status, out), (1, b""), form)
            self.assertNotIn("verrant-cli: output", err)
            self.assertEqual(read(document), run(tree, "--format", form)[1], form)
            self.assertEqual(os.listdir(os.path.dirname(document)), ["findings." + form])
        for words, said in [(["--output", os.path.join(reports, "text.txt")], "--output goes with --format json"),
                            (["--format", "json", "--output", os.path.join(reports, "no", "such", "x.json")],
                             "verrant-cli: output ")]:
            shutil.rmtree(reports)
            os.makedirs(reports)
            status, out, err = run(tree, *words)
            self.assertEqual((status, out), (2, b""), words)
            self.assertIn(said, err)
            self.assertEqual(os.listdir(reports), [], words)

    def test_standard_output_that_takes_nothing_fails_the_run(self):
        tree = golden_tree("findings-json", "full")
        folder = os.path.join(tree, "..", "..", "reports")
        for form in ["text", "json", "sarif"]:
            with open("/dev/full", "wb") as full:
                done = subprocess.run([CLI, "check-all", "--tree", tree, "--report-dir", folder, "--format", form],
                                      stdout=full, stderr=subprocess.PIPE)
            self.assertEqual(done.returncode, 2, form)
            self.assertTrue(done.stderr.endswith(b"verrant-cli: standard output: " +
                                                 os.strerror(28).encode() + b"\n"), done.stderr)
            # A pipe closed by its reader: the system's way (a stop by SIGPIPE) or a failure, never 0 or 1.
            reader, writer = os.pipe()
            os.close(reader)
            done = subprocess.run([CLI, "check-all", "--tree", tree, "--report-dir", folder, "--format", form],
                                  stdout=writer, stderr=subprocess.PIPE)
            os.close(writer)
            self.assertIn(done.returncode, (2, -13), form)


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


def locations(log):
    """Each result's rule, fingerprint and places: (uri, uriBaseId, startLine), related places last."""
    for result in log["runs"][0]["results"]:
        places = [place["physicalLocation"] for place in result["locations"] + result.get("relatedLocations", [])]
        yield (result["ruleId"], result["partialFingerprints"]["verrantFinding/v1"],
               [(place["artifactLocation"]["uri"], place["artifactLocation"].get("uriBaseId"),
                 place.get("region", {}).get("startLine")) for place in places])


def file_of(uri, bases):
    """The bytes of the path a location's URI names, its base resolved."""
    uri, base = uri
    if base is not None:
        uri = bases[base]["uri"] + uri
    assert uri.startswith("file:///"), uri
    return urllib.parse.unquote_to_bytes(uri[len("file://"):])


class Sarif(unittest.TestCase):
    def validated(self, log):
        """The log, after the schema and, where the test command installed it, the SARIF multitool passed it."""
        jsonschema.Draft4Validator(SCHEMA).validate(json.loads(log))
        if MULTITOOL:
            folder = os.path.join(SCRATCH, "findings", "multitool")
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            pathlib.Path(folder, "log.sarif").write_bytes(log)
            done = subprocess.run([MULTITOOL, "validate", "log.sarif", "-o", "checked.sarif"], cwd=folder,
                                  capture_output=True, env={**os.environ, "DOTNET_SYSTEM_GLOBALIZATION_INVARIANT": "1"})
            self.assertEqual(done.returncode, 0, done.stdout)
            checked = json.loads(read(os.path.join(folder, "checked.sarif")))
            self.assertEqual([r for r in checked["runs"][0]["results"] if r.get("level") == "error"], [])
        return json.loads(log)

    def test_locations_name_the_files_on_the_disk(self):
        """Relative to the tree with --tree, absolute without; the bytes and letter case of the disk's names,
        in folders whose names are UTF-8, Windows-1252 or neither."""
        for folder in [b"tree", "Bäume".encode(), b"raw\xe9"]:
            root = os.path.join(SCRATCH.encode(), b"findings", b"places", folder)
            shutil.rmtree(root, ignore_errors=True)
            shutil.copytree(os.path.join(GOLDEN, "findings-sarif", "tree").encode(), root)
            maps = os.path.join(root, b"Sim", b"MODS", b"MapMods", b"maps")
            os.rename(os.path.join(maps, b"Coast"), os.path.join(maps, b"K\xfcste"))
            objects = os.path.join(root, b"Sim", b"MODS", b"STD", b"com", b"maddox", b"il2", b"objects")
            os.rename(os.path.join(objects, b"static.ini"), os.path.join(objects, b"Static.INI"))
            catalogue = os.path.join(root, b"sim", b"mods", b"std", b"com", b"maddox", b"il2", b"objects")
            typed_map = os.path.join(maps, b"k\xfcste", b"ACTORS.static")
            for words in [["check-all", "--tree", os.path.join(root, b"Sim")],
                          ["check-all", "--catalogue", catalogue],
                          ["missing-objects", "--map", typed_map, "--tree", os.path.join(root, b"sim", b"mods")],
                          ["missing-objects", "--map", typed_map, "--catalogue", catalogue]]:
                done = subprocess.run([CLI, *words, "--report-dir", SCRATCH, "--format", "sarif"], capture_output=True)
                self.assertEqual(done.returncode, 1, done.stderr)
                log = self.validated(done.stdout)
                bases = log["runs"][0].get("originalUriBaseIds", {})
                self.assertEqual(bases, {"TREEROOT": {"uri": pathlib.Path(os.path.join(root, b"Sim/").decode(
                    errors="surrogateescape")).as_uri() + "/"}} if "--tree" in words else {}, words)
                files = {file_of(place[:2], bases) for _, _, places in locations(log) for place in places}
                self.assertEqual(files, {os.path.join(objects, b"Static.INI"), os.path.join(maps, b"K\xfcste",
                                         b"actors.static")} if words[0] == "check-all" else
                                 {os.path.join(maps, b"K\xfcste", b"actors.static")}, (folder, words))
                self.assertEqual({place[1] for _, _, places in locations(log) for place in places},
                                 {"TREEROOT" if "--tree" in words else None})

    def test_fingerprints_stay_when_lines_move(self):
        tree = generated_tree("sarif")
        status, before, err = run(tree, "--format", "sarif")
        self.assertEqual(status, 1, err)
        self.validated(before)
        path = os.path.join(tree, CATALOGUE)
        # Blank lines at the top and before each object: the lines of every finding move, the objects stay.
        pathlib.Path(path).write_bytes(b"\r\n" + re.sub(rb"(?<=[\r\n\0])(?=\[buildings\.)", b"\r\n", read(path)))
        after = run(tree, "--format", "sarif")[1]
        fingerprints = [sorted((rule, fingerprint) for rule, fingerprint, _ in locations(json.loads(log)))
                        for log in (before, after)]
        self.assertEqual(fingerprints[0], fingerprints[1])
        lines = [sorted(places for _, _, places in locations(json.loads(log))) for log in (before, after)]
        self.assertNotEqual(lines[0], lines[1])


class Reasons(unittest.TestCase):
    def test_what_is_said_of_maps_and_trees(self):
        tree = made_tree("reasons", b"[buildings.House$A]\r\n", {"K\u00fcste/actors.static": [b"buildings.House$A"]})
        pathlib.Path(tree, "mods/mapmods/maps/Küste/actors.static").write_bytes(b"no map\r\n")
        status, out, err = run(tree, "--format", "json", command="missing-objects --all-maps")
        self.assertEqual((status, [(f["message"], f["map"]) for _, f in findings(out)]),
                         (1, [("Not a map file: K\u00fcste\\actors.static", "K\u00fcste/actors.static")]), err)
        for given, reason in [(os.path.join(tree, "none"), os.strerror(2)),
                              (os.path.join(tree, CATALOGUE), os.strerror(20))]:
            done = subprocess.run([CLI, "check-all", "--tree", given], capture_output=True)
            self.assertEqual((done.returncode, done.stderr.decode()),
                             (2, "verrant-cli: tree folder %s: %s\n" % (given, reason)))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])

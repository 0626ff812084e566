/*
 * Straightforward reference versions of the catalogue, mesh, map, rewrite and list commands, which
 * a bench child runs by name through RunBaseline, with BaselineOf matching them to command words.
 * Each reads static.ini through ReadPhysicalLine, which splits on CR, LF, CRLF or NUL, or through
 * ReadCatalogueLine, which also passes the line through TrimBlanks. Findings go through Report,
 * which ends every line with CRLF, into a named file under the report folder. Both mesh baselines
 * build the index with BuildMeshIndex before any mesh file is opened. The rewrites stream the
 * catalogue into static.ini.tmp and then replace the original.
 */
#include "baselines.h"

#include "catalogue/catalogue_reader.h"
#include "catalogue/text.h"
#include "checks/mesh_references.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

//--- reading, one byte at a time

std::FILE* OpenRead(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

// Bytes up to CR, LF, NUL or the end; an LF after a CR goes with it.
bool ReadPhysicalLine(std::FILE* file, std::string& line) {
    line.clear();
    int c = getc_unlocked(file);
    // Only an immediate end of file stops reading. A terminator with nothing before it still
    // yields an empty line and true, so blank lines are counted.
    if (c == EOF) return false;
    while (c != EOF && c != '\r' && c != '\n' && c != '\0') {
        line += static_cast<char>(c);
        c = getc_unlocked(file);
    }
    // After a CR the next byte is peeked: an LF is consumed so CRLF counts once, and anything else
    // is pushed back to start the next line. For example "a\r\rb" gives "a", an empty line, then
    // "b".
    if (c == '\r') {
        int next = getc_unlocked(file);
        if (next != '\n' && next != EOF) ungetc(next, file);
    }
    return true;
}

bool ReadCatalogueLine(std::FILE* file, std::string& line) {
    if (!ReadPhysicalLine(file, line)) return false;
    line = std::string(TrimBlanks(line));
    return true;
}

// compare(0, n, prefix) looks at no more of the line than it has, so a line shorter than the
// prefix simply fails to match rather than throwing.
bool Begins(const std::string& line, const char* prefix) {
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

//--- writing

struct Report {
    // The raw handle comes from OpenReport, and the struct has no destructor, so every caller must
    // fclose it itself.
    std::FILE* file = nullptr;
    void Line(const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fwrite("\r\n", 1, 2, file);
    }
};

bool OpenReport(const BaselineInput& input, const char* name, Report& report) {
    // The report goes straight into reportFolder and replaces any earlier file of that name; false
    // when it cannot be created.
    report.file = std::fopen((input.reportFolder + "/" + name).c_str(), "wb");
    return report.file != nullptr;
}

// A heading, an empty line and the findings; no report at all without findings.
bool WriteFindings(const BaselineInput& input, const char* name, const char* heading,
                   const std::vector<std::string>& findings) {
    // An empty list writes nothing and still counts as success, so no file of that name is created
    // or removed.
    if (findings.empty()) return true;
    Report report;
    if (!OpenReport(input, name, report)) return false;
    report.Line(heading);
    report.Line("");
    for (const std::string& line : findings) report.Line(line);
    std::fclose(report.file);
    return true;
}

//--- the catalogue checks

// Every folder under the folder listed once, through the system's plain directory calls; with
// openFiles each other entry is also opened, checked for a plain file and closed, as the mesh search
// opens each mesh it finds.
long long ListFoldersBelow(const std::string& folder, bool openFiles) {
    // An unreadable folder adds nothing to the count rather than failing the run.
    DIR* listing = opendir(folder.c_str());
    if (!listing) return 0;
    // The count takes every entry readdir returns, "." and ".." included, plus one more for each
    // regular file that opens when openFiles is set.
    long long entries = 0;
    std::vector<std::string> below;
    while (dirent* entry = readdir(listing)) {
        ++entries;
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status {};
        // d_type spares a stat call where the file system fills it in. Only DT_UNKNOWN falls back
        // to lstat, which does not follow a symlink, so linked folders are not descended.
        bool isFolder = entry->d_type == DT_DIR ||
                        (entry->d_type == DT_UNKNOWN && lstat((folder + "/" + name).c_str(), &status) == 0 &&
                         S_ISDIR(status.st_mode));
        if (isFolder) {
            below.push_back(folder + "/" + name);
        } else if (openFiles) {
            // O_NONBLOCK keeps an open of a FIFO or device from waiting; O_CLOEXEC keeps the
            // descriptor from passing to any exec'd program.
            int file = open((folder + "/" + name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (file >= 0 && fstat(file, &status) == 0 && S_ISREG(status.st_mode)) ++entries;
            if (file >= 0) close(file);
        }
    }
    closedir(listing);
    // Subfolders are recursed only after closedir, so at most one directory stream is open at any
    // moment, however deep the tree.
    for (const std::string& child : below) entries += ListFoldersBelow(child, openFiles);
    return entries;
}

// The other floors, of the mesh search: the mods tree listed once, and with each file opened once.
bool ListModFolders(const BaselineInput& input) {
    // The count goes to standard output, which the bench's RunChild sends to /dev/null.
    std::printf("%lld\n", ListFoldersBelow(input.modsRoot, false));
    return true;
}

bool ListModFoldersOpeningFiles(const BaselineInput& input) {
    std::printf("%lld\n", ListFoldersBelow(input.modsRoot, true));
    return true;
}

bool CountLines(const BaselineInput& input) {
    std::FILE* file = OpenRead(input.catalogueFolder + "/static.ini");
    if (!file) return false;
    // Reads the whole file in 64 KiB static blocks. CR, LF and NUL each end a line, and an LF
    // right after a CR is skipped, so CRLF counts once. A last line without a terminator is not
    // counted.
    static char block[1 << 16];
    long long lines = 0;
    // afterCr carries over between blocks, so a CRLF split across two freads still counts once.
    bool afterCr = false;
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
        for (std::size_t i = 0; i < got; ++i) {
            char c = block[i];
            if (c == '\n' && afterCr) {
                afterCr = false;
                continue;
            }
            afterCr = c == '\r';
            lines += c == '\r' || c == '\n' || c == '\0';
        }
    }
    std::fclose(file);
    std::printf("%lld\n", lines);
    return true;
}

std::vector<std::string> SectionNamesByBracket(std::FILE* file) {
    // Collects every line starting "[bui", cut by SectionNameByBracket, in file order with repeats
    // kept.
    std::vector<std::string> names;
    std::string line;
    while (ReadCatalogueLine(file, line))
        if (Begins(line, "[bui")) names.push_back(std::string(SectionNameByBracket(line)));
    return names;
}

bool PairwiseDoubles(const BaselineInput& input) {
    std::FILE* file = OpenRead(input.catalogueFolder + "/static.ini");
    if (!file) return false;
    std::vector<std::string> names = SectionNamesByBracket(file);
    std::fclose(file);
    std::vector<std::string> found;
    // Quadratic scan: for each name, the first later equal name is reported with both positions
    // and the inner loop stops. A name at positions 0, 4 and 9 yields (0) => (4) and (4) => (9).
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t k = i + 1; k < names.size(); ++k)
            if (names[k] == names[i]) {
                found.push_back("Double object (" + std::to_string(i) + ") => (" + std::to_string(k) +
                                "): " + names[i]);
                break;
            }
    return WriteFindings(input, "Doubled_objects.txt", "Doubled objects in your static.ini:", found);
}

// The test is a plain prefix match that stops at the first hit, so the broad entries "/", "(" and
// "[*" accept any line starting with those characters.
const char* const RegularLinePrefixes[] = {"/---",
                                           "[_",
                                           "Title",
                                           "[buildings.House$",
                                           "Mesh",
                                           "Body",
                                           "Panzer",
                                           "equals",
                                           "AddHeightLive",
                                           "AddHeightDead",
                                           "AlignToLand",
                                           "[***] ",
                                           "Ignore",
                                           "PAlign",
                                           "[buildings.Plate$",
                                           "(",
                                           "[*",
                                           "[air",
                                           "/",
                                           "[buildings.Furniture$",
                                           "[buildings.Mountain$"};

bool PrefixTable(const BaselineInput& input) {
    std::FILE* file = OpenRead(input.catalogueFolder + "/static.ini");
    if (!file) return false;
    std::vector<std::string> found;
    int entry = 0;
    std::string line;
    while (ReadCatalogueLine(file, line)) {
        // entry counts "[buil" lines from 1, so a finding names the object most recently opened,
        // or 0 for lines before the first one.
        if (Begins(line, "[buil")) ++entry;
        bool regular = false;
        for (const char* prefix : RegularLinePrefixes)
            if (Begins(line, prefix)) {
                regular = true;
                break;
            }
        // Empty lines are never irregular.
        if (!regular && !line.empty())
            found.push_back("Irregular entry towards object " + std::to_string(entry) + ": " + line);
    }
    std::fclose(file);
    return WriteFindings(input, "Irregular_entrys.txt", "Irregular entrys in your static.ini:", found);
}

bool BareKeys(const BaselineInput& input) {
    Report report;
    // Unlike WriteFindings, this opens the report before the catalogue and writes it even when
    // nothing is found. The closing sentence then has no line end.
    if (!OpenReport(input, "Empty_references.txt", report)) return false;
    report.Line("Empty references in your static.ini");
    report.Line("");
    std::FILE* file = OpenRead(input.catalogueFolder + "/static.ini");
    if (!file) return false;
    // Starts at -1 so the first "[bui" section is object 0. Keys before any section report -1 with
    // an empty section name.
    int ordinal = -1;
    std::string section, line;
    bool any = false;
    while (ReadCatalogueLine(file, line)) {
        if (Begins(line, "[bui")) {
            ++ordinal;
            section = SectionNameByEnds(line);
        } else if (line == "Mesh" || line == "MeshLive" || line == "MeshDead") {
            if (line == "Mesh") report.Line("**************");
            report.Line("Object " + std::to_string(ordinal));
            report.Line(section);
            report.Line("Empty reference: " + line);
            any = true;
        }
    }
    std::fclose(file);
    if (!any) std::fputs("No empty references found in your static.ini", report.file);
    std::fclose(report.file);
    return true;
}

//--- the mesh reference run: an index sized to the physical lines, 42 exclusion passes

struct PlainMeshEntry {
    // One catalogue object in section order, whose number equals its position in the index.
    // OpenPerMeshPerFolder sets a found flag once the matching value opens in some mod.
    std::string title, sectionName;
    int number = 0;
    std::string mesh, meshLive, meshDead;
    unsigned char meshFound = 0, meshLiveFound = 0, meshDeadFound = 0;
};

void SetMeshValue(const std::string& line, std::string& field) {
    // The value keeps everything from the first "3do" found in the LowerCopy of the line, with
    // slashes turned into backslashes. A line without it leaves the field as it was. For example
    // "Mesh 3do/Bld/a.sim" gives "3do\Bld\a.sim".
    std::size_t at = LowerCopy(line).find("3do");
    if (at == std::string::npos) return;
    field = line.substr(at);
    for (char& c : field)
        if (c == '/') c = '\\';
}

// Two reads. The first counts physical lines so the index is sized once, at lines + 2 entries, and
// is never grown: every section takes at least one line. The second read fills it.
bool BuildMeshIndex(const BaselineInput& input, std::vector<PlainMeshEntry>& index, long long& last) {
    std::string path = input.catalogueFolder + "/static.ini", line;
    std::FILE* file = OpenRead(path);
    if (!file) return false;
    long long lines = 0;
    while (ReadPhysicalLine(file, line)) ++lines;
    std::fclose(file);
    index.assign(static_cast<std::size_t>(lines + 2), PlainMeshEntry());
    // last is the position of the newest section, -1 until one is seen. Callers loop from 0
    // through last.
    last = -1;
    file = OpenRead(path);
    if (!file) return false;
    // Everything up to the first "[***]" is skipped. The physical line right after it becomes the
    // first title, taken raw, while later titles pass through TrimBlanks.
    while (ReadCatalogueLine(file, line) && line != "[***]") {
    }
    std::string title;
    ReadPhysicalLine(file, title);
    while (ReadCatalogueLine(file, line)) {
        if (line == "[***]") {
            ReadCatalogueLine(file, title);
        } else if (Begins(line, "[bui")) {
            ++last;
            PlainMeshEntry& entry = index[static_cast<std::size_t>(last)];
            entry.title = title;
            entry.sectionName = SectionNameByEnds(line);
            entry.number = static_cast<int>(last);
        } else if (last >= 0 && Begins(line, "Mesh ")) {
            SetMeshValue(line, index[static_cast<std::size_t>(last)].mesh);
        } else if (last >= 0 && Begins(line, "MeshLive")) {
            SetMeshValue(line, index[static_cast<std::size_t>(last)].meshLive);
        } else if (last >= 0 && Begins(line, "MeshDead")) {
            SetMeshValue(line, index[static_cast<std::size_t>(last)].meshDead);
        }
    }
    std::fclose(file);
    // Objects under any of the StandardTitles get an empty title. Both mesh passes skip empty
    // titles, so these objects are never checked or reported.
    for (const std::string& standard : StandardTitles)
        for (long long i = 0; i <= last; ++i)
            if (index[static_cast<std::size_t>(i)].title == standard)
                index[static_cast<std::size_t>(i)].title = "";
    return true;
}

void WriteMeshReportHeader(Report& report, const char* third) {
    report.Line(
        "Obects sorted within standard titles (example: 'Title Furniture') up to 4.09b are not checked");
    report.Line("Mod objects using sims/meshes of standard objects will cause wrong alert");
    report.Line(third);
    report.Line("");
}

bool SharedLiveDeadMeshes(const BaselineInput& input) {
    std::vector<PlainMeshEntry> index;
    long long last = -1;
    if (!BuildMeshIndex(input, index, last)) return false;
    Report report;
    if (!OpenReport(input, "Doubled_sims_or_meshes.txt", report)) return false;
    WriteMeshReportHeader(report, "Doubled used sims in your static.ini:");
    const std::string stars(38, '*');
    for (const char* line : {" ", stars.c_str(), "Using the same MeshLive/MeshDead", stars.c_str(), " "})
        report.Line(line);
    bool any = false;
    for (long long i = 0; i <= last; ++i) {
        const PlainMeshEntry& entry = index[static_cast<std::size_t>(i)];
        // An object is reported only when it has a title and both MeshLive and MeshDead are set
        // and equal, compared as SetMeshValue cut them.
        if (entry.title.empty() || entry.meshLive.empty() || entry.meshDead.empty() ||
            entry.meshLive != entry.meshDead)
            continue;
        any = true;
        report.Line("**************");
        report.Line("Object (" + std::to_string(entry.number) + ")");
        report.Line(entry.sectionName);
        report.Line("MeshLive: " + entry.meshLive);
        report.Line("MeshDead: " + entry.meshDead);
    }
    if (!any) report.Line("No doubled used Meshs found");
    std::fclose(report.file);
    return true;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    // stat follows symlinks, so a link to a folder counts as a folder.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Opens the file a mesh value names inside one mod folder; the value's "\" become "/".
bool MeshFileOpens(const std::string& modFolder, const std::string& value) {
    // The path is used as written, with no letter-case search, so a value whose case differs from
    // the disk's does not open.
    std::string path = modFolder + "/" + value;
    for (char& c : path)
        if (c == '\\') c = '/';
    std::FILE* file = OpenRead(path);
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool OpenPerMeshPerFolder(const BaselineInput& input) {
    std::vector<PlainMeshEntry> index;
    long long last = -1;
    // Every non-empty value of every titled object is opened once under each mod holding a 3do
    // folder. A value counts as found once any mod holds it. opens counts the attempts: M such
    // mods and V values make M×V.
    if (!BuildMeshIndex(input, index, last)) return false;
    DIR* mods = opendir(input.modsRoot.c_str());
    long long opens = 0;
    // A mods root that fails to open ends the loop at once, and the report then lists every
    // non-empty value as not found.
    while (dirent* modEntry = mods ? readdir(mods) : nullptr) {
        std::string modFolder = input.modsRoot + "/" + modEntry->d_name;
        if (!IsFolder(modFolder)) continue;
        DIR* mod = opendir(modFolder.c_str());
        while (dirent* inner = mod ? readdir(mod) : nullptr) {
            // The inner folder only gates the search. The path joins the mod folder with the value
            // itself, whose first part reads 3do in the value's own letter case.
            if (LowerCopy(inner->d_name) != "3do" || !IsFolder(modFolder + "/" + inner->d_name)) continue;
            for (long long i = 0; i <= last; ++i) {
                PlainMeshEntry& entry = index[static_cast<std::size_t>(i)];
                if (entry.title.empty()) continue;
                // Pairs each value with its flag so the three keys share one loop.
                const std::pair<std::string*, unsigned char*> fields[] = {
                    {&entry.mesh, &entry.meshFound},
                    {&entry.meshLive, &entry.meshLiveFound},
                    {&entry.meshDead, &entry.meshDeadFound}};
                for (const auto& [value, found] : fields) {
                    if (value->empty()) continue;
                    ++opens;
                    if (MeshFileOpens(modFolder, *value)) *found = 1;
                }
            }
        }
        if (mod) closedir(mod);
    }
    if (mods) closedir(mods);
    Report report;
    if (!OpenReport(input, "Missing_3do.txt", report)) return false;
    WriteMeshReportHeader(report, "Wrong sim references in your static.ini:");
    bool any = false;
    for (long long i = 0; i <= last; ++i) {
        const PlainMeshEntry& entry = index[static_cast<std::size_t>(i)];
        if (entry.title.empty()) continue;
        std::string object = "Object (" + std::to_string(entry.number) + ")";
        // Mesh gets a starred block of its own; a missing MeshLive or MeshDead shares a second
        // block.
        if (!entry.mesh.empty() && !entry.meshFound) {
            for (const std::string& line :
                 {std::string("**************"), object, entry.sectionName, "Not found: Mesh " + entry.mesh})
                report.Line(line);
            any = true;
        }
        bool liveMissing = !entry.meshLive.empty() && !entry.meshLiveFound;
        bool deadMissing = !entry.meshDead.empty() && !entry.meshDeadFound;
        // Both are named when both are missing: a report of missing files must not drop one.
        if (liveMissing || deadMissing) {
            for (const std::string& line : {std::string("**************"), object, entry.sectionName})
                report.Line(line);
            if (liveMissing) report.Line("Not found: MeshLive " + entry.meshLive);
            if (deadMissing) report.Line("Not found: MeshDead " + entry.meshDead);
            any = true;
        }
    }
    if (!any) report.Line("No wrong references found");
    std::fclose(report.file);
    // The attempt count goes to standard output only after the report is closed.
    std::printf("%lld opens\n", opens);
    return true;
}

//--- the map check: names read from the map's first bytes, each looked up by a walk from the start

std::string FilePrefix(const std::string& path, std::size_t size) {
    std::FILE* file = OpenRead(path);
    if (!file) return "";
    std::string bytes(size, '\0');
    // Reads at most size bytes and shrinks the string to what fread returned. An unreadable file
    // gives an empty string, which leaves a caller with no names.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
}

std::vector<std::string> PlacedNames(const std::string& mapFile) {
    std::string bytes = FilePrefix(mapFile, 140000), text;
    // Only the first 140000 bytes are scanned. NUL becomes a blank and bytes 33 to 122 are kept;
    // every other byte, space included, is dropped, so the text on either side joins up.
    for (char byte : bytes) {
        unsigned char value = static_cast<unsigned char>(byte);
        if (value == 0)
            text += ' ';
        else if (value >= 33 && value <= 122)
            text += byte;
    }
    std::vector<std::string> placed;
    // Each name runs from "build" to the next blank, and the search resumes at that blank, so
    // names never overlap. A last name with no blank after it is dropped. For example "xx" NUL
    // "buildings.A" NUL gives "buildings.A".
    for (std::size_t at = text.find("build"); at != std::string::npos; at = text.find("build", at)) {
        std::size_t blank = text.find(' ', at);
        if (blank == std::string::npos) break;
        placed.push_back(text.substr(at, blank - at));
        at = blank;
    }
    return placed;
}

bool LinearNameWalk(const BaselineInput& input) {
    std::FILE* map = OpenRead(input.mapFile);
    // The map is opened first so that a missing map fails the run rather than yielding an empty
    // report.
    if (!map) return false;
    std::fclose(map);
    std::vector<std::string> placed = PlacedNames(input.mapFile);
    std::FILE* file = OpenRead(input.catalogueFolder + "/static.ini");
    if (!file) return false;
    std::vector<std::string> names = SectionNamesByBracket(file);
    std::fclose(file);
    std::vector<std::string> missing;
    for (const std::string& name : placed) {
        bool found = false;
        // A linear search for each placed name, so P names over N sections cost up to P×N
        // comparisons. A name placed twice and missing is reported twice.
        for (std::size_t k = 0; k < names.size() && !found; ++k) found = names[k] == name;
        if (!found) missing.push_back(name);
    }
    return WriteFindings(input, "Missing_objects.txt", "Missing objects in your static.ini:", missing);
}

//--- every map: a walk of the maps folder sorted afterwards, the section names in one set

// The path parts below folder of each file named actors.static in any letter case.
void FindMapFiles(const std::string& folder, std::vector<std::string>& parts,
                  std::vector<std::vector<std::string>>& found) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name, path = folder + "/" + name;
        struct stat info {};
        // parts works as a path stack: pushed before any recursion and popped after, so found
        // receives a copy of the relative parts at each hit. Entries that fail stat are skipped.
        if (name == "." || name == ".." || stat(path.c_str(), &info) != 0) continue;
        parts.push_back(name);
        if (S_ISDIR(info.st_mode))
            FindMapFiles(path, parts, found);
        else if (LowerCopy(name) == "actors.static")
            found.push_back(parts);
        parts.pop_back();
    }
    closedir(dir);
}

std::string Joined(const std::vector<std::string>& parts, char separator) {
    std::string path;
    // Puts the separator only between parts, so an empty list gives an empty string.
    for (const std::string& part : parts) path += (path.empty() ? "" : std::string(1, separator)) + part;
    return path;
}

bool NameSetPerMap(const BaselineInput& input) {
    std::string maps = input.modsRoot + "/mapmods/maps";
    std::vector<std::vector<std::string>> files;
    std::vector<std::string> parts;
    FindMapFiles(maps, parts, files);
    auto upper = [](std::vector<std::string> path) {
        for (std::string& part : path) std::transform(part.begin(), part.end(), part.begin(), ::toupper);
        return path;
    };
    // Map files are sorted by their upper-cased parts, compared part by part, so the order depends
    // neither on readdir nor on letter case.
    std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) { return upper(a) < upper(b); });
    std::FILE* file = OpenRead(input.catalogueFolder + "/static.ini");
    if (!file) return false;
    std::vector<std::string> names = SectionNamesByBracket(file);
    std::fclose(file);
    // One set holds the section names, so each lookup is logarithmic and repeats collapse.
    std::set<std::string> defined(names.begin(), names.end());

    std::vector<std::string> lines, notMaps;
    for (const std::vector<std::string>& path : files) {
        std::string mapFile = maps + "/" + Joined(path, '/'), validation;
        // Validation keeps only bytes above 32 from the first 50000, so the package string is
        // found even where blanks or NULs break it up.
        for (char c : FilePrefix(mapFile, 50000))
            if (static_cast<unsigned char>(c) > 32) validation += c;
        if (validation.find("com.maddox.il2.objects") == std::string::npos) {
            notMaps.push_back("Not a map file: " + Joined(path, '\\'));
            continue;
        }
        std::vector<std::string> missing;
        // Within one map each missing name is listed once, in first-seen order, by a linear check
        // of missing.
        for (const std::string& name : PlacedNames(mapFile))
            if (!defined.count(name) && std::find(missing.begin(), missing.end(), name) == missing.end())
                missing.push_back(name);
        if (missing.empty()) continue;
        lines.push_back("");
        lines.push_back("Map: " + Joined(path, '\\'));
        lines.insert(lines.end(), missing.begin(), missing.end());
    }
    // No report at all when every map is complete and every file is a map.
    if (lines.empty() && notMaps.empty()) return true;
    Report report;
    if (!OpenReport(input, "Missing_objects_all_maps.txt", report)) return false;
    report.Line("Missing objects of all maps in your static.ini:");
    // The not-a-map lines come last, after one blank line.
    if (!notMaps.empty()) lines.push_back("");
    lines.insert(lines.end(), notMaps.begin(), notMaps.end());
    for (const std::string& line : lines) report.Line(line);
    std::fclose(report.file);
    return true;
}

//--- rewriting: stream the catalogue through static.ini.tmp, once or twice

bool RewritePass(const std::string& folder, const std::function<void(const std::string&, std::FILE*)>& each) {
    // Each raw physical line goes to each, which writes whatever it keeps into static.ini.tmp.
    // Kept lines keep their blanks but always end in CRLF. Only after both files close is the
    // original removed and the temporary renamed over it; if either open fails, nothing is
    // replaced.
    std::string catalogue = folder + "/static.ini", temporary = folder + "/static.ini.tmp", line;
    std::FILE* in = OpenRead(catalogue);
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!in || !out) return false;
    while (ReadPhysicalLine(in, line)) each(line, out);
    std::fclose(in);
    std::fclose(out);
    return std::remove(catalogue.c_str()) == 0 && std::rename(temporary.c_str(), catalogue.c_str()) == 0;
}

void WriteLine(std::FILE* out, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fwrite("\r\n", 1, 2, out);
}

bool DenumberPass(const BaselineInput& input) {
    return RewritePass(input.catalogueFolder, [](const std::string& line, std::FILE* out) {
        // Drops every line holding "(" or ")" anywhere in it, not only number lines.
        if (line.find_first_of("()") == std::string::npos) WriteLine(out, line);
    });
}

// Two full rewrites: numbers are stripped first, then "(n)" is written above each line starting
// "[bui", counting from 0. A second run therefore yields the same file. The test uses the
// untrimmed line, so an indented section gets no number.
bool RenumberPasses(const BaselineInput& input) {
    if (!DenumberPass(input)) return false;
    int n = 0;
    return RewritePass(input.catalogueFolder, [&n](const std::string& line, std::FILE* out) {
        if (Begins(line, "[bui")) {
            std::string number = std::to_string(n++);
            WriteLine(out, "(" + number + ")");
        }
        WriteLine(out, line);
    });
}

//--- the mission-builder lists

bool BuilderList(const BaselineInput& input, bool plus) {
    struct Entry {
        std::string groupTitle;
        int number;
        bool isPlate;
        std::string objectName;
    };
    std::FILE* file = OpenRead(input.catalogueFolder + "/static.ini");
    if (!file) return false;
    std::vector<Entry> entries;
    std::string title, line;
    int counter = -1;
    while (ReadCatalogueLine(file, line)) {
        std::string lower = LowerCopy(line);
        // Lines whose LowerCopy holds "$kust" or "$suribachi" are skipped before any other test,
        // whether they are sections or markers.
        if (lower.find("$kust") != std::string::npos || lower.find("$suribachi") != std::string::npos)
            continue;
        if (line == "[***]") {
            // The title is the raw physical line after "[***]"; at end of file it is cleared.
            if (!ReadPhysicalLine(file, title)) title.clear();
        } else if (Begins(line, "[bui")) {
            entries.push_back({title, ++counter, false, std::string(ObjectNameOf(line))});
            // Without plus, a section whose line contains "plate" in its LowerCopy is flagged and
            // the counter steps back, so it takes no number. Sections A, B.Plate, C are numbered
            // 0, skipped, 1. With plus they are numbered 0, 1, 2.
            if (!plus && lower.find("plate") != std::string::npos) {
                entries.back().isPlate = true;
                --counter;
            }
        }
    }
    std::fclose(file);
    Report report;
    if (!OpenReport(input, plus ? "Static_list_FMBplus.txt" : "Static_list_FMB.txt", report)) return false;
    report.Line(plus ? "Object list for fmb+" : "Object list for fmb");
    report.Line("");
    const std::string rule = std::string("//").append(41, '=');
    std::string written;
    for (const Entry& entry : entries) {
        // A skipped plate never writes a group header, so a group holding only plates leaves no
        // trace in the list.
        if (entry.isPlate) continue;
        if (entry.groupTitle != written) {
            for (const std::string& text : {rule, std::string("[***]"), entry.groupTitle, rule})
                report.Line(text);
            written = entry.groupTitle;
        }
        std::string number = std::to_string(entry.number);
        report.Line("(" + number + ") " + entry.objectName);
    }
    std::fclose(report.file);
    return true;
}

}  // namespace

bool RunBaseline(const std::string& name, const BaselineInput& input) {
    // A linear scan of this table matches the name. "floor", "listing-floor" and "open-floor"
    // belong to no command; the bench runs them directly.
    const std::pair<const char*, std::function<bool(const BaselineInput&)>> baselines[] = {
        {"floor", CountLines},
        {"listing-floor", ListModFolders},
        {"open-floor", ListModFoldersOpeningFiles},
        {"pairwise", PairwiseDoubles},
        {"prefix-table", PrefixTable},
        {"bare-keys", BareKeys},
        {"mesh-index", SharedLiveDeadMeshes},
        {"open-per-mesh", OpenPerMeshPerFolder},
        {"linear-walk", LinearNameWalk},
        {"name-set-per-map", NameSetPerMap},
        {"two-passes", RenumberPasses},
        {"one-pass", DenumberPass},
        {"entry-list", [](const BaselineInput& in) { return BuilderList(in, false); }},
        {"entry-list-plus", [](const BaselineInput& in) { return BuilderList(in, true); }},
    };
    for (const auto& [baselineName, run] : baselines)
        if (name == baselineName) return run(input);
    return false;
}

const Baseline* BaselineOf(const std::string& commandWords) {
    // Keys are the command words exactly as the bench builds them, options included, as in
    // "missing-objects --all-maps". The returned pointer stays valid because the map is a
    // function-local static.
    static const std::map<std::string, Baseline> baselines = {
        {"doubled-objects", {"pairwise"}},
        {"irregular-entries", {"prefix-table"}},
        {"empty-references", {"bare-keys"}},
        {"doubled-used-sims", {"mesh-index"}},
        {"wrong-sim-references", {"open-per-mesh", true}},
        {"missing-objects", {"linear-walk"}},
        {"missing-objects --all-maps", {"name-set-per-map"}},
        {"renumber", {"two-passes"}},
        {"denumber", {"one-pass"}},
        {"fmb-list", {"entry-list"}},
        {"fmb-plus-list", {"entry-list-plus"}},
    };
    auto found = baselines.find(commandWords);
    return found == baselines.end() ? nullptr : &found->second;
}

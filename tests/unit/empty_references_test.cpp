/*
 * Checks which lines count as empty references, and the four lines one is written as.
 */
#include "checks/empty_references.h"

#include "test_support.h"

TEST(EmptyReferences, EmptyReferencesAreKeysAloneOnTheirLine) {
    const std::string catalogue =
        "Mesh\r\n[buildings.House$A] // moved\r\nMesh   \r\n  MeshLive\r\nMesh\t\r\nMeshDead 3do/a.sim\r\n"
        "mesh\r\nMesh=\r\nMeshLiveX\r\n[buildings.House$B]\nMeshDead\n[Buildings.House$C]\nMesh";
    Strings found;
    LineReader reader = LinesOf(catalogue);
    FindEmptyReferenceLines(reader, [&](const EmptyReference& r) {
        found.push_back(Joined({std::to_string(r.objectNumber), r.sectionName, r.key}));
    });
    // Only bare Mesh keys count, with spaces around them allowed; the tab, value, lowercase, "="
    // and MeshLiveX lines do not. A key before any header gets -1, and "[Buildings…]" starts no
    // new object, so its Mesh stays object 1.
    EXPECT_EQ(found, Strings({"-1||Mesh", "0|buildings.House$A] // move|Mesh",
                              "0|buildings.House$A] // move|MeshLive", "1|buildings.House$B|MeshDead",
                              "1|buildings.House$B|Mesh"}));
    Strings lines;
    ForEachEmptyReferenceLine({-1, "", "MeshDead"}, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines,
              Strings({std::string(14, '*'), "Object -1", "", "Empty reference: MeshDead"}));
}

// The objects that one map places but the catalogue does not define.
#pragma once

#include "app/check.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/name_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

const int NotInCatalogue = -1;

// The map's names in one table, each with the ordinal of the catalogue's first section name equal to it
// byte for byte once met in a walk over the headers, or NotInCatalogue. Only the map's names are held,
// however large the catalogue.
struct FirstOrdinals {
    explicit FirstOrdinals(const std::vector<std::string>& mapNames);
    void Header(std::string_view name);  // the next building header's section name
    int Of(std::string_view name);

    std::vector<std::string_view> names;
    NameTable places;
    std::vector<int> first;  // per place
    int ordinal = 0;         // of the next header
};
std::vector<int> FirstSectionOrdinals(const std::vector<std::string>& mapNames, LineReader& catalogue);

// The check of the map of the run's selection "folder\*file": a finding per name it places that the
// catalogue lacks, each time it places it. A catalogue that cannot be opened ends it without a word.
class MissingMapObjects : public Check {
   public:
    explicit MissingMapObjects(CheckRun& run) : run_(run) {}
    bool Begin() override;
    bool TakeLine(LineReader& reader, std::string_view physical, std::string_view line) override;
    CheckEnd Finish(bool whole) override;

   private:
    CheckRun& run_;
    std::string map_;  // folder and file name
    std::vector<std::string> mapNames_;
    std::optional<FirstOrdinals> found_;
};

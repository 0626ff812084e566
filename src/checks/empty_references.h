// ".. empty references": "Mesh", "MeshLive" and "MeshDead" lines that hold the key alone.
#pragma once

#include "app/check.h"
#include "catalogue/catalogue_reader.h"

#include <string_view>

// The check: a finding per key without a value, as the lines come. Its report stands even with
// nothing found.
class EmptyReferences : public Check {
   public:
    explicit EmptyReferences(CheckRun& run) : run_(run) {}
    void Start() override;
    bool TakeLine(LineReader& reader, std::string_view physical, std::string_view line) override;
    CheckEnd Finish(bool whole) override;

   private:
    CheckRun& run_;
    bool reportMade_ = false;
    int objectNumber_ = -1;  // -1 before the first building header
    // End cut of that header; "" before the first. Kept: the line it was cut from is gone by the time a
    // key follows.
    KeptText sectionName_;
};

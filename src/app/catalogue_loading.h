// How every command reads static.ini: a block at a time, opened with the command's own words when
// it does not open, and judged at its end, so that a catalogue that could not be read to its end is
// never reported, listed or rewritten as if it were complete.
#pragma once

#include "app/messages.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/name_table.h"

#include <string>

// What a command says when static.ini does not open; a message without text says nothing.
const Message CantOpenCatalogue = {"static.ini failure", "Can't open static.ini", {}};
const Message CantOpenToRewrite = {"static.ini failure", "Can't open file static.ini", {}};
// A read that failed partway, for every command alike.
const Message CantReadCatalogue = {"static.ini failure", "Can't read static.ini", {}};

// Why the reader's catalogue could not be read, with the open or read that failed: a read that failed
// partway is "Can't read static.ini" for every command, a catalogue that did not open is the command's
// own words.
Message CatalogueFailure(const LineReader& reader, const Message& notOpened);
// Opens static.ini in the folder for reading line by line; false, with the user told, when it does
// not open.
bool OpenCatalogue(const std::string& folder, LineReader& catalogue, const Message& notOpened);
// The same, telling nothing: false, with the reader holding the reason, for a command that tells the
// user later, once its windows or its claim on the catalogue are let go.
bool OpenCatalogueSilently(const std::string& folder, LineReader& catalogue);
// Whether the lines taken were the whole catalogue; when a read failed partway the user is told.
bool ReadToTheEnd(const LineReader& catalogue);
// Reads every line of static.ini once, so that a run of several checks knows at its start whether the
// catalogue reads whole; what the user was told when it does not, else no message.
Message CatalogueReadsWhole(const std::string& folder);
// Passes over the catalogue's lines for a check that reads it more than once: each opens static.ini
// again; one that does not open is a read that failed partway.
CataloguePass CataloguePasses(const std::string& folder);

#include "rewrite/renumbering.h"

#include "app/app_state.h"
#include "app/buffered_writer.h"
#include "app/catalogue_loading.h"
#include "app/messages.h"
#include "app/progress_list.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/text.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

const char* const TemporaryName = "static.ini.tmp";
const char* const CantWriteTemporary = "Can't write static.ini.tmp";

// The numbering as the progress list shows it, from a second read of the catalogue: the text
// written holds its lines less the old number lines, and a new one above each header. False when
// the catalogue could not be read whole, with the reader's reason.
bool ShowNumbering(const std::string& catalogueFolder, FileFailure& readFailure) {
    LineReader catalogue;
    if (!OpenCatalogueSilently(catalogueFolder, catalogue)) {
        readFailure = catalogue.Failure();
        return false;
    }
    long long number = 0;
    std::string_view line;
    while (NextPhysicalLine(catalogue, line)) {
        if (IsNumberLine(line)) continue;
        if (IsBuildingHeader(line)) {
            DrainOnePendingEvent();
            AddProgressLine("Add => " + NumberInParentheses(number++));
        }
        AddProgressLine(line);
    }
    readFailure = catalogue.Failure();
    return !catalogue.ReadFailed();
}

// While the catalogue is claimed no live run writes a static.ini.tmp beside it: one that is there
// was left by a run that died, and goes, unless it is a link or anything else the rewrite never
// makes.
Handle CreateTemporaryFile(Handle claim, const std::string& temporary, FileFailure& failure) {
    Handle file = CreateReplacement(claim, temporary, &failure);
    if (file == 0 && RemoveFile(temporary)) file = CreateReplacement(claim, temporary, &failure);
    return file;
}

const char* const CatalogueFailureTitle = "static.ini failure";

Message CatalogueFailure(const std::string& text, const FileFailure& behind = {}) {
    return {CatalogueFailureTitle, text, behind};
}

// The claimed catalogue rewritten through static.ini.tmp; what went wrong, with the file operation
// that failed for it, or no message when it is done.
Message RewriteClaimedCatalogue(const std::string& catalogueFolder, Numbering numbering, Handle claim) {
    LineReader catalogue;
    if (!OpenCatalogueSilently(catalogueFolder, catalogue))
        return CatalogueFailure(CantOpenToRewrite.text, catalogue.Failure());
    std::string_view firstBlock = catalogue.Ahead(4096);
    if (catalogue.ReadFailed()) return CatalogueFailure(CantReadCatalogue.text, catalogue.Failure());
    if (!IsTextCatalogue(firstBlock)) return CatalogueFailure("static.ini is not a text file");
    const std::string temporary = catalogueFolder + TemporaryName;
    FileFailure failure;
    const Handle file = CreateTemporaryFile(claim, temporary, failure);
    if (file == 0) return CatalogueFailure(CantWriteTemporary, failure);
    // A write that failed stops the writing, not the pass, so that the progress list still shows every line.
    BufferedWriter writer(file);
    RewriteCatalogue(catalogue, numbering, [&writer](std::string_view text) { writer.Write(text); });
    writer.Flush();
    const FileFailure readFailure = catalogue.Failure();
    catalogue = LineReader();  // closed now: Windows replaces no file that is open
    Message told;
    if (readFailure)
        told = CatalogueFailure(CantReadCatalogue.text, readFailure);
    else if (writer.Failed() || !FlushToDisk(file))
        told = CatalogueFailure(CantWriteTemporary, FailureOf(file));
    else if (numbering == Numbering::Renumber && ProgressListOn && !ShowNumbering(catalogueFolder, failure))
        told = CatalogueFailure(CantReadCatalogue.text, failure);
    if (told) {
        CloseFile(file);
    } else if (ReplaceClaimedFile(claim, file, &failure)) {
        return {};
    } else {
        told = CatalogueFailure("Can't replace static.ini", failure);  // the attempt closed the replacement
    }
    RemoveFile(temporary);
    return told;
}

}  // namespace

bool IsNumberLine(std::string_view line) {
    std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    std::size_t last = line.find_last_not_of(' ');
    return last >= first + 2 && line[first] == '(' && line[last] == ')' &&
           line.find_first_not_of("0123456789", first + 1) == last;
}

// The progress list shows this pass as the denumbering.
void RewriteCatalogue(LineReader& catalogue, Numbering numbering,
                      const std::function<void(std::string_view)>& sink) {
    long long number = 0;
    std::string_view line;
    while (NextPhysicalLine(catalogue, line)) {
        if (IsNumberLine(line)) {
            if (ProgressListOn) AddProgressLine("Remove => ", line);
            continue;
        }
        if (ProgressListOn) {
            DrainOnePendingEvent();
            AddProgressLine(line);
        }
        if (numbering == Numbering::Renumber && IsBuildingHeader(line)) {
            sink(NumberInParentheses(number++));
            sink("\r\n");
        }
        sink(line);
        sink("\r\n");
    }
}

bool IsTextCatalogue(std::string_view bytes) {
    // UTF-16 little and big endian, UTF-32 little endian (FF FE 00 00) and big endian.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
        bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        return false;
    std::string_view firstBlock = bytes.substr(0, 4096);
    return std::count(firstBlock.begin(), firstBlock.end(), '\0') * 8 <=
           static_cast<std::ptrdiff_t>(firstBlock.size());
}

// static.ini is never open for writing: the new text goes to static.ini.tmp, reaches the disk, and
// only then takes the catalogue's place in one step. The claim keeps a second rewrite out from the
// first read to that step; the user hears how it went once the catalogue is free again.
CommandResult RenumberCatalogue(const std::string& catalogueFolder, Numbering numbering) {
    if (ProgressListOn) ClearProgressList();
    Handle claim = 0;
    FileFailure failure;
    Message told;
    switch (ClaimForRewrite(catalogueFolder + "static.ini", claim, &failure)) {
        case FileClaim::Taken:
            told = RewriteClaimedCatalogue(catalogueFolder, numbering, claim);
            ReleaseClaim(claim);
            break;
        case FileClaim::NotOpened:
            told = CatalogueFailure(CantOpenToRewrite.text, failure);
            break;
        case FileClaim::ReadOnly:
            told = CatalogueFailure("Can't replace static.ini", failure);
            break;
        case FileClaim::Busy:
            told = CatalogueFailure(CantWriteTemporary, failure);
            break;
    }
    if (told) {
        ShowMessage(told);
        return CommandResult::Failed;
    }
    ShowMessage(numbering == Numbering::Renumber ? "Renumber static.ini" : "Denumber static.ini", "Done");
    return CommandResult::Done;
}

#include "app/catalogue_loading.h"

#include "app/messages.h"

void TellCatalogueFailure(FileRead read, const CatalogueOpenFailure& notOpened, const FileFailure& behind) {
    if (read == FileRead::FailedPartway)
        ShowMessage(CantReadCatalogue.title, CantReadCatalogue.text, behind);
    else if (read == FileRead::NotOpened && !notOpened.title.empty())
        ShowMessage(notOpened.title, notOpened.text, behind);
}

bool OpenCatalogue(const std::string& folder, LineReader& catalogue, const CatalogueOpenFailure& notOpened) {
    if (OpenCatalogueSilently(folder, catalogue)) return true;
    TellCatalogueFailure(FileRead::NotOpened, notOpened, catalogue.Failure());
    return false;
}

bool OpenCatalogueSilently(const std::string& folder, LineReader& catalogue) {
    return OpenLines(folder, "static.ini", catalogue);
}

bool ReadToTheEnd(const LineReader& catalogue) {
    if (!catalogue.ReadFailed()) return true;
    TellCatalogueFailure(FileRead::FailedPartway, {}, catalogue.Failure());
    return false;
}

bool CatalogueReadsWhole(const std::string& folder, const CatalogueOpenFailure& notOpened) {
    LineReader catalogue;
    if (!OpenCatalogue(folder, catalogue, notOpened)) return false;
    std::string_view line;
    while (NextPhysicalLine(catalogue, line)) {}
    return ReadToTheEnd(catalogue);
}

CataloguePass PassesOver(const std::string& folder, LineReader& opened) {
    return [&opened, folder, first = true](LineReader& reader) mutable {
        if (!first) return OpenCatalogueSilently(folder, reader);
        first = false;
        reader = std::move(opened);
        return true;
    };
}

CataloguePass PassesAfterSharedRead(const std::string& folder) {
    return [folder](LineReader& reader) { return OpenCatalogueSilently(folder, reader); };
}

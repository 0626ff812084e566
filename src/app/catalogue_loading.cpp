/*
 * Opens static.ini through OpenLines and turns a failed open or read into a Message carrying the
 * reader's failure. The command's words are used for a failed open, the shared read words once a
 * read failed partway.
 */
#include "app/catalogue_loading.h"

Message CatalogueFailure(const LineReader& reader, const Message& notOpened) {
    const Message& words = reader.ReadFailed() ? CantReadCatalogue : notOpened;
    return {words.title, words.text, reader.Failure()};
}

bool OpenCatalogue(const std::string& folder, LineReader& catalogue, const Message& notOpened) {
    if (OpenCatalogueSilently(folder, catalogue)) return true;
    if (notOpened) ShowMessage(CatalogueFailure(catalogue, notOpened));
    return false;
}

bool OpenCatalogueSilently(const std::string& folder, LineReader& catalogue) {
    return OpenLines(folder, "static.ini", catalogue);
}

bool ReadToTheEnd(const LineReader& catalogue) {
    if (!catalogue.ReadFailed()) return true;
    ShowMessage(CatalogueFailure(catalogue, CantReadCatalogue));
    return false;
}

Message CatalogueReadsWhole(const std::string& folder) {
    LineReader catalogue;
    if (OpenCatalogueSilently(folder, catalogue)) {
        std::string_view line;
        // The lines are only drained, to learn whether reading reaches the end.
        while (NextPhysicalLine(catalogue, line)) {
        }
        if (!catalogue.ReadFailed()) return {};
    }
    // Both a catalogue that did not open and one whose read failed partway come here;
    // CatalogueFailure picks the read words for the latter.
    Message told = CatalogueFailure(catalogue, CantOpenCatalogue);
    ShowMessage(told);
    return told;
}

CataloguePass CataloguePasses(const std::string& folder) {
    return [folder](LineReader& reader) { return OpenCatalogueSilently(folder, reader); };
}

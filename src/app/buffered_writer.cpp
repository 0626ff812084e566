/*
 * Every write ends in Out, which hands text to the output only until the first failure. The file
 * constructor's output writes the bytes and takes the file's own failure when they do not all go
 * out.
 */
#include "app/buffered_writer.h"

BufferedWriter::BufferedWriter(Handle file)
    : output_([file](std::string_view text, FileFailure& failure) {
          if (WriteBytes(file, text.data(), text.size())) return true;
          failure = FailureOf(file);
          return false;
      }) {}

void BufferedWriter::Write(std::string_view text) {
    if (text.size() >= BlockSize) {
        Flush();
        Out(text);
        return;
    }
    pending_.append(text);
    if (pending_.size() >= BlockSize) Flush();
}

void BufferedWriter::WriteLine(std::string_view line) {
    Write(line);
    Write("\r\n");
}

bool BufferedWriter::Flush() {
    Out(pending_);
    pending_.clear();
    return !Failed();
}

void BufferedWriter::Out(std::string_view text) {
    if (Failed() || text.empty() || !output_) return;
    // An output that says false without filling in the failure still gets one, so Failed turns
    // true and later text is dropped.
    if (!output_(text, failure_) && !failure_) failure_ = {"write", "", "not written"};
}

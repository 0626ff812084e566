// The one way text goes out to a file or a stream: reports, lists, the rewritten catalogue and
// verrant-cli's documents.
#pragma once

#include "platform/platform.h"

#include <functional>
#include <string>
#include <string_view>

// Text written out a large block at a time; a text of a block or more, such as a long catalogue line,
// goes out as it is, uncopied, after what was held before it. The first write that fails stops the
// writing and is kept; later writes are taken and dropped, so that a caller may go on with its pass.
class BufferedWriter {
   public:
    static constexpr std::size_t BlockSize = 1 << 16;
    // Hands text to its place; false, with the failure, when it did not all get there.
    using Output = std::function<bool(std::string_view text, FileFailure& failure)>;

    BufferedWriter() = default;
    explicit BufferedWriter(Output output) : output_(std::move(output)) {}
    // To an open file of the file layer.
    explicit BufferedWriter(Handle file);

    void Write(std::string_view text);
    void WriteLine(std::string_view line);  // followed by CR LF
    // Hands what is held to the output; false when any text failed to reach it.
    bool Flush();
    bool Failed() const { return static_cast<bool>(failure_); }
    const FileFailure& Failure() const { return failure_; }

   private:
    void Out(std::string_view text);

    Output output_;
    std::string pending_;
    FileFailure failure_;
};

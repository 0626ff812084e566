// Text kept for views: what is put in never moves, so a view of it holds as long as the store.
#pragma once

#include "catalogue/catalogue_reader.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TextStore {
   public:
    // Keeps a copy of the text, with every byte from turned into to.
    std::string_view Keep(std::string_view text, char from = '\0', char to = '\0');
    // The same for text the reader has taken: a long one is kept in the reader's block, turned
    // there when no other keeper shares it.
    std::string_view Keep(LineReader& reader, std::string_view text, char from = '\0', char to = '\0');
    // Whether it keeps a text in a reader's block: a line of a megabyte or more.
    bool HoldsLongText() const { return !shared_.empty(); }

   private:
    std::deque<std::string> blocks_;  // each filled no further than the room reserved for it
    std::vector<std::shared_ptr<char>> shared_;
};

#pragma once

#include "tools/kxtool/WorkMapping.h"

#include <string>
#include <string_view>
#include <vector>

namespace kxtool {

// BibTeX entries (@book{key, author = {...}, ...}). The field names of each
// work field are those of fieldMappings(); LaTeX accents and escapes ({\"u},
// \ss{}, \&) are read as the characters they stand for.
class BibtexFormat {
public:
    // The entries of a BibTeX text (UTF-8); @comment, @preamble and @string are
    // passed over. `error` is set when an entry is not closed.
    static std::vector<SourceWork> read(std::string_view text, std::string& error);
    // One work as a @book entry (UTF-8), appended to `out`; `key` is its key.
    static void write(const katalox::WorkRecord& work, std::string_view key, std::string& out);
    // True when the text's first character that is not blank begins an entry or a comment.
    static bool looksLike(std::string_view text);
    // A TeX text (accents, escapes, braces) as UTF-8.
    static std::string fromLatex(std::string_view text);
};

} // namespace kxtool

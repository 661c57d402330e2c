#pragma once

#include "tools/kxtool/MarcCodec.h"

#include <string>
#include <vector>

namespace kxtool {

// The MARC codec of kxtool: runs kxtool-marc (beside the running program, or
// installed in ../libexec/katalox) with the work on its standard input and the
// result on its standard output.
class HelperCodec : public MarcCodec {
public:
    // `program` is the path of kxtool-marc; empty: found from /proc/self/exe.
    explicit HelperCodec(std::string program = {});

    std::optional<std::string> toUtf8Iso2709(std::string_view bytes, MarcSyntax syntax,
                                             std::string& error) override;
    std::optional<std::string> toMarcXml(std::string_view iso2709, std::string& error) override;
    std::optional<std::string> fetch(const FetchRequest& request, std::string& error) override;

    // The arguments kxtool-marc takes for a request, and back (for its main).
    static std::vector<std::string> fetchArguments(const FetchRequest& request);
    static std::optional<FetchRequest> fetchRequestOf(const std::vector<std::string>& args);

private:
    std::optional<std::string> call(const std::vector<std::string>& args, std::string_view input,
                                    std::string& error);
    std::string m_program;
};

} // namespace kxtool

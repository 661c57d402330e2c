#pragma once

#include "tools/kxtool/MarcCodec.h"
#include "tools/kxtool/MarcXmlModule.h"

#include <functional>
#include <string>
#include <vector>

namespace kxtool {

// The MARC codec of kxtool: reads MARCXML with the module kxtool-marcxml.so,
// and for the rest runs kxtool-marc (both beside the running program, or
// installed in ../libexec/katalox) with the work on its standard input and the
// result on its standard output.
class HelperCodec : public MarcCodec {
public:
    // `program` is the path of kxtool-marc and `module` that of
    // kxtool-marcxml.so; empty: found from /proc/self/exe.
    explicit HelperCodec(std::string program = {}, std::string module = {});

    // MARCXML is read in this process by the module. ISO 2709 records come
    // back from kxtool-marc in UTF-8, read while kxtool-marc still reads.
    bool readRecords(std::string_view bytes, MarcSyntax syntax, const RecordSink& take,
                     std::string& error) override;
    std::optional<std::string> toMarcXml(std::string_view iso2709, std::string& error) override;
    std::optional<std::string> fetch(const FetchRequest& request, std::string& error) override;

    // The arguments kxtool-marc takes for a request, and back (for its main).
    static std::vector<std::string> fetchArguments(const FetchRequest& request);
    static std::optional<FetchRequest> fetchRequestOf(const std::vector<std::string>& args);

private:
    // Takes what kxtool-marc has written so far (`last`: all it wrote) and
    // returns how many of the bytes it has used; the rest comes again with
    // more. Nothing when what it was given is damaged (the error is its own).
    using OutputSink = std::function<std::optional<std::size_t>(std::string_view, bool last)>;

    // kxtool-marc's output, or nothing and `error` set when it fails. With a
    // sink the output goes there as it comes, and the result is empty.
    std::optional<std::string> call(const std::vector<std::string>& args, std::string_view input,
                                    std::string& error, const OutputSink& sink = {});
    std::string m_program;
    MarcXmlModule m_marcXml;
};

} // namespace kxtool

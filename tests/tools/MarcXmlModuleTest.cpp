// kxtool's side of the module kxtool-marcxml.so: the records and the reader's
// messages come through it as the reader gives them, what the taker throws
// comes back to the caller, and a module that is missing or of another build
// is refused in one line.
#include "tools/kxtool/MarcXmlModule.h"
#include "tools/kxtool/MarcXmlReader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kxtool::MarcRecord;
using kxtool::MarcXmlModule;

const std::string kLeader = "<leader>00000nam a2200000 c 4500</leader>";

std::string record(const std::string& title) {
    return "<record>" + kLeader + "<datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><subfield " +
           "code=\"a\">" + title + "</subfield></datafield></record>";
}

const std::string kThree = "<collection xmlns=\"http://www.loc.gov/MARC21/slim\">" +
                           record("Erster") + record("Zweiter &amp; Dritter") +
                           record("<![CDATA[Grüße]]>") + "</collection>";

TEST(MarcXmlModule, GivesTheRecordsAndMessagesOfTheReader) {
    MarcXmlModule module(KXTOOL_MARCXML_MODULE);
    const struct {
        std::string xml;
        std::vector<std::string> titles; // when it is read
    } cases[] = {
        {kThree, {"Erster", "Zweiter & Dritter", "Grüße"}},
        {"<collection>" + record("Erster"), {}},
        {"<record>" + kLeader + "<datafield tag=\"24\"/></record>", {}},
        {"<!DOCTYPE record [<!ENTITY geheim SYSTEM \"file:///etc/hostname\">]>" +
             record("&geheim;"),
         {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> titles;
        std::string error;
        const bool read = module.read(
            c.xml, [&](const MarcRecord& r) { titles.push_back(*r.fields.at(0).first('a')); },
            error);
        std::string readerError;
        const bool readerRead = kxtool::MarcXmlReader::read(
            c.xml, [](const MarcRecord&) {}, readerError);
        EXPECT_EQ(read, readerRead) << c.xml;
        EXPECT_EQ(error, readerError) << c.xml;
        if (read)
            EXPECT_EQ(titles, c.titles);
        else
            EXPECT_NE(error, "");
    }
}

// An error of the taker (here the second record's) ends the reading and is
// thrown to the caller as it was thrown; the module reads on afterwards.
TEST(MarcXmlModule, HandsBackWhatTheTakerThrows) {
    MarcXmlModule module(KXTOOL_MARCXML_MODULE);
    int taken = 0;
    std::string error;
    const auto failOnSecond = [&](const MarcRecord&) {
        if (++taken == 2)
            throw std::length_error("zu lang");
    };
    try {
        module.read(kThree, failOnSecond, error);
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "zu lang");
    }
    EXPECT_EQ(taken, 2);
    taken = 0;
    EXPECT_TRUE(module.read(
        kThree, [&](const MarcRecord&) { ++taken; }, error))
        << error;
    EXPECT_EQ(taken, 3);
}

TEST(MarcXmlModule, IsRefusedWhenMissingOrOfAnotherBuild) {
    const struct {
        std::string path;
        std::string message; // how the error begins
    } cases[] = {
        {"/nonexistent/kxtool-marcxml.so",
         "MARCXML needs kxtool-marcxml.so, which cannot be loaded: /nonexistent/kxtool-marcxml.so"},
        {OTHER_MARCXML_MODULE,
         std::string(OTHER_MARCXML_MODULE) + " is not the MARCXML module of this kxtool"},
    };
    for (const auto& c : cases) {
        MarcXmlModule module(c.path);
        std::string error;
        int taken = 0;
        EXPECT_FALSE(module.read(
            kThree, [&](const MarcRecord&) { ++taken; }, error));
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(taken, 0);
    }
}

} // namespace

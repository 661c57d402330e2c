// kxtool's ways in for call numbers and shelf codes (check, import, print)
// against the one table of what each part of the program makes of them.
#include "tools/kxtool/CsvImport.h"
#include "tools/kxtool/PrintSelection.h"

#include "core/Library.h"
#include "core/ShelfList.h"
#include "core/Signatur.h"
#include "core/WorkFields.h"
#include "core/WorkRecord.h"
#include "storage/CollectionFormat.h"

#include "tests/support/CoreTestSupport.h"
#include "tests/support/SignaturCases.h"
#include "tests/tools/KxtoolRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace katalox;
using katalox::testing::kShelfCodeCases;
using katalox::testing::kSignaturCases;
using katalox::testing::ShelfCodeCase;
using katalox::testing::SignaturCase;

namespace {

// Entries are appended without checks, so malformed call numbers and shelf codes reach the file as
// given; writeCollection then turns the collection into file bytes.
std::string fileOf(const std::vector<std::string>& entries) {
    PackedCollection c;
    for (const std::string& e : entries)
        c.appendUnchecked(e);
    return writeCollection(&c);
}

// A work holding only author, title and the call number under test.
std::string workWith(std::string_view signatur) {
    WorkRecord r;
    r.clear();
    setField(r, WorkField::Autoren, "A");
    setField(r, WorkField::Titel, "T");
    setField(r, WorkField::Signatur, signatur);
    return packWork(r);
}

// Shelves "A", "B", ... with the given codes as they are, every number issued.
std::vector<std::string> shelvesWith(const std::vector<std::string>& codes) {
    // Names run from 'A', one letter per code, so this suits at most 26 codes; 32767 is set as
    // each shelf's last number.
    std::vector<std::string> shelves;
    for (std::size_t i = 0; i < codes.size(); ++i)
        shelves.push_back(std::string(1, static_cast<char>('A' + i)) + kFieldSeparator + codes[i] +
                          kFieldSeparator + "32767");
    return shelves;
}

// kxtool check of a pair with these works and shelves: 0 when sound.
int check(const std::vector<std::string>& works, const std::vector<std::string>& shelves) {
    const katalox::testing::TempDir dir("signatur-agreement");
    // Works and shelves are written as p.kxb and p.kxr side by side in a temporary folder, and
    // only the works file is named to check.
    katalox::testing::writeBytes(dir.path() / "p.kxb", fileOf(works));
    katalox::testing::writeBytes(dir.path() / "p.kxr", fileOf(shelves));
    // This returns the exit code of kxtool check, which is 0 when it finds nothing wrong.
    return katalox::testing::kx({"check", dir.file("p.kxb")}).code;
}

// A new library from a CSV of shelves and works, in Windows-1252.
bool importCsv(const std::string& csv, Library& library) {
    kxtool::CsvImport::Options options;
    // The CSV is read as Windows-1252 with ';' between columns.
    options.encoding = kxtool::TextEncoding::Windows1252;
    options.delimiter = ';';
    kxtool::CsvImport import(options);
    return import.run(csv, library);
}

class SignaturAgreement : public ::testing::TestWithParam<SignaturCase> {};

TEST_P(SignaturAgreement, KxtoolCheck) {
    const SignaturCase& c = GetParam();
    std::vector<std::string> codes(std::begin(katalox::testing::kCaseShelfCodes),
                                   std::end(katalox::testing::kCaseShelfCodes));
    // c.checked says whether check must accept the work under the shared shelf codes.
    EXPECT_EQ(check({workWith(c.text)}, shelvesWith(codes)) == 0, c.checked);
}

TEST_P(SignaturAgreement, KxtoolImport) {
    const SignaturCase& c = GetParam();
    // Shelves come first, each with last number 0; after an empty line come the works, with the
    // call number under test.
    std::string csv = "Name;Kurzbezeichnung;LetzteNummer\r\n";
    char name = 'A';
    for (const char* code : katalox::testing::kCaseShelfCodes)
        csv += std::string(1, name++) + ";" + code + ";0\r\n";
    csv += std::string("\r\nAutoren;Titel;Jahr;Ort;Verlag;Signatur\r\nA;T;1950;Berlin;Aufbau;") +
           c.text + "\r\n";
    Library library;
    const bool taken = importCsv(csv, library);
    // A null c.imported means the import must refuse the CSV; otherwise the single stored work
    // holds exactly c.imported.
    ASSERT_EQ(taken, c.imported != nullptr);
    if (taken) {
        ASSERT_EQ(library.catalogue.collection()->count(), 1);
        EXPECT_EQ(packedField(library.catalogue.collection()->at(0), WorkField::Signatur),
                  c.imported);
    }
}

TEST_P(SignaturAgreement, KxtoolPrint) {
    const SignaturCase& c = GetParam();
    // The print path parses the call number and builds its text again with makeSignatur, and that
    // text must equal c.printed.
    const auto call = kxtool::parseCallNumber(c.text);
    ASSERT_EQ(call.has_value(), c.printed != nullptr);
    if (call) {
        EXPECT_EQ(makeSignatur(call->code, static_cast<int>(call->number)), c.printed);
    }
}

// Each case is named by its name field, so a failure points at its row of the table.
INSTANTIATE_TEST_SUITE_P(Table, SignaturAgreement, ::testing::ValuesIn(kSignaturCases),
                         [](const ::testing::TestParamInfo<SignaturCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

class ShelfCodeAgreement : public ::testing::TestWithParam<ShelfCodeCase> {};

TEST_P(ShelfCodeAgreement, KxtoolCheck) {
    const ShelfCodeCase& c = GetParam();
    // With no works, only the single shelf code is under test.
    EXPECT_EQ(check({}, shelvesWith({c.text})) == 0, c.checked);
}

TEST_P(ShelfCodeAgreement, KxtoolImport) {
    const ShelfCodeCase& c = GetParam();
    Library library;
    // This builds a shelf named Regal with the code under test, followed by an empty works table.
    const bool taken = importCsv(std::string("Name;Kurzbezeichnung;LetzteNummer\r\nRegal;") +
                                     c.text + ";0\r\n\r\nAutoren;Titel;Jahr;Ort;Verlag\r\n",
                                 library);
    ASSERT_EQ(taken, c.imported != nullptr);
    if (taken) {
        // takeShelfCode("Regal") reads back the code the import stored for that shelf.
        EXPECT_EQ(library.shelves.takeShelfCode("Regal").code, c.imported);
    }
}

TEST_P(ShelfCodeAgreement, KxtoolPrint) {
    const ShelfCodeCase& c = GetParam();
    const std::optional<std::string> code = kxtool::parseShelfCode(c.text);
    ASSERT_EQ(code.has_value(), c.printed != nullptr);
    if (code) {
        EXPECT_EQ(*code, c.printed);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ShelfCodeAgreement, ::testing::ValuesIn(kShelfCodeCases),
                         [](const ::testing::TestParamInfo<ShelfCodeCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

} // namespace

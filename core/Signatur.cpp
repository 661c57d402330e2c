/*
 * Reads, checks and builds call numbers of the form shelf code, hyphen, running number. It also
 * issues a shelf's next call number by reading and advancing that shelf's LetzteNummer through the
 * shelf list.
 */
#include "core/Signatur.h"

#include "core/InputRules.h"

namespace katalox {

bool isShelfCode(std::string_view code) {
    if (code.size() != 2)
        return false;
    for (const char ch : code) {
        const auto c = static_cast<unsigned char>(ch);
        // A letter the picture accepts but that upper-casing would change, such as a lower-case
        // one, is refused.
        if (!isPictureLetter(c) || upperCase1252(c) != c)
            return false;
    }
    return true;
}

std::optional<SignaturParts> parseSignatur(std::string_view text) {
    // Code, hyphen and one to five digits, the first not a zero.
    if (text.size() < 4 || text.size() > 8 || text[2] != '-' || text[3] == '0' ||
        !isShelfCode(text.substr(0, 2)))
        return std::nullopt;
    // The length bounds leave one to five digits, too few to overflow an int, so the maximum is
    // checked after the loop: "RO-12" gives {"RO", 12}, while "RO-012" and "RO-40000" give
    // nothing.
    int number = 0;
    for (const char c : text.substr(3)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number > kMaxRunningNumber)
        return std::nullopt;
    return SignaturParts{std::string(text.substr(0, 2)), number};
}

std::string makeSignatur(std::string_view code, int number) {
    std::string signatur(code);
    signatur += '-';
    signatur += std::to_string(number);
    return signatur;
}

std::string formSignatur(std::string_view text) {
    std::string formed(text);
    for (std::size_t i = 0; i < formed.size() && i < 2; ++i)
        formed[i] = static_cast<char>(upperCase1252(static_cast<unsigned char>(formed[i])));
    return formed;
}

std::optional<std::string> assignSignatur(WorkRecord& record, std::string_view shelfName,
                                          ShelfList& shelves) {
    const ShelfList::ShelfCode shelf = shelves.takeShelfCode(shelfName);
    if (!shelf.valid || shelf.number < 0 || shelf.number >= kMaxRunningNumber)
        return std::nullopt;
    // A shelf whose LetzteNummer is 12 issues "RO-13"; the shelf's number is stored before the
    // record is touched, so a failed store leaves the record as it was.
    const int n = shelf.number + 1;
    std::string signatur = makeSignatur(shelf.code, n);
    if (shelves.setShelfNumber(n, shelfName) != Status::Ok)
        return std::nullopt;
    setField(record, WorkField::Signatur, signatur);
    return signatur;
}

} // namespace katalox

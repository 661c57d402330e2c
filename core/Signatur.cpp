#include "core/Signatur.h"

namespace katalox {

std::optional<std::string> assignSignatur(WorkRecord& record, std::string_view shelfName,
                                          ShelfList& shelves) {
    const ShelfList::ShelfCode shelf = shelves.takeShelfCode(shelfName);
    if (!shelf.valid || shelf.number < 0 || shelf.number >= kMaxRunningNumber)
        return std::nullopt;
    const int n = shelf.number + 1;
    std::string signatur = shelf.code;
    signatur += '-';
    signatur.append(std::to_string(n));
    if (shelves.setShelfNumber(n, shelfName) != Status::Ok)
        return std::nullopt;
    setField(record, WorkField::Signatur, signatur);
    return signatur;
}

std::string shelfCodeOf(std::string_view signatur) {
    signatur = signatur.substr(0, signatur.find('\0'));
    return std::string(signatur.substr(0, 2));
}

} // namespace katalox

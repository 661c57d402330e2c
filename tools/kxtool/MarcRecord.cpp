#include "tools/kxtool/MarcRecord.h"

namespace kxtool {
namespace {

constexpr char kSubfieldMark = '\x1F';
constexpr char kFieldEnd = '\x1E';
constexpr char kRecordEnd = '\x1D';
constexpr std::size_t kLeaderLength = 24;
constexpr std::size_t kEntryLength = 12;

// The number of `length` decimal digits at `at`, or nothing.
std::optional<std::size_t> digits(std::string_view text, std::size_t at, std::size_t length) {
    if (at + length > text.size())
        return std::nullopt;
    std::size_t value = 0;
    for (std::size_t i = at; i < at + length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    return value;
}

void putDigits(std::string& out, std::size_t value, std::size_t length) {
    std::string text = std::to_string(value);
    out.append(length > text.size() ? length - text.size() : 0, '0');
    out += text;
}

bool isControlTag(std::string_view tag) {
    return tag.size() == 3 && tag[0] == '0' && tag[1] == '0';
}

} // namespace

const std::string* MarcRecord::Field::first(char code) const {
    for (const Subfield& s : subfields)
        if (s.code == code)
            return &s.text;
    return nullptr;
}

MarcRecord::Field& MarcRecord::add(std::string tag, char ind1, char ind2) {
    fields.push_back({std::move(tag), ind1, ind2, {}, {}});
    return fields.back();
}

MarcRecord::Field& MarcRecord::add(std::string tag, char ind1, char ind2,
                                   std::vector<Subfield> subfields) {
    Field& f = add(std::move(tag), ind1, ind2);
    f.subfields = std::move(subfields);
    return f;
}

std::size_t Iso2709::recordLength(std::string_view bytes) {
    return digits(bytes, 0, 5).value_or(0);
}

std::optional<std::vector<MarcRecord>> Iso2709::read(std::string_view bytes, std::string& error) {
    std::vector<MarcRecord> records;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Line breaks and blanks between records, as some tools write them.
        if (bytes[at] == '\n' || bytes[at] == '\r' || bytes[at] == ' ') {
            ++at;
            continue;
        }
        const std::string number = std::to_string(records.size() + 1);
        const std::string_view rest = bytes.substr(at);
        const std::size_t length = recordLength(rest);
        const std::optional<std::size_t> base = digits(rest, 12, 5);
        if (length < kLeaderLength + 1 || length > rest.size() || !base || *base > length ||
            *base < kLeaderLength + 1) {
            error = "record " + number + ": not an ISO 2709 record (its leader is damaged or " +
                    "the record is cut short)";
            return std::nullopt;
        }
        const std::string_view record = rest.substr(0, length);
        MarcRecord r;
        r.leader = record.substr(0, kLeaderLength);
        for (std::size_t e = kLeaderLength; e + kEntryLength <= *base - 1; e += kEntryLength) {
            const std::optional<std::size_t> fieldLength = digits(record, e + 3, 4);
            const std::optional<std::size_t> start = digits(record, e + 7, 5);
            if (!fieldLength || !start || *base + *start + *fieldLength > length) {
                error = "record " + number + ": its directory points outside the record";
                return std::nullopt;
            }
            MarcRecord::Field f;
            f.tag = record.substr(e, 3);
            std::string_view body = record.substr(*base + *start, *fieldLength);
            if (!body.empty() && body.back() == kFieldEnd)
                body.remove_suffix(1);
            if (isControlTag(f.tag)) {
                f.data = body;
            } else {
                if (body.size() >= 2) {
                    f.ind1 = body[0];
                    f.ind2 = body[1];
                    body.remove_prefix(2);
                }
                std::size_t s = body.find(kSubfieldMark);
                while (s != std::string_view::npos && s + 1 < body.size()) {
                    const std::size_t next = body.find(kSubfieldMark, s + 1);
                    const std::size_t end = next == std::string_view::npos ? body.size() : next;
                    f.subfields.push_back(
                        {body[s + 1], std::string(body.substr(s + 2, end - s - 2))});
                    s = next;
                }
            }
            r.fields.push_back(std::move(f));
        }
        records.push_back(std::move(r));
        at += length;
    }
    return records;
}

void Iso2709::write(const MarcRecord& record, std::string& out, char leader9) {
    std::string directory, data;
    for (const MarcRecord::Field& f : record.fields) {
        const std::size_t start = data.size();
        if (isControlTag(f.tag)) {
            data += f.data;
        } else {
            data += f.ind1;
            data += f.ind2;
            for (const MarcRecord::Subfield& s : f.subfields) {
                data += kSubfieldMark;
                data += s.code;
                data += s.text;
            }
        }
        data += kFieldEnd;
        directory += f.tag.substr(0, 3);
        putDigits(directory, data.size() - start, 4);
        putDigits(directory, start, 5);
    }
    directory += kFieldEnd;
    data += kRecordEnd;
    std::string leader = record.leader;
    leader.resize(kLeaderLength, ' ');
    const std::size_t base = kLeaderLength + directory.size();
    std::string head;
    putDigits(head, base + data.size(), 5);
    leader.replace(0, 5, head);
    leader[9] = leader9;
    leader.replace(10, 2, "22");
    head.clear();
    putDigits(head, base, 5);
    leader.replace(12, 5, head);
    leader.replace(20, 4, "4500");
    out += leader;
    out += directory;
    out += data;
}

} // namespace kxtool

/*
 * Reads and writes MARC 21 records in ISO 2709 and implements MarcRecord's reuse of fields. The
 * reader walks the text record by record. It takes the record length and the base address of the
 * data from the leader's digits, reads the tag, length and start of each field from its 12-byte
 * directory entry, and rebuilds the fields into one MarcRecord. clear() empties that record into
 * spares, which addReused and addSubfield take again, so a long file keeps reusing the same
 * memory. The writer works out every size first, refuses a record whose numbers would not fit
 * their digits, then appends the leader, directory and data to out.
 */
#include "tools/kxtool/MarcRecord.h"

#include <algorithm>

namespace kxtool {
namespace {

// These three are the ISO 2709 separators: subfield mark, field end and record end.
constexpr char kSubfieldMark = '\x1F';
constexpr char kFieldEnd = '\x1E';
constexpr char kRecordEnd = '\x1D';
constexpr std::size_t kLeaderLength = 24;
constexpr std::size_t kEntryLength = 12;
// What the directory's four and the leader's five digits can give.
constexpr std::size_t kMostFieldLength = 9999;
constexpr std::size_t kMostRecordLength = 99999;

// The number of `length` decimal digits at `at`, or nothing.
std::optional<std::size_t> digits(std::string_view text, std::size_t at, std::size_t length) {
    // A text too short for the digits gives nothing rather than reading past its end.
    if (at + length > text.size())
        return std::nullopt;
    std::size_t value = 0;
    for (std::size_t i = at; i < at + length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        // For example, "01234" gives 1234; any byte that is not a digit, a blank included, makes
        // the whole number nothing.
        value = value * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    return value;
}

bool isControlTag(std::string_view tag) {
    // Only a three-character tag beginning "00" counts, so "0010" and "00" are read as data
    // fields.
    return tag.size() == 3 && tag[0] == '0' && tag[1] == '0';
}

// The bytes a field takes in the data of a record, its end mark included.
std::size_t storedLength(const MarcRecord::Field& f) {
    if (isControlTag(f.tag))
        return f.data.size() + 1;
    std::size_t n = 3; // the indicators and the end mark
    for (const MarcRecord::Subfield& s : f.subfields)
        n += 2 + s.text.size();
    return n;
}

// `value` as `length` decimal digits at `to`.
void putDigits(char* to, std::size_t value, std::size_t length) {
    // Digits are written from the last position back, so 1234 with length 5 becomes "01234";
    // higher digits that do not fit are lost, which is why write checks the bounds first.
    for (std::size_t i = length; i-- > 0; value /= 10)
        to[i] = static_cast<char>('0' + value % 10);
}

} // namespace

const std::string* MarcRecord::Field::first(char code) const {
    // The pointer refers into subfields and stays valid only while that vector is unchanged.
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

void MarcRecord::clear() {
    for (Field& f : fields) {
        // Moved subfields carry their string buffers into the spares, and each field's subfield
        // vector is emptied, so a reused field starts with no subfields.
        for (Subfield& s : f.subfields)
            m_spareSubfields.push_back(std::move(s));
        f.subfields.clear();
        m_spareFields.push_back(std::move(f));
    }
    fields.clear();
}

MarcRecord::Field& MarcRecord::addReused(std::string_view tag, char ind1, char ind2) {
    // Takes the last spare if there is one and resets the tag, indicators and data; the subfields
    // are already empty from clear().
    if (m_spareFields.empty()) {
        fields.emplace_back();
    } else {
        fields.push_back(std::move(m_spareFields.back()));
        m_spareFields.pop_back();
    }
    Field& f = fields.back();
    f.tag.assign(tag);
    f.ind1 = ind1;
    f.ind2 = ind2;
    f.data.clear();
    return f;
}

MarcRecord::Subfield& MarcRecord::addSubfield(Field& field, char code) {
    // The spare's text is cleared below, so a reused subfield never carries its old text.
    if (m_spareSubfields.empty()) {
        field.subfields.emplace_back();
    } else {
        field.subfields.push_back(std::move(m_spareSubfields.back()));
        m_spareSubfields.pop_back();
    }
    Subfield& s = field.subfields.back();
    s.code = code;
    s.text.clear();
    return s;
}

std::size_t Iso2709::recordLength(std::string_view bytes) {
    // "00712..." gives 712; a text shorter than five bytes or with a non-digit among them gives 0,
    // which read treats as damaged.
    return digits(bytes, 0, 5).value_or(0);
}

std::optional<std::vector<MarcRecord>> Iso2709::read(std::string_view bytes, std::string& error) {
    std::vector<MarcRecord> records;
    MarcRecord record;
    int count = 0;
    // A byte count of zero still counts as success, so an empty text yields an empty vector; the
    // single record is copied into records each time.
    if (!read(
            bytes, record, [&](const MarcRecord& r) { records.push_back(r); }, count, error))
        return std::nullopt;
    return records;
}

std::optional<std::size_t> Iso2709::read(std::string_view bytes, MarcRecord& record,
                                         const RecordSink& take, int& count, std::string& error,
                                         bool partial) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Line breaks and blanks between records, as some tools write them.
        if (bytes[at] == '\n' || bytes[at] == '\r' || bytes[at] == ' ') {
            ++at;
            continue;
        }
        const std::string_view rest = bytes.substr(at);
        const std::size_t length = recordLength(rest);
        // With partial, reading stops before a record that has not fully arrived: if 500 bytes of
        // a 712-byte record are present, the returned count ends before it, and the caller feeds
        // the rest later.
        if (partial && (rest.size() < 5 || (length >= kLeaderLength + 1 && length > rest.size())))
            break; // the rest comes later
        const std::optional<std::size_t> base = digits(rest, 12, 5);
        const auto damaged = [&](const char* what) {
            error = "record " + std::to_string(count + 1) + ": " + what;
            return std::nullopt;
        };
        // The length must cover at least the leader and the directory end, the record must lie
        // within the text, and the base must fall between 25 and the length.
        if (length < kLeaderLength + 1 || length > rest.size() || !base || *base > length ||
            *base < kLeaderLength + 1)
            return damaged("not an ISO 2709 record (its leader is damaged or the record is cut "
                           "short)");
        const std::string_view r = rest.substr(0, length);
        record.clear();
        record.leader.assign(r.substr(0, kLeaderLength));
        // Entries run from byte 24 up to the directory end at base - 1: a base of 61 gives entries
        // at 24, 36 and 48.
        for (std::size_t e = kLeaderLength; e + kEntryLength <= *base - 1; e += kEntryLength) {
            // An entry holds the tag in bytes 0-2, the field length in bytes 3-6 and its start,
            // counted from the base, in bytes 7-11.
            const std::optional<std::size_t> fieldLength = digits(r, e + 3, 4);
            const std::optional<std::size_t> start = digits(r, e + 7, 5);
            if (!fieldLength || !start || *base + *start + *fieldLength > length)
                return damaged("its directory points outside the record");
            const std::string_view tag = r.substr(e, 3);
            std::string_view body = r.substr(*base + *start, *fieldLength);
            // Only one trailing field end is removed; the directory's length includes it.
            if (!body.empty() && body.back() == kFieldEnd)
                body.remove_suffix(1);
            if (isControlTag(tag)) {
                record.addReused(tag).data.assign(body);
                continue;
            }
            char ind1 = ' ', ind2 = ' ';
            // A body shorter than two bytes keeps blank indicators and yields no subfields.
            if (body.size() >= 2) {
                ind1 = body[0];
                ind2 = body[1];
                body.remove_prefix(2);
            }
            MarcRecord::Field& f = record.addReused(tag, ind1, ind2);
            // Bytes before the first mark are dropped, and a mark as the last byte opens no
            // subfield.
            std::size_t s = body.find(kSubfieldMark);
            while (s != std::string_view::npos && s + 1 < body.size()) {
                const std::size_t next = body.find(kSubfieldMark, s + 1);
                const std::size_t end = next == std::string_view::npos ? body.size() : next;
                // A subfield runs from just after its code to the next mark or the body's end:
                // with marks at 0 and 5 in a 9-byte body, the texts are bytes 2-4 and 7-8.
                record.addSubfield(f, body[s + 1]).text.assign(body.substr(s + 2, end - s - 2));
                s = next;
            }
        }
        ++count;
        // take sees the record before the next pass clears it.
        take(record);
        at += length;
    }
    return at;
}

bool Iso2709::write(const MarcRecord& record, std::string& out, char leader9) {
    // The sizes first, so that the record is written straight into `out`.
    std::size_t dataLength = 1; // the record end
    for (const MarcRecord::Field& f : record.fields) {
        if (storedLength(f) > kMostFieldLength)
            return false;
        dataLength += storedLength(f);
    }
    // The leader, 12 bytes per directory entry and the directory end: three fields give 24 + 36 +
    // 1 = 61.
    const std::size_t base = kLeaderLength + record.fields.size() * kEntryLength + 1;
    // Both checks happen before anything is appended, so out is unchanged when write returns
    // false.
    if (base + dataLength > kMostRecordLength)
        return false;
    const std::size_t at = out.size();
    // Only the first 24 bytes of the leader are used, and a shorter leader is padded with blanks.
    out.append(std::string_view(record.leader).substr(0, kLeaderLength));
    out.append(at + kLeaderLength - out.size(), ' ');
    char* leader = out.data() + at;
    // Leader bytes 0-4 hold the record length: a base of 61 and 40 data bytes give "00101".
    putDigits(leader, base + dataLength, 5);
    leader[9] = leader9;
    // The indicator count and the subfield code length are both 2.
    leader[10] = leader[11] = '2';
    putDigits(leader + 12, base, 5);
    std::copy_n("4500", 4, leader + 20);

    std::size_t start = 0;
    for (const MarcRecord::Field& f : record.fields) {
        const std::size_t entry = out.size();
        out.append(std::string_view(f.tag).substr(0, 3));
        // The entry is padded with '0' to 12 bytes; the length and start then overwrite bytes
        // 3-11.
        out.append(entry + kEntryLength - out.size(), '0');
        putDigits(out.data() + entry + 3, storedLength(f), 4);
        putDigits(out.data() + entry + 7, start, 5);
        // Starts count from the base, as read expects.
        start += storedLength(f);
    }
    out += kFieldEnd;
    for (const MarcRecord::Field& f : record.fields) {
        if (isControlTag(f.tag)) {
            out += f.data;
        } else {
            out += f.ind1;
            out += f.ind2;
            for (const MarcRecord::Subfield& s : f.subfields) {
                out += kSubfieldMark;
                out += s.code;
                out += s.text;
            }
        }
        out += kFieldEnd;
    }
    out += kRecordEnd;
    return true;
}

} // namespace kxtool

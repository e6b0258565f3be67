// The report descriptor parser and the report helpers of the device access.
// The parser follows the short items that place report fields (usage page,
// usage and usage range, report size, count and id, push and pop, the
// input, output and feature items and the collections), steps over long
// items and the items that only describe values, and refuses anything it
// cannot place: reserved items, items cut off by the end, unbalanced
// collections, report ids of 0 or beside unnumbered reports, and sizes
// beyond the limits.
#include "liborvo/hid/descriptor.h"

#include <algorithm>

namespace Orvo {
namespace HID {

namespace {

// Item types and tags.
constexpr unsigned Main = 0, Global = 1, Local = 2;
constexpr unsigned Input = 0x8, Output = 0x9, Feature = 0xB, Collection = 0xA, EndCollection = 0xC;
constexpr unsigned UsagePage = 0x0, ReportSize = 0x7, ReportId = 0x8, ReportCount = 0x9,
                   Push = 0xA, Pop = 0xB;
constexpr unsigned Usage = 0x0, UsageMinimum = 0x1, UsageMaximum = 0x2;
constexpr unsigned char LongItem = 0xFE;

// Main item flags.
constexpr std::uint32_t Constant = 0x1, Variable = 0x2;

// Collections nest and push pops as deep as real devices need, no deeper.
constexpr unsigned MaximumDepth = 32;
constexpr unsigned MaximumStack = 16;
// Usages one main item may name, and fields in all.
constexpr std::size_t MaximumUsages = 256;
constexpr std::size_t MaximumFields = 4096;

struct Globals {
    std::uint32_t page = 0;
    std::uint32_t size = 0;
    std::uint32_t count = 0;
    std::uint32_t id = 0;
};

// A usage or usage range; `extended` ones carry their page in the high half.
struct Usages {
    std::uint32_t minimum;
    std::uint32_t maximum;
    bool extended;
};

int KindOf(unsigned tag) {
    return tag == Input ? 0 : tag == Output ? 1 : 2;
}

// Copies `bits` bits starting at bit `from` of `source` to bit `to` of
// `target`, least significant bit first as reports hold them.
void CopyBits(unsigned char const* source, std::size_t from, unsigned char* target, std::size_t to,
              std::size_t bits) {
    for (std::size_t i = 0; i < bits; ++i) {
        std::size_t s = from + i, t = to + i;
        unsigned bit = (source[s / 8] >> (s % 8)) & 1u;
        unsigned char mask = static_cast<unsigned char>(1u << (t % 8));
        target[t / 8] = static_cast<unsigned char>(bit ? target[t / 8] | mask : target[t / 8] & ~mask);
    }
}

} // namespace

bool Descriptor::parse(unsigned char const* bytes, std::size_t length) {
    *this = Descriptor();
    if (!bytes || length == 0 || length > MaximumLength)
        return false;

    Globals globals;
    std::vector<Globals> stack;
    std::vector<Usages> usages;
    bool pendingMinimum = false;
    Usages range{0, 0, false};
    unsigned depth = 0;
    bool unnumbered = false;
    bool numbered = false;
    std::vector<Field> fields;
    std::map<std::pair<int, std::uint8_t>, std::uint32_t> reports;

    std::size_t at = 0;
    while (at < length) {
        unsigned char prefix = bytes[at];
        if (prefix == LongItem) {
            if (length - at < 3 || length - at - 3 < bytes[at + 1])
                return false;
            at += 3u + bytes[at + 1];
            continue;
        }
        unsigned const sizes[] = {0, 1, 2, 4};
        unsigned dataSize = sizes[prefix & 3];
        unsigned type = (prefix >> 2) & 3;
        unsigned tag = prefix >> 4;
        if (length - at - 1 < dataSize)
            return false;
        std::uint32_t data = 0;
        for (unsigned i = 0; i < dataSize; ++i)
            data |= static_cast<std::uint32_t>(bytes[at + 1 + i]) << (8 * i);
        at += 1 + dataSize;

        if (type == Main) {
            if (tag == Input || tag == Output || tag == Feature) {
                int kind = KindOf(tag);
                if (globals.size > MaximumSize)
                    return false;
                if (globals.id == 0)
                    unnumbered = true;
                std::uint8_t id = static_cast<std::uint8_t>(globals.id);
                std::uint32_t& bits = reports[{kind, id}];
                std::uint64_t added = std::uint64_t(globals.size) * globals.count;
                if (bits + added > 8 * (MaximumReport - 1))
                    return false;
                std::uint32_t offset = bits;
                bits += static_cast<std::uint32_t>(added);
                if ((data & Constant) || !(data & Variable) || added == 0 || usages.empty())
                    continue;
                // Element j takes the j-th usage named; the last usage
                // covers the elements beyond. Runs of one usage are one field.
                std::uint64_t element = 0;
                for (std::size_t u = 0; u < usages.size() && element < globals.count; ++u) {
                    Usages const& r = usages[u];
                    for (std::uint64_t n = r.minimum; n <= r.maximum && element < globals.count; ++n) {
                        bool last = u + 1 == usages.size() && n == r.maximum;
                        std::uint32_t count =
                            last ? static_cast<std::uint32_t>(globals.count - element) : 1;
                        std::uint32_t full = static_cast<std::uint32_t>(n);
                        std::uint16_t page = static_cast<std::uint16_t>(
                            r.extended ? full >> 16 : globals.page);
                        if (fields.size() == MaximumFields)
                            return false;
                        fields.push_back(Field{kind, id, page, static_cast<std::uint16_t>(full),
                                               offset + static_cast<std::uint32_t>(element) * globals.size,
                                               globals.size, count});
                        element += count;
                    }
                }
            } else if (tag == Collection) {
                if (++depth > MaximumDepth)
                    return false;
            } else if (tag == EndCollection) {
                if (depth == 0)
                    return false;
                --depth;
            } else {
                return false;
            }
            usages.clear();
            pendingMinimum = false;
        } else if (type == Global) {
            switch (tag) {
            case UsagePage:
                globals.page = data;
                break;
            case ReportSize:
                globals.size = data;
                break;
            case ReportCount:
                globals.count = data;
                break;
            case ReportId:
                if (data == 0 || data > 255)
                    return false;
                globals.id = data;
                numbered = true;
                break;
            case Push:
                if (stack.size() == MaximumStack)
                    return false;
                stack.push_back(globals);
                break;
            case Pop:
                if (stack.empty())
                    return false;
                globals = stack.back();
                stack.pop_back();
                break;
            case 0x1: case 0x2: case 0x3: case 0x4: case 0x5: case 0x6:
                break; // logical and physical limits, units: values only
            default:
                return false;
            }
        } else if (type == Local) {
            bool extended = dataSize == 4;
            if (tag == Usage) {
                if (usages.size() == MaximumUsages)
                    return false;
                usages.push_back(Usages{data, data, extended});
            } else if (tag == UsageMinimum) {
                range = Usages{data, data, extended};
                pendingMinimum = true;
            } else if (tag == UsageMaximum) {
                if (!pendingMinimum || usages.size() == MaximumUsages)
                    return false;
                // An extended minimum gives the page of the whole range.
                std::uint32_t maximum = range.extended && !extended
                                            ? (range.minimum & 0xFFFF0000u) | (data & 0xFFFFu)
                                            : data;
                if (maximum < range.minimum || (range.extended && maximum >> 16 != range.minimum >> 16))
                    return false;
                range.maximum = maximum;
                usages.push_back(range);
                pendingMinimum = false;
            }
            // Designators, strings and delimiters do not place fields.
        } else {
            return false;
        }
    }
    if (depth != 0 || reports.empty() || (numbered && unnumbered))
        return false;
    // Kept only now: a refused descriptor leaves the object empty.
    numbered_ = numbered;
    fields_ = std::move(fields);
    bits_ = std::move(reports);
    return true;
}

std::size_t Descriptor::length(int kind) const noexcept {
    std::size_t longest = 0;
    bool any = false;
    for (auto const& r : bits_)
        if (r.first.first == kind) {
            any = true;
            longest = std::max<std::size_t>(longest, (r.second + 7) / 8);
        }
    return any ? longest + 1 : 0;
}

Status Descriptor::fits(int kind, unsigned char const* report, std::size_t length) const {
    if (kind < 0 || kind >= Kinds)
        return Status::InvalidReportType;
    std::size_t expected = this->length(kind);
    if (expected == 0)
        return Status::ReportDoesNotExist;
    if (!report || length != expected)
        return Status::InvalidReportLength;
    return Status::Success;
}

Status Descriptor::init(int kind, std::uint8_t id, unsigned char* report,
                        std::size_t length) const {
    Status status = fits(kind, report, length);
    if (status != Status::Success)
        return status;
    if (bits_.find({kind, id}) == bits_.end())
        return Status::ReportDoesNotExist;
    std::fill(report, report + length, 0);
    report[0] = id;
    return Status::Success;
}

Status Descriptor::find(int kind, std::uint16_t page, std::uint16_t usage,
                        unsigned char const* report, std::size_t length, void const* buffer,
                        std::uint16_t size, Field const*& found) const {
    Status status = fits(kind, report, length);
    if (status != Status::Success)
        return status;
    bool named = false;
    found = nullptr;
    for (Field const& f : fields_) {
        if (f.kind != kind || f.page != page || f.usage != usage)
            continue;
        named = true;
        if (f.id == report[0]) {
            found = &f;
            break;
        }
    }
    if (!named)
        return Status::UsageNotFound;
    if (!found)
        return Status::IncompatibleReportId;
    if (found->count < 2)
        return Status::NotValueArray;
    if (found->size % 8 != 0)
        return Status::NotImplemented;
    std::uint64_t bits = std::uint64_t(found->size) * found->count;
    if (!buffer || size < bits / 8)
        return Status::BufferTooSmall;
    // Fields lie inside their report by construction; a report sized to the
    // kind's length holds every report of the kind.
    if (found->offset + bits > 8 * (length - 1))
        return Status::InvalidReportLength;
    return Status::Success;
}

Status Descriptor::get(int kind, std::uint16_t page, std::uint16_t usage,
                       unsigned char const* report, std::size_t length, unsigned char* buffer,
                       std::uint16_t size) const {
    Field const* field = nullptr;
    Status status = find(kind, page, usage, report, length, buffer, size, field);
    if (status != Status::Success)
        return status;
    CopyBits(report + 1, field->offset, buffer, 0, std::size_t(field->size) * field->count);
    return Status::Success;
}

Status Descriptor::set(int kind, std::uint16_t page, std::uint16_t usage, unsigned char* report,
                       std::size_t length, unsigned char const* values, std::uint16_t size) const {
    Field const* field = nullptr;
    Status status = find(kind, page, usage, report, length, values, size, field);
    if (status != Status::Success)
        return status;
    CopyBits(values, 0, report + 1, field->offset, std::size_t(field->size) * field->count);
    return Status::Success;
}

} // namespace HID
} // namespace Orvo

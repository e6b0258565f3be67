// The checks of a text paragraph against its box, and the assignment refusal
// over a paragraph, made once here so the program and the library share it.
#include "liborvo/text/paragraph.h"

#include "liborvo/system/limited.h"
#include "liborvo/system/text/charset.h"

namespace Orvo {
namespace Text {
namespace {

// A length as the 32-bit count the exceptions carry; a longer one reads as
// the largest, which no box accepts.
unsigned int Count(std::size_t n) {
    return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(n);
}

} // namespace

Paragraph::Paragraph() : text_(), rows_(0), columns_(0), allowed_() {}

Paragraph::Paragraph(unsigned int rows, unsigned int columns, Set const& allowed)
    : text_(), rows_(rows), columns_(columns), allowed_(allowed) {
    allowed_.erase(Linefeed);
}

Paragraph::Paragraph(unsigned int rows, unsigned int columns, Set const& allowed,
                     std::u16string const& text)
    : Paragraph(rows, columns, allowed) {
    this->text(text);
}

Paragraph::Paragraph(Paragraph const& other) = default;

Paragraph::~Paragraph() = default;

unsigned int Paragraph::lines() const {
    if (text_.empty())
        return 0;
    unsigned int feeds = 0;
    for (char16_t c : text_)
        feeds += c == Linefeed;
    return feeds + 1;
}

unsigned int Paragraph::line(unsigned int index) const {
    if (index >= rows_)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, rows_));
    if (text_.empty())
        return npos;
    std::size_t at = 0;
    for (unsigned int i = 0; i < index; ++i) {
        at = text_.find(Linefeed, at);
        if (at == std::u16string::npos)
            return npos;
        ++at;
    }
    return Count(at);
}

void Paragraph::get(std::vector<std::u16string>& lines) const {
    lines.clear();
    if (text_.empty())
        return;
    std::size_t at = 0;
    for (;;) {
        std::size_t const end = text_.find(Linefeed, at);
        lines.push_back(text_.substr(at, end == std::u16string::npos ? end : end - at));
        if (end == std::u16string::npos)
            return;
        at = end + 1;
    }
}

// A count "reaches" its bound when it is at or above it, so a box of 0 rows
// or 0 columns refuses the first line feed or character.
void Paragraph::check(std::u16string const& text) const {
    unsigned int row = 0, column = 0;
    for (char16_t c : text) {
        if (c == Linefeed) {
            column = 0;
            if (++row >= rows_)
                throw Exception::OutOfRange<unsigned int>(row, Limit<unsigned int>(0, rows_));
            continue;
        }
        if (++column >= columns_)
            throw Exception::OutOfRange<unsigned int>(column, Limit<unsigned int>(0, columns_));
        if (allowed_.find(c) == allowed_.end())
            throw Exception::Unsupported<char16_t>(c);
    }
}

void Paragraph::text(std::u16string const& text) {
    check(text);
    text_ = text;
}

void Paragraph::set(std::vector<std::u16string> const& lines) {
    if (lines.size() >= std::size_t(rows_) + 1)
        throw Exception::OutOfRange<unsigned int>(Count(lines.size()),
                                                  Limit<unsigned int>(0, rows_));
    // Built aside, so a refused line leaves the stored text as it was.
    std::u16string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::u16string const& line = lines[i];
        if (line.size() >= columns_)
            throw Exception::OutOfRange<unsigned int>(Count(line.size()),
                                                      Limit<unsigned int>(0, columns_));
        unsigned int const bad = Unicode::Invalid(line, allowed_);
        if (bad != Orvo::npos)
            throw Exception::Unsupported<char16_t>(line[bad]);
        joined += line;
        if (i + 1 < lines.size())
            joined += Linefeed;
    }
    text_.swap(joined);
}

Paragraph& Paragraph::operator=(std::u16string const& text) {
    if (&text != &text_)
        Detail::AssignOrRefuse(text, [&] { this->text(text); });
    return *this;
}

Paragraph& Paragraph::operator=(Paragraph const& other) {
    if (this != &other)
        Detail::AssignOrRefuse(other, [&] { text(other.text_); });
    return *this;
}

} // namespace Text

template class Exception::Argument<Text::Paragraph&>;

} // namespace Orvo

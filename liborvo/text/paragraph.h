// Orvo::Text::Paragraph: a multi-line text that must fit a box of the device
// display, a number of rows, a number of columns and the characters the device
// can show. Lines are joined by a line feed; a line holds at most columns - 1
// characters. The box is fixed at construction; every setter checks the text
// against it before storing, so a refused text leaves the paragraph as it was.
// Converting the lines to device bytes is the caller's work.
#pragma once

#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"

#include <set>
#include <string>
#include <vector>

namespace Orvo {
namespace Text {

class ORVO_EXPORT Paragraph {
public:
    using Set = std::set<char16_t>;

    static constexpr char16_t Linefeed = u'\n';
    // What `line` gives past the last line: all bits set.
    static constexpr unsigned int npos = 0xFFFFFFFFu;

    // A box of 0 rows and 0 columns, which refuses any text but the empty one.
    Paragraph();
    // The allowed set is stored without the line feed, which only separates lines.
    Paragraph(unsigned int rows, unsigned int columns, Set const& allowed);
    // Throws as the `text` setter does; then no paragraph is made.
    Paragraph(unsigned int rows, unsigned int columns, Set const& allowed,
              std::u16string const& text);
    Paragraph(Paragraph const& other);
    ~Paragraph();

    std::u16string const& text() const noexcept { return text_; }
    operator std::u16string const&() const noexcept { return text_; }
    unsigned int rows() const noexcept { return rows_; }
    unsigned int columns() const noexcept { return columns_; }
    // rows x columns, wrapping at 32 bits.
    unsigned int capacity() const noexcept { return rows_ * columns_; }
    Set const& set() const noexcept { return allowed_; }
    bool empty() const noexcept { return text_.empty(); }

    // 0 for the empty text, else the line feeds plus 1 (a trailing line feed
    // opens a last, empty line).
    unsigned int lines() const;
    // The offset of the first character of line `index`, or npos when the
    // text has fewer lines. Throws Exception::OutOfRange<unsigned int> for an
    // index at or beyond the rows.
    unsigned int line(unsigned int index) const;
    // Replaces the content of `lines` with the lines of the text.
    void get(std::vector<std::u16string>& lines) const;

    // The texts alone are compared, whatever the boxes.
    bool operator==(Paragraph const& other) const { return text_ == other.text_; }
    bool operator!=(Paragraph const& other) const { return text_ != other.text_; }

    // Throws Exception::OutOfRange<unsigned int> for a row number or column
    // count that reaches its bound (the first in reading order), and
    // Exception::Unsupported<char16_t> for a character outside the set; the
    // column is checked before the character.
    void text(std::u16string const& text);
    // Stores the lines joined by line feeds. Throws OutOfRange<unsigned int>
    // over the number of lines or a line's length, Unsupported<char16_t> for
    // the first character of a line outside the set (a line feed among them).
    void set(std::vector<std::u16string> const& lines);

    // The `text` setter; a refusal comes back as Exception::Argument<std::u16string &>.
    Paragraph& operator=(std::u16string const& text);
    // Takes the other paragraph's text into this box; a refusal comes back as
    // Exception::Argument<Paragraph &> referring to the other paragraph.
    Paragraph& operator=(Paragraph const& other);

    void clear() noexcept { text_.clear(); }

private:
    void check(std::u16string const& text) const;

    std::u16string text_;
    unsigned int rows_;
    unsigned int columns_;
    Set allowed_;
};

} // namespace Text

extern template class Exception::Argument<Text::Paragraph&>;

} // namespace Orvo

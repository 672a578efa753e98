/*
 * Lays out a table in three steps: Widths settles how wide the columns are, Wrapped breaks a cell
 * into lines of its column's width, and TableLines sets those pieces side by side, padded with
 * blanks. Widths and positions are counted in UTF-8 characters, not bytes, which is why the
 * wrapping code works on vectors of one-character strings. Nothing is kept between calls.
 */
#include "text_table.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr std::size_t Gap = 2;

// UTF-8 continuation bytes have the form 10xxxxxx; a byte of another form begins a character.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The text's characters, each as the bytes that spell it.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (const char byte : text) {
        // The test for empty gives a continuation byte at the very start an element to go into, as
        // back() needs one.
        if (StartsCharacter(byte) || characters.empty()) characters.emplace_back();
        characters.back() += byte;
    }
    return characters;
}

std::string Joined(std::vector<std::string>::const_iterator from, std::vector<std::string>::const_iterator to) {
    return std::accumulate(from, to, std::string());
}

// Where a word too long for a line of `width` is cut: after its last "/", "-" or "_" that
// leaves something on the line, else at the width.
std::size_t CutOf(const std::vector<std::string>& word, std::size_t width) {
    // Stops at 2, so a separator that is the word's first character is no place to cut.
    // "loopset-cli" at width 9 is cut at 8, into "loopset-" and "cli".
    for (std::size_t cut = std::min(width, word.size()); cut > 1; --cut) {
        const std::string& last = word[cut - 1];
        if (last == "/" || last == "-" || last == "_") return cut;
    }
    return width;
}

// The text in lines of at most `width` columns: as it is when it fits, else broken at blanks
// (a run of them ends one line), a word longer than a line cut as CutOf says.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
    if (TextWidth(text) <= width) return {text};
    std::vector<std::string> lines;
    std::vector<std::string> line;  // the characters of the line being filled
    const auto flush = [&] {
        lines.push_back(Joined(line.begin(), line.end()));
        line.clear();
    };
    std::vector<std::string> word;
    const auto place = [&] {
        while (!word.empty()) {
            // The 1 is the blank before the word. The min keeps the unsigned subtraction from
            // wrapping when the line is already full: room is then 0 and the line is flushed.
            const std::size_t room = line.empty() ? width : width - std::min(width, line.size() + 1);
            if (word.size() <= room) {
                if (!line.empty()) line.emplace_back(" ");
                line.insert(line.end(), word.begin(), word.end());
                word.clear();
            } else if (!line.empty()) {
                // The word stays as it is and the loop tries it again on the empty line, so it is
                // cut only when a whole line cannot hold it.
                flush();
            } else {
                const std::size_t cut = CutOf(word, width);
                line.assign(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(cut));
                word.erase(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(cut));
                flush();
            }
        }
    };
    for (const std::string& character : Characters(text)) {
        if (character == " ") place();
        else word.push_back(character);
    }
    place();
    // Text of nothing but blanks places no word; it still yields one empty line, so the result is
    // never empty.
    if (!line.empty() || lines.empty()) flush();
    return lines;
}

std::size_t LongestWord(const std::string& text) {
    std::size_t longest = 0, current = 0;
    for (const std::string& character : Characters(text)) {
        current = character == " " ? 0 : current + 1;
        longest = std::max(longest, current);
    }
    return longest;
}

// Each column's width: as wide as its widest cell, then, while the table is wider than `width`,
// the widest column that may still give up a column gives one.
std::vector<std::size_t> Widths(const std::vector<TableColumn>& columns, const std::vector<std::vector<std::string>>& rows,
                                std::size_t width) {
    std::vector<std::size_t> widths, least;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        std::size_t widest = TextWidth(columns[column].heading);
        for (const auto& row : rows) widest = std::max(widest, TextWidth(row[column]));
        widths.push_back(widest);
        // The least width is capped by the widest cell: a least of 10 in a column whose widest
        // text is 4 becomes 4, so that columns are not padded out to it.
        least.push_back(std::min(widest, std::max(columns[column].leastWidth, LongestWord(columns[column].heading))));
    }
    if (width == 0) return widths;
    std::size_t total = std::accumulate(widths.begin(), widths.end(), Gap * (columns.size() - 1));
    // Of equally wide columns the leftmost gives first. Widths 20 and 12 with the gap make 34; for
    // a limit of 20 the first falls to 12, then both take turns down to 9 and 9, if their least
    // widths allow.
    while (total > width) {
        std::size_t widest = columns.size();
        for (std::size_t column = 0; column < columns.size(); ++column)
            if (widths[column] > least[column] && (widest == columns.size() || widths[column] > widths[widest]))
                widest = column;
        // No column can give any more: the table stays wider than asked rather than going below a
        // least width.
        if (widest == columns.size()) break;
        --widths[widest];
        --total;
    }
    return widths;
}

}  // namespace

std::size_t NaturalWidth(const std::vector<TableColumn>& columns, const std::vector<std::vector<std::string>>& rows) {
    const std::vector<std::size_t> widths = Widths(columns, rows, 0);
    return std::accumulate(widths.begin(), widths.end(), Gap * (columns.size() - 1));
}

std::size_t TextWidth(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

std::string CutText(const std::string& text, std::size_t most) {
    if (TextWidth(text) <= most) return text;
    const std::vector<std::string> characters = Characters(text);
    // Three columns go to the dots: "configuration" within 8 becomes "confi...". A limit below 3
    // would wrap the unsigned subtraction.
    return Joined(characters.begin(), characters.begin() + static_cast<std::ptrdiff_t>(most - 3)) + "...";
}

std::vector<std::string> TableLines(const std::vector<TableColumn>& columns,
                                    const std::vector<std::vector<std::string>>& rows, std::size_t width) {
    const std::vector<std::size_t> widths = Widths(columns, rows, width);
    // Starts with one empty row, which the headings fill, so that they are wrapped and padded just
    // as the cells are.
    std::vector<std::vector<std::string>> all{{}};
    for (const TableColumn& column : columns) all.front().push_back(column.heading);
    all.insert(all.end(), rows.begin(), rows.end());
    std::vector<std::string> lines;
    for (const auto& row : all) {
        std::vector<std::vector<std::string>> cells;
        std::size_t height = 0;
        for (std::size_t column = 0; column < columns.size(); ++column) {
            cells.push_back(Wrapped(row[column], widths[column]));
            height = std::max(height, cells.back().size());
        }
        for (std::size_t n = 0; n < height; ++n) {
            std::string line;
            for (std::size_t column = 0; column < columns.size(); ++column) {
                const std::string part = n < cells[column].size() ? cells[column][n] : std::string();
                line += part;
                // Wrapped keeps each part within its column, so the subtraction cannot go below
                // zero. The last column gets no padding.
                if (column + 1 < columns.size()) line += std::string(widths[column] - TextWidth(part) + Gap, ' ');
            }
            // Short cells leave blanks at the end. On a line of blanks alone the search gives
            // npos, and npos + 1 is 0, which empties the line.
            line.erase(line.find_last_not_of(' ') + 1);
            lines.push_back(line);
        }
    }
    return lines;
}

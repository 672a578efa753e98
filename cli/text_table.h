// A table of text for a console: columns two blanks apart, each as wide as its widest cell. A
// table wider than the console is narrowed column by column, the widest first, down to each
// column's least width, and a cell too wide for its column goes on over more lines, broken
// between words (a word longer than the column after a "/", "-" or "_" where it has one). Texts
// are UTF-8; a character is one column wide.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct TableColumn {
    std::string heading;
    std::size_t leastWidth = 0;  // never narrower (and at least its heading's longest word)
};

// The table's lines, the headings first, each at most `width` columns where the least widths
// allow (0: as wide as the cells make it). Every row has one cell for each column.
std::vector<std::string> TableLines(const std::vector<TableColumn>& columns,
                                    const std::vector<std::vector<std::string>>& rows, std::size_t width);

// How wide the table's lines are when no column is narrowed.
std::size_t NaturalWidth(const std::vector<TableColumn>& columns, const std::vector<std::vector<std::string>>& rows);

// The columns a text takes on a console.
std::size_t TextWidth(const std::string& text);

// The text within `most` columns (at least 4): as it is when it fits, else its first characters
// and "...", never cut inside a character.
std::string CutText(const std::string& text, std::size_t most);

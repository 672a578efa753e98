// Comma-separated values as spreadsheets read them: a field quoted when it holds a comma, a quote
// or a line break, rows ended with CR LF.
#pragma once

#include <string>
#include <vector>

std::string CsvField(const std::string& text);
// The fields as one row, without its line end.
std::string CsvRow(const std::vector<std::string>& fields);

// The equations document "eqns": the user's written catalogue of the equations that derive
// each cell, generated from the engine's own catalogue so that it always matches the code.
//
// The variable help searches the document: a cell's block starts at the first line that
// contains the cell's search key and runs up to the line that ends it (see endsBlock). The
// document is written so that each key first appears on the first line of its own block.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "difmix/cases/variable_catalogue.h"

namespace difmix {

// The key the help looks for in the document for a screen cell 1..102: the short name padded
// with blanks to four characters and "=" ("qt  =", "pdep="), except the groups of the ambient
// table that share one block ("d1..", "ua1..", "da2..", "sa1..", "ta1..") and "bflux=" for
// the buoyancy flux.
std::string searchKey(CellNo cell);

// True for the line that ends a block (it is not part of the block): one that contains
// "  end;", "procedure constants" or "$".
bool endsBlock(std::string_view line);

// The longest line the help reads; longer lines are cut to it.
inline constexpr std::size_t kEquationLineLength = 80;

// Reads the next line of a document: LF or CR LF ends a line, bytes after the first 80 are
// dropped. False at the end of the input (a last line without a line end still counts).
bool readEquationLine(std::istream& in, std::string& line);

// The whole document, one string per line, no line ends; no line longer than 80 characters.
std::vector<std::string> equationsDocumentLines();

// The document as a text file: the lines, each ended by LF.
std::string equationsDocument();

}  // namespace difmix

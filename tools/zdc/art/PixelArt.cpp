// Parser of the pixel-art source format, read a line at a time through
// the compilers' line cursor.
#include "art/PixelArt.h"

#include <cstdlib>
#include <map>

#include "text/SourceFile.h"
#include "text/TokenCursor.h"

namespace {

// Turns pixel-art text into named images with a small state machine over the lines. Palette lines
// fill a map from character to colour, grid lines are collected as rows, and the closing "end"
// converts those rows to pixels through the map. The palette and the picture name must therefore
// be in place before a grid ends, and one palette serves all following pictures until another
// palette line clears it. Pictures finished before an error stay in the output list.
bool ParseColour(const std::string& word, uint32_t* argb) {
    if (word == "none") {
        *argb = 0;
        return true;
    }
    std::string hex = word;
    if (hex.size() && hex[0] == '#')
        hex = hex.substr(1);
    else if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X'))
        hex = hex.substr(2);
    // Counted after the prefix is gone, so "#102030" and "0x102030" both pass as six digits and
    // become 0xFF102030, while "80102030" keeps its alpha of 0x80.
    if (hex.size() != 6 && hex.size() != 8)
        return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(hex.c_str(), &end, 16);
    // strtoul stops at the first character that is not a hex digit, so anything left over rejects
    // the word.
    if (*end)
        return false;
    // Six digits: opaque RRGGBB; eight: AARRGGBB.
    *argb = hex.size() == 6 ? Opaque(uint32_t(v)) : uint32_t(v);
    return true;
}

}  // namespace

bool ParsePixText(const std::string& text, const std::string& fileName,
                  std::vector<NamedImage>* out, std::string* error) {
    error->clear();
    LineCursor source(error);
    if (!source.Start(text, fileName, Syntax::PixelArt)) {
        return false;
    }
    std::map<char, uint32_t> palette;
    enum { Outside, Palette, Grid } mode = Outside;
    std::string name;
    // The rows of the grid being read, checked once its end is found.
    std::vector<SourceLine> rows;
    int lastLine = 0;  // of the grid: its last row, or the grid line
    auto finish = [&]() {
        if (rows.empty())
            return source.FailAtLine(lastLine, "picture " + name + " has no rows");
        // The first row sets the width that each later row must match.
        const size_t width = rows[0].words[0].size();
        Image img(int(width), int(rows.size()), 0);
        for (size_t y = 0; y < rows.size(); ++y) {
            const SourceLine& row = rows[y];
            const std::string what = "row " + std::to_string(y + 1) + " of " + name;
            // The line was split at blanks, so a second word means a gap within the row.
            if (row.words.size() != 1)
                return source.FailAtLine(row.line, what + " has a blank in it");
            const std::string& codes = row.words[0];
            if (codes.size() != width) {
                return source.FailAtLine(row.line, what + " has " + std::to_string(codes.size()) +
                                                       " columns, not " + std::to_string(width));
            }
            for (size_t x = 0; x < width; ++x) {
                // Looked up with find, because operator[] would quietly add an unknown code as
                // transparent.
                auto it = palette.find(codes[x]);
                if (it == palette.end()) {
                    return source.FailAtLine(row.line, std::string("colour '") + codes[x] +
                                                           "' of " + name +
                                                           " is not in the palette");
                }
                img.At(int(x), int(y)) = it->second;
            }
        }
        out->push_back({name, std::move(img)});
        // The next grid appends to this same list, so it has to start empty.
        rows.clear();
        return true;
    };
    SourceLine line;
    while (source.NextLine(&line)) {
        const std::string& first = line.words[0];
        // Tested before the keywords, so that a row spelled like "palette" is still read as pixel
        // codes.
        if (mode == Grid) {
            // Rows are the lines that follow the grid line, up to its end.
            if (line.line > lastLine + 1)
                return source.FailAtLine(lastLine + 1, "empty or comment line inside the grid of " +
                                                           name + " (end it with 'end')");
            lastLine = line.line;
            if (line.words.size() == 1 && first == "end") {
                if (!finish())
                    return false;
                mode = Outside;
                continue;
            }
            // first refers into line, so it must not be read after this move.
            rows.push_back(std::move(line));
            continue;
        }
        // Words after those a line needs are not read.
        if (first == "picture") {
            if (line.words.size() < 2)
                return source.FailAtLine(line.line, "picture needs a name");
            name = line.words[1];
            mode = Outside;
        } else if (first == "palette") {
            palette.clear();
            mode = Palette;
        } else if (first == "grid") {
            if (name.empty())
                return source.FailAtLine(line.line, "grid before picture");
            mode = Grid;
            // Starts the gap check: the first row has to be on the very next line.
            lastLine = line.line;
        } else if (mode == Palette && first.size() == 1) {
            // Only one-character words reach this branch, so a code cannot clash with a keyword.
            // Repeating a code replaces its colour.
            uint32_t argb = 0;
            if (line.words.size() < 2 || !ParseColour(line.words[1], &argb)) {
                return source.FailAtLine(
                    line.line, "palette entry: a character, then RRGGBB, AARRGGBB or none");
            }
            palette[first[0]] = argb;
        } else {
            return source.FailAtLine(line.line, "unexpected '" + first + "'");
        }
    }
    // The text ran out before "end", so the collected rows were never turned into a picture.
    if (mode == Grid)
        return source.FailAtLine(lastLine, "grid of " + name + " has no 'end'");
    return true;
}

bool ParsePixFile(const std::string& nativePath, std::vector<NamedImage>* out, std::string* error) {
    SourceFile file;
    return ReadSourceFile(nativePath, &file, error) &&
           ParsePixText(file.text, file.name, out, error);
}

// Parser of the pixel-art source format.
#include "art/PixelArt.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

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
    if (hex.size() != 6 && hex.size() != 8)
        return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(hex.c_str(), &end, 16);
    if (*end)
        return false;
    // Six digits: opaque RRGGBB; eight: AARRGGBB.
    *argb = hex.size() == 6 ? Opaque(uint32_t(v)) : uint32_t(v);
    return true;
}

}  // namespace

bool ParsePixText(const std::string& text, const std::string& fileName,
                  std::vector<NamedImage>* out, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    std::map<char, uint32_t> palette;
    enum { Outside, Palette, Grid } mode = Outside;
    std::string name;
    std::vector<std::string> rows;
    std::vector<int> rowLines;
    auto fail = [&](const std::string& m) {
        *error = fileName + ":" + std::to_string(lineNo) + ": " + m;
        return false;
    };
    auto finish = [&]() {
        if (rows.empty())
            return fail("picture " + name + " has no rows");
        Image img(int(rows[0].size()), int(rows.size()), 0);
        for (size_t y = 0; y < rows.size(); ++y) {
            if (rows[y].size() != rows[0].size()) {
                lineNo = rowLines[y];
                return fail("row " + std::to_string(y + 1) + " of " + name + " has " +
                            std::to_string(rows[y].size()) + " columns, not " +
                            std::to_string(rows[0].size()));
            }
            for (size_t x = 0; x < rows[y].size(); ++x) {
                auto it = palette.find(rows[y][x]);
                if (it == palette.end()) {
                    lineNo = rowLines[y];
                    return fail(std::string("colour '") + rows[y][x] + "' of " + name +
                                " is not in the palette");
                }
                img.At(int(x), int(y)) = it->second;
            }
        }
        out->push_back({name, img});
        rows.clear();
        rowLines.clear();
        return true;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
        if (mode == Grid) {
            if (line == "end") {
                if (!finish())
                    return false;
                mode = Outside;
                continue;
            }
            if (line.empty())
                return fail("empty row inside a grid (end it with 'end')");
            rows.push_back(line);
            rowLines.push_back(lineNo);
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "picture") {
            if (!(words >> name))
                return fail("picture needs a name");
            mode = Outside;
        } else if (first == "palette") {
            palette.clear();
            mode = Palette;
        } else if (first == "grid") {
            if (name.empty())
                return fail("grid before picture");
            mode = Grid;
        } else if (mode == Palette && first.size() == 1) {
            std::string colour;
            uint32_t argb = 0;
            if (!(words >> colour) || !ParseColour(colour, &argb)) {
                return fail("palette entry: a character, then RRGGBB, AARRGGBB or none");
            }
            palette[first[0]] = argb;
        } else {
            return fail("unexpected '" + first + "'");
        }
    }
    if (mode == Grid)
        return fail("grid of " + name + " has no 'end'");
    return true;
}

bool ParsePixFile(const std::string& nativePath, std::vector<NamedImage>* out, std::string* error) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) {
        *error = "cannot read " + nativePath;
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    size_t slash = nativePath.find_last_of('/');
    return ParsePixText(s.str(),
                        slash == std::string::npos ? nativePath : nativePath.substr(slash + 1), out,
                        error);
}

/*
 * Turns text drawn as rows of '#' cells into closed polygon outlines added to a path.
 * traceOutlines collects every cell edge that borders an empty or outside cell. It chains those
 * edges into loops and keeps only the corners where the direction turns. addTitleWord looks up
 * each letter's bitmap and places the letters left to right.
 */
#include "PixelLettering.h"

#include <map>
#include <vector>

namespace pixel_lettering
{
namespace
{
using Bitmap = std::vector<std::string_view>;

// Anything outside the bitmap counts as empty, including past the end of a short row, so the cells
// at the border still get outer edges.
bool filled (const Bitmap& rows, int column, int row)
{
    return row >= 0 && row < (int) rows.size() && column >= 0 && column < (int) rows[(size_t) row].size()
        && rows[(size_t) row][(size_t) column] == '#';
}

struct Corner
{
    int x, y;
    // Orders corners by row, then by column, so edges.begin() is always the top-left remaining
    // start corner.
    bool operator<(const Corner& other) const { return y != other.y ? y < other.y : x < other.x; }
    bool operator== (const Corner& other) const { return x == other.x && y == other.y; }
};

// Traces the boundary edges of the filled cells, each edge directed so that filled cells lie on its right
// (clockwise on screen), and joins them into closed loops with their collinear corners dropped.
void traceOutlines (juce::Path& path, const Bitmap& rows, int left, int top)
{
    // A multimap, because two loops that touch only at a diagonal both have an edge starting at
    // the shared corner.
    std::multimap<Corner, Corner> edges;
    for (int r = 0; r < (int) rows.size(); ++r)
        for (int c = 0; c < (int) rows[(size_t) r].size(); ++c)
        {
            if (! filled (rows, c, r))
                continue;
            if (! filled (rows, c, r - 1))
                edges.insert ({ { c, r }, { c + 1, r } });
            if (! filled (rows, c + 1, r))
                edges.insert ({ { c + 1, r }, { c + 1, r + 1 } });
            if (! filled (rows, c, r + 1))
                edges.insert ({ { c + 1, r + 1 }, { c, r + 1 } });
            if (! filled (rows, c - 1, r))
                edges.insert ({ { c, r + 1 }, { c, r } });
        }

    // Each pass removes one closed loop from the edge set, until no edges are left.
    while (! edges.empty())
    {
        std::vector<Corner> loop;
        auto edge = edges.begin();
        const Corner start = edge->first;
        Corner at = start;
        do
        {
            loop.push_back (at);
            const Corner next = edge->second;
            edges.erase (edge);
            at = next;
            // find returns any edge that starts at this corner. The walk stops when it reaches the
            // start again or no edge continues.
            edge = edges.find (at);
        } while (! (at == start) && edge != edges.end());

        std::vector<Corner> corners;
        for (size_t i = 0; i < loop.size(); ++i)
        {
            const auto& before = loop[(i + loop.size() - 1) % loop.size()];
            const auto& after = loop[(i + 1) % loop.size()];
            // A corner is dropped when its neighbours on both sides share its x or its y. Example:
            // "##" yields six corners, and (1,0) and (1,1) are dropped, leaving the four corners
            // of a 2 x 1 rectangle.
            const bool straight = (before.x == loop[i].x && loop[i].x == after.x)
                               || (before.y == loop[i].y && loop[i].y == after.y);
            if (! straight)
                corners.push_back (loop[i]);
        }

        for (size_t i = 0; i < corners.size(); ++i)
        {
            // The bitmap's columns and rows become whole-pixel offsets from (left, top).
            const juce::Point<float> p ((float) (left + corners[i].x), (float) (top + corners[i].y));
            if (i == 0)
                path.startNewSubPath (p);
            else
                path.lineTo (p);
        }
        path.closeSubPath();
    }
}

struct Glyph
{
    char letter;
    Bitmap rows;
};

// The bold capitals of the title, seven rows high.
const std::vector<Glyph>& titleGlyphs()
{
    static const std::vector<Glyph> glyphs {
        { 'T', { "####", ".##.", ".##.", ".##.", ".##.", ".##.", ".##." } },
        { 'A', { "######", "##...#", "##...#", "######", "##...#", "##...#", "##...#" } },
        { 'R', { "######", "##..##", "##..##", "#####.", "##...#", "##...#", "##...#" } },
        { 'N', { "######", "#...##", "#...##", "#...##", "#...##", "#...##", "#...##" } },
        { 'V', { "##...#", "##...#", "##...#", "##...#", "##..#.", ".##.#.", "..##.." } },
        { 'E', { "######", "#.....", "#.....", "####..", "#.....", "#.....", "######" } },
        { 'L', { "#...", "#...", "#...", "#...", "#...", "#...", "####" } },
    };
    return glyphs;
}
} // namespace

void addBitmap (juce::Path& path, std::initializer_list<std::string_view> rows, int left, int top)
{
    traceOutlines (path, Bitmap (rows), left, top);
}

// Example: "TA" puts T at left, 4 wide, then adds a gap of 3, puts A at left + 7, 6 wide, and
// returns left + 13.
int addTitleWord (juce::Path& path, std::string_view capitals, int left, int top)
{
    int x = left;
    for (const char letter : capitals)
        for (const auto& glyph : titleGlyphs())
            if (glyph.letter == letter)
            {
                // The gap is added only before letters after the first, so skipped letters add no
                // space.
                if (x != left)
                    x += 3;
                traceOutlines (path, glyph.rows, x, top);
                // The advance is the width of the glyph's first row, so each glyph's first row is
                // taken to be its full width.
                x += (int) glyph.rows.front().size();
            }
    return x;
}
} // namespace pixel_lettering

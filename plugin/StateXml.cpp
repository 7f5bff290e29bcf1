/*
 * Writes one self-closing element with escaped attribute values, and reads back only the root
 * element's tag and attributes from a UTF-8 document. Reading goes through Reader, which walks the
 * bytes with a single position: it skips a byte order mark and the prolog, reads the root's start
 * tag with its attributes, then walks the nested content only to check that end tags pair up with
 * open ones. Names and values are decoded from UTF-8 into juce::String, with entities expanded in
 * attribute values only. Any malformed or unterminated construct makes the whole read give
 * nothing.
 */
#include "StateXml.h"

#include <algorithm>
#include <string_view>

namespace tarnavel
{
namespace
{
constexpr uint32_t replacementCharacter = 0xfffd;

// Letters, digits, space and the listed ASCII punctuation (the apostrophe among them) pass
// through. Everything else goes to appendEscaped's entity branches: '"', '&', '<', '>', '^', '`',
// control characters and every character from 128 up. That keeps the output plain ASCII.
bool isWritableAsItself (juce::juce_wchar c) noexcept
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ')
        return true;
    return c < 128 && std::string_view ("!#$%'()*+,-./:;=?[\\]_{|}~@").find ((char) c) != std::string_view::npos;
}

// Characters outside the writable set become the four named entities or a decimal character
// reference. For example, "é" (233) becomes "&#233;" and a tab becomes "&#9;". The string yields
// whole code points, so a character above U+FFFF gives one reference, not two surrogates.
void appendEscaped (std::string& out, const juce::String& value)
{
    for (auto p = value.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (isWritableAsItself (c))
            out += (char) c;
        else if (c == '"')
            out += "&quot;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += "&#" + std::to_string ((uint32_t) c) + ";";
    }
}

// Zero is excluded so that decodeEntity can use 0 to mean "no entity", and "&#0;" decodes to the
// replacement character instead.
bool isValidCodePoint (uint32_t c) noexcept { return c > 0 && c <= 0x10ffff && (c < 0xd800 || c > 0xdfff); }

// Reads the document byte by byte; every read is checked against the end.
class Reader
{
public:
    // The size is a byte count, and every access is bounded by end, so the text needs no
    // terminator here.
    Reader (const char* text, size_t size) : data (text), end (size) {}

    std::optional<StateElement> readRoot()
    {
        // The UTF-8 byte order mark is skipped only at the very start of the text.
        if (startsWith ("\xef\xbb\xbf"))
            pos += 3;
        if (! skipProlog())
            return {};

        StateElement root;
        bool empty = false;
        if (! readStartTag (root.tag, &root.attributes, empty))
            return {};
        // After the root's end tag nothing more is examined, so trailing bytes do not make the
        // read fail.
        if (! empty && ! skipContent (root.tag))
            return {};
        return root;
    }

private:
    const char* data;
    size_t end;
    size_t pos = 0;

    bool atEnd() const noexcept { return pos >= end; }
    char peek() const noexcept { return data[pos]; }

    bool startsWith (std::string_view s) const noexcept
    {
        return end - pos >= s.size() && std::string_view (data + pos, s.size()) == s;
    }

    static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void skipSpace() noexcept
    {
        while (! atEnd() && isSpace (peek()))
            ++pos;
    }

    // When the terminator is missing, pos is left unchanged and callers treat the markup as
    // unterminated. For example, at "<!-- a -->x" pos moves to the 'x'.
    bool skipPast (std::string_view terminator) noexcept
    {
        const auto found = std::string_view (data + pos, end - pos).find (terminator);
        if (found == std::string_view::npos)
            return false;
        pos += found + terminator.size();
        return true;
    }

    // A doctype may hold an internal subset in brackets, with '>' inside it.
    bool skipDeclaration() noexcept
    {
        // In "<!DOCTYPE r [<!ENTITY e '>'>]>", the '[' raises depth so the inner '>' characters
        // are passed over. The first '>' at depth zero or below ends the declaration.
        int depth = 0;
        for (; ! atEnd(); ++pos)
        {
            const auto c = peek();
            if (c == '[')
                ++depth;
            else if (c == ']')
                --depth;
            else if (c == '>' && depth <= 0)
            {
                ++pos;
                return true;
            }
        }
        return false;
    }

    // Skips one comment, processing instruction, CDATA section or declaration, if one starts here.
    // Returns false on one that never ends; 'skipped' tells whether there was one.
    bool skipMarkup (bool& skipped) noexcept
    {
        // The order of the tests matters: "<!--" and "<![CDATA[" are tested before the general
        // "<!", so they end at their own terminators rather than at the first '>'.
        skipped = true;
        if (startsWith ("<!--"))
            return skipPast ("-->");
        if (startsWith ("<![CDATA["))
            return skipPast ("]]>");
        if (startsWith ("<?"))
            return skipPast ("?>");
        if (startsWith ("<!"))
            return skipDeclaration();
        skipped = false;
        return true;
    }

    // Repeats until something that is not markup, and succeeds only if that is a '<', which
    // readRoot then reads as the root's start tag. Text before the root therefore fails.
    bool skipProlog() noexcept
    {
        for (;;)
        {
            skipSpace();
            bool skipped = false;
            if (! skipMarkup (skipped))
                return false;
            if (! skipped)
                return ! atEnd() && peek() == '<';
        }
    }

    // A name runs up to the first of these characters, so any other byte, a leading digit
    // included, can be part of it.
    static bool endsName (char c) noexcept
    {
        return isSpace (c) || c == '/' || c == '>' || c == '<' || c == '=' || c == '"' || c == '\'';
    }

    bool readName (juce::String& name)
    {
        const auto start = pos;
        while (! atEnd() && ! endsName (peek()))
            ++pos;
        if (pos == start)
            return false;
        name = decodeText (start, pos, false);
        return true;
    }

    // Reads "<name attributes... >" or "... />" at the current '<'; attributes are kept if asked for.
    bool readStartTag (juce::String& name, std::vector<std::pair<juce::String, juce::String>>* attributes, bool& empty)
    {
        // Steps over the '<' that the caller stopped at.
        ++pos;
        if (! readName (name))
            return false;

        // Each pass either ends the tag or reads one name="value" pair. White space around '=' is
        // allowed, but a missing value or an unclosed quote fails the whole tag.
        for (;;)
        {
            skipSpace();
            if (atEnd())
                return false;
            if (startsWith ("/>"))
            {
                pos += 2;
                empty = true;
                return true;
            }
            if (peek() == '>')
            {
                ++pos;
                empty = false;
                return true;
            }

            juce::String attributeName;
            if (! readName (attributeName))
                return false;
            skipSpace();
            if (atEnd() || peek() != '=')
                return false;
            ++pos;
            skipSpace();
            if (atEnd() || (peek() != '"' && peek() != '\''))
                return false;

            const auto quote = peek();
            // The value runs to the next matching quote. A double-quoted value may therefore hold
            // raw apostrophes, and '<' inside a value is not rejected.
            const auto start = ++pos;
            while (! atEnd() && peek() != quote)
                ++pos;
            if (atEnd())
                return false;
            if (attributes != nullptr)
                attributes->emplace_back (attributeName, decodeText (start, pos, true));
            ++pos;
        }
    }

    // Skips text and child elements up to the end tag that closes the root.
    bool skipContent (const juce::String& rootName)
    {
        // Holds the names of the elements not yet closed, with the root first. The loop ends when
        // the root's own end tag pops it.
        std::vector<juce::String> open { rootName };
        while (! open.empty())
        {
            // Finding the next '<' skips character data. Stepping back leaves pos on the '<' so
            // that the markup tests see the whole opener.
            if (! skipPast ("<"))
                return false;
            --pos;

            bool skipped = false;
            if (! skipMarkup (skipped))
                return false;
            if (skipped)
                continue;

            if (startsWith ("</"))
            {
                pos += 2;
                juce::String name;
                // End tags match without regard to case, so "<a></A>" is accepted.
                if (! readName (name) || ! name.equalsIgnoreCase (open.back()))
                    return false;
                skipSpace();
                if (atEnd() || peek() != '>')
                    return false;
                ++pos;
                open.pop_back();
                continue;
            }

            juce::String child;
            bool empty = false;
            // A child's attributes are parsed for well-formedness but dropped; a self-closing
            // child pushes nothing.
            if (! readStartTag (child, nullptr, empty))
                return false;
            if (! empty)
                open.push_back (child);
        }
        return true;
    }

    // One character of UTF-8 at p (advanced past it); a malformed sequence gives the replacement character.
    uint32_t decodeUtf8 (size_t& p, size_t stop) const noexcept
    {
        // Example: the bytes E2 82 AC give a lead of E2, so extra is 2 and c starts as 2. Then
        // (2<<6)|0x02 gives 0x82, and (0x82<<6)|0x2C gives 0x20AC. Leads 80 to C1 and F8 up give
        // the replacement character at once.
        const auto lead = (uint8_t) data[p++];
        if (lead < 0x80)
            return lead;

        const int extra = lead >= 0xf0 && lead < 0xf8 ? 3
                        : lead >= 0xe0                ? (lead < 0xf0 ? 2 : -1)
                        : lead >= 0xc2                ? 1
                                                      : -1;
        if (extra < 0)
            return replacementCharacter;

        uint32_t c = lead & (0x3fu >> extra);
        for (int i = 0; i < extra; ++i)
        {
            // A bad continuation byte is not consumed, so it is decoded next as a character of its
            // own.
            if (p >= stop || ((uint8_t) data[p] & 0xc0) != 0x80)
                return replacementCharacter;
            c = (c << 6) | ((uint8_t) data[p++] & 0x3fu);
        }

        // The smallest table turns overlong forms into the replacement character, for example E0
        // 80 80 decoding to 0. isValidCodePoint does the same for leads F5 to F7, which reach past
        // U+10FFFF.
        constexpr uint32_t smallest[] = { 0, 0x80, 0x800, 0x10000 };
        return c >= smallest[extra] && isValidCodePoint (c) ? c : replacementCharacter;
    }

    // "&name;" or "&#digits;" or "&#xhex;" at p; gives 0 (and leaves p) when it is not one.
    uint32_t decodeEntity (size_t& p, size_t stop) const noexcept
    {
        // Only the first 12 bytes are searched for ';'. "&#x10FFFF;" (10 bytes) fits, while a
        // longer reference is kept as literal text.
        const auto semicolon = std::string_view (data + p, stop - p).substr (0, 12).find (';');
        if (semicolon == std::string_view::npos)
            return 0;

        const std::string_view body (data + p + 1, semicolon - 1);
        uint64_t c = 0;
        // Named entities match case-sensitively, so "&AMP;" stays literal.
        if (body == "quot")
            c = '"';
        else if (body == "amp")
            c = '&';
        else if (body == "lt")
            c = '<';
        else if (body == "gt")
            c = '>';
        else if (body == "apos")
            c = '\'';
        else if (body.size() > 1 && body[0] == '#')
        {
            const bool hex = body[1] == 'x' || body[1] == 'X';
            const auto digits = body.substr (hex ? 2 : 1);
            if (digits.empty())
                return 0;
            for (auto d : digits)
            {
                const int value = d >= '0' && d <= '9'        ? d - '0'
                                : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                                : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                              : -1;
                if (value < 0)
                    return 0;
                // Clamping at 0x110000 keeps long digit runs from overflowing while still landing
                // out of range. For example, "&#99999999;" decodes to U+FFFD.
                c = std::min<uint64_t> (c * (hex ? 16u : 10u) + (uint64_t) value, 0x110000);
            }
            c = isValidCodePoint ((uint32_t) c) ? c : replacementCharacter;
        }
        else
            return 0;

        p += semicolon + 1;
        return (uint32_t) c;
    }

    juce::String decodeText (size_t start, size_t stop, bool expandEntities) const
    {
        std::vector<juce::juce_wchar> text;
        text.reserve (stop - start + 1);
        for (size_t p = start; p < stop;)
        {
            // An unrecognised sequence, such as "&copy;" or a lone '&', falls through and is kept
            // character by character.
            if (expandEntities && data[p] == '&')
                if (const auto c = decodeEntity (p, stop); c != 0)
                {
                    text.push_back ((juce::juce_wchar) c);
                    continue;
                }
            text.push_back ((juce::juce_wchar) decodeUtf8 (p, stop));
        }
        // readStateElement cuts the text at its first zero byte, and entities never decode to
        // zero. So this terminator is the only zero, and CharPointer_UTF32 loses no character.
        text.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (text.data()));
    }
};
} // namespace

// A linear scan, so with duplicate names the earliest attribute wins.
const juce::String* StateElement::find (const juce::String& name) const noexcept
{
    for (const auto& attribute : attributes)
        if (attribute.first.equalsIgnoreCase (name))
            return &attribute.second;
    return nullptr;
}

// The tag and attribute names are written unescaped; only values pass through appendEscaped.
std::string writeStateElement (const StateElement& element)
{
    // Appended in steps: "<" + tag draws a false -Wrestrict warning from GCC 12.
    std::string out = "<";
    out += element.tag.toStdString();
    for (const auto& [name, value] : element.attributes)
    {
        out += ' ' + name.toStdString() + "=\"";
        appendEscaped (out, value);
        out += '"';
    }
    out += "/>";
    return out;
}

std::optional<StateElement> readStateElement (const char* text, size_t size)
{
    // The text ends at its first zero byte, as a C string would.
    const auto length = std::string_view (text, size).find ('\0');
    return Reader (text, length == std::string_view::npos ? size : length).readRoot();
}
} // namespace tarnavel

#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The one-element XML text of the saved state. Our own reader and writer, because the state's attribute
// names are plain numbers (not XML names) and its escapes and number text must be exactly as stored.
namespace tarnavel
{
struct StateElement
{
    juce::String tag;
    std::vector<std::pair<juce::String, juce::String>> attributes; // in document order

    // The first attribute whose name matches without regard to case, or null.
    const juce::String* find (const juce::String& name) const noexcept;
};

// One line, no declaration: <tag name="value" .../>. Values are escaped; the text is plain ASCII.
std::string writeStateElement (const StateElement& element);

// The root element of a document given as UTF-8 (a declaration, comments, a doctype, white space and
// children are accepted and skipped); nothing when the text is not a well-formed element.
std::optional<StateElement> readStateElement (const char* text, size_t size);
} // namespace tarnavel

// The REAPER lookup as the processor sees it: which functions it stores and when the API counts as found.

#include "plugin/TarnavelPlugin.h"
#include "plugin/vst2/ReaperLookup.h"
#include "plugin/vst2/Vst2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
// A host whose product string is given and which answers each function with a distinct address, except one.
struct FakeHost
{
    // product is copied into the host's buffer, unanswered names the one function that gets null,
    // and asked records every requested name in order.
    std::string product;
    std::string unanswered;
    std::vector<std::string> asked;

    // Only the product-string opcode and the function opcode with the matching index are answered;
    // everything else gets 0. For the nth function request the answer is 0x1000 * n, so the third
    // request gets 0x3000. The unanswered name gets 0 but is still recorded.
    juce::pointer_sized_int answer (juce::int32 opcode, juce::int32 index, void* ptr)
    {
        if (opcode == Vst2::audioMasterGetProductString)
        {
            std::strcpy (static_cast<char*> (ptr), product.c_str());
            return 1;
        }

        if (opcode != tarnavel::vst2::reaperFunctionOpcode || index != tarnavel::vst2::reaperFunctionIndex)
            return 0;

        asked.emplace_back (static_cast<const char*> (ptr));
        return asked.back() == unanswered ? 0 : (juce::pointer_sized_int) (0x1000 * asked.size());
    }

    // The lambda captures this, so the FakeHost must outlive every call the plug-in makes through
    // the callback.
    std::function<juce::VSTCallbackHandler::VstHostCallbackType> callback()
    {
        return [this] (juce::int32 opcode, juce::int32 index, juce::pointer_sized_int, void* ptr, float)
        { return answer (opcode, index, ptr); };
    }
};

// The pointers are listed in the order the lookup asks for them, so slot n should equal
// address(n).
std::vector<void*> storedFunctions (const ZorvAudioProcessor& p)
{
    return { p.TimeMap2_timeToBeats, p.GetPlayPosition, p.GetPlayPosition2, p.GetCursorPosition, p.get_config_var };
}

// Matches what answer returns for the nth request.
void* address (int n) { return reinterpret_cast<void*> ((juce::pointer_sized_int) 0x1000 * n); }
} // namespace

TEST (ReaperLookup, ReaperAnsweringEveryFunctionMakesTheApiFound)
{
    auto plugin = std::make_unique<TarnavelPlugin>();
    FakeHost host { "REAPER", "", {} };
    plugin->handleVstHostCallbackAvailable (host.callback());

    EXPECT_EQ (host.asked, (std::vector<std::string> (std::begin (tarnavel::vst2::reaperFunctionNames),
                                                      std::end (tarnavel::vst2::reaperFunctionNames))));
    EXPECT_TRUE (plugin->reaperApiFound);
    EXPECT_EQ (storedFunctions (*plugin),
               (std::vector<void*> { address (1), address (2), address (3), address (4), address (5) }));
}

TEST (ReaperLookup, OneUnknownFunctionLeavesItNullAndTheApiNotFound)
{
    auto plugin = std::make_unique<TarnavelPlugin>();
    // GetPlayPosition2 is the third request, so only slot three stays null while the other four
    // are still asked and stored.
    FakeHost host { "REAPER", "GetPlayPosition2", {} };
    plugin->handleVstHostCallbackAvailable (host.callback());

    EXPECT_EQ (host.asked.size(), 5u);
    EXPECT_FALSE (plugin->reaperApiFound);
    EXPECT_EQ (storedFunctions (*plugin),
               (std::vector<void*> { address (1), address (2), nullptr, address (4), address (5) }));
}

TEST (ReaperLookup, OtherHostsAreNotAskedAndNothingIsStored)
{
    // Only the exact string REAPER counts, so a different case, a suffix or an empty string must
    // all be refused.
    for (const auto* product : { "reaper", "REAPER64", "Bitwig Studio", "" })
    {
        SCOPED_TRACE (product);
        auto plugin = std::make_unique<TarnavelPlugin>();
        FakeHost host { product, "", {} };
        plugin->handleVstHostCallbackAvailable (host.callback());

        EXPECT_TRUE (host.asked.empty());
        EXPECT_FALSE (plugin->reaperApiFound);
        EXPECT_EQ (storedFunctions (*plugin), std::vector<void*> (5, nullptr));
    }
}

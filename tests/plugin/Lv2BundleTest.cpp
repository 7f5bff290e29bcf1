// The LV2 bundle as hosts read it: the parameter list that the framework's helper wrote into dsp.ttl at build time.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace
{
// Each parameter's label, by the identifier it is listed under.
std::map<std::string, std::string> parameterLabels()
{
    std::ifstream file (std::string (TARNAVEL_LV2_BUNDLE) + "/dsp.ttl");
    std::stringstream text;
    text << file.rdbuf();
    const auto ttl = text.str();

    std::map<std::string, std::string> labels;
    const std::regex parameter (R"re(plug:(\w+)\s+a lv2:Parameter ;\s+rdfs:label "([^"]*)")re");
    for (std::sregex_iterator it (ttl.begin(), ttl.end(), parameter), end; it != end; ++it)
        labels[(*it)[1]] = (*it)[2];
    return labels;
}
} // namespace

TEST (Lv2Bundle, EveryParameterHasItsName)
{
    const auto labels = parameterLabels();
    ASSERT_EQ (labels.size(), 49u);
    for (const auto& [identifier, label] : labels)
        EXPECT_FALSE (label.empty()) << identifier;

    // The six oscillator-3 modulation amounts, whose VST2 names are empty; identifiers as they always were.
    for (const auto* name : { "ModAM", "ModPM", "ModFM", "ModBitwiseAND", "ModBitwiseOR", "ModBitwiseXOR" })
    {
        ASSERT_EQ (labels.count (name), 1u) << name;
        EXPECT_EQ (labels.at (name), name);
    }
    EXPECT_EQ (labels.at ("Osc3Waveform"), "Osc3Waveform");
}
